#include "release/places.h"

#include <stddef.h>

#include "release/files.h"

namespace {

// How far a run got in a place.
enum Progress {
  kUntouched,     // nothing done
  kFreshWritten,  // the new launcher written beside it
  kOlderAside,    // and the launcher of another version renamed aside
  kInPlace,       // and the new launcher renamed into the place
};

// The step that failed, and why.
struct Failure {
  int place;
  const char* what;     // "could not be written", ...
  bool bytes_differ;    // the new file did not read back as the launcher
  FileErrorCode error;  // else Windows' error
};

// The line being said: ASCII text and paths, cut short at its end.
const int kLineSize = 1024;
wchar_t g_line[kLineSize];
int g_line_length = 0;

void Text(const char* text) {
  while (*text != '\0' && g_line_length < kLineSize - 1)
    g_line[g_line_length++] = static_cast<wchar_t>(*text++);
  g_line[g_line_length] = L'\0';
}

void Path(const wchar_t* path) {
  while (*path != L'\0' && g_line_length < kLineSize - 1)
    g_line[g_line_length++] = *path++;
  g_line[g_line_length] = L'\0';
}

void Number(FileErrorCode number) {
  char digits[16];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  char text[2] = {0, 0};
  while (count > 0) {
    text[0] = digits[--count];
    Text(text);
  }
}

// Begins a line of |name|, the script's, about |path|.
void BeginAbout(const char* name, const wchar_t* path) {
  Text(name);
  Text(": ");
  Path(path);
}

void EndLine(bool error) {
  if (error)
    WriteError(g_line);
  else
    WriteOutput(g_line);
  g_line_length = 0;
  g_line[0] = L'\0';
}

// Says a line of its own, |before|, |path| and |after|, to the output or
// to the error output.
void WriteLineOf(bool error, const char* before, const wchar_t* path,
                 const char* after) {
  Text(before);
  Path(path);
  Text(after);
  EndLine(error);
}

void Say(const char* before, const wchar_t* path = L"",
         const char* after = "") {
  WriteLineOf(false, before, path, after);
}

void Complain(const char* before, const wchar_t* path = L"",
              const char* after = "") {
  WriteLineOf(true, before, path, after);
}

bool IsLauncher(FileKind kind) {
  return kind == kThisLauncher || kind == kAnotherLauncher;
}

bool Append(wchar_t* buffer, int* length, const wchar_t* text) {
  while (*text != L'\0') {
    if (*length >= kPlacePathSize - 1)
      return false;
    buffer[(*length)++] = *text++;
  }
  buffer[*length] = L'\0';
  return true;
}

bool Join(wchar_t* buffer, const wchar_t* folder, const wchar_t* name) {
  int length = 0;
  return Append(buffer, &length, folder) && Append(buffer, &length, name);
}

// What a place holds, as its line says it; without |launcher| to compare
// with, a launcher of any version is one.
const char* Describe(FileKind kind, const wchar_t* launcher) {
  switch (kind) {
    case kNoFile:
      return "nothing";
    case kThisLauncher:
      return "this launcher";
    case kAnotherLauncher:
      return launcher == NULL ? "a launcher" : "a launcher of another version";
    case kAnotherFile:
      return "another program";
    default:
      return "what it holds can't be told";
  }
}

// Says what each place holds now, told apart from |launcher| where given,
// and where a launcher that a run took out or a copy it made is left: for a
// run that could not undo all it did.
void ListEveryPlace(const Place* places, int count, const wchar_t* launcher) {
  for (int i = 0; i < count; ++i) {
    Text("  ");
    Path(places[i].path);
    Text(": ");
    Text(Describe(ClassifyFile(places[i].path, launcher), launcher));
    if (IsLauncher(ClassifyFile(places[i].aside, NULL))) {
      Text("; the launcher it held is kept as ");
      Path(places[i].aside);
    }
    if (IsLauncher(ClassifyFile(places[i].fresh, NULL))) {
      Text("; a new copy of the launcher is left as ");
      Path(places[i].fresh);
    }
    EndLine(true);
  }
}

// Says why |failure|'s step failed, and what to do.
void ExplainFailure(const Failure& failure, const char* script) {
  if (failure.bytes_differ) {
    Complain(
        "The new file did not read back as the launcher: the disk may be "
        "failing.");
  } else if (failure.error == kErrorAccessDenied && !RunsAsAdministrator()) {
    Text("Windows' folders need administrator rights: right-click ");
    Text(script);
    EndLine(true);
    Complain(
        "and choose \"Run as administrator\", or run it from a Command "
        "Prompt");
    Complain("opened as administrator.");
  } else {
    Text("The file may be in use, or the disk full (Windows error ");
    Number(failure.error);
    Text(").");
    EndLine(true);
  }
}

// Finds what an earlier run that was cut short left beside the places, and
// removes it when it is a launcher of this project. Anything else there is
// in the way: nothing is changed. Returns false when the run must stop.
bool RemoveLeftovers(const Place* places, int count, const char* name) {
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < count; ++i) {
      const wchar_t* leftovers[] = {places[i].fresh, places[i].aside};
      for (const wchar_t* leftover : leftovers) {
        FileKind kind = ClassifyFile(leftover, NULL);
        if (kind == kNoFile)
          continue;
        // The first pass only looks, so that nothing is removed by a run
        // that then stops.
        if (!IsLauncher(kind)) {
          BeginAbout(name, leftover);
          Text(
              " is in the way: it is no launcher of this project. Move it, "
              "and run ");
          Text(name);
          Text(".cmd again. Nothing was changed.");
          EndLine(true);
          return false;
        }
        if (pass == 0)
          continue;
        if (!RemoveFile(leftover)) {
          BeginAbout(name, leftover);
          Text(
              ", a launcher that an earlier run left, could not be removed "
              "(Windows error ");
          Number(LastFileError());
          Text("), so nothing else was changed.");
          EndLine(true);
          return false;
        }
        Say("Removed ", leftover,
            ", a launcher that an earlier run left there.");
      }
    }
  }
  return true;
}

