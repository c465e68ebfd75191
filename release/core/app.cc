#include "release/core/app.h"

#include <stddef.h>

#include "command/command.h"
#include "release/core/editor_words.h"
#include "release/core/files.h"
#include "release/core/journal.h"
#include "release/core/line.h"
#include "release/core/registry.h"
#include "release/core/roads.h"
#include "release/core/stored_text.h"
#include "release/core/wide.h"
#include "resources/product.h"

const wchar_t* const kHomeFiles[kHomeFileCount] = {
    L"zarvo-setup.exe", L"zarvo-check.exe", L"notepad.exe", L"README.txt"};

namespace {

const wchar_t* const kHomeStems[kHomeFileCount] = {
    L"zarvo-setup", L"zarvo-check", L"notepad", L"README"};
const int kSetupFile = 0;
const int kLauncherFile = 2;
const int kReadmeFile = 3;

// This release's version, as its version blocks carry it.
const unsigned kVersion[4] = {ZARVO_VERSION};

const wchar_t kAppName[] = L"Zarvo Launcher";
const wchar_t kCompany[] = L"" ZARVO_COMPANY_NAME;

// The entry's values that are the app's: those it writes, and the one in
// which an earlier release kept the roads into the places.
const wchar_t kDisplayName[] = L"DisplayName";
const wchar_t kDisplayVersion[] = L"DisplayVersion";
const wchar_t kPublisher[] = L"Publisher";
const wchar_t kInstallLocation[] = L"InstallLocation";
// Its name first, as it is removed: Installed apps lists an entry by it.
const wchar_t* const kEntryValues[] = {
    kDisplayName,       kDisplayVersion,        kPublisher,
    L"DisplayIcon",     kInstallLocation,       L"EstimatedSize",
    L"UninstallString", L"QuietUninstallString", L"ModifyPath",
    L"NoRepair",        L"ZarvoRoads"};
const int kEntryValueCount = sizeof kEntryValues / sizeof kEntryValues[0];
const int kWrittenEntryValues = kEntryValueCount - 1;

// The machine's defaults, and the user's own choices, by name.
const wchar_t kDefaultEditor[] = L"DefaultEditor";
const wchar_t kSignIn[] = L"SignInCheck";
const wchar_t kTextNewAdded[] = L"TextDocument";
const wchar_t kRoadsSeen[] = L"Roads";
// The per-user set-up's values, as Active Setup reads them.
const wchar_t kComponentName[] = L"";
const wchar_t kStubPath[] = L"StubPath";
const wchar_t kComponentVersion[] = L"Version";
const wchar_t kIsInstalled[] = L"IsInstalled";
// The check at sign-in's value in a Run key.
const wchar_t kRunValue[] = L"Zarvo Launcher";
// "New > Text Document": an empty file, named by the string that Windows'
// Notepad carries, and the launcher in its place too.
const wchar_t kNullFile[] = L"NullFile";
const wchar_t kItemName[] = L"ItemName";
const wchar_t kTextDocumentName[] = L"@%SystemRoot%\\system32\\notepad.exe,-470";

// Room for the roads into the places: a letter a place, one for .txt files.
const int kRoadsSize = kMostPlaces + 2;

// --- Values.

void SetMissing(StoredValue* value) {
  value->present = false;
  value->type = 0;
  value->size = 0;
}

void SetText(StoredValue* value, const wchar_t* text,
             unsigned long type = kRegText) {
  int length = 0;
  while (text[length] != L'\0' && 2 * (length + 1) < kValueDataSize)
    ++length;
  value->present = true;
  value->type = type;
  for (int i = 0; i <= length; ++i) {
    const unsigned letter = i < length ? text[i] : 0;
    value->data[2 * i] = static_cast<unsigned char>(letter & 0xFF);
    value->data[2 * i + 1] = static_cast<unsigned char>((letter >> 8) & 0xFF);
  }
  value->size = static_cast<unsigned long>(2 * (length + 1));
}

void SetNumber(StoredValue* value, unsigned long number) {
  value->present = true;
  value->type = kRegNumber;
  for (int i = 0; i < 4; ++i)
    value->data[i] = static_cast<unsigned char>((number >> (8 * i)) & 0xFF);
  value->size = 4;
}

bool SameValue(const StoredValue& a, const StoredValue& b) {
  if (a.present != b.present)
    return false;
  if (!a.present)
    return true;
  if (a.type != b.type || a.size != b.size)
    return false;
  for (unsigned long i = 0; i < a.size; ++i) {
    if (a.data[i] != b.data[i])
      return false;
  }
  return true;
}

// The text that |value| holds, a REG_SZ or REG_EXPAND_SZ, as Windows takes
// it, into |text|, a buffer of |size| characters; false where it holds no
// text, or one too long.
bool TextOf(const StoredValue& value, wchar_t* text, int size) {
  text[0] = L'\0';
  if (!value.present ||
      (value.type != kRegText && value.type != kRegExpandText))
    return false;
  const int units = static_cast<int>(value.size / 2);
  for (int i = 0; i < units && i < size; ++i)
    text[i] = static_cast<wchar_t>(value.data[2 * i] |
                                   value.data[2 * i + 1] << 8);
  return EndStoredText(text, units, size) >= 0;
}

bool NumberOf(const StoredValue& value, unsigned long* number) {
  if (!value.present || value.type != kRegNumber || value.size != 4)
    return false;
  *number = 0;
  for (int i = 3; i >= 0; --i)
    *number = *number << 8 | value.data[i];
  return true;
}

// Whether |a| and |b| are one path, as Windows compares names.
bool SamePathAs(const wchar_t* a, const wchar_t* b) {
  while (*a != L'\0' && LowerAscii(*a) == LowerAscii(*b)) {
    ++a;
    ++b;
  }
  return *a == *b;
}

void Copy(wchar_t* to, int size, const wchar_t* text) {
  int length = 0;
  to[0] = L'\0';
  AppendWithin(to, size, &length, text);
}

bool Join(wchar_t* path, const wchar_t* folder, const wchar_t* name) {
  int length = 0;
  path[0] = L'\0';
  return AppendWithin(path, kHomePathSize, &length, folder) &&
         AppendWithin(path, kHomePathSize, &length, L"\\") &&
         AppendWithin(path, kHomePathSize, &length, name);
}

// Whether |path| lies in |folder| itself.
bool LiesIn(const wchar_t* path, const wchar_t* folder) {
  int end = -1;
  for (int i = 0; path[i] != L'\0'; ++i) {
    if (path[i] == L'\\')
      end = i;
  }
  if (end < 0)
    return false;
  int i = 0;
  for (; i < end && folder[i] != L'\0'; ++i) {
    if (LowerAscii(path[i]) != LowerAscii(folder[i]))
      return false;
  }
  return i == end && folder[i] == L'\0';
}

unsigned long long ThisVersion() {
  unsigned long long version = 0;
  for (unsigned part : kVersion)
    version = version << 16 | part;
  return version;
}

// |version| read from "A.B.C.D"; false where it is not of that shape.
bool ParseVersion(const wchar_t* text, unsigned long long* version) {
  *version = 0;
  for (int part = 0; part < 4; ++part) {
    if (*text < L'0' || *text > L'9')
      return false;
    unsigned long number = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text) {
      number = number * 10 + static_cast<unsigned long>(*text - L'0');
      if (number > 0xFFFF)
        return false;
    }
    *version = *version << 16 | number;
    if (part < 3 && *text++ != L'.')
      return false;
  }
  return *text == L'\0';
}

