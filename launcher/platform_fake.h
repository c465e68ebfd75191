#ifndef ZARVO_LAUNCHER_PLATFORM_FAKE_H_
#define ZARVO_LAUNCHER_PLATFORM_FAKE_H_

#include <map>
#include <string>
#include <vector>

#include "launcher/platform.h"

/// A stand-in for the registry, the file system, the message box, the process
/// start and the finding of calls in system DLLs, for the native tests: it
/// holds one per-user key with one value and a few files and folders, behaves
/// as the real calls do for them, and records every call with its arguments,
/// but for the look-ups of calls.
struct FakePlatform {
  bool key_exists = true;
  bool value_exists = true;
  bool registry_in_kernel32 = true;  ///< As on Windows 7 and later.
  bool registry_in_advapi32 = true;
  bool user32_loads = true;
  /// The attributes of each path that exists, as GetFileAttributesA gives
  /// them.
  std::map<std::string, DWORD> files;
  unsigned win_exec_result = 33;  ///< Anything above 31 means started.
  std::string value;  ///< The value's bytes exactly as stored, NULs included.
  std::vector<std::string> calls;
};

/// Resets the fake to a key holding |value|, with nothing recorded.
FakePlatform& ResetFakePlatform(const std::string& value);

/// The fake's state, as the faked calls see it.
FakePlatform& GetFakePlatform();

#endif  // ZARVO_LAUNCHER_PLATFORM_FAKE_H_
