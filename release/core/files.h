#ifndef ZARVO_RELEASE_CORE_FILES_H_
#define ZARVO_RELEASE_CORE_FILES_H_

/// What changing files of the release asks of Windows, each a step that can
/// fail on its own and gives its own Windows error: telling what a file is
/// and which, writing, linking, renaming and removing one, the lock that
/// lets one run at a time change them, and whether it runs with
/// administrator rights. On Windows these are Windows' calls
/// (files-win32.cc); the tests put a fake file system in their place
/// (files_fake.cc), which fails any one step they ask it to, or ends the run
/// there as a process that is killed ends. A path means what it means to a
/// 64-bit program: a 32-bit one on 64-bit Windows has WoW64's redirection of
/// System32 turned off for each step alone. What a file is, from what
/// Windows tells of it, is decided in file_kind.h.

#include "release/core/file_kind.h"

/// A Windows error code, as GetLastError gives it: kNoError where the step
/// was taken.
typedef unsigned long FileErrorCode;
const FileErrorCode kNoError = 0;
const FileErrorCode kErrorFileNotFound = 2;
const FileErrorCode kErrorAccessDenied = 5;
const FileErrorCode kErrorSharingViolation = 32;
const FileErrorCode kErrorLockViolation = 33;
const FileErrorCode kErrorDiskFull = 112;

/// What |path| holds, told apart from |launcher|, this launcher's file
/// (KindOfFile).
FileKind ClassifyFile(const wchar_t* path, const wchar_t* launcher);

/// The same, but for a path as this program itself sees it, WoW64's
/// redirection and all: as a launcher of the same build would reach it.
FileKind ClassifyFileInOwnView(const wchar_t* path, const wchar_t* launcher);

/// Whether |path|'s version block names a program of this project's release
/// of any version, the launcher or another (the set-up window, the
/// checker), by the names they all carry. The path as this program itself
/// sees it.
bool IsReleaseProgram(const wchar_t* path);

/// Which file a name leads to: one for every name of a file (its hard
/// links), another for another file.
struct FileId {
  unsigned long volume;
  unsigned long index_high;
  unsigned long index_low;
};

inline bool SameFile(const FileId& a, const FileId& b) {
  return a.volume == b.volume && a.index_high == b.index_high &&
         a.index_low == b.index_low;
}

/// Tells which file |path| leads to.
FileErrorCode IdentifyFile(const wchar_t* path, FileId* id);

/// Whether |path| is a file that holds nothing.
bool IsEmptyFile(const wchar_t* path);

/// Writes |from|'s bytes to a new file |to|, and nothing else of it (no
/// attributes, no streams), and tells which file it made into |*made|.
/// Fails when |to| exists. Until it is whole, the new file is marked for
/// deletion, which Windows carries out when the file is closed, by the run
/// or by the end of its process: a run that fails or is killed while
/// writing leaves nothing, but for an empty file where it is killed between
/// making the file and marking it.
FileErrorCode CopyToNewFile(const wchar_t* from, const wchar_t* to,
                            FileId* made);

/// Whether the files |a| and |b| hold the same bytes; false where either
/// can't be read.
bool HoldSameBytes(const wchar_t* a, const wchar_t* b);

/// Renames the file |from| to |to|, in the same folder. Fails when |to|
/// exists: it never replaces a file. Windows renames a running program, but
/// neither overwrites nor removes one.
FileErrorCode RenameFile(const wchar_t* from, const wchar_t* to);

/// Gives the file |from| the further name |to| (a hard link), in the same
/// folder. Fails when |to| exists.
FileErrorCode LinkFile(const wchar_t* from, const wchar_t* to);

/// Renames the file |from| to |to| in one step, in the same folder, where
/// |to| is a file that has another name too, which keeps it: |to| never
/// goes missing meanwhile. Fails where |to|'s file runs, as Windows takes
/// no name of a running program.
FileErrorCode RenameOver(const wchar_t* from, const wchar_t* to);

/// What removing a file came to.
enum Removal {
  kRemoved,
  kRemovalFailed,     ///< with Windows' error
  kAnotherFileThere,  ///< the name leads to another file, which is left
};

/// Removes the file at |path|, read-only or not, only where it is still the
/// file |id|: the file is opened, told and deleted through one handle, so
/// that a file another program put at that name meanwhile is left. Sets
/// |*error| where it fails.
Removal RemoveIdentifiedFile(const wchar_t* path, const FileId& id,
                             FileErrorCode* error);

/// Has Windows remove |path|, a file or an empty folder, when it next
/// starts: the standard means for a program's own file while it runs.
FileErrorCode RemoveAtRestart(const wchar_t* path);

/// Makes the folder |path|, which must not be there; RemoveFolder removes
/// it, which must be empty.
FileErrorCode MakeFolder(const wchar_t* path);
FileErrorCode RemoveFolder(const wchar_t* path);

/// What waiting for the lock of the release's runs came to.
enum Lock {
  kLocked,           ///< this run has it until UnlockPlaces
  kLockedElsewhere,  ///< another run kept it for longer than a run waits
  kLockFailed,       ///< the lock could not be made, with Windows' error
};

/// Waits, for a while, until no other run changes the places or the
/// release's other things, and keeps them to this run until UnlockPlaces.
/// Sets |*error| where the lock fails.
Lock LockPlaces(FileErrorCode* error);
void UnlockPlaces();

/// Whether this run has administrator rights.
bool RunsAsAdministrator();

#endif  // ZARVO_RELEASE_CORE_FILES_H_