void AppendVersion(unsigned long long version) {
  for (int part = 3; part >= 0; --part) {
    AppendNumber(static_cast<unsigned long>((version >> (16 * part)) & 0xFFFF));
    if (part > 0)
      AppendText(".");
  }
}

void FormVersion(unsigned long long version, wchar_t* text) {
  int length = 0;
  text[0] = L'\0';
  for (int part = 3; part >= 0; --part) {
    AppendDecimal(text, 32, &length,
                  static_cast<unsigned long>((version >> (16 * part)) & 0xFFFF));
    if (part > 0)
      AppendWithin(text, 32, &length, L".");
  }
}

// --- The run.

// A file of the home: its names, where it comes from, what it held when
// judged, and its swap.
struct HomeFile {
  Place names;
  wchar_t source[kHomePathSize];
  FileKind kind;  // these bytes (kThisLauncher), others (kAnotherLauncher),
                  // or none
  FileId judged;
  Swap swap;
};

// What the Start menu's shortcut was when judged.
enum ShortcutState { kShortcutNone, kShortcutRight, kShortcutOurs };

// What the value of the check at sign-in, or of the per-user set-up, was
// when judged.
enum ValueOwner { kValueNone, kValueOurs, kValueAnothers };

// What a run of the app is asked, what it found and what it did.
struct AppRun {
  const StepWords* words;
  Face face;
  PlacesRun places;
  const wchar_t* launcher;  // the launcher that goes in the places, or NULL
  wchar_t home[kHomePathSize];
  wchar_t setup[kHomePathSize];  // the home's zarvo-setup.exe
  HomeFile files[kHomeFileCount];
  bool had_folder;
  bool readme_ours;
  // The entry: whether the app's is there.
  bool entry_there;
  // The shortcut, and the one the run makes.
  wchar_t shortcut_folder[kHomePathSize];
  Place shortcut;
  ShortcutState shortcut_state;
  FileId shortcut_judged;
  Swap shortcut_swap;
  Shortcut wanted;
  ValueOwner run_owner;
  ValueOwner per_user_owner;
  // Whether the run adds "New > Text Document", or found the one it added.
  bool adds_text_new;
  bool text_new_ours;
  // Whether anything of the app was there to remove, and what was.
  bool found_any;
  bool removed_files;
  bool removed_entry;
  bool removed_shortcut;
  bool removed_sign_in;
  // The home's files of another program's, left as they are.
  bool left[kHomeFileCount];
  // The names a file that runs is given to be removed at restart.
  wchar_t gone[kHomeFileCount][kHomePathSize];
  Journal journal;
  StoredValue value;  // room for a value read or written
};

// Begins a complaint about |path|.
void BeginAbout(const AppRun& run, const wchar_t* path) {
  BeginErrorLine();
  AppendText(run.words->prefix);
  AppendPath(path);
}

// Says that |what| could not be |done|, with the Windows error of the call
// that failed.
void SayFailed(const AppRun& run, const wchar_t* what, const char* done,
               FileErrorCode error) {
  BeginAbout(run, what);
  AppendText(" could not be ");
  AppendText(done);
  if (error != kNoError) {
    AppendText(" (Windows error ");
    AppendNumber(error);
    AppendText(")");
  }
  AppendText(".");
  EndLine();
}

// Says why the swap of |path| stopped, as |failure| says: what was there
// changed after it was judged, or a call failed.
void SaySwapFailed(const AppRun& run, const wchar_t* path, const char* done,
                   const SwapFailure& failure) {
  if (failure.changed)
    Complain(run.words->prefix, path,
             " changed while this run went on: what is there now is left as "
             "it is.");
  else
    SayFailed(run, path, done, failure.error);
}

// Sets |run| up: the home and its files' names, where the release's files
// come from, beside |launcher| where not NULL, and the Start menu's
// shortcut. Says why where it can't.
bool SetUp(AppRun* run, const wchar_t* launcher) {
  run->launcher = launcher;
  run->shortcut_state = kShortcutNone;
  run->run_owner = run->per_user_owner = kValueNone;
  run->adds_text_new = run->text_new_ours = false;
  run->found_any = run->removed_files = run->removed_entry = false;
  run->removed_shortcut = run->removed_sign_in = false;
  run->entry_there = false;
  BeginJournal(&run->journal);
  wchar_t release[kHomePathSize];
  release[0] = L'\0';
  int folder = -1;
  for (int i = 0; launcher != NULL && launcher[i] != L'\0'; ++i) {
    if (launcher[i] == L'\\')
      folder = i;
  }
  // A launcher named without its folder is one of the current folder's.
  if (launcher != NULL && folder < 0) {
    Complain(run->words->prefix, launcher,
             " is no full path: name the launcher by its whole path. Nothing "
             "was changed.");
    return false;
  }
  for (int i = 0; i < folder && i < kHomePathSize - 1; ++i) {
    release[i] = launcher[i];
    release[i + 1] = L'\0';
  }
  FileErrorCode error = FindHome(run->home);
  if (error != kNoError) {
    BeginErrorLine();
    AppendText(run->words->prefix);
    AppendText(
        "the folder of programs can't be found: Windows does not tell it "
        "(Windows error ");
    AppendNumber(error);
    AppendText("). Nothing was changed.");
    EndLine();
    return false;
  }
  Join(run->setup, run->home, kHomeFiles[kSetupFile]);
  for (int i = 0; i < kHomeFileCount; ++i) {
    HomeFile& file = run->files[i];
    file.kind = kNoFile;
    run->left[i] = false;
    if (!SetNames(&file.names, run->home, kHomeFiles[i], kHomeStems[i]) ||
        (launcher != NULL && !Join(file.source, release, kHomeFiles[i]))) {
      Complain(run->words->prefix, run->home,
               " is a path too long for the release's files. Nothing was "
               "changed.");
      return false;
    }
    SetSwap(&file.swap, &file.names, NULL, false, true,
            i == kReadmeFile ? kAnyFile : kAnyReleaseProgram, NULL);
  }
  error = FindShortcutFolder(run->shortcut_folder);
  if (error != kNoError ||
      !SetNames(&run->shortcut, run->shortcut_folder, L"Zarvo Launcher.lnk",
                L"Zarvo Launcher")) {
    BeginErrorLine();
    AppendText(run->words->prefix);
    AppendText("the Start menu's folder can't be found (Windows error ");
    AppendNumber(error);
    AppendText("). Nothing was changed.");
    EndLine();
    return false;
  }
  SetSwap(&run->shortcut_swap, &run->shortcut, NULL, false, false, kAnyFile,
          NULL);
  // The shortcut this release makes.
  Copy(run->wanted.target, kHomePathSize, run->setup);
  run->wanted.arguments[0] = L'\0';
  Copy(run->wanted.folder, kHomePathSize, run->home);
  Copy(run->wanted.description, kCommandSize,
       L"Sets up Zarvo Launcher: the editor, Notepad's places, and what else "
       L"takes their starts.");
  return true;
}

// Where the home's file |i| comes from: the launcher itself, or the file of
// its name beside it.
const wchar_t* SourceOf(const AppRun& run, int i) {
  return i == kLauncherFile ? run.launcher : run.files[i].source;
}

// Reads |key|'s value |name| into run->value; says why where it can't.
bool ReadValue(AppRun* run, AppKey key, const wchar_t* name) {
  FileErrorCode error = ReadAppValue(key, name, &run->value);
  if (error == kNoError)
    return true;
  BeginErrorLine();
  AppendText(run->words->prefix);
  AppendPath(AppKeyPath(key));
  AppendText(", ");
  AppendPath(name[0] == L'\0' ? L"(Default)" : name);
  AppendText(", can't be read (Windows error ");
  AppendNumber(error);
  AppendText("). Nothing was changed.");
  EndLine();
  return false;
}

