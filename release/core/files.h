#ifndef ZARVO_RELEASE_CORE_FILES_H_
#define ZARVO_RELEASE_CORE_FILES_H_

/// What putting the launcher in Notepad's places asks of Windows, each a step
/// that can fail on its own: telling what a file is and which, writing,
/// renaming and removing one, the lock that lets one run at a time change the
/// places, and whether it runs with administrator rights. On Windows these
/// are Windows' calls (files-win32.cc); the tests put a fake file system in
/// their place (files_fake.cc), which fails any one step they ask it to, or
/// ends the run there as a process that is killed ends. A path means what it
/// means to a 64-bit program: a 32-bit one on 64-bit Windows has WoW64's
/// redirection of System32 turned off for each step alone.

/// A Windows error code, as GetLastError gives it.
typedef unsigned long FileErrorCode;
const FileErrorCode kErrorAccessDenied = 5;
const FileErrorCode kErrorSharingViolation = 32;
const FileErrorCode kErrorLockViolation = 33;
const FileErrorCode kErrorDiskFull = 112;

/// What a file is, told apart from this launcher's own file.
enum FileKind {
  kNoFile = 0,
  kThisLauncher = 1,     ///< the launcher's bytes
  kAnotherLauncher = 2,  ///< this project's launcher by its version block
  kAnotherFile = 3,      ///< any other file
  kUnknownFile = 4,      ///< can't be read, or the launcher is no launcher
  kFolder = 5,
  kFileKindCount = 6,  ///< how many kinds there are
};

/// Whether |kind| is a launcher of this project, of any version.
inline bool IsAnyLauncher(FileKind kind) {
  return kind == kThisLauncher || kind == kAnotherLauncher;
}

/// What |path| holds, told apart from |launcher|, this launcher's file.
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

/// Tells which file |path| leads to. False when it can't be told.
bool IdentifyFile(const wchar_t* path, FileId* id);

/// Whether |path| is a file that holds nothing.
bool IsEmptyFile(const wchar_t* path);

/// Writes |from|'s bytes to a new file |to|, and nothing else of it (no
/// attributes, no streams), and tells which file it made into |*made|.
/// Fails when |to| exists. Until it is whole, the new file is marked for
/// deletion, which Windows carries out when the file is closed, by the run
/// or by the end of its process: a run that fails or is killed while
/// writing leaves nothing, but for an empty file where it is killed between
/// making the file and marking it.
bool CopyToNewFile(const wchar_t* from, const wchar_t* to, FileId* made);

/// Whether the files |a| and |b| hold the same bytes; false where either
/// can't be read.
bool HoldSameBytes(const wchar_t* a, const wchar_t* b);

/// Renames the file |from| to |to|, in the same folder. Fails when |to|
/// exists: it never replaces a file. Windows renames a running program, but
/// neither overwrites nor removes one.
bool RenameFile(const wchar_t* from, const wchar_t* to);

/// What removing a file came to.
enum Removal {
  kRemoved,
  kRemovalFailed,     ///< LastFileError says why
  kAnotherFileThere,  ///< the name leads to another file, which is left
};

/// Removes the file at |path|, read-only or not, only where it is still the
/// file |id|: the file is opened, told and deleted through one handle, so
/// that a file another program put at that name meanwhile is left.
Removal RemoveIdentifiedFile(const wchar_t* path, const FileId& id);

/// The error of the last step that failed.
FileErrorCode LastFileError();

/// What waiting for the places' lock came to.
enum Lock {
  kLocked,           ///< this run has them until UnlockPlaces
  kLockedElsewhere,  ///< another run kept them for longer than a run waits
  kLockFailed,       ///< the lock could not be made: LastFileError says why
};

/// Waits, for a while, until no other run changes the places, and keeps
/// them to this run until UnlockPlaces.
Lock LockPlaces();
void UnlockPlaces();

/// Whether this run has administrator rights.
bool RunsAsAdministrator();

#endif  // ZARVO_RELEASE_CORE_FILES_H_