// Puts |launcher| in |place|, which holds |before|, and sets |*progress| to
// how far it got. On failure fills in |*failure|, but for its place.
bool PutInPlace(const wchar_t* launcher, const Place& place, FileKind before,
                Progress* progress, Failure* failure) {
  failure->what = "could not be written";
  failure->bytes_differ = false;
  if (!CopyToNewFile(launcher, place.fresh)) {
    failure->error = LastFileError();
    return false;
  }
  *progress = kFreshWritten;
  if (!HoldSameBytes(place.fresh, launcher)) {
    failure->bytes_differ = true;
    return false;
  }
  // Windows renames a running program aside, but won't overwrite it.
  if (before == kAnotherLauncher) {
    if (!RenameFile(place.path, place.aside)) {
      failure->what = "could not be renamed aside";
      failure->error = LastFileError();
      return false;
    }
    *progress = kOlderAside;
  }
  if (!RenameFile(place.fresh, place.path)) {
    failure->error = LastFileError();
    return false;
  }
  *progress = kInPlace;
  return true;
}

// Undoes what a run did in |place|, which held |before|, the same renames
// backwards. Returns whether the place holds what it held before. A new
// launcher that can't be removed afterwards is left beside it, for the next
// run to remove.
bool UndoInPlace(const Place& place, FileKind before, Progress progress) {
  if (progress == kInPlace && !RenameFile(place.path, place.fresh))
    return false;
  if ((progress == kInPlace || progress == kOlderAside) &&
      before == kAnotherLauncher && !RenameFile(place.aside, place.path))
    return false;
  if (progress != kUntouched && !RemoveFile(place.fresh))
    Complain("install: ", place.fresh,
             ", a new copy of the launcher, is left; the next run removes "
             "it.");
  return true;
}

// Whether |launcher| is this launcher: a file beside the scripts that is
// broken or another program must never be put in the places.
bool IsThisLauncher(const wchar_t* launcher) {
  if (ClassifyFile(launcher, launcher) == kThisLauncher)
    return true;
  Complain("install: ", launcher,
           " is not this project's launcher, or can't be read: unpack the "
           "release's zip again. Nothing was changed.");
  return false;
}

// Judges every place; says why it refuses them, if it does.
bool JudgeForInstall(const wchar_t* launcher, const Place* places, int count,
                     FileKind* kinds) {
  bool refused = false;
  for (int i = 0; i < count; ++i) {
    kinds[i] = ClassifyFile(places[i].path, launcher);
    if (kinds[i] == kAnotherFile) {
      Complain("install: ", places[i].path,
               " holds another program, such as Windows' own");
      Complain("Notepad, which install.cmd never replaces.");
      refused = true;
    } else if (kinds[i] == kUnknownFile) {
      Complain("install: ", places[i].path, ": what it holds can't be told.");
      refused = true;
    }
  }
  if (refused) {
    Complain("install: nothing was changed.");
    Complain("On Windows 10 version 2004 and later, and on Windows 11, remove");
    Complain("Notepad in Settings > Apps > Optional features, which frees its");
    Complain("places, and run install.cmd again. On older Windows, follow");
    Complain("\"Putting notepad.exe in place by hand\" in README.txt.");
  }
  return !refused;
}