// Reads the text of |key|'s value |name| into |text|, a buffer of
// kCommandSize characters: "" where it is missing or no text.
bool ReadText(AppRun* run, AppKey key, const wchar_t* name, wchar_t* text,
              bool* present) {
  if (!ReadValue(run, key, name))
    return false;
  *present = run->value.present;
  TextOf(run->value, text, kCommandSize);
  return true;
}

// Judges Installed apps' entry: the app's, where it is there, or
// another program's, which the run never touches.
bool JudgeEntry(AppRun* run, bool refuse_anothers) {
  wchar_t location[kCommandSize], name[kCommandSize];
  bool has_location = false, has_name = false, exists = false;
  FileErrorCode error = AppKeyExists(kEntryKey, &exists);
  if (error != kNoError) {
    SayFailed(*run, L"Zarvo Launcher's entry in Installed apps", "read",
              error);
    return false;
  }
  if (!exists)
    return true;
  if (!ReadText(run, kEntryKey, kInstallLocation, location, &has_location) ||
      !ReadText(run, kEntryKey, kDisplayName, name, &has_name))
    return false;
  // The app's where it says so: it lies in the home, or it bears the app's
  // name and says of no other place. A key with neither is what a run cut
  // short left.
  bool ours = has_location ? SamePathAs(location, run->home)
                           : !has_name || EqualWide(name, kAppName);
  if (ours) {
    run->entry_there = true;
    return true;
  }
  if (!refuse_anothers)
    return true;
  BeginAbout(*run, AppKeyPath(kEntryKey));
  AppendText(" is another program's entry in Installed apps");
  if (name[0] != L'\0') {
    AppendText(", ");
    AppendPath(name);
  }
  AppendText(
      ", under this app's name: this release does not replace it. Remove "
      "that program, and ");
  AppendText(run->words->again);
  AppendText(". Nothing was changed.");
  EndLine();
  return false;
}

// Reads the shortcut file |path| into |*found|, and tells whether it leads
// into the home: the app's. Says why where it can't be read.
bool ReadOurShortcut(const AppRun& run, const wchar_t* path, Shortcut* found,
                     bool* ours) {
  FileErrorCode error = ReadShortcut(path, found);
  if (error != kNoError) {
    BeginAbout(run, path);
    AppendText(": what it holds can't be told (Windows error ");
    AppendNumber(error);
    AppendText("). Nothing was changed.");
    EndLine();
    return false;
  }
  *ours = LiesIn(found->target, run.home);
  return true;
}

// Judges the Start menu's shortcut, and removes what a run cut short left
// beside it.
bool JudgeShortcut(AppRun* run, bool refuse_anothers) {
  Shortcut found;
  const Place& names = run->shortcut;
  FileKind kind = ClassifyFile(names.path, NULL);
  if (kind == kFolder || kind == kUnknownFile) {
    BeginAbout(*run, names.path);
    AppendText(kind == kFolder ? " is a folder, not a shortcut"
                               : ": what it holds can't be told");
    AppendText(". Nothing was changed.");
    EndLine();
    return false;
  }
  bool ours = false;
  if (kind != kNoFile) {
    if (!ReadOurShortcut(*run, names.path, &found, &ours))
      return false;
    if (!ours) {
      if (!refuse_anothers)
        return true;
      BeginAbout(*run, names.path);
      AppendText(
          " is another program's shortcut, under this app's name: this "
          "release does not replace it. Move it, and ");
      AppendText(run->words->again);
      AppendText(". Nothing was changed.");
      EndLine();
      return false;
    }
    FileErrorCode error = IdentifyFile(names.path, &run->shortcut_judged);
    if (error != kNoError) {
      SayFailed(*run, names.path, "told apart", error);
      return false;
    }
    run->shortcut_state =
        EqualWide(found.target, run->wanted.target) &&
                EqualWide(found.arguments, run->wanted.arguments) &&
                EqualWide(found.folder, run->wanted.folder) &&
                EqualWide(found.description, run->wanted.description)
            ? kShortcutRight
            : kShortcutOurs;
    run->found_any = true;
  }
  const wchar_t* const beside[] = {names.fresh, names.aside};
  for (const wchar_t* leftover : beside) {
    FileKind left = ClassifyFile(leftover, NULL);
    if (left == kNoFile)
      continue;
    FileId id;
    FileErrorCode error = kNoError;
    if (left == kFolder || left == kUnknownFile) {
      BeginAbout(*run, leftover);
      AppendText(" is in the way: what it holds can't be told. Nothing was "
                 "changed.");
      EndLine();
      return false;
    }
    // An empty file is what a run cut short left between making the new
    // shortcut's file and saving the link into it.
    bool empty = left == kAnotherFile && IsEmptyFile(leftover);
    if (!empty && !ReadOurShortcut(*run, leftover, &found, &ours))
      return false;
    if (!empty && !ours) {
      BeginAbout(*run, leftover);
      AppendText(" is in the way: it is no shortcut of this app's. Move it, "
                 "and ");
      AppendText(run->words->again);
      AppendText(". Nothing was changed.");
      EndLine();
      return false;
    }
    if ((error = IdentifyFile(leftover, &id)) != kNoError ||
        RemoveIdentifiedFile(leftover, id, &error) != kRemoved) {
      BeginAbout(*run, leftover);
      AppendText(", left by an earlier run, can't be removed yet (Windows "
                 "error ");
      AppendNumber(error);
      AppendText("): ");
      AppendText(run->words->again);
      AppendText(" in a while. Nothing was changed.");
      EndLine();
      return false;
    }
  }
  return true;
}

// Judges a value of the check at sign-in or of the per-user set-up: the
// app's where its command is |ours|, another program's where it is there
// with another.
bool JudgeCommand(AppRun* run, AppKey key, const wchar_t* name,
                  const wchar_t* ours, ValueOwner* owner) {
  wchar_t command[kCommandSize];
  bool present = false;
  if (!ReadText(run, key, name, command, &present))
    return false;
  *owner = !present                     ? kValueNone
           : SamePathAs(command, ours) ? kValueOurs
                                        : kValueAnothers;
  // The per-user set-up's key is this app's where no other's command is
  // in it: one that a run cut short left without its command among them.
  if (key == kPerUserKey && *owner == kValueNone) {
    bool exists = false;
    FileErrorCode error = AppKeyExists(key, &exists);
    if (error != kNoError) {
      SayFailed(*run, AppKeyPath(key), "read", error);
      return false;
    }
    if (exists)
      *owner = kValueOurs;
  }
  run->found_any = run->found_any || *owner == kValueOurs;
  return true;
}

// The per-user set-up's command, for the window at |setup|.
bool PerUserCommand(const wchar_t* setup, wchar_t* command) {
  int length = 0;
  command[0] = L'\0';
  return AppendWithin(command, kCommandSize, &length, L"\"") &&
         AppendWithin(command, kCommandSize, &length, setup) &&
         AppendWithin(command, kCommandSize, &length, L"\" /peruser");
}

