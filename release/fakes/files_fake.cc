#include "release/fakes/files_fake.h"

#include "release/core/installed.h"
#include "release/fakes/line_record.h"

namespace {

FakeFileSystem g_fake;

const FileErrorCode kErrorFileExists = 80;
const FileErrorCode kErrorBadFormat = 11;
const FileErrorCode kErrorMoreData = 234;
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
    // A copy: the check may take further steps.
    const std::string failed = g_fake.calls[failing - 1];
    check(code, before, failed);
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
  if (Step(call))
    return kUnknownFile;
  // What Windows would tell of the file, judged as Windows' side judges it.
  FileFacts facts = {};
  facts.with_launcher = launcher != NULL;
  facts.launcher_named = launcher != NULL && FileAt(launcher) >= 0 &&
                         !Unreadable(FileAt(launcher)) &&
                         IsLauncherBytes(FakeFileBytes(launcher));
  int file = FileAt(path);
  facts.look = g_fake.folders.count(path) != 0 ? kLookFolder
               : file < 0                       ? kLookNothing
               : Unreadable(file)               ? kLookUnreadable
                                                : kLookFile;
  if (facts.look == kLookFile) {
    const std::string& bytes = g_fake.files[file];
    facts.same_bytes = launcher != NULL && bytes == FakeFileBytes(launcher);
    facts.named_as_launcher = IsLauncherBytes(bytes);
    facts.readable = true;
  }
  return KindOfFile(facts);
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

FileErrorCode IdentifyFile(const wchar_t* path, FileId* id) {
  if (Step("IdentifyFile(" + Narrow(path) + ")"))
    return g_fake.failing_error;
  int file = FileAt(path);
  if (file < 0)
    return kErrorFileNotFound;
  *id = {0, 0, static_cast<unsigned long>(file)};
  return kNoError;
}

bool IsEmptyFile(const wchar_t* path) {
  if (Step("IsEmptyFile(" + Narrow(path) + ")"))
    return false;
  int file = FileAt(path);
  return file >= 0 && !Unreadable(file) && g_fake.files[file].empty();
}

FileErrorCode CopyToNewFile(const wchar_t* from, const wchar_t* to,
                            FileId* made) {
  if (g_fake.steps + 1 == g_fake.stopping_step &&
      g_fake.stopped_copy_leaves_an_empty_file && FileAt(to) < 0 &&
      Writable(to))
    MakeFile(to, "");
  if (Step("CopyToNewFile(" + Narrow(from) + ", " + Narrow(to) + ")"))
    return g_fake.failing_error;
  int source = FileAt(from);
  if (source < 0)
    return kErrorFileNotFound;
  if (Unreadable(source))
    return kErrorSharingViolation;
  if (!Writable(to))
    return kErrorAccessDenied;
  if (FileAt(to) >= 0 || g_fake.folders.count(to) != 0)
    return kErrorFileExists;
  int file = MakeFile(to, g_fake.copies_come_out_as.empty()
                              ? g_fake.files[source]
                              : g_fake.copies_come_out_as);
  *made = {0, 0, static_cast<unsigned long>(file)};
  return kNoError;
}

bool HoldSameBytes(const wchar_t* a, const wchar_t* b) {
  if (Step("HoldSameBytes(" + Narrow(a) + ", " + Narrow(b) + ")"))
    return false;
  return FileAt(a) >= 0 && FileAt(b) >= 0 && !Unreadable(FileAt(a)) &&
         !Unreadable(FileAt(b)) && FakeFileBytes(a) == FakeFileBytes(b);
}

FileErrorCode RenameFile(const wchar_t* from, const wchar_t* to) {
  if (Step("RenameFile(" + Narrow(from) + ", " + Narrow(to) + ")"))
    return g_fake.failing_error;
  int file = FileAt(from);
  if (file < 0)
    return kErrorFileNotFound;
  if (!Writable(from) || !Writable(to))
    return kErrorAccessDenied;
  if (g_fake.held.count(file) != 0)
    return kErrorSharingViolation;
  if (FileAt(to) >= 0 || g_fake.folders.count(to) != 0)
    return kErrorAlreadyExists;
  g_fake.names.erase(from);
  g_fake.names[to] = file;
  if (to == g_fake.held_once_renamed_to)
    g_fake.held.insert(file);
  return kNoError;
}

FileErrorCode LinkFile(const wchar_t* from, const wchar_t* to) {
  if (Step("LinkFile(" + Narrow(from) + ", " + Narrow(to) + ")"))
    return g_fake.failing_error;
  int file = FileAt(from);
  if (file < 0)
    return kErrorFileNotFound;
  if (!Writable(to))
    return kErrorAccessDenied;
  if (FileAt(to) >= 0 || g_fake.folders.count(to) != 0)
    return kErrorAlreadyExists;
  g_fake.names[to] = file;
  return kNoError;
}

FileErrorCode RenameOver(const wchar_t* from, const wchar_t* to) {
  if (Step("RenameOver(" + Narrow(from) + ", " + Narrow(to) + ")"))
    return g_fake.failing_error;
  int file = FileAt(from);
  int over = FileAt(to);
  if (file < 0 || over < 0)
    return kErrorFileNotFound;
  if (!Writable(from) || !Writable(to))
    return kErrorAccessDenied;
  if (g_fake.held.count(file) != 0 || g_fake.held.count(over) != 0)
    return kErrorSharingViolation;
  // Windows takes no name of a running program, nor one of a file with no
  // other name, which this never asks.
  if (g_fake.running.count(over) != 0)
    return kErrorAccessDenied;
  bool named_elsewhere = false;
  for (const auto& name : g_fake.names)
    named_elsewhere |= name.second == over && name.first != to;
  if (!named_elsewhere)
    return kErrorAccessDenied;
  g_fake.names.erase(from);
  g_fake.names[to] = file;
  return kNoError;
}

Removal RemoveIdentifiedFile(const wchar_t* path, const FileId& id,
                             FileErrorCode* error) {
  if (Step("RemoveIdentifiedFile(" + Narrow(path) + ")")) {
    *error = g_fake.failing_error;
    return kRemovalFailed;
  }
  int file = FileAt(path);
  if (file < 0 || static_cast<unsigned long>(file) != id.index_low)
    return kAnotherFileThere;
  if (g_fake.held.count(file) != 0 || Unreadable(file)) {
    *error = kErrorSharingViolation;
    return kRemovalFailed;
  }
  if (!Writable(path) || g_fake.running.count(file) != 0) {
    *error = kErrorAccessDenied;
    return kRemovalFailed;
  }
  g_fake.names.erase(path);
  return kRemoved;
}

Lock LockPlaces(FileErrorCode* error) {
  if (Step("LockPlaces()") || g_fake.lock_fails) {
    *error = g_fake.failing_error;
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

// The folders' steps, and those of installed.h, on the same machine.

namespace {

// Copies |text| and its NUL into |out|, a buffer of |size| characters;
// false where it does not fit.
bool CopyOut(const std::wstring& text, wchar_t* out, size_t size) {
  if (text.size() >= size)
    return false;
  for (size_t i = 0; i <= text.size(); ++i)
    out[i] = i < text.size() ? text[i] : L'\0';
  return true;
}

const char* const kKeyNames[kAppKeyCount] = {
    "entry", "machine", "per-user set-up", "machine's Run", "user's Run",
    "user's settings", "New Text Document"};

}  // namespace

FileErrorCode RemoveAtRestart(const wchar_t* path) {
  if (Step("RemoveAtRestart(" + Narrow(path) + ")"))
    return g_fake.failing_error;
  g_fake.at_restart.push_back(path);
  return kNoError;
}

FileErrorCode MakeFolder(const wchar_t* path) {
  if (Step("MakeFolder(" + Narrow(path) + ")"))
    return g_fake.failing_error;
  if (!Writable(path))
    return kErrorAccessDenied;
  if (g_fake.folders.count(path) != 0 || FileAt(path) >= 0)
    return kErrorAlreadyExists;
  g_fake.folders.insert(path);
  return kNoError;
}

FileErrorCode RemoveFolder(const wchar_t* path) {
  if (Step("RemoveFolder(" + Narrow(path) + ")"))
    return g_fake.failing_error;
  if (!Writable(path))
    return kErrorAccessDenied;
  const std::wstring inside = std::wstring(path) + L"\\";
  for (const auto& name : g_fake.names) {
    if (name.first.compare(0, inside.size(), inside) == 0)
      return kErrorDirNotEmpty;
  }
  if (g_fake.folders.erase(path) == 0)
    return kErrorFileNotFound;
  return kNoError;
}

FileErrorCode FindHome(wchar_t* home) {
  if (Step("FindHome()"))
    return g_fake.failing_error;
  return CopyOut(g_fake.home, home, kHomePathSize) ? kNoError
                                                   : kErrorFileNotFound;
}

const wchar_t* AppKeyPath(AppKey key) {
  static const wchar_t* const kPaths[kAppKeyCount] = {
      L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zarvo "
      L"Launcher",
      L"HKLM\\SOFTWARE\\Zarvo Launcher",
      L"HKLM\\SOFTWARE\\Microsoft\\Active Setup\\Installed Components\\Zarvo "
      L"Launcher",
      L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
      L"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run",
      L"HKCU\\Software\\Zarvo",
      L"HKLM\\SOFTWARE\\Classes\\.txt\\ShellNew"};
  return kPaths[key];
}

FileErrorCode ReadAppValue(AppKey key, const wchar_t* name,
                           StoredValue* value) {
  value->present = false;
  if (Step(std::string("ReadAppValue(") + kKeyNames[key] + ", " +
           Narrow(name) + ")"))
    return g_fake.failing_error;
  auto found = g_fake.keys.find(key);
  if (found == g_fake.keys.end())
    return kNoError;
  auto stored = found->second.find(name);
  if (stored == found->second.end())
    return kNoError;
  if (stored->second.data.size() > static_cast<size_t>(kValueDataSize))
    return kErrorMoreData;
  value->present = true;
  value->type = stored->second.type;
  value->size = static_cast<unsigned long>(stored->second.data.size());
  for (size_t i = 0; i < stored->second.data.size(); ++i)
    value->data[i] = stored->second.data[i];
  return kNoError;
}

FileErrorCode WriteAppValue(AppKey key, const wchar_t* name,
                            const StoredValue& value) {
  if (Step(std::string("WriteAppValue(") + kKeyNames[key] + ", " +
           Narrow(name) + ")"))
    return g_fake.failing_error;
  if (!value.present) {
    auto found = g_fake.keys.find(key);
    if (found != g_fake.keys.end())
      found->second.erase(name);
    return kNoError;
  }
  FakeData& data = g_fake.keys[key][name];
  data.type = value.type;
  data.data.assign(value.data, value.data + value.size);
  return kNoError;
}

FileErrorCode AppKeyExists(AppKey key, bool* exists) {
  if (Step(std::string("AppKeyExists(") + kKeyNames[key] + ")"))
    return g_fake.failing_error;
  *exists = g_fake.keys.count(key) != 0;
  return kNoError;
}

FileErrorCode RemoveAppKeyIfEmpty(AppKey key) {
  if (Step(std::string("RemoveAppKeyIfEmpty(") + kKeyNames[key] + ")"))
    return g_fake.failing_error;
  auto found = g_fake.keys.find(key);
  if (found != g_fake.keys.end() && found->second.empty())
    g_fake.keys.erase(found);
  return kNoError;
}

FileErrorCode FindShortcutFolder(wchar_t* folder) {
  if (Step("FindShortcutFolder()"))
    return g_fake.failing_error;
  return CopyOut(g_fake.shortcut_folder, folder, kHomePathSize)
             ? kNoError
             : kErrorFileNotFound;
}

std::string FakeShortcutBytes(const std::wstring& target,
                              const std::wstring& arguments,
                              const std::wstring& folder,
                              const std::wstring& description) {
  return "shortcut\n" + Narrow(target) + "\n" + Narrow(arguments) + "\n" +
         Narrow(folder) + "\n" + Narrow(description);
}

namespace {

std::wstring Wide(const std::string& text) {
  return std::wstring(text.begin(), text.end());
}

}  // namespace

FileErrorCode ReadShortcut(const wchar_t* path, Shortcut* shortcut) {
  if (Step("ReadShortcut(" + Narrow(path) + ")"))
    return g_fake.failing_error;
  int file = FileAt(path);
  if (file < 0)
    return kErrorFileNotFound;
  if (Unreadable(file))
    return kErrorSharingViolation;
  std::string bytes = g_fake.files[file];
  if (bytes.compare(0, 9, "shortcut\n") != 0)
    return kErrorBadFormat;
  std::vector<std::string> fields;
  size_t at = 9;
  for (;;) {
    size_t end = bytes.find('\n', at);
    fields.push_back(bytes.substr(at, end == std::string::npos ? end : end - at));
    if (end == std::string::npos)
      break;
    at = end + 1;
  }
  fields.resize(4);
  if (!CopyOut(Wide(fields[0]), shortcut->target, kHomePathSize) ||
      !CopyOut(Wide(fields[1]), shortcut->arguments, kCommandSize) ||
      !CopyOut(Wide(fields[2]), shortcut->folder, kHomePathSize) ||
      !CopyOut(Wide(fields[3]), shortcut->description, kCommandSize))
    return kErrorBadFormat;
  return kNoError;
}

FileErrorCode WriteShortcut(const wchar_t* path, const Shortcut& shortcut,
                            FileId* made) {
  if (g_fake.steps + 1 == g_fake.stopping_step &&
      g_fake.stopped_copy_leaves_an_empty_file && FileAt(path) < 0 &&
      Writable(path))
    MakeFile(path, "");
  if (Step("WriteShortcut(" + Narrow(path) + ")"))
    return g_fake.failing_error;
  if (!Writable(path))
    return kErrorAccessDenied;
  if (FileAt(path) >= 0 || g_fake.folders.count(path) != 0)
    return kErrorFileExists;
  int file = MakeFile(path, FakeShortcutBytes(shortcut.target,
                                              shortcut.arguments,
                                              shortcut.folder,
                                              shortcut.description));
  *made = {0, 0, static_cast<unsigned long>(file)};
  return kNoError;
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

bool FakeAppKeyHasValues(AppKey key) {
  auto found = g_fake.keys.find(key);
  return found != g_fake.keys.end() && !found->second.empty();
}

FakeData FakeTextData(const std::wstring& text) {
  FakeData data = {kRegText, {}};
  for (size_t i = 0; i <= text.size(); ++i) {
    const unsigned letter = i < text.size() ? text[i] : 0;
    data.data.push_back(static_cast<unsigned char>(letter & 0xFF));
    data.data.push_back(static_cast<unsigned char>((letter >> 8) & 0xFF));
  }
  return data;
}

FakeData FakeNumberData(unsigned long number) {
  FakeData data = {kRegNumber, {}};
  for (int i = 0; i < 4; ++i)
    data.data.push_back(static_cast<unsigned char>((number >> (8 * i)) & 0xFF));
  return data;
}

std::wstring FakeValueText(AppKey key, const std::wstring& name) {
  auto found = g_fake.keys.find(key);
  if (found == g_fake.keys.end() || found->second.count(name) == 0)
    return L"(none)";
  const FakeData& data = found->second.at(name);
  if (data.type == kRegNumber && data.data.size() == 4) {
    unsigned long number = 0;
    for (int i = 3; i >= 0; --i)
      number = number << 8 | data.data[i];
    return L"(number " + std::to_wstring(number) + L")";
  }
  std::wstring text;
  for (size_t i = 0; i + 1 < data.data.size(); i += 2) {
    wchar_t letter = static_cast<wchar_t>(data.data[i] | data.data[i + 1] << 8);
    if (letter == L'\0')
      break;
    text += letter;
  }
  return text;
}
