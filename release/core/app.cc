#include "release/core/app.h"

#include <stddef.h>

#include "release/core/files.h"
#include "release/core/line.h"
#include "release/core/roads.h"
#include "release/core/wide.h"
#include "resources/product.h"

const wchar_t* const kHomeFiles[kHomeFileCount] = {
    L"zarvo-setup.exe", L"zarvo-check.exe", L"notepad.exe", L"README.txt"};

namespace {

const int kSetupFile = 0;
const int kLauncherFile = 2;
const int kReadmeFile = 3;

// This release's version, as its version blocks carry it.
const unsigned kVersion[4] = {ZARVO_VERSION};

// The entry's value that keeps the roads into the places as they were when
// the launcher was put in place: a letter a place, and one for .txt files.
const wchar_t kRoadsValue[] = L"ZarvoRoads";
const int kRoadsSize = kMostPlaces + 2;

// How far a run got with a file of the home.
enum Progress { kUntouched, kFreshWritten, kOlderAside, kInPlace };

// The release's home and its files, as one run sees them.
struct Home {
  Face face;
  const StepWords* words;
  bool sign_in;
  const Place* places;
  int count;
  const wchar_t* launcher;  // the launcher that goes in the places
  wchar_t folder[kHomePathSize];
  Place files[kHomeFileCount];
  wchar_t sources[kHomeFileCount][kHomePathSize];
  // What each file held when judged: these bytes (kThisLauncher), those of
  // another version (kAnotherLauncher), or nothing; and which file that
  // was.
  FileKind kinds[kHomeFileCount];
  FileId judged[kHomeFileCount];
  Progress progress[kHomeFileCount];
  FileId fresh[kHomeFileCount];
  bool had_folder;
  bool had_entry;
  bool had_shortcut;
  // Whether the run changes anything of the home, or only finds it so.
  bool changes;
};

Home g_home;

bool Join(wchar_t* path, const wchar_t* folder, const wchar_t* name,
          const wchar_t* ending = L"") {
  int length = 0;
  path[0] = L'\0';
  return AppendWithin(path, kHomePathSize, &length, folder) &&
         AppendWithin(path, kHomePathSize, &length, L"\\") &&
         AppendWithin(path, kHomePathSize, &length, name) &&
         AppendWithin(path, kHomePathSize, &length, ending);
}

// Sets |file| to |name| in |folder|, with the names beside it that a run
// uses for a while: "zarvo-setup.zarvo-new" for "zarvo-setup.exe".
bool SetHomeFile(Place* file, const wchar_t* folder, const wchar_t* name) {
  wchar_t stem[64];
  int length = 0;
  while (name[length] != L'\0' && name[length] != L'.' && length < 63) {
    stem[length] = name[length];
    ++length;
  }
  stem[length] = L'\0';
  return Join(file->path, folder, name) &&
         Join(file->fresh, folder, stem, L".zarvo-new") &&
         Join(file->aside, folder, stem, L".zarvo-old");
}

// Sets |home| up for the run: the home and its files, and where the
// release's files come from, beside |launcher|, which is its launcher (NULL
// for none: uninstall). Says why where it can't.
bool SetHome(Home* home, const wchar_t* launcher) {
  // The launcher's folder: up to its last backslash.
  wchar_t release[kHomePathSize];
  release[0] = L'\0';
  int folder = -1;
  for (int i = 0; launcher != NULL && launcher[i] != L'\0'; ++i) {
    if (launcher[i] == L'\\')
      folder = i;
  }
  for (int i = 0; i < folder && i < kHomePathSize - 1; ++i) {
    release[i] = launcher[i];
    release[i + 1] = L'\0';
  }
  if (!FindHome(home->folder)) {
    Complain(home->words->prefix, L"",
             "the folder of programs can't be found: Windows does not tell "
             "it, or gives a path too long for it. Nothing was changed.");
    return false;
  }
  for (int i = 0; i < kHomeFileCount; ++i) {
    home->progress[i] = kUntouched;
    home->kinds[i] = kNoFile;
    if (!SetHomeFile(&home->files[i], home->folder, kHomeFiles[i]) ||
        (launcher != NULL && !Join(home->sources[i], release, kHomeFiles[i]))) {
      Complain(home->words->prefix, home->folder,
               " is a path too long for the release's files. Nothing was "
               "changed.");
      return false;
    }
  }
  return true;
}

// Where the home's file |i| comes from: the launcher itself, or the file of
// its name beside it.
const wchar_t* SourceOf(const Home& home, int i) {
  return i == kLauncherFile ? home.launcher : home.sources[i];
}

// Appends |version|, four numbers of 16 bits, as A.B.C.D.
void AppendVersion(unsigned long long version) {
  for (int part = 3; part >= 0; --part) {
    AppendNumber(static_cast<unsigned long>((version >> (16 * part)) & 0xFFFF));
    if (part > 0)
      AppendText(".");
  }
}

// Begins a complaint about |path| in the home.
void BeginAbout(const Home& home, const wchar_t* path) {
  BeginErrorLine();
  AppendText(home.words->prefix);
  AppendPath(path);
}

// Says that |path| could not be |what|, with Windows' error, and that
// nothing was changed, where |undone|.
void SayFailed(const Home& home, const wchar_t* path, const char* what,
               bool undone) {
  BeginAbout(home, path);
  AppendText(" could not be ");
  AppendText(what);
  AppendText(" (Windows error ");
  AppendNumber(LastFileError());
  AppendText(undone ? "), so nothing was changed." : ").");
  EndLine();
}

// Whether the home's README.txt is the release's: a program of the
// release is there too, or the entry in Installed apps leads there, as it
// does until Uninstall has removed all else.
bool ReadmeIsTheReleases(const Home& home) {
  for (int i = 0; i < kHomeFileCount; ++i) {
    if (i != kReadmeFile && IsReleaseProgram(home.files[i].path))
      return true;
  }
  wchar_t location[kHomePathSize];
  return ReadEntryText(L"InstallLocation", location, kHomePathSize) ==
             kEntryRead &&
         EqualWide(location, home.folder);
}

// Judges what the home holds: a folder of the release's, or none; each of
// its files these bytes, of another version, or none; no release newer
// than this one. Says why where it refuses.
bool JudgeHome(Home* home) {
  // The release's files beside its launcher, which Install judged.
  for (int i = 0; i < kHomeFileCount; ++i) {
    if (i == kLauncherFile)
      continue;
    FileKind source = ClassifyFile(SourceOf(*home, i), NULL);
    if (i == kReadmeFile ? source == kAnotherFile
                         : IsReleaseProgram(SourceOf(*home, i)))
      continue;
    BeginAbout(*home, SourceOf(*home, i));
    AppendText(source == kNoFile ? " is missing"
                                 : " is no file of this release's");
    AppendText(": unpack the release's zip again. Nothing was changed.");
    EndLine();
    return false;
  }
  FileKind folder = ClassifyFile(home->folder, NULL);
  home->had_folder = folder == kFolder;
  if (folder != kFolder && folder != kNoFile) {
    BeginAbout(*home, home->folder);
    AppendText(" is in the way: it is no folder. Move it, and ");
    AppendText(home->words->again);
    AppendText(". Nothing was changed.");
    EndLine();
    return false;
  }
  const bool readme_ours = home->had_folder && ReadmeIsTheReleases(*home);
  for (int i = 0; i < kHomeFileCount && home->had_folder; ++i) {
    const Place& file = home->files[i];
    FileKind kind = ClassifyFile(file.path, NULL);
    if (kind == kNoFile) {
      home->kinds[i] = kNoFile;
      continue;
    }
    bool ours = kind != kFolder && kind != kUnknownFile &&
                (i == kReadmeFile ? readme_ours : IsReleaseProgram(file.path));
    if (!ours) {
      BeginAbout(*home, file.path);
      AppendText(kind == kUnknownFile
                     ? ": what it holds can't be told. Nothing was changed."
                     : " is no file of this release's, which it never "
                       "replaces. Nothing was changed.");
      EndLine();
      return false;
    }
    if (HoldSameBytes(file.path, SourceOf(*home, i))) {
      home->kinds[i] = kThisLauncher;
      continue;
    }
    home->kinds[i] = kAnotherLauncher;
    if (!IdentifyFile(file.path, &home->judged[i])) {
      SayFailed(*home, file.path, "told apart", true);
      return false;
    }
  }
  // An older release gives way; a newer one stays, and says so.
  unsigned long long installed = 0;
  unsigned long long this_one = 0;
  if (home->kinds[kSetupFile] == kAnotherLauncher &&
      ReadFileVersion(home->files[kSetupFile].path, &installed) &&
      ReadFileVersion(SourceOf(*home, kSetupFile), &this_one) &&
      installed > this_one) {
    BeginErrorLine();
    AppendText(home->words->prefix);
    AppendText("Zarvo Launcher ");
    AppendVersion(installed);
    AppendText(", newer than this release, ");
    AppendVersion(this_one);
    AppendText(", is installed in ");
    AppendPath(home->folder);
    AppendText(
        ": this release does not replace it. Use its own set-up "
        "window, or remove it in Settings > Apps > Installed apps "
        "first. Nothing was changed.");
    EndLine();
    return false;
  }
  // What an earlier run that was cut short left beside its files is the
  // release's: removed.
  for (int i = 0; i < kHomeFileCount && home->had_folder; ++i) {
    const wchar_t* const beside[] = {home->files[i].fresh,
                                     home->files[i].aside};
    for (const wchar_t* leftover : beside) {
      FileId id;
      if (ClassifyFile(leftover, NULL) == kNoFile)
        continue;
      if (!IdentifyFile(leftover, &id) ||
          RemoveIdentifiedFile(leftover, id) != kRemoved) {
        BeginAbout(*home, leftover);
        AppendText(
            ", left by an earlier run, can't be removed yet (Windows "
            "error ");
        AppendNumber(LastFileError());
        AppendText(
            "): close the program that holds it, or restart Windows, "
            "and ");
        AppendText(home->words->again);
        AppendText(". Nothing was changed.");
        EndLine();
        return false;
      }
    }
  }
  return true;
}

// Forms the entry's values for the home, of |version|, its files those of
// the release being installed where |installing|, else those it holds, and
// writes them.
bool WriteHomeEntry(const Home& home, unsigned long long version,
                    bool installing) {
  wchar_t setup[kHomePathSize];
  wchar_t icon[kCommandSize], uninstall[kCommandSize], quiet[kCommandSize],
      modify[kCommandSize], shown_version[32];
  const int size = kCommandSize;
  int length = 0;
  Join(setup, home.folder, kHomeFiles[kSetupFile]);
  icon[0] = uninstall[0] = quiet[0] = modify[0] = L'\0';
  AppendWithin(icon, size, &length, setup);
  AppendWithin(icon, size, &length, L",0");
  length = 0;
  AppendWithin(modify, size, &length, L"\"");
  AppendWithin(modify, size, &length, setup);
  AppendWithin(modify, size, &length, L"\"");
  length = 0;
  AppendWithin(uninstall, size, &length, modify);
  AppendWithin(uninstall, size, &length, L" /uninstall");
  length = 0;
  AppendWithin(quiet, size, &length, uninstall);
  AppendWithin(quiet, size, &length, L" /quiet");
  length = 0;
  shown_version[0] = L'\0';
  for (int part = 3; part >= 0; --part) {
    AppendDecimal(
        shown_version, 32, &length,
        static_cast<unsigned long>((version >> (16 * part)) & 0xFFFF));
    if (part > 0)
      AppendWithin(shown_version, 32, &length, L".");
  }
  // What the files take, in KiB, as Windows shows it.
  unsigned long long bytes = 0;
  for (int i = 0; i < kHomeFileCount; ++i) {
    unsigned long long file_size = 0;
    if (ReadFileSize(installing ? SourceOf(home, i) : home.files[i].path,
                     &file_size))
      bytes += file_size;
  }
  const EntryValue values[] = {
      {L"DisplayName", L"Zarvo Launcher", 0},
      {L"DisplayVersion", shown_version, 0},
      {L"Publisher", L"" ZARVO_COMPANY_NAME, 0},
      {L"DisplayIcon", icon, 0},
      {L"InstallLocation", home.folder, 0},
      {L"EstimatedSize", NULL,
       static_cast<unsigned long>((bytes + 1023) / 1024)},
      {L"UninstallString", uninstall, 0},
      {L"QuietUninstallString", quiet, 0},
      {L"ModifyPath", modify, 0},
      {L"NoRepair", NULL, 1},
  };
  return WriteEntry(values, sizeof values / sizeof values[0]);
}

unsigned long long ThisVersion() {
  unsigned long long version = 0;
  for (unsigned part : kVersion)
    version = version << 16 | part;
  return version;
}

// Undoes what a run did with |home|'s file |i|, the same renames
// backwards, and removes the new copy it wrote. Returns whether the file
// is as it was.
bool UndoHomeFile(Home* home, int i) {
  const Place& file = home->files[i];
  Progress progress = home->progress[i];
  if (progress == kUntouched)
    return true;
  if (progress == kInPlace && !RenameFile(file.path, file.fresh))
    return false;
  bool restored = !((progress == kInPlace || progress == kOlderAside) &&
                    home->kinds[i] == kAnotherLauncher) ||
                  RenameFile(file.aside, file.path);
  if (RemoveIdentifiedFile(file.fresh, home->fresh[i]) != kRemoved)
    Complain(home->words->prefix, file.fresh,
             ", a new copy, is left; the next run removes it.");
  home->progress[i] = kUntouched;
  return restored;
}

// Undoes what a run did with the home: its files, its shortcut, its entry
// and its folder. Says what it could not undo; returns whether it undid
// all.
bool UndoAll(Home* home) {
  bool all_undone = true;
  for (int i = kHomeFileCount - 1; i >= 0; --i)
    all_undone = UndoHomeFile(home, i) && all_undone;
  if (!home->changes)
    return all_undone;
  if (!home->had_shortcut)
    all_undone = RemoveShortcut() && all_undone;
  // The entry as the home now is again, or none.
  unsigned long long version = 0;
  if (home->had_entry)
    all_undone = ReadFileVersion(home->files[kSetupFile].path, &version) &&
                 WriteHomeEntry(*home, version, false) && all_undone;
  else
    all_undone = RemoveEntry() && all_undone;
  if (!home->had_folder)
    all_undone = RemoveFolder(home->folder) && all_undone;
  if (!all_undone) {
    BeginAbout(*home, home->folder);
    AppendText(" and its entry could not all be put back as they were: ");
    AppendText(home->words->again);
    AppendText(".");
    EndLine();
  }
  return all_undone;
}

void UndoHome(void* context) { UndoAll(static_cast<Home*>(context)); }

// Puts |home|'s file |i| in place by renames beside it. Says why where it
// fails.
bool PutHomeFile(Home* home, int i) {
  const Place& file = home->files[i];
  if (!CopyToNewFile(SourceOf(*home, i), file.fresh, &home->fresh[i])) {
    SayFailed(*home, file.path, "written", false);
    return false;
  }
  home->progress[i] = kFreshWritten;
  if (!HoldSameBytes(file.fresh, SourceOf(*home, i))) {
    Complain(home->words->prefix, file.fresh,
             " did not read back as the release's file: the disk may be "
             "failing.");
    return false;
  }
  if (home->kinds[i] == kAnotherLauncher) {
    FileId id;
    if (!RenameFile(file.path, file.aside)) {
      SayFailed(*home, file.path, "renamed aside", false);
      return false;
    }
    home->progress[i] = kOlderAside;
    if (!IdentifyFile(file.aside, &id) || id.volume != home->judged[i].volume ||
        id.index_high != home->judged[i].index_high ||
        id.index_low != home->judged[i].index_low) {
      Complain(home->words->prefix, file.path,
               " changed while this run went on.");
      return false;
    }
  }
  if (!RenameFile(file.fresh, file.path)) {
    SayFailed(*home, file.path, "written", false);
    return false;
  }
  home->progress[i] = kInPlace;
  return true;
}

// Once every place is judged: judges the home, then writes its entry, its
// shortcut and its files, undoing them all where one fails.
bool BeforeInstall(void* context) {
  Home* home = static_cast<Home*>(context);
  if (!JudgeHome(home))
    return false;
  wchar_t setup[kHomePathSize];
  wchar_t found[kHomePathSize];
  Join(setup, home->folder, kHomeFiles[kSetupFile]);
  home->had_entry =
      ReadEntryText(L"DisplayVersion", found, kHomePathSize) == kEntryRead;
  home->had_shortcut =
      ReadShortcut(found) == kShortcutRead && EqualWide(found, setup);
  home->changes = !home->had_entry || !home->had_shortcut;
  for (int i = 0; i < kHomeFileCount; ++i)
    home->changes = home->changes || home->kinds[i] != kThisLauncher;
  if (!home->changes)
    return true;
  if (!home->had_folder && !MakeFolder(home->folder)) {
    SayFailed(*home, home->folder, "made", true);
    return false;
  }
  // The entry and the shortcut first: a run killed after them leaves what
  // the next run, or Uninstall, completes.
  bool done = WriteHomeEntry(*home, ThisVersion(), true);
  if (!done)
    SayFailed(*home, L"Zarvo Launcher's entry in Installed apps", "written",
              false);
  if (done && !home->had_shortcut && !MakeShortcut(setup)) {
    SayFailed(*home, L"Zarvo Launcher's shortcut in the Start menu", "made",
              false);
    done = false;
  }
  for (int i = 0; i < kHomeFileCount && done; ++i) {
    if (home->kinds[i] != kThisLauncher && !PutHomeFile(home, i))
      done = false;
  }
  if (!done && UndoAll(home))
    Complain(home->words->nothing_changed);
  return done;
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

// Once every place holds the launcher: removes what the home held of an
// older release (one that runs, when Windows next starts), keeps the roads
// as they are now, and has the check run at sign-in where asked.
bool AfterInstall(void* context) {
  Home* home = static_cast<Home*>(context);
  for (int i = 0; i < kHomeFileCount; ++i) {
    if (home->kinds[i] != kAnotherLauncher)
      continue;
    const Place& file = home->files[i];
    if (RemoveIdentifiedFile(file.aside, home->judged[i]) == kRemoved)
      continue;
    if (RemoveAtRestart(file.aside))
      SayDetail("", file.aside,
                " runs now, and Windows removes it when it next starts.");
    else
      SayDetail("", file.aside, " is left; the next run removes it.");
  }
  if (home->changes) {
    wchar_t roads[kRoadsSize];
    DescribeRoads(home->places, home->count, home->launcher, roads);
    const EntryValue value = {kRoadsValue, roads, 0};
    if (!WriteEntry(&value, 1))
      SayDetail(
          "What takes Notepad's starts now could not be kept for the "
          "check at sign-in.");
  }
  wchar_t setup[kHomePathSize];
  wchar_t command[kCommandSize];
  wchar_t found[kCommandSize];
  Join(setup, home->folder, kHomeFiles[kSetupFile]);
  if (home->sign_in && SignInCommand(setup, command) &&
      !(ReadSignInCheck(found) == kSignInCheckRead &&
        EqualWide(found, command)) &&
      !SetSignInCheck(command))
    SayDetail("The check at sign-in could not be set.");
  Say("Its set-up window, zarvo-check.exe and README.txt are in ", home->folder,
      ", and Zarvo Launcher is listed in Installed apps and in "
      "the Start menu.");
  return true;
}

bool NothingBefore(void*) { return true; }

void NothingToUndo(void*) {}

// Once no place holds a launcher: removes the shortcut, the home's files
// (one that runs, when Windows next starts) and the home, the check at
// sign-in, and the entry last, where all else is gone.
bool AfterUninstall(void* context) {
  Home* home = static_cast<Home*>(context);
  bool done = true;
  bool at_restart = false;
  const bool readme_ours = ReadmeIsTheReleases(*home);
  // Whether anything of the app was there to remove, which is then said.
  wchar_t found[kHomePathSize];
  const bool was_installed =
      ReadEntryText(L"DisplayName", found, kHomePathSize) != kNoEntry ||
      ClassifyFile(home->folder, NULL) != kNoFile ||
      ReadShortcut(found) != kNoShortcut;
  if (!RemoveShortcut()) {
    SayFailed(*home, L"Zarvo Launcher's shortcut in the Start menu", "removed",
              false);
    done = false;
  }
  for (int i = 0; i < kHomeFileCount; ++i) {
    const wchar_t* const names[] = {home->files[i].path, home->files[i].fresh,
                                    home->files[i].aside};
    for (const wchar_t* name : names) {
      FileKind kind = ClassifyFile(name, NULL);
      FileId id;
      if (kind == kNoFile)
        continue;
      // What a run leaves beside the home's files is the release's, as
      // Install takes it; a file at a file's own name is another
      // program's unless it is one of the release.
      if (name == home->files[i].path && kind != kFolder &&
          !(i == kReadmeFile ? readme_ours : IsReleaseProgram(name))) {
        SayDetail("", name,
                  " is no file of this release's, and is left as it is.");
        continue;
      }
      if (kind == kFolder || !IdentifyFile(name, &id)) {
        SayFailed(*home, name, "removed", false);
        done = false;
        continue;
      }
      if (RemoveIdentifiedFile(name, id) == kRemoved)
        continue;
      if (RemoveAtRestart(name)) {
        SayDetail("", name,
                  " runs now, and Windows removes it when it next starts.");
        at_restart = true;
      } else {
        SayFailed(*home, name, "removed", false);
        done = false;
      }
    }
  }
  if (ClassifyFile(home->folder, NULL) == kFolder &&
      !RemoveFolder(home->folder)) {
    if (at_restart && RemoveAtRestart(home->folder))
      at_restart = true;
    else
      SayDetail("", home->folder,
                " holds files of other programs, and is left as it is.");
  }
  if (!RemoveSignInCheck()) {
    SayFailed(*home, L"Zarvo Launcher's check at sign-in", "removed", false);
    done = false;
  }
  if (!done) {
    BeginErrorLine();
    AppendText(home->words->prefix);
    AppendText("Zarvo Launcher stays in Installed apps, so that you can ");
    AppendText(home->words->again);
    AppendText(".");
    EndLine();
    return false;
  }
  if (!RemoveEntry()) {
    SayFailed(*home, L"Zarvo Launcher's entry in Installed apps", "removed",
              false);
    return false;
  }
  if (was_installed)
    Say("Zarvo Launcher is removed: its files, its entry in Installed apps "
        "and its shortcut in the Start menu. The editor stays set for you.");
  return true;
}

}  // namespace

bool SignInCommand(const wchar_t* setup, wchar_t* command) {
  int length = 0;
  command[0] = L'\0';
  return AppendWithin(command, kCommandSize, &length, L"\"") &&
         AppendWithin(command, kCommandSize, &length, setup) &&
         AppendWithin(command, kCommandSize, &length, L"\" /signin");
}

int InstallApp(const wchar_t* launcher, const Place* places, int count,
               PlaceOutcome* outcomes, Face face, bool sign_in) {
  Home* home = &g_home;
  home->face = face;
  home->words = &WordsOf(face, true);
  home->sign_in = sign_in;
  home->places = places;
  home->count = count;
  home->changes = false;
  home->launcher = launcher;
  if (!SetHome(home, launcher))
    return 1;
  const Around around = {BeforeInstall, UndoHome, AfterInstall, home};
  return InstallLauncher(home->launcher, places, count, outcomes, face,
                         &around);
}

int UninstallApp(const Place* places, int count, PlaceOutcome* outcomes,
                 Face face) {
  Home* home = &g_home;
  home->face = face;
  home->words = &WordsOf(face, false);
  if (!SetHome(home, NULL))
    return 1;
  const Around around = {NothingBefore, NothingToUndo, AfterUninstall, home};
  return UninstallLauncher(places, count, outcomes, face, &around);
}

SignInFinding CheckAtSignIn(const wchar_t* launcher, const Place* places,
                            int count, int* place) {
  for (int i = 0; i < count; ++i) {
    if (ClassifyFile(places[i].path, launcher) != kThisLauncher) {
      *place = i;
      return kPlaceTakenBack;
    }
  }
  // As they were, where the entry kept them; else each to its file.
  wchar_t before[kRoadsSize];
  if (ReadEntryText(kRoadsValue, before, kRoadsSize) != kEntryRead)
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