// A free name for a file of the home that runs, for Windows to remove at
// restart: a name no install writes, so that no removal left for the
// restart names a file that a later install puts there.
bool FreeGoneName(const AppRun& run, int i, wchar_t* name) {
  for (unsigned long n = 1; n < 100; ++n) {
    int length = 0;
    name[0] = L'\0';
    if (!AppendWithin(name, kHomePathSize, &length, run.home) ||
        !AppendWithin(name, kHomePathSize, &length, L"\\") ||
        !AppendWithin(name, kHomePathSize, &length, kHomeStems[i]) ||
        !AppendWithin(name, kHomePathSize, &length, L".zarvo-gone-") ||
        !AppendDecimal(name, kHomePathSize, &length, n))
      return false;
    if (ClassifyFile(name, NULL) == kNoFile)
      return true;
  }
  return false;
}

// Whether |name| is one that FreeGoneName gives for the home's files.
bool IsGoneName(const AppRun& run, const wchar_t* name, int i) {
  wchar_t stem[kHomePathSize];
  int length = 0;
  stem[0] = L'\0';
  AppendWithin(stem, kHomePathSize, &length, run.home);
  AppendWithin(stem, kHomePathSize, &length, L"\\");
  AppendWithin(stem, kHomePathSize, &length, kHomeStems[i]);
  AppendWithin(stem, kHomePathSize, &length, L".zarvo-gone-");
  for (int at = 0; at < length; ++at) {
    if (LowerAscii(name[at]) != LowerAscii(stem[at]))
      return false;
  }
  return name[length] >= L'0' && name[length] <= L'9';
}

// What removing a file of the release's came to.
enum Gone {
  kGoneNow,
  kGoneAtRestart,  // it runs: under a name of its own, when Windows next
                   // starts
  kGoneElsewhere,  // another file had taken its name, which is left
  kNotGone,        // with Windows' error
};

// Removes the file |id| at |path| of the home's file |i|, now, or, where
// it runs, under a name of its own, run->gone[i], when Windows next starts.
Gone RemoveNowOrAtRestart(AppRun* run, int i, const wchar_t* path,
                          const FileId& id, FileErrorCode* error) {
  Removal removal = RemoveIdentifiedFile(path, id, error);
  if (removal == kRemoved)
    return kGoneNow;
  if (removal == kAnotherFileThere)
    return kGoneElsewhere;
  wchar_t* gone = run->gone[i];
  if (!FreeGoneName(*run, i, gone))
    return kNotGone;
  FileErrorCode renamed = RenameFile(path, gone);
  if (renamed != kNoError) {
    *error = renamed;
    return kNotGone;
  }
  *error = RemoveAtRestart(gone);
  return *error == kNoError ? kGoneAtRestart : kNotGone;
}

// Says what came of removing |path|, once the run is done.
void SayGone(const AppRun& run, const wchar_t* path, Gone gone,
             FileErrorCode error) {
  switch (gone) {
    case kGoneNow:
      return;
    case kGoneAtRestart:
      SayDetail("", path, " runs now, and Windows removes it when it next "
                "starts.");
      return;
    case kGoneElsewhere:
      SayDetail("", path,
                " no longer holds the file this run took out: what is there "
                "now is left as it is.");
      return;
    case kNotGone:
      break;
  }
  BeginErrorLine();
  AppendText(run.words->prefix);
  AppendPath(path);
  AppendText(" could not be removed (Windows error ");
  AppendNumber(error);
  AppendText("): the next run removes it.");
  EndLine();
}

// Judges what the home holds, and removes what an earlier run left beside
// its files: a folder of the release's, or none; each of its files these
// bytes, of another version, or none. Says why where it refuses.
bool JudgeHomeFiles(AppRun* run, bool refuse_anothers) {
  FileKind folder = ClassifyFile(run->home, NULL);
  run->had_folder = folder == kFolder;
  if (folder != kFolder && folder != kNoFile) {
    BeginAbout(*run, run->home);
    AppendText(" is in the way: it is no folder. Move it, and ");
    AppendText(run->words->again);
    AppendText(". Nothing was changed.");
    EndLine();
    return false;
  }
  if (!run->had_folder)
    return true;
  run->found_any = true;
  // The home's README.txt is the release's where a program of the release
  // is there too, at its name or beside it, or the entry leads there.
  run->readme_ours = run->entry_there;
  for (int i = 0; i < kHomeFileCount; ++i) {
    const Place& names = run->files[i].names;
    run->readme_ours = run->readme_ours ||
                       (i != kReadmeFile && (IsReleaseProgram(names.path) ||
                                             IsReleaseProgram(names.fresh) ||
                                             IsReleaseProgram(names.aside)));
  }
  for (int i = 0; i < kHomeFileCount; ++i) {
    HomeFile& file = run->files[i];
    FileKind kind = ClassifyFile(file.names.path, NULL);
    file.kind = kNoFile;
    if (kind == kNoFile)
      continue;
    bool ours = kind != kFolder && kind != kUnknownFile &&
                (i == kReadmeFile ? run->readme_ours
                                  : IsReleaseProgram(file.names.path));
    if (!ours && !refuse_anothers && kind != kUnknownFile) {
      // Left as it is, and said.
      run->left[i] = true;
      continue;
    }
    if (!ours) {
      BeginAbout(*run, file.names.path);
      AppendText(kind == kUnknownFile
                     ? ": what it holds can't be told. Nothing was changed."
                     : " is no file of this release's, which it never "
                       "replaces. Nothing was changed.");
      EndLine();
      return false;
    }
    file.kind = run->launcher != NULL &&
                        HoldSameBytes(file.names.path, SourceOf(*run, i))
                    ? kThisLauncher
                    : kAnotherLauncher;
    FileErrorCode error = IdentifyFile(file.names.path, &file.judged);
    if (error != kNoError) {
      SayFailed(*run, file.names.path, "told apart", error);
      return false;
    }
  }
  return true;
}

// Removes what an earlier run left beside the home's files: the names
// beside them, which the run needs, and those left for the restart, where
// they no longer run. Says why where it can't.
bool RemoveHomeLeftovers(AppRun* run) {
  for (int i = 0; i < kHomeFileCount && run->had_folder; ++i) {
    const Place& names = run->files[i].names;
    const wchar_t* const beside[] = {names.fresh, names.aside};
    for (const wchar_t* leftover : beside) {
      FileKind left = ClassifyFile(leftover, NULL);
      if (left == kNoFile)
        continue;
      if (left == kFolder || left == kUnknownFile) {
        BeginAbout(*run, leftover);
        AppendText(", left by an earlier run, can't be read: what it holds "
                   "can't be told. Close the program that holds it, and ");
        AppendText(run->words->again);
        AppendText(". Nothing was changed.");
        EndLine();
        return false;
      }
      FileId id;
      FileErrorCode error = IdentifyFile(leftover, &id);
      if (error == kNoError) {
        Gone gone = RemoveNowOrAtRestart(run, i, leftover, id, &error);
        if (gone != kNotGone)
          continue;
      }
      BeginAbout(*run, leftover);
      AppendText(", left by an earlier run, can't be removed yet (Windows "
                 "error ");
      AppendNumber(error);
      AppendText("): close the program that holds it, or restart Windows, and ");
      AppendText(run->words->again);
      AppendText(". Nothing was changed.");
      EndLine();
      return false;
    }
    // Those left for the restart go now, where they can.
    for (int n = 1; n < 100; ++n) {
      wchar_t gone[kHomePathSize];
      int length = 0;
      gone[0] = L'\0';
      AppendWithin(gone, kHomePathSize, &length, run->home);
      AppendWithin(gone, kHomePathSize, &length, L"\\");
      AppendWithin(gone, kHomePathSize, &length, kHomeStems[i]);
      AppendWithin(gone, kHomePathSize, &length, L".zarvo-gone-");
      AppendDecimal(gone, kHomePathSize, &length, static_cast<unsigned long>(n));
      if (!IsGoneName(*run, gone, i) || ClassifyFile(gone, NULL) == kNoFile)
        continue;
      FileId id;
      FileErrorCode unused;
      if (IdentifyFile(gone, &id) == kNoError)
        RemoveIdentifiedFile(gone, id, &unused);
    }
  }
  return true;
}

