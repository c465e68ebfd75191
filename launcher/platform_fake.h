#ifndef ZARVO_LAUNCHER_PLATFORM_FAKE_H_
#define ZARVO_LAUNCHER_PLATFORM_FAKE_H_

#include <strings.h>

#include <map>
#include <string>
#include <vector>

#include "launcher/platform.h"

/// A file of the fake's file system. Two paths with the same index (its low
/// and high half) on the same |volume| reach the same file, as a hard link or
/// another name of it does; an index of 0 gives the path a file of its own,
/// unless |no_index| says that its file system has none to give.
struct FakeFile {
  FakeFile(DWORD attributes = FILE_ATTRIBUTE_ARCHIVE, DWORD index = 0,
           DWORD volume = kFakeVolume, DWORD index_high = 0)
      : attributes(attributes),
        index(index),
        volume(volume),
        index_high(index_high) {}
  static const DWORD kFakeVolume = 0x5A12C0DE;
  DWORD attributes;
  DWORD index;
  DWORD volume;
  DWORD index_high;
  bool no_index = false;
  /// Found by SearchPathA, but GetFileAttributesA can't read its attributes.
  bool attributes_unreadable = false;
};

/// The launcher's own file, as the fake's GetModuleFileNameA names it and
/// as its file system holds it, unless a test moves it.
extern const char kFakeLauncherPath[];
const DWORD kFakeLauncherIndex = 1;

/// Orders file names as Windows compares them: ASCII letters in either case
/// are the same.
struct FakeFileNameLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }
};

/// A stand-in for the registry, the file system, the code page, the message
/// box, the process start and the finding of calls in system DLLs, for the
/// native tests: it holds one per-user key with one value and a few files and
/// folders, behaves as the real calls do for them, and records every call
/// with its arguments, but for the look-ups of calls.
struct FakePlatform {
  bool key_exists = true;
  bool value_exists = true;
  bool registry_in_kernel32 = true;  ///< As on Windows 7 and later.
  bool registry_in_advapi32 = true;
  bool user32_loads = true;
  /// The system's ANSI code page: UTF-8 (65001), as the launcher's manifest
  /// asks, or a double-byte one, such as 936, whose bytes 0x81 to 0xFE lead
  /// a letter of two.
  unsigned ansi_code_page = 65001;
  /// Each path that exists, as GetFileAttributesA, CreateFileA and
  /// SearchPathA find it; the launcher's own file among them.
  std::map<std::string, FakeFile, FakeFileNameLess> files;
  /// Where the launcher's own file lies, as GetModuleFileNameA names it.
  std::string own_path = kFakeLauncherPath;
  /// A 32-bit launcher on 64-bit Windows: while WoW64's redirection is on,
  /// a path in C:\Windows\System32 reaches the file of the same name in
  /// C:\Windows\SysWOW64, and one in C:\Windows\Sysnative the real
  /// System32's. Otherwise (32-bit Windows, a 64-bit launcher) there is
  /// nothing to turn off, Wow64DisableWow64FsRedirection fails, and
  /// Sysnative holds nothing.
  bool wow64 = true;
  /// Whether KERNEL32 has the calls that turn the redirection off and on
  /// (Windows Vista and later).
  bool redirection_calls_exist = true;
  /// Where SearchPathA looks for a name without a folder, in its order: the
  /// launcher's own folder first.
  std::vector<std::string> search_folders = {
      "C:\\zarvo", "C:\\Windows\\System32", "C:\\Windows"};
  /// Whether GetFileInformationByHandle fails on a file that opened, having
  /// filled the structure with junk.
  bool file_information_fails = false;
  /// The process's environment, as GetEnvironmentVariableA reads it and
  /// SetEnvironmentVariableA writes it.
  std::map<std::string, std::string> environment;
  unsigned win_exec_result = 33;  ///< Anything above 31 means started.
  std::string value;  ///< The value's bytes exactly as stored, NULs included.
  std::vector<std::string> calls;
};

/// WoW64's redirection calls, which the launcher finds in KERNEL32 at run
/// time, for the tests to look with the launcher's eyes.
BOOL WINAPI Wow64DisableWow64FsRedirection(void** old_value);
BOOL WINAPI Wow64RevertWow64FsRedirection(void* old_value);

/// Resets the fake to a key holding |value|, with nothing recorded.
FakePlatform& ResetFakePlatform(const std::string& value);

/// The fake's state, as the faked calls see it.
FakePlatform& GetFakePlatform();

#endif  // ZARVO_LAUNCHER_PLATFORM_FAKE_H_
