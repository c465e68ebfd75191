#include "release/files_fake.h"

namespace {

FakeFileSystem g_fake;
FileErrorCode g_error = 0;

const FileErrorCode kErrorFileNotFound = 2;
const FileErrorCode kErrorSharingViolation = 32;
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

std::string FakeFileBytes(const std::wstring& name) {
  int file = FileAt(name);
  return file < 0 ? "" : g_fake.files[file];
}

std::string Narrow(const std::wstring& text) {
  return std::string(text.begin(), text.end());
}

FileKind ClassifyFile(const wchar_t* path, const wchar_t* launcher) {
  std::string call = "ClassifyFile(" + Narrow(path) + ", " +
                     (launcher == NULL ? "NULL" : Narrow(launcher)) + ")";
  if (Step(call) || g_fake.unreadable.count(path) != 0 ||
      (launcher != NULL && (g_fake.unreadable.count(launcher) != 0 ||
                            !IsLauncherBytes(FakeFileBytes(launcher)))))
    return kUnknownFile;
  if (g_fake.folders.count(path) != 0)
    return kFolder;
  int file = FileAt(path);
  if (file < 0)
    return kNoFile;
  const std::string& bytes = g_fake.files[file];
  if (launcher != NULL && bytes == FakeFileBytes(launcher))
    return kThisLauncher;
  return IsLauncherBytes(bytes) ? kAnotherLauncher : kAnotherFile;
}

bool IsEmptyFile(const wchar_t* path) {
  if (Step("IsEmptyFile(" + Narrow(path) + ")") ||
      g_fake.unreadable.count(path) != 0)
    return false;
  int file = FileAt(path);
  return file >= 0 && g_fake.files[file].empty();
}

bool CopyToNewFile(const wchar_t* from, const wchar_t* to) {
  if (g_fake.steps + 1 == g_fake.stopping_step &&
      g_fake.stopped_copy_leaves_an_empty_file && FileAt(to) < 0 &&
      Writable(to))
    MakeFile(to, "");
  if (Step("CopyToNewFile(" + Narrow(from) + ", " + Narrow(to) + ")"))
    return Fail(kErrorAccessDenied);
  int source = FileAt(from);
  if (source < 0)
    return Fail(kErrorFileNotFound);
  if (!Writable(to))
    return Fail(kErrorAccessDenied);
  if (FileAt(to) >= 0)
    return Fail(kErrorFileExists);
  MakeFile(to, g_fake.copies_come_out_as.empty() ? g_fake.files[source]
                                                 : g_fake.copies_come_out_as);
  return true;
}

bool HoldSameBytes(const wchar_t* a, const wchar_t* b) {
  if (Step("HoldSameBytes(" + Narrow(a) + ", " + Narrow(b) + ")"))
    return false;
  return FileAt(a) >= 0 && FileAt(b) >= 0 &&
         FakeFileBytes(a) == FakeFileBytes(b);
}

bool RenameFile(const wchar_t* from, const wchar_t* to) {
  if (Step("RenameFile(" + Narrow(from) + ", " + Narrow(to) + ")"))
    return Fail(kErrorAccessDenied);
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

bool RemoveFile(const wchar_t* path) {
  if (Step("RemoveFile(" + Narrow(path) + ")"))
    return Fail(kErrorAccessDenied);
  int file = FileAt(path);
  if (file < 0)
    return Fail(kErrorFileNotFound);
  if (!Writable(path) || g_fake.running.count(file) != 0)
    return Fail(kErrorAccessDenied);
  if (g_fake.held.count(file) != 0)
    return Fail(kErrorSharingViolation);
  g_fake.names.erase(path);
  return true;
}

FileErrorCode LastFileError() { return g_error; }

bool LockPlaces() {
  if (Step("LockPlaces()") || g_fake.locked_elsewhere)
    return false;
  g_fake.locked = true;
  return true;
}

void UnlockPlaces() {
  g_fake.calls.push_back("UnlockPlaces()");
  g_fake.locked = false;
}

bool RunsAsAdministrator() { return g_fake.runs_as_administrator; }

void WriteOutput(const wchar_t* line) { g_fake.output.push_back(Narrow(line)); }

void WriteError(const wchar_t* line) { g_fake.errors.push_back(Narrow(line)); }