// The version of the release that the home and the entry say is
// installed, the highest they say; 0 for none.
bool InstalledVersion(AppRun* run, unsigned long long* installed) {
  *installed = 0;
  for (int i = 0; i < kHomeFileCount; ++i) {
    unsigned long long version = 0;
    if (i != kReadmeFile && run->files[i].kind != kNoFile &&
        ReadFileVersion(run->files[i].names.path, &version) &&
        version > *installed)
      *installed = version;
  }
  if (!run->entry_there)
    return true;
  wchar_t shown[kCommandSize];
  bool present = false;
  unsigned long long version = 0;
  if (!ReadText(run, kEntryKey, kDisplayVersion, shown, &present))
    return false;
  if (ParseVersion(shown, &version) && version > *installed)
    *installed = version;
  return true;
}

// The version of the release being installed, as its set-up window's
// version block carries it, which this program's own is built from.
unsigned long long ReleaseVersion(const AppRun& run) {
  unsigned long long version = 0;
  return ReadFileVersion(SourceOf(run, kSetupFile), &version) ? version
                                                               : ThisVersion();
}

// Refuses a release older than the one installed, and says how to replace
// that one, as far as what is there offers a way.
bool JudgeVersions(AppRun* run) {
  unsigned long long installed = 0;
  if (!InstalledVersion(run, &installed))
    return false;
  const unsigned long long this_one = ReleaseVersion(*run);
  if (installed <= this_one)
    return true;
  BeginErrorLine();
  AppendText(run->words->prefix);
  AppendText("Zarvo Launcher ");
  AppendVersion(installed);
  AppendText(", newer than this release, ");
  AppendVersion(this_one);
  AppendText(", is installed in ");
  AppendPath(run->home);
  AppendText(": this release does not replace it. ");
  const bool window = run->files[kSetupFile].kind != kNoFile;
  if (window && run->entry_there) {
    AppendText(
        "Use its own set-up window, or remove it in Settings > Apps > "
        "Installed apps first.");
  } else if (window) {
    AppendText("Use its own set-up window, ");
    AppendPath(run->setup);
    AppendText(", first.");
  } else if (run->entry_there) {
    AppendText("Remove it in Settings > Apps > Installed apps first.");
  } else {
    AppendText("Take it out with its own release's uninstall.cmd first.");
  }
  AppendText(" Nothing was changed.");
  EndLine();
  return false;
}

// The release's files beside its launcher, which must all be there.
bool JudgeSources(AppRun* run) {
  for (int i = 0; i < kHomeFileCount; ++i) {
    if (i == kLauncherFile)
      continue;
    FileKind source = ClassifyFile(SourceOf(*run, i), NULL);
    if (i == kReadmeFile ? source == kAnotherFile
                         : IsReleaseProgram(SourceOf(*run, i)))
      continue;
    BeginAbout(*run, SourceOf(*run, i));
    AppendText(source == kNoFile ? " is missing"
                                 : " is no file of this release's");
    AppendText(": unpack the release's zip again. Nothing was changed.");
    EndLine();
    return false;
  }
  return true;
}

// Writes |value| as |key|'s value |name| where it holds another, noted;
// says why where it fails.
bool Write(AppRun* run, AppKey key, const wchar_t* name,
           const StoredValue& value, const wchar_t* what) {
  StoredValue& now = run->value;
  FileErrorCode error = ReadAppValue(key, name, &now);
  if (error == kNoError && SameValue(now, value))
    return true;
  if (error == kNoError)
    error = ValueChanged(&run->journal, key, name, value);
  if (error == kNoError)
    return true;
  SayFailed(*run, what, value.present ? "written" : "removed", error);
  return false;
}

bool WriteText(AppRun* run, AppKey key, const wchar_t* name,
               const wchar_t* text, const wchar_t* what,
               unsigned long type = kRegText) {
  StoredValue value;
  SetText(&value, text, type);
  return Write(run, key, name, value, what);
}

bool WriteNumber(AppRun* run, AppKey key, const wchar_t* name,
                 unsigned long number, const wchar_t* what) {
  StoredValue value;
  SetNumber(&value, number);
  return Write(run, key, name, value, what);
}

bool RemoveValue(AppRun* run, AppKey key, const wchar_t* name,
                 const wchar_t* what) {
  StoredValue value;
  SetMissing(&value);
  return Write(run, key, name, value, what);
}

const wchar_t kEntryWords[] = L"Zarvo Launcher's entry in Installed apps";

// Writes the entry's values for the home as this release installs it.
bool WriteEntry(AppRun* run) {
  wchar_t icon[kCommandSize], uninstall[kCommandSize], quiet[kCommandSize],
      modify[kCommandSize], version[32];
  const int size = kCommandSize;
  int length = 0;
  icon[0] = uninstall[0] = quiet[0] = modify[0] = L'\0';
  AppendWithin(icon, size, &length, run->setup);
  AppendWithin(icon, size, &length, L",0");
  length = 0;
  AppendWithin(modify, size, &length, L"\"");
  AppendWithin(modify, size, &length, run->setup);
  AppendWithin(modify, size, &length, L"\"");
  length = 0;
  AppendWithin(uninstall, size, &length, modify);
  AppendWithin(uninstall, size, &length, L" /uninstall");
  length = 0;
  AppendWithin(quiet, size, &length, uninstall);
  AppendWithin(quiet, size, &length, L" /quiet");
  FormVersion(ReleaseVersion(*run), version);
  // What the files take, in KiB, as Windows shows it.
  unsigned long long bytes = 0;
  for (int i = 0; i < kHomeFileCount; ++i) {
    unsigned long long file_size = 0;
    if (ReadFileSize(SourceOf(*run, i), &file_size))
      bytes += file_size;
  }
  const struct {
    const wchar_t* name;
    const wchar_t* text;
    unsigned long number;
  } kValues[kWrittenEntryValues] = {
      // Installed apps lists an entry by its name: written last, once all
      // else is there, and removed first.
      {kDisplayVersion, version, 0},
      {kPublisher, kCompany, 0},
      {L"DisplayIcon", icon, 0},
      {kInstallLocation, run->home, 0},
      {L"EstimatedSize", NULL, static_cast<unsigned long>((bytes + 1023) / 1024)},
      {L"UninstallString", uninstall, 0},
      {L"QuietUninstallString", quiet, 0},
      {L"ModifyPath", modify, 0},
      {L"NoRepair", NULL, 1},
      {kDisplayName, kAppName, 0},
  };
  for (const auto& value : kValues) {
    if (!(value.text != NULL
              ? WriteText(run, kEntryKey, value.name, value.text, kEntryWords)
              : WriteNumber(run, kEntryKey, value.name, value.number,
                            kEntryWords)))
      return false;
  }
  // The roads an earlier release kept there are kept for each user now.
  return RemoveValue(run, kEntryKey, L"ZarvoRoads", kEntryWords);
}