int Install(const wchar_t* launcher, const Place* places, int count) {
  FileKind kinds[kMostPlaces];
  if (!IsThisLauncher(launcher) ||
      !JudgeForInstall(launcher, places, count, kinds) ||
      !RemoveLeftovers(places, count, "install"))
    return 1;

  Progress progress[kMostPlaces];
  Failure failure;
  failure.place = -1;
  for (int i = 0; i < count; ++i) {
    progress[i] = kUntouched;
    if (failure.place < 0 && kinds[i] != kThisLauncher &&
        !PutInPlace(launcher, places[i], kinds[i], &progress[i], &failure))
      failure.place = i;
  }

  if (failure.place >= 0) {
    bool all_undone = true;
    for (int i = failure.place; i >= 0; --i)
      all_undone = UndoInPlace(places[i], kinds[i], progress[i]) && all_undone;
    Text("install: ");
    Path(places[failure.place].path);
    Text(" ");
    Text(failure.what);
    if (all_undone) {
      Text(", so nothing was changed.");
      EndLine(true);
    } else {
      Text(", and this run could not undo all it did. Each place holds:");
      EndLine(true);
      ListEveryPlace(places, count, launcher);
    }
    ExplainFailure(failure, "install.cmd");
    return 1;
  }

  Say("Zarvo Launcher is in Notepad's places:");
  for (int i = 0; i < count; ++i) {
    const char* how = kinds[i] == kNoFile ? ": this launcher, put there now"
                      : kinds[i] == kThisLauncher
                          ? ": this launcher, as it was"
                          : ": this launcher, in place of one of another "
                            "version";
    Say("  ", places[i].path, how);
  }
  // Only now is the launcher of another version no longer needed.
  for (int i = 0; i < count; ++i) {
    if (kinds[i] == kAnotherLauncher && !RemoveFile(places[i].aside))
      Say("  The launcher it replaced is in use, and left as ", places[i].aside,
          "; the next run removes it.");
  }
  return 0;
}

int Uninstall(const Place* places, int count) {
  FileKind kinds[kMostPlaces];
  bool refused = false;
  for (int i = 0; i < count; ++i) {
    kinds[i] = ClassifyFile(places[i].path, NULL);
    if (kinds[i] == kUnknownFile) {
      Complain("uninstall: ", places[i].path, ": what it holds can't be told.");
      refused = true;
    }
  }
  if (refused) {
    Complain("uninstall: nothing was changed.");
    return 1;
  }
  if (!RemoveLeftovers(places, count, "uninstall"))
    return 1;

  // Renamed aside first, which works while a launcher runs; removed only
  // once every place is free.
  int failed = -1;
  FileErrorCode error = 0;
  for (int i = 0; i < count && failed < 0; ++i) {
    if (IsLauncher(kinds[i]) && !RenameFile(places[i].path, places[i].aside)) {
      failed = i;
      error = LastFileError();
    }
  }
  if (failed >= 0) {
    bool all_undone = true;
    for (int i = failed - 1; i >= 0; --i) {
      if (IsLauncher(kinds[i]) && !RenameFile(places[i].aside, places[i].path))
        all_undone = false;
    }
    Complain("uninstall: ", places[failed].path,
             all_undone ? " could not be removed, so nothing was changed."
                        : " could not be removed, and this run could not "
                          "undo all it did. Each place holds:");
    if (!all_undone)
      ListEveryPlace(places, count, NULL);
    Failure failure;
    failure.place = failed;
    failure.bytes_differ = false;
    failure.error = error;
    ExplainFailure(failure, "uninstall.cmd");
    return 1;
  }

  Say("Notepad's places:");
  for (int i = 0; i < count; ++i) {
    const char* what =
        IsLauncher(kinds[i])  ? ": nothing; the launcher was removed"
        : kinds[i] == kNoFile ? ": nothing"
                              : ": left as it is: another program";
    Say("  ", places[i].path, what);
  }
  for (int i = 0; i < count; ++i) {
    if (IsLauncher(kinds[i]) && !RemoveFile(places[i].aside))
      Say("  The launcher taken out is in use, and left as ", places[i].aside,
          "; the next run removes it.");
  }
  Say("");
  Say("To get Windows' own Notepad back: on Windows 10 version 2004 and "
      "later,");
  Say("and on Windows 11, add Notepad in Settings > Apps > Optional features.");
  Say("On older Windows, rename the originals you kept, notepad.exe.original,");
  Say("back to notepad.exe, as README.txt says.");
  return 0;
}

}  // namespace

bool SetPlace(Place* place, const wchar_t* folder) {
  return Join(place->path, folder, L"\\notepad.exe") &&
         Join(place->fresh, folder, L"\\notepad.zarvo-new") &&
         Join(place->aside, folder, L"\\notepad.zarvo-old");
}

int InstallLauncher(const wchar_t* launcher, const Place* places, int count) {
  if (!LockPlaces()) {
    Complain(
        "install: another install.cmd or uninstall.cmd is still "
        "running, so nothing was changed.");
    return 1;
  }
  int code = Install(launcher, places, count);
  UnlockPlaces();
  return code;
}

int UninstallLauncher(const Place* places, int count) {
  if (!LockPlaces()) {
    Complain(
        "uninstall: another install.cmd or uninstall.cmd is still "
        "running, so nothing was changed.");
    return 1;
  }
  int code = Uninstall(places, count);
  UnlockPlaces();
  return code;
}
