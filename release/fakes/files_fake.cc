#include "release/fakes/files_fake.h"

#include "release/core/installed.h"
#include "release/fakes/line_record.h"

namespace {

FakeFileSystem g_fake;
FileErrorCode g_error = 0;

const FileErrorCode kErrorFileNotFound = 2;
const FileErrorCode kErrorFileExists = 80;
const FileErrorCode kErrorAlreadyExists = 183;
const FileErrorCode kErrorDirNotEmpty = 145;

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

void FailEachStepInTurn(
    const std::function<void()>& reset, const std::function<int()>& run,
    const std::function<void(int, const Names&, const std::string&)>& check) {
  reset();
  run();
  const int steps = g_fake.steps;
  for (int failing = 1; failing <= steps; ++failing) {
    reset();
    g_fake.failing_step = failing;
    const Names before = g_fake.names;
    const int code = run();
    check(code, before, g_fake.calls[failing - 1]);
  }
}

int FindStep(const std::function<void()>& reset,
             const std::function<int()>& run, const std::string& call) {
  reset();
  run();
  for (size_t i = 0; i < g_fake.calls.size(); ++i) {
    if (g_fake.calls[i] == call)
      return static_cast<int>(i) + 1;
  }
  return 0;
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
  if (Step(call) || (launcher != NULL &&
                     (FileAt(launcher) < 0 || Unreadable(FileAt(launcher)) ||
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

namespace {

// The version |bytes| carry behind their first word: "launcher 1.0.0.1".
bool VersionOf(const std::string& bytes, unsigned long long* version) {
  if (!IsLauncherBytes(bytes) && bytes.compare(0, 7, "release") != 0)
    return false;
  size_t at = bytes.find(' ');
  *version = 0;
  for (int part = 0; part < 4; ++part) {
    if (at == std::string::npos)
      return false;
    ++at;
    unsigned long number = 0;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9')
      number = number * 10 + (bytes[at++] - '0');
    *version = *version << 16 | number;
    at = part < 3 && at < bytes.size() && bytes[at] == '.' ? at
                                                           : std::string::npos;
  }
  return true;
}

}  // namespace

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

// The steps of installed.h, on the same machine.

namespace {

// Copies |text| and its NUL into |out|.
void CopyOut(const std::wstring& text, wchar_t* out) {
  for (size_t i = 0; i <= text.size(); ++i)
    out[i] = i < text.size() ? text[i] : L'\0';
}

}  // namespace

bool FindHome(wchar_t* home) {
  if (Step("FindHome()"))
    return Fail(g_fake.failing_error);
  CopyOut(g_fake.home, home);
  return true;
}

bool MakeFolder(const wchar_t* path) {
  if (Step("MakeFolder(" + Narrow(path) + ")") || !Writable(path))
    return Fail(kErrorAccessDenied);
  if (g_fake.folders.count(path) != 0 || FileAt(path) >= 0)
    return Fail(kErrorAlreadyExists);
  g_fake.folders.insert(path);
  return true;
}

bool RemoveFolder(const wchar_t* path) {
  if (Step("RemoveFolder(" + Narrow(path) + ")") || !Writable(path))
    return Fail(kErrorAccessDenied);
  const std::wstring inside = std::wstring(path) + L"\\";
  for (const auto& name : g_fake.names) {
    if (name.first.compare(0, inside.size(), inside) == 0)
      return Fail(kErrorDirNotEmpty);
  }
  if (g_fake.folders.erase(path) == 0)
    return Fail(kErrorFileNotFound);
  return true;
}

bool RemoveAtRestart(const wchar_t* path) {
  if (Step("RemoveAtRestart(" + Narrow(path) + ")"))
    return Fail(g_fake.failing_error);
  g_fake.at_restart.push_back(path);
  return true;
}

bool WriteEntry(const EntryValue* values, int count) {
  if (Step("WriteEntry()"))
    return Fail(g_fake.failing_error);
  g_fake.entry_exists = true;
  for (int i = 0; i < count; ++i) {
    g_fake.entry[values[i].name] = values[i].text != NULL
                                       ? std::wstring(values[i].text)
                                       : std::to_wstring(values[i].number);
  }
  return true;
}

EntryRead ReadEntryText(const wchar_t* name, wchar_t* text, int size) {
  if (Step("ReadEntryText(" + Narrow(name) + ")"))
    return kEntryUnreadable;
  auto found = g_fake.entry.find(name);
  if (!g_fake.entry_exists || found == g_fake.entry.end())
    return kNoEntry;
  if (static_cast<int>(found->second.size()) >= size)
    return kEntryUnreadable;
  CopyOut(found->second, text);
  return kEntryRead;
}

bool RemoveEntry() {
  if (Step("RemoveEntry()"))
    return Fail(g_fake.failing_error);
  g_fake.entry_exists = false;
  g_fake.entry.clear();
  return true;
}

ShortcutRead ReadShortcut(wchar_t* target) {
  if (Step("ReadShortcut()"))
    return kShortcutUnreadable;
  if (g_fake.shortcut.empty())
    return kNoShortcut;
  CopyOut(g_fake.shortcut, target);
  return kShortcutRead;
}

bool MakeShortcut(const wchar_t* target) {
  if (Step("MakeShortcut(" + Narrow(target) + ")"))
    return Fail(g_fake.failing_error);
  g_fake.shortcut = target;
  return true;
}

bool RemoveShortcut() {
  if (Step("RemoveShortcut()"))
    return Fail(g_fake.failing_error);
  g_fake.shortcut.clear();
  return true;
}

SignInRead ReadSignInCheck(wchar_t* command) {
  if (Step("ReadSignInCheck()"))
    return kSignInUnreadable;
  if (g_fake.sign_in.empty())
    return kNoSignInCheck;
  CopyOut(g_fake.sign_in, command);
  return kSignInCheckRead;
}

bool SetSignInCheck(const wchar_t* command) {
  if (Step("SetSignInCheck(" + Narrow(command) + ")"))
    return Fail(g_fake.failing_error);
  g_fake.sign_in = command;
  return true;
}

bool RemoveSignInCheck() {
  if (Step("RemoveSignInCheck()"))
    return Fail(g_fake.failing_error);
  g_fake.sign_in.clear();
  return true;
}

bool ReadFileVersion(const wchar_t* path, unsigned long long* version) {
  int file = FileAt(path);
  return file >= 0 && !Unreadable(file) &&
         VersionOf(g_fake.files[file], version);
}

bool ReadFileSize(const wchar_t* path, unsigned long long* size) {
  int file = FileAt(path);
  if (file < 0)
    return false;
  *size = g_fake.files[file].size();
  return true;
}
