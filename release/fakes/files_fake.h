#ifndef ZARVO_RELEASE_FAKES_FILES_FAKE_H_
#define ZARVO_RELEASE_FAKES_FILES_FAKE_H_

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "release/core/files.h"
#include "release/core/installed.h"

/// What the fake throws where it ends a run, as a process that is killed
/// ends: nothing of the run goes on.
struct FakeRunStopped {};

/// A registry value of the fake machine: its type and data.
struct FakeData {
  unsigned long type;
  std::vector<unsigned char> data;
};

/// A file system in memory for the tests of places.cc, behind files.h.
/// Names lead to files, and several names may lead to one file, as hard
/// links do; what can be read of a file, whether it is held or read-only,
/// belongs to the file, whatever name it is reached by.
/// A file's bytes are a text, set when it is made and never changed:
/// "launcher" and what follows it is a launcher of this project (this one
/// or another version), "release" another program of its release, each
/// with its version behind a blank ("launcher 1.0.0.1"), anything else
/// another program, "" an empty file.
/// Every step is counted and recorded, the one numbered |failing_step|
/// fails, and the run ends before the one numbered |stopping_step|.
struct FakeFileSystem {
  /// Each name, and the number of the file it leads to.
  std::map<std::wstring, int> names;
  /// Each file's bytes, by its number.
  std::vector<std::string> files;
  /// Files that a program holds open without sharing: they can't be
  /// renamed or removed.
  std::set<int> held;
  /// Files that run as programs: renamed, but not removed.
  std::set<int> running;
  /// Folders that can't be written, as Windows' are to a user without
  /// administrator rights.
  std::set<std::wstring> unwritable_folders;
  /// Files that can't be read, as a program that holds them without
  /// sharing keeps them.
  std::set<int> unreadable;
  /// Files marked read-only: renamed and removed all the same, as the steps
  /// promise, and never copied so.
  std::set<int> read_only;
  /// Names that are folders.
  std::set<std::wstring> folders;
  /// The bytes that every copy comes out with, where not "": a disk that
  /// fails.
  std::string copies_come_out_as;
  /// A program holds the file that a rename puts at this name, from then
  /// on: one that opens the new launcher as soon as it is in place.
  std::wstring held_once_renamed_to;
  bool runs_as_administrator = true;
  /// Whether another run holds the lock, and for longer than a run waits.
  bool locked_elsewhere = false;
  /// Whether the lock can't be made at all.
  bool lock_fails = false;
  bool locked = false;

  /// The number of the step that fails, counted from 1; 0 for none; and
  /// the error it fails with.
  int failing_step = 0;
  FileErrorCode failing_error = kErrorAccessDenied;
  /// The number of the step before which the run ends (FakeRunStopped),
  /// with the lock let go; 0 for none. A copy or a shortcut that the run
  /// was making then leaves nothing, or, with
  /// |stopped_copy_leaves_an_empty_file|, an empty file, as a run killed
  /// between making the file and marking it, or writing it, does.
  int stopping_step = 0;
  bool stopped_copy_leaves_an_empty_file = false;
  /// Before the step numbered |changing_step|, |changed_name| is made to
  /// lead to a new file that holds |changed_bytes|: another program
  /// changes a place while the run goes on.
  int changing_step = 0;
  std::wstring changed_name;
  std::string changed_bytes;
  int steps = 0;
  /// Each step taken, with its arguments and whether it failed.
  std::vector<std::string> calls;

  /// The machine beyond its files (installed.h): the release's home, the
  /// folder of the Start menu's programs, whose shortcuts are files that
  /// FakeShortcutBytes gives, the registry's keys of the app, each with
  /// its values, and what is removed at restart.
  std::wstring home = L"C:\\Program Files (x86)\\Zarvo Launcher";
  std::wstring shortcut_folder =
      L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs";
  std::map<int, std::map<std::wstring, FakeData>> keys;
  std::vector<std::wstring> at_restart;
};

/// The bytes of the fake's shortcut file that leads to |target| with
/// |arguments|, from |folder|, described so.
std::string FakeShortcutBytes(const std::wstring& target,
                              const std::wstring& arguments,
                              const std::wstring& folder,
                              const std::wstring& description);

/// Resets the fake to an empty file system with nothing recorded.
FakeFileSystem& ResetFakeFileSystem();

/// The fake, as the steps see it.
FakeFileSystem& GetFakeFileSystem();

/// Makes a file holding |bytes| and gives it the name |name|; gives its
/// number.
int MakeFakeFile(const std::wstring& name, const std::string& bytes);

/// Each name, and the number of the file it leads to.
using Names = std::map<std::wstring, int>;

/// Runs |run| once for each step that it takes when nothing fails, from
/// |reset| each time, with that step failing; hands |check| the exit code,
/// the names as they were before the run, and the step that failed.
void FailEachStepInTurn(
    const std::function<void()>& reset, const std::function<int()>& run,
    const std::function<void(int, const Names&, const std::string&)>& check);

/// The number of the step of |run|, from |reset|, that is |call|; 0 where
/// it takes none such.
int FindStep(const std::function<void()>& reset,
             const std::function<int()>& run, const std::string& call);

/// Whether the fake machine's key |key| holds a value.
bool FakeAppKeyHasValues(AppKey key);

/// A text value, a REG_SZ, its NUL counted in, as Windows stores it; a
/// REG_DWORD.
FakeData FakeTextData(const std::wstring& text);
FakeData FakeNumberData(unsigned long number);

/// The text of the fake machine's value |name| of |key|, or "(none)" where
/// it is missing, "(number N)" for a number.
std::wstring FakeValueText(AppKey key, const std::wstring& name);

/// Makes the file that |name| leads to one that can't be read.
void MakeUnreadable(const std::wstring& name);

/// The bytes of the file that |name| leads to, or "" when none.
std::string FakeFileBytes(const std::wstring& name);

#endif  // ZARVO_RELEASE_FAKES_FILES_FAKE_H_