// Makes the Start menu's shortcut, where none of the app's is there as it
// should be: written beside its name, and renamed in.
bool MakeShortcut(AppRun* run) {
  if (run->shortcut_state == kShortcutRight)
    return true;
  Swap& swap = run->shortcut_swap;
  SetSwap(&swap, &run->shortcut, NULL, run->shortcut_state == kShortcutOurs,
          false, kAnyFile,
          run->shortcut_state == kShortcutOurs ? &run->shortcut_judged : NULL);
  SwapFailure failure;
  FileErrorCode error =
      WriteShortcut(run->shortcut.fresh, run->wanted, &swap.fresh);
  if (error == kNoError) {
    // The new shortcut, written, is the swap's to rename in, or to remove.
    swap.source = run->shortcut.fresh;
    swap.step = kFreshWritten;
    if (SwapNoted(&run->journal, &swap, &failure))
      return true;
    SaySwapFailed(*run, run->shortcut.path, "made", failure);
    return false;
  }
  SayFailed(*run, L"Zarvo Launcher's shortcut in the Start menu", "made", error);
  return false;
}

// Puts the release's files in its home, each by the swap that keeps its
// name, so that the entry's programs can be started at every step.
bool PutHomeFiles(AppRun* run) {
  if (!run->had_folder) {
    FileErrorCode error = FolderMade(&run->journal, run->home);
    if (error != kNoError) {
      SayFailed(*run, run->home, "made", error);
      return false;
    }
  }
  for (int i = 0; i < kHomeFileCount; ++i) {
    HomeFile& file = run->files[i];
    if (file.kind == kThisLauncher)
      continue;
    SetSwap(&file.swap, &file.names, SourceOf(*run, i),
            file.kind == kAnotherLauncher, true,
            i == kReadmeFile ? kAnyFile : kAnyReleaseProgram, &file.judged);
    SwapFailure failure;
    if (SwapNoted(&run->journal, &file.swap, &failure))
      continue;
    if (failure.bytes_differ) {
      Complain(run->words->prefix, file.names.fresh,
               " did not read back as the release's file: the disk may be "
               "failing.");
    } else {
      SaySwapFailed(*run, file.names.path,
                    failure.aside ? "renamed aside" : "written", failure);
    }
    return false;
  }
  return true;
}

// The machine's defaults for each user, the per-user set-up that hands
// them on at sign-in, the check at sign-in, and "New > Text Document".
bool WriteMachineRecords(AppRun* run, const InstallAsked& asked) {
  const wchar_t kMachineWords[] = L"Zarvo Launcher's defaults for every user";
  const wchar_t kPerUserWords[] = L"Zarvo Launcher's set-up for each user";
  const wchar_t kSignInWords[] = L"Zarvo Launcher's check at sign-in";
  const wchar_t kTextNewWords[] = L"Explorer's New > Text Document";
  if (asked.default_editor != NULL &&
      !WriteText(run, kMachineKey, kDefaultEditor, asked.default_editor,
                 kMachineWords))
    return false;
  if (!WriteNumber(run, kMachineKey, kSignIn, asked.sign_in ? 1 : 0,
                   kMachineWords))
    return false;
  wchar_t command[kCommandSize];
  if (run->per_user_owner != kValueAnothers &&
      (!PerUserCommand(run->setup, command) ||
       !WriteText(run, kPerUserKey, kStubPath, command, kPerUserWords) ||
       !WriteText(run, kPerUserKey, kComponentName, kAppName, kPerUserWords) ||
       !WriteText(run, kPerUserKey, kComponentVersion, L"1,0,0,1",
                  kPerUserWords) ||
       !WriteNumber(run, kPerUserKey, kIsInstalled, 1, kPerUserWords)))
    return false;
  if (run->run_owner != kValueAnothers &&
      (!SignInCommand(run->setup, command) ||
       !WriteText(run, kMachineRunKey, kRunValue, command, kSignInWords)))
    return false;
  if (run->adds_text_new &&
      (!WriteNumber(run, kMachineKey, kTextNewAdded, 1, kMachineWords) ||
       !WriteText(run, kTextNewKey, kNullFile, L"", kTextNewWords) ||
       !WriteText(run, kTextNewKey, kItemName, kTextDocumentName,
                  kTextNewWords, kRegExpandText)))
    return false;
  return true;
}

// Says what the undo of a failed run could not put back of the home, the
// shortcut and the registry: the places say their own.
void SayUndo(AppRun* run) {
  SayWhatTheUndoLeft(run->journal, *run->words);
  for (int i = run->journal.count - 1; i >= 0; --i) {
    const Done& done = run->journal.done[i];
    if (done.undone ||
        (done.kind == kSwapDone && done.swap->belongs == kAnyLauncher))
      continue;
    BeginErrorLine();
    AppendText(run->words->prefix);
    if (done.kind == kValueChanged) {
      AppendPath(AppKeyPath(done.key));
      AppendText(", ");
      AppendPath(done.name[0] == L'\0' ? L"(Default)" : done.name);
      AppendText(", could not be put back as it was.");
    } else if (done.kind == kFolderMade) {
      AppendPath(done.folder);
      AppendText(", which this run made, is left.");
    } else {
      AppendPath(done.swap->place->path);
      AppendText(" could not be put back as it was");
      if (done.swap->step == kOlderAside ||
          (done.swap->source == NULL && done.swap->step == kInPlace)) {
        AppendText(": what it held is kept as ");
        AppendPath(done.swap->aside);
      }
      AppendText(".");
    }
    EndLine();
  }
}

// The places' run and the app's, as one transaction: judged, changed, and
// undone where a step fails.
AppOutcome Install(AppRun* run, const InstallAsked& asked) {
  PlacesRun& places = run->places;
  if (!JudgePlacesToPutIn(&places))
    return kAppRefused;
  if (!JudgeSources(run) || !JudgeEntry(run, true) ||
      !JudgeHomeFiles(run, true) || !JudgeShortcut(run, true))
    return kAppRefused;
  if (!JudgeVersions(run))
    return kAppNewerInstalled;
  if (!RemoveHomeLeftovers(run))
    return kAppRefused;
  wchar_t command[kCommandSize];
  if (!SignInCommand(run->setup, command) ||
      !JudgeCommand(run, kMachineRunKey, kRunValue, command, &run->run_owner) ||
      !PerUserCommand(run->setup, command) ||
      !JudgeCommand(run, kPerUserKey, kStubPath, command,
                    &run->per_user_owner))
    return kAppRefused;
  unsigned long added = 0;
  if (!ReadValue(run, kMachineKey, kTextNewAdded))
    return kAppRefused;
  run->text_new_ours = NumberOf(run->value, &added) && added == 1;
  run->adds_text_new =
      !run->text_new_ours && TextFileNewEntry() == kTextNewMissing;

  // The home's files first, then the entry that names them, then the
  // shortcut, the places, and the defaults; undone, the last first, where
  // a step fails.
  bool done = PutHomeFiles(run) && WriteEntry(run) && MakeShortcut(run);
  if (done && !ChangePlaces(&places, &run->journal)) {
    bool all_undone = UndoJournal(&run->journal);
    SayUndo(run);
    SayPlacesFailed(&places, all_undone);
    return all_undone ? kAppFailedUndone : kAppFailedNotUndone;
  }
  done = done && WriteMachineRecords(run, asked);
  if (!done) {
    bool all_undone = UndoJournal(&run->journal);
    SayUndo(run);
    if (all_undone)
      Complain(run->words->nothing_changed);
    return all_undone ? kAppFailedUndone : kAppFailedNotUndone;
  }

  SayPlacesDone(&places);
  Say("Its set-up window, zarvo-check.exe and README.txt are in ", run->home,
      ", and Zarvo Launcher is listed in Installed apps and in the Start "
      "menu.");
  // Only now is what the home held of an older release no longer needed;
  // one that runs goes when Windows next starts.
  for (int i = 0; i < kHomeFileCount; ++i) {
    HomeFile& file = run->files[i];
    if (file.kind != kAnotherLauncher || file.swap.step != kInPlace)
      continue;
    FileErrorCode error = kNoError;
    Gone gone = RemoveNowOrAtRestart(run, i, file.swap.aside, file.swap.taken,
                                     &error);
    SayGone(*run, gone == kGoneAtRestart ? run->gone[i] : file.swap.aside,
            gone, error);
  }
  if (run->shortcut_swap.replaces && run->shortcut_swap.step == kInPlace) {
    FileErrorCode unused;
    RemoveTakenAside(run->shortcut_swap, &unused);
  }
  if (run->run_owner == kValueAnothers)
    SayDetail("The check at sign-in is not set: another program's value "
              "\"Zarvo Launcher\" is in ",
              AppKeyPath(kMachineRunKey), ".");
  if (run->per_user_owner == kValueAnothers)
    SayDetail("The editor is not handed to other users at sign-in: another "
              "program's set-up is in ",
              AppKeyPath(kPerUserKey), ".");
  if (!KeepRoadsSeen(run->launcher, places.places, places.count))
    SayDetail(
        "What takes Notepad's starts now could not be kept for the check at "
        "sign-in.");
  return kAppDone;
}

