#include "release/fakes/files_fake.h"

#include "release/fakes/line_record.h"

namespace {

FakeFileSystem g_fake;
FileErrorCode g_error = 0;

const FileErrorCode kErrorFileNotFound = 2;
const FileErrorCode kErrorFileExists = 80;
const FileErrorCode kErrorAlreadyExists = 183;

int MakeFile(const std::wstring& name, const std::string& bytes);

// Counts a step and records it; true when it is the one to fail. Ends the
// run before the step at which it is to end, and changes a name before the
// step at which that is to happen.
bool Step(const std::string& call) {
  ++g_fake.steps;
  if (g_fake.steps == g_fake.stopping_step) {
    g_fake.calls.push_back(call + ": the run ends");
    g_fake.locked = false;
    throw FakeRunStopped();
  }
  if (g_fake.steps == g_fake.changing_step)
    MakeFile(g_fake.changed_name, g_fake.changed_bytes);
  bool fails = g_fake.steps == g_fake.failing_step;
  g_fake.calls.push_back(call + (fails ? ": fails" : ""));
  return fails;
}

bool Fail(FileErrorCode error) {
  g_error = error;
  return false;
}

std::wstring FolderOf(const std::wstring& path) {
  return path.substr(0, path.rfind(L'\\'));
}

bool Writable(const std::wstring& path) {
  return g_fake.unwritable_folders.count(FolderOf(path)) == 0;
}

// The number of the file |name| leads to, or -1.
int FileAt(const std::wstring& name) {
  auto found = g_fake.names.find(name);
  return found == g_fake.names.end() ? -1 : found->second;
}

bool Unreadable(int file) { return g_fake.unreadable.count(file) != 0; }

bool IsLauncherBytes(const std::string& bytes) {
  return bytes.compare(0, 8, "launcher") == 0;
}

int MakeFile(const std::wstring& name, const std::string& bytes) {
  g_fake.files.push_back(bytes);
  int file = static_cast<int>(g_fake.files.size()) - 1;
  g_fake.names[name] = file;
  return file;
}

}  // namespace

FakeFileSystem& ResetFakeFileSystem() {
  g_fake = FakeFileSystem();
  g_error = 0;
  return g_fake;
}

FakeFileSystem& GetFakeFileSystem() { return g_fake; }

int MakeFakeFile(const std::wstring& name, const std::string& bytes) {
  return MakeFile(name, bytes);
}

void MakeUnreadable(const std::wstring& name) {
  g_fake.unreadable.insert(FileAt(name));
}

std::string FakeFileBytes(const std::wstring& name) {
  int file = FileAt(name);
  return file < 0 ? "" : g_fake.files[file];
}


FileKind ClassifyFile(const wchar_t* path, const wchar_t* launcher) {
  std::string call = "ClassifyFile(" + Narrow(path) + ", " +
                     (launcher == NULL ? "NULL" : Narrow(launcher)) + ")";
  if (Step(call) ||
      (launcher != NULL && (FileAt(launcher) < 0 || Unreadable(FileAt(launcher)) ||
                            !IsLauncherBytes(FakeFileBytes(launcher)))))
    return kUnknownFile;
  if (g_fake.folders.count(path) != 0)
    return kFolder;
  int file = FileAt(path);
  if (file < 0)
    return kNoFile;
  if (Unreadable(file))
    return kUnknownFile;
  const std::string& bytes = g_fake.files[file];
  if (launcher != NULL && bytes == FakeFileBytes(launcher))
    return kThisLauncher;
  return IsLauncherBytes(bytes) ? kAnotherLauncher : kAnotherFile;
}

bool IsReleaseProgram(const wchar_t* path) {
  int file = FileAt(path);
  return file >= 0 && (IsLauncherBytes(g_fake.files[file]) ||
                       g_fake.files[file].compare(0, 7, "release") == 0);
}