// Takes the app out, as one transaction with the places: the entry first,
// then the shortcut, the defaults and the check at sign-in, and the home's
// files, renamed aside, which works while they run; removed once all is
// out.
AppOutcome Uninstall(AppRun* run) {
  PlacesRun& places = run->places;
  if (!JudgePlacesToTakeOut(&places) || !JudgeEntry(run, false) ||
      !JudgeHomeFiles(run, false) || !JudgeShortcut(run, false) ||
      !RemoveHomeLeftovers(run))
    return kAppRefused;
  wchar_t command[kCommandSize];
  if (!SignInCommand(run->setup, command) ||
      !JudgeCommand(run, kMachineRunKey, kRunValue, command, &run->run_owner) ||
      !PerUserCommand(run->setup, command) ||
      !JudgeCommand(run, kPerUserKey, kStubPath, command,
                    &run->per_user_owner))
    return kAppRefused;
  ValueOwner legacy = kValueNone;
  unsigned long added = 0;
  if (!SignInCommand(run->setup, command) ||
      !JudgeCommand(run, kUserRunKey, kRunValue, command, &legacy) ||
      !ReadValue(run, kMachineKey, kTextNewAdded))
    return kAppRefused;
  run->text_new_ours = NumberOf(run->value, &added) && added == 1;
  run->found_any = run->found_any || run->entry_there || run->text_new_ours;

  bool done = ChangePlaces(&places, &run->journal);
  if (!done) {
    bool all_undone = UndoJournal(&run->journal);
    SayPlacesFailed(&places, all_undone);
    return all_undone ? kAppFailedUndone : kAppFailedNotUndone;
  }
  // The entry before the programs it names, and its key, which Installed
  // apps lists; the values put back make the key again.
  for (int i = 0; i < kEntryValueCount && done && run->entry_there; ++i)
    done = RemoveValue(run, kEntryKey, kEntryValues[i], kEntryWords);
  if (done && run->entry_there) {
    FileErrorCode error = RemoveAppKeyIfEmpty(kEntryKey);
    if (error != kNoError) {
      SayFailed(*run, kEntryWords, "removed", error);
      done = false;
    }
  }
  if (done && run->shortcut_state != kShortcutNone) {
    SetSwap(&run->shortcut_swap, &run->shortcut, NULL, false, false,
            kAnyFile, &run->shortcut_judged);
    SwapFailure failure;
    done = SwapNoted(&run->journal, &run->shortcut_swap, &failure);
    if (!done)
      SaySwapFailed(*run, run->shortcut.path, "removed", failure);
  }
  const wchar_t kSignInWords[] = L"Zarvo Launcher's check at sign-in";
  if (done && run->run_owner == kValueOurs)
    done = RemoveValue(run, kMachineRunKey, kRunValue, kSignInWords);
  if (done && legacy == kValueOurs)
    done = RemoveValue(run, kUserRunKey, kRunValue, kSignInWords);
  const wchar_t* const kPerUserValues[] = {kComponentName, kComponentVersion,
                                           kIsInstalled, kStubPath};
  for (const wchar_t* name : kPerUserValues) {
    if (done && run->per_user_owner == kValueOurs)
      done = RemoveValue(run, kPerUserKey, name,
                         L"Zarvo Launcher's set-up for each user");
  }
  // "New > Text Document" where it added it, unless Windows' Notepad is
  // back in a place, whose entry it then is.
  bool notepad_back = false;
  for (int i = 0; i < places.count; ++i)
    notepad_back = notepad_back || places.kinds[i] == kAnotherFile;
  if (done && run->text_new_ours && !notepad_back) {
    wchar_t item[kCommandSize], null_file[kCommandSize];
    bool item_there = false, null_there = false;
    done = ReadText(run, kTextNewKey, kItemName, item, &item_there) &&
           ReadText(run, kTextNewKey, kNullFile, null_file, &null_there);
    // As it added them, or not yet all of them.
    bool ours = (!item_there || EqualWide(item, kTextDocumentName)) &&
                (!null_there || null_file[0] == L'\0');
    const wchar_t kTextNewWords[] = L"Explorer's New > Text Document";
    if (done && ours)
      done = RemoveValue(run, kTextNewKey, kItemName, kTextNewWords) &&
             RemoveValue(run, kTextNewKey, kNullFile, kTextNewWords);
  }
  const wchar_t* const kMachineValues[] = {kDefaultEditor, kSignIn,
                                           kTextNewAdded};
  for (const wchar_t* name : kMachineValues) {
    if (done)
      done = RemoveValue(run, kMachineKey, name,
                         L"Zarvo Launcher's defaults for every user");
  }
  // README.txt first: while a program of the release is in the home, the
  // README.txt beside it is the release's.
  for (int n = 0; n < kHomeFileCount && done; ++n) {
    const int i = (kReadmeFile + n) % kHomeFileCount;
    HomeFile& file = run->files[i];
    if (file.kind == kNoFile)
      continue;
    SetSwap(&file.swap, &file.names, NULL, false, false,
            i == kReadmeFile ? kAnyFile : kAnyReleaseProgram, &file.judged);
    SwapFailure failure;
    done = SwapNoted(&run->journal, &file.swap, &failure);
    if (!done)
      SaySwapFailed(*run, file.names.path, "removed", failure);
  }
  if (!done) {
    bool all_undone = UndoJournal(&run->journal);
    SayUndo(run);
    BeginErrorLine();
    AppendText(run->words->prefix);
    if (all_undone) {
      AppendText("Nothing was changed");
      if (run->entry_there)
        AppendText(": Zarvo Launcher stays in Installed apps, so that you can ");
      else
        AppendText(", so that you can ");
    } else {
      AppendText("Not all could be put back as it was: ");
    }
    AppendText(run->words->again);
    AppendText(".");
    EndLine();
    return all_undone ? kAppFailedUndone : kAppFailedNotUndone;
  }

  SayPlacesDone(&places);
  // Now that all is out: what was taken aside goes, a file that runs when
  // Windows next starts, and the home with it.
  bool at_restart = false;
  Gone gone[kHomeFileCount];
  FileErrorCode errors[kHomeFileCount];
  for (int i = 0; i < kHomeFileCount; ++i) {
    HomeFile& file = run->files[i];
    gone[i] = kGoneNow;
    errors[i] = kNoError;
    if (file.kind == kNoFile || file.swap.step != kInPlace)
      continue;
    gone[i] = RemoveNowOrAtRestart(run, i, file.swap.aside, file.swap.taken,
                                   &errors[i]);
    at_restart = at_restart || gone[i] == kGoneAtRestart;
    run->removed_files = true;
  }
  if (run->shortcut_state != kShortcutNone) {
    FileErrorCode unused;
    RemoveTakenAside(run->shortcut_swap, &unused);
  }
  const AppKey kKeys[] = {kPerUserKey, kMachineKey, kTextNewKey};
  for (AppKey key : kKeys)
    RemoveAppKeyIfEmpty(key);
  bool folder_left = false;
  bool folder_at_restart = false;
  if (run->had_folder && RemoveFolder(run->home) != kNoError) {
    folder_at_restart = at_restart && RemoveAtRestart(run->home) == kNoError;
    folder_left = !folder_at_restart;
  }
  // What it removed, and only that.
  const char* removed[4];
  int count = 0;
  if (run->removed_files)
    removed[count++] = "its files";
  if (run->entry_there)
    removed[count++] = "its entry in Installed apps";
  if (run->shortcut_state != kShortcutNone)
    removed[count++] = "its shortcut in the Start menu";
  if (run->run_owner == kValueOurs || legacy == kValueOurs)
    removed[count++] = "the check at sign-in";
  if (count > 0) {
    Begin(kParagraph, kOutput);
    AppendText("Zarvo Launcher is removed: ");
    for (int i = 0; i < count; ++i) {
      if (i > 0)
        AppendText(i == count - 1 ? " and " : ", ");
      AppendText(removed[i]);
    }
    AppendText(". Each user's editor stays set.");
    EndLine();
  }
  for (int i = 0; i < kHomeFileCount; ++i) {
    if (run->left[i])
      SayDetail("", run->files[i].names.path,
                " is no file of this release's, and is left as it is.");
    else if (run->files[i].kind != kNoFile)
      SayGone(*run, run->files[i].names.path, gone[i], errors[i]);
  }
  if (folder_at_restart)
    SayDetail("", run->home, " goes when Windows next starts.");
  else if (folder_left)
    SayDetail("", run->home,
              " holds files of other programs, and is left as it is.");
  SayHowNotepadComesBack();
  return kAppDone;
}

// The roads into the places now, into |roads|, a buffer of kRoadsSize
// characters: F (to the file), A (the app), D (a Debugger) or U (can't be
// told) for each place, then T where a .txt file bypasses the launcher, or
// F.
void DescribeRoads(const Place* places, int count, const wchar_t* launcher,
                   wchar_t* roads) {
  const wchar_t kLetters[] = {L'F', L'A', L'D', L'U'};
  int length = 0;
  for (int i = 0; i < count && i < kMostPlaces; ++i) {
    Road road;
    FindRoad(places[i].path, &road);
    roads[length++] = kLetters[road.kind];
  }
  TextFileRoad text_file;
  FindTextFileRoad(launcher, &text_file);
  roads[length++] = TextFileRoadBypasses(text_file) ? L'T' : L'F';
  roads[length] = L'\0';
}

}  // namespace

bool SignInCheckWanted() {
  StoredValue value;
  unsigned long wanted = 1;
  if (ReadAppValue(kUserKey, kSignIn, &value) == kNoError &&
      NumberOf(value, &wanted))
    return wanted != 0;
  if (ReadAppValue(kMachineKey, kSignIn, &value) == kNoError &&
      NumberOf(value, &wanted))
    return wanted != 0;
  return true;
}

FileErrorCode ChooseSignInCheck(bool wanted) {
  StoredValue value;
  SetNumber(&value, wanted ? 1 : 0);
  return WriteAppValue(kUserKey, kSignIn, value);
}

SignInFinding CheckAtSignIn(const wchar_t* launcher, const Place* places,
                            int count, int* place) {
  for (int i = 0; i < count; ++i) {
    if (ClassifyFile(places[i].path, launcher) != kThisLauncher) {
      *place = i;
      return kPlaceTakenBack;
    }
  }
  // As this user last saw them; else each to its file.
  StoredValue value;
  wchar_t before[kRoadsSize];
  if (ReadAppValue(kUserKey, kRoadsSeen, &value) != kNoError ||
      !TextOf(value, before, kRoadsSize))
    before[0] = L'\0';
  wchar_t now[kRoadsSize];
  DescribeRoads(places, count, launcher, now);
  bool ended = false;
  for (int i = 0; now[i] != L'\0'; ++i) {
    ended = ended || before[i] == L'\0';
    wchar_t then = ended ? L'F' : before[i];
    if (now[i] != L'F' && now[i] != then) {
      *place = i == count ? -1 : i;
      return kRoadAppeared;
    }
  }
  return kAllAsItWas;
}

bool KeepRoadsSeen(const wchar_t* launcher, const Place* places, int count) {
  wchar_t roads[kRoadsSize];
  DescribeRoads(places, count, launcher, roads);
  StoredValue value;
  wchar_t kept[kRoadsSize];
  if (ReadAppValue(kUserKey, kRoadsSeen, &value) == kNoError &&
      TextOf(value, kept, kRoadsSize) && EqualWide(kept, roads))
    return true;
  SetText(&value, roads);
  return WriteAppValue(kUserKey, kRoadsSeen, value) == kNoError;
}

bool SetUpThisUser(const wchar_t* launcher) {
  if (EditorValueIsSet())
    return false;
  StoredValue value;
  wchar_t stored[kEditorValueSize];
  if (ReadAppValue(kMachineKey, kDefaultEditor, &value) != kNoError ||
      !TextOf(value, stored, kEditorValueSize) || stored[0] == L'\0')
    return false;
  // Judged again as the window judges it: the editor may be gone since.
  wchar_t formed[kEditorValueSize];
  return JudgeStoredValue(stored, launcher, formed) == NULL &&
         StoreEditorSetting(formed);
}

bool SignInCommand(const wchar_t* setup, wchar_t* command) {
  int length = 0;
  command[0] = L'\0';
  return AppendWithin(command, kCommandSize, &length, L"\"") &&
         AppendWithin(command, kCommandSize, &length, setup) &&
         AppendWithin(command, kCommandSize, &length, L"\" /signin");
}

AppOutcome InstallApp(const InstallAsked& asked, PlaceOutcome* outcomes) {
  AppRun run;
  run.face = asked.face;
  run.words = &WordsOf(asked.face, true);
  BeginPlacesRun(&run.places, asked.launcher, asked.places, asked.count,
                 asked.face);
  AppOutcome outcome = kAppRefused;
  if (!SetUp(&run, asked.launcher)) {
    // Nothing judged.
  } else if (!TakeLock(*run.words)) {
    outcome = kAppBusy;
  } else {
    outcome = Install(&run, asked);
    UnlockPlaces();
  }
  HandOutcomes(run.places, asked.launcher, outcomes);
  return outcome;
}

AppOutcome UninstallApp(const Place* places, int count, PlaceOutcome* outcomes,
                        Face face) {
  AppRun run;
  run.face = face;
  run.words = &WordsOf(face, false);
  BeginPlacesRun(&run.places, NULL, places, count, face);
  AppOutcome outcome = kAppRefused;
  if (!SetUp(&run, NULL)) {
    // Nothing judged.
  } else if (!TakeLock(*run.words)) {
    outcome = kAppBusy;
  } else {
    outcome = Uninstall(&run);
    UnlockPlaces();
  }
  HandOutcomes(run.places, NULL, outcomes);
  return outcome;
}