bool IdentifyFile(const wchar_t* path, FileId* id) {
  if (Step("IdentifyFile(" + Narrow(path) + ")"))
    return Fail(g_fake.failing_error);
  int file = FileAt(path);
  if (file < 0)
    return Fail(kErrorFileNotFound);
  *id = {0, 0, static_cast<unsigned long>(file)};
  return true;
}

bool IsEmptyFile(const wchar_t* path) {
  if (Step("IsEmptyFile(" + Narrow(path) + ")"))
    return false;
  int file = FileAt(path);
  return file >= 0 && !Unreadable(file) && g_fake.files[file].empty();
}

bool CopyToNewFile(const wchar_t* from, const wchar_t* to, FileId* made) {
  if (g_fake.steps + 1 == g_fake.stopping_step &&
      g_fake.stopped_copy_leaves_an_empty_file && FileAt(to) < 0 &&
      Writable(to))
    MakeFile(to, "");
  if (Step("CopyToNewFile(" + Narrow(from) + ", " + Narrow(to) + ")"))
    return Fail(g_fake.failing_error);
  int source = FileAt(from);
  if (source < 0)
    return Fail(kErrorFileNotFound);
  if (Unreadable(source))
    return Fail(kErrorSharingViolation);
  if (!Writable(to))
    return Fail(kErrorAccessDenied);
  if (FileAt(to) >= 0)
    return Fail(kErrorFileExists);
  int file = MakeFile(to, g_fake.copies_come_out_as.empty()
                              ? g_fake.files[source]
                              : g_fake.copies_come_out_as);
  *made = {0, 0, static_cast<unsigned long>(file)};
  return true;
}

bool HoldSameBytes(const wchar_t* a, const wchar_t* b) {
  if (Step("HoldSameBytes(" + Narrow(a) + ", " + Narrow(b) + ")"))
    return false;
  return FileAt(a) >= 0 && FileAt(b) >= 0 && !Unreadable(FileAt(a)) &&
         !Unreadable(FileAt(b)) && FakeFileBytes(a) == FakeFileBytes(b);
}

bool RenameFile(const wchar_t* from, const wchar_t* to) {
  if (Step("RenameFile(" + Narrow(from) + ", " + Narrow(to) + ")"))
    return Fail(g_fake.failing_error);
  int file = FileAt(from);
  if (file < 0)
    return Fail(kErrorFileNotFound);
  if (!Writable(from) || !Writable(to))
    return Fail(kErrorAccessDenied);
  if (g_fake.held.count(file) != 0)
    return Fail(kErrorSharingViolation);
  if (FileAt(to) >= 0)
    return Fail(kErrorAlreadyExists);
  g_fake.names.erase(from);
  g_fake.names[to] = file;
  if (to == g_fake.held_once_renamed_to)
    g_fake.held.insert(file);
  return true;
}

Removal RemoveIdentifiedFile(const wchar_t* path, const FileId& id) {
  if (Step("RemoveIdentifiedFile(" + Narrow(path) + ")")) {
    Fail(g_fake.failing_error);
    return kRemovalFailed;
  }
  int file = FileAt(path);
  if (file < 0 || static_cast<unsigned long>(file) != id.index_low)
    return kAnotherFileThere;
  if (g_fake.held.count(file) != 0 || Unreadable(file)) {
    Fail(kErrorSharingViolation);
    return kRemovalFailed;
  }
  if (!Writable(path) || g_fake.running.count(file) != 0) {
    Fail(kErrorAccessDenied);
    return kRemovalFailed;
  }
  g_fake.names.erase(path);
  return kRemoved;
}

FileErrorCode LastFileError() { return g_error; }

Lock LockPlaces() {
  if (Step("LockPlaces()") || g_fake.lock_fails) {
    Fail(g_fake.failing_error);
    return kLockFailed;
  }
  if (g_fake.locked_elsewhere)
    return kLockedElsewhere;
  g_fake.locked = true;
  return kLocked;
}

void UnlockPlaces() {
  g_fake.calls.push_back("UnlockPlaces()");
  g_fake.locked = false;
}

bool RunsAsAdministrator() { return g_fake.runs_as_administrator; }
