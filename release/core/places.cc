#include "release/core/places.h"

#include <stddef.h>

#include "release/core/files.h"
#include "release/core/line.h"
#include "release/core/wide.h"

namespace {

// How far a run got in a place.
enum Progress {
  kUntouched,     // nothing done
  kFreshWritten,  // the new launcher written beside it
  kOlderAside,    // and what the place held renamed aside
  kInPlace,       // and the new launcher renamed into the place
};

// The step that failed, and why.
struct Failure {
  int place;
  const char* what;     // "could not be written", ...
  bool bytes_differ;    // the new file did not read back as the launcher
  bool changed;         // the place held no launcher once renamed aside
  FileErrorCode error;  // Windows' error, where a call failed; else 0
};

// What one of the two names beside a place, where a run keeps files for a
// while, holds once a run has looked and removed what it may.
enum Beside {
  kFree,        // nothing
  kInUse,       // a leftover of an earlier run that can't be removed yet
  kUnreadable,  // a file that can't be read, perhaps as it is in use
  kChanged,     // a leftover that another file took the place of meanwhile
};

const int kFresh = 0;
const int kAside = 1;

// By face, then by step: install, uninstall.
const StepWords kWords[2][2] = {
    {{"install: ", "install.cmd", "run install.cmd again",
      "Run install.cmd again", "install: nothing was changed.",
      "install: another install.cmd or uninstall.cmd is still running",
      "install: the lock that keeps its runs apart"},
     {"uninstall: ", "uninstall.cmd", "run uninstall.cmd again",
      "Run uninstall.cmd again", "uninstall: nothing was changed.",
      "uninstall: another install.cmd or uninstall.cmd is still running",
      "uninstall: the lock that keeps its runs apart"}},
    {{"", "Put in place", "press Put in place again",
      "Press Put in place again", "Nothing was changed.",
      "Another Put in place or Take out, or install.cmd or uninstall.cmd, is "
      "still running",
      "The lock that keeps the steps apart"},
     {"", "Take out", "press Take out again", "Press Take out again",
      "Nothing was changed.",
      "Another Put in place or Take out, or install.cmd or uninstall.cmd, is "
      "still running",
      "The lock that keeps the steps apart"}},
};

const wchar_t* NameBeside(const Place& place, int which) {
  return which == kFresh ? place.fresh : place.aside;
}

// Begins a complaint of a run about |path|.
void BeginAbout(const StepWords& words, const wchar_t* path) {
  BeginErrorLine();
  AppendText(words.prefix);
  AppendPath(path);
}

bool Join(wchar_t* buffer, const wchar_t* folder, const wchar_t* name) {
  int length = 0;
  return AppendWithin(buffer, kPlacePathSize, &length, folder) &&
         AppendWithin(buffer, kPlacePathSize, &length, name);
}

// Says what each place holds now, told apart from |launcher| where given,
// where this run keeps what a place held (|kept_as|, NULL for none), and
// where a copy of the launcher it wrote is left (|wrote_fresh|): for a run
// that could not undo all it did.
void ListEveryPlace(const Place* places, int count, const wchar_t* launcher,
                    const wchar_t* const* kept_as, const bool* wrote_fresh) {
  for (int i = 0; i < count; ++i) {
    Begin(kDetail, true);
    AppendPath(places[i].path);
    AppendText(": ");
    AppendText(
        DescribeFile(ClassifyFile(places[i].path, launcher), launcher != NULL));
    if (kept_as[i] != NULL) {
      FileKind kept = ClassifyFile(kept_as[i], NULL);
      if (kept != kNoFile) {
        AppendText(IsAnyLauncher(kept) ? "; the launcher it held is kept as "
                                       : "; the file it held is kept as ");
        AppendPath(kept_as[i]);
      }
    }
    if (wrote_fresh[i] && kept_as[i] != places[i].fresh &&
        IsAnyLauncher(ClassifyFile(places[i].fresh, NULL))) {
      AppendText("; a new copy of the launcher is left as ");
      AppendPath(places[i].fresh);
    }
    EndLine();
  }
}

// Says why |failure|'s step failed, and what to do.
void ExplainFailure(const Failure& failure, const StepWords& words, Face face) {
  BeginErrorLine();
  if (failure.bytes_differ) {
    AppendText(
        "The new file did not read back as the launcher: the disk may be "
        "failing.");
  } else if (failure.changed) {
    AppendText(
        "Another program changed it while this run went on, such as Windows "
        "putting its Notepad back. ");
    AppendText(words.Again);
    AppendText(" to see what it holds now.");
  } else if (failure.error == kErrorAccessDenied && !RunsAsAdministrator()) {
    if (face == kWindowFace) {
      AppendText(
          "Windows' folders need administrator rights, which this step did "
          "not have: ");
      AppendText(words.again);
      AppendText(", and allow it at Windows' prompt.");
      EndLine();
      return;
    }
    AppendText("Windows' folders need administrator rights: right-click ");
    AppendText(words.step);
    EndLine();
    GoOn(
        "and choose \"Run as administrator\", or run it from a Command "
        "Prompt");
    GoOn("opened as administrator.");
    return;
  } else if (failure.error == kErrorSharingViolation ||
             failure.error == kErrorLockViolation) {
    AppendText("Another program holds the file open (Windows error ");
    AppendNumber(failure.error);
    AppendText("): close it, and ");
    AppendText(words.again);
    AppendText(".");
  } else if (failure.error == kErrorDiskFull) {
    AppendText("The disk is full (Windows error ");
    AppendNumber(failure.error);
    AppendText(").");
  } else {
    AppendText("The file may be in use, or the disk full (Windows error ");
    AppendNumber(failure.error);
    AppendText(").");
  }
  EndLine();
}

// Finds what an earlier run that was cut short left beside the places: a
// launcher of this project, or the empty file that a copy cut short just
// as it was made leaves, is removed; one that can't be removed yet is
// named and left for a later run. One that can't be read is left, and only
// stops a run that needs its name (MayUse). Anything else is in the way,
// and the run changes nothing. |beside| says what each name holds
// afterwards. Returns false when the run must stop.
bool RemoveLeftovers(const Place* places, int count, const StepWords& words,
                     Beside (*beside)[2]) {
  FileKind kinds[kMostPlaces][2];
  FileId ids[kMostPlaces][2];
  // First only looked at, so that nothing is removed by a run that then
  // stops.
  for (int i = 0; i < count; ++i) {
    for (int which = kFresh; which <= kAside; ++which) {
      const wchar_t* leftover = NameBeside(places[i], which);
      FileKind kind = ClassifyFile(leftover, NULL);
      kinds[i][which] = kind;
      beside[i][which] = kind == kUnknownFile ? kUnreadable : kFree;
      if (kind == kNoFile || kind == kUnknownFile)
        continue;
      if (IsAnyLauncher(kind) ||
          (kind == kAnotherFile && IsEmptyFile(leftover))) {
        // Told which file it is, so that no other is removed in its place.
        if (!IdentifyFile(leftover, &ids[i][which])) {
          kinds[i][which] = kUnknownFile;
          beside[i][which] = kUnreadable;
        }
        continue;
      }
      BeginAbout(words, leftover);
      AppendText(
          " is in the way: it is no launcher of this project. Move it, and ");
      AppendText(words.again);
      AppendText(". Nothing was changed.");
      EndLine();
      return false;
    }
  }
  for (int i = 0; i < count; ++i) {
    for (int which = kFresh; which <= kAside; ++which) {
      const wchar_t* leftover = NameBeside(places[i], which);
      FileKind kind = kinds[i][which];
      if (kind == kNoFile)
        continue;
      if (kind == kUnknownFile)
        continue;  // said once the run knows whether it needs the name
      Removal removal = RemoveIdentifiedFile(leftover, ids[i][which]);
      if (removal == kAnotherFileThere) {
        beside[i][which] = kChanged;
        Say("", leftover,
            ", left by an earlier run, was replaced while this run looked at "
            "it: what is there now is left as it is.");
      } else if (removal == kRemovalFailed) {
        beside[i][which] = kInUse;
        AppendPath(leftover);
        AppendText(
            ", left by an earlier run, could not be removed yet (Windows "
            "error ");
        AppendNumber(LastFileError());
        AppendText("), perhaps as it runs: it is left for a later run.");
        EndLine();
      } else {
        Say("Removed ", leftover,
            IsAnyLauncher(kind)
                ? ", a launcher that an earlier run left there."
                : ", an empty file that a run cut short left there.");
      }
    }
  }
  return true;
}

// Says which names beside the places hold a file that can't be read, which
// the run leaves as it is.
void SayWhatIsLeftUnread(const Place* places, int count, Beside (*beside)[2]) {
  for (int i = 0; i < count; ++i) {
    for (int which = kFresh; which <= kAside; ++which) {
      if (beside[i][which] == kUnreadable)
        Say("", NameBeside(places[i], which),
            " can't be read, perhaps as a program holds it: what it is "
            "can't be told, and it is left as it is.");
    }
  }
}

// Stops a run that needs the name |needed| beside a place, which holds what
// |beside| says: one it can't remove yet. Returns whether it may go on.
bool MayUse(const wchar_t* needed, Beside beside, const StepWords& words) {
  if (beside == kFree)
    return true;
  BeginAbout(words, needed);
  if (beside == kChanged) {
    AppendText(
        " changed while this run looked at it, and this run needs its "
        "name: ");
  } else {
    AppendText(beside == kInUse
                   ? " is still in use, and this run needs its name: "
                   : " can't be read, and this run needs its name: ");
    AppendText("close the program that holds it, or restart Windows, and ");
  }
  AppendText(words.again);
  AppendText(". Notepad's places were not changed.");
  EndLine();
  return false;
}

// Renames what |path| holds to |aside|, and checks it there again: a place
// may have changed since it was judged. Tells which file it is into
// |*checked|, so that no other is removed in its place. What is no launcher
// of this project, or can't be told, is renamed back. Fills in |*failure|
// when this fails, but for its place; sets |*renamed| when the file is at
// |aside|.
bool RenameLauncherAside(const wchar_t* path, const wchar_t* aside,
                         FileId* checked, bool* renamed, Failure* failure) {
  failure->bytes_differ = false;
  failure->changed = false;
  if (!RenameFile(path, aside)) {
    failure->error = LastFileError();
    return false;
  }
  *renamed = true;
  if (IsAnyLauncher(ClassifyFile(aside, NULL))) {
    if (IdentifyFile(aside, checked))
      return true;
    failure->error = LastFileError();
  } else {
    failure->changed = true;
    failure->what = "no longer held a launcher of this project";
  }
  if (RenameFile(aside, path))
    *renamed = false;
  return false;
}

// Which files a run made or took out in a place, so that it removes those
// and no others.
struct Kept {
  FileId fresh;  // the new launcher it wrote
  FileId aside;  // what the place held, checked once renamed aside
};

// Puts |launcher| in |place|, which holds |before|, and sets |*progress| to
// how far it got, |*kept| to the files it made and took out. On failure
// fills in |*failure|, but for its place.
bool PutInPlace(const wchar_t* launcher, const Place& place, FileKind before,
                Progress* progress, Kept* kept, Failure* failure) {
  failure->what = "could not be written";
  failure->bytes_differ = false;
  failure->changed = false;
  if (!CopyToNewFile(launcher, place.fresh, &kept->fresh)) {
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
    failure->what = "could not be renamed aside";
    bool renamed = false;
    bool aside = RenameLauncherAside(place.path, place.aside, &kept->aside,
                                     &renamed, failure);
    if (renamed)
      *progress = kOlderAside;
    if (!aside)
      return false;
    failure->what = "could not be written";
  }
  if (!RenameFile(place.fresh, place.path)) {
    failure->error = LastFileError();
    return false;
  }
  *progress = kInPlace;
  return true;
}

// Undoes what a run did in |place|, which held |before|, the same renames
// backwards, and removes the new copy of the launcher, the file |fresh|,
// once it is out of the place. Returns whether the place holds what it held
// before. A new copy that can't be removed is left beside it, for the next
// run to remove.
bool UndoInPlace(const Place& place, FileKind before, Progress progress,
                 const FileId& fresh, const StepWords& words) {
  if (progress == kUntouched)
    return true;
  if (progress == kInPlace && !RenameFile(place.path, place.fresh))
    return false;
  bool restored = !((progress == kInPlace || progress == kOlderAside) &&
                    before == kAnotherLauncher) ||
                  RenameFile(place.aside, place.path);
  Removal removal = RemoveIdentifiedFile(place.fresh, fresh);
  if (removal == kRemovalFailed)
    Complain(words.prefix, place.fresh,
             ", a new copy of the launcher, is left; the next run removes "
             "it.");
  else if (removal == kAnotherFileThere)
    Complain(words.prefix, place.fresh,
             " no longer holds the copy of the launcher this run wrote: what "
             "is there now is left as it is.");
  return restored;
}

// Removes the launcher |which| ("it replaced", "taken out"), which a run
// checked at |aside| as the file |checked|, now that every place is in
// order; where that can't be done, says what is left there.
void RemoveTakenOut(const wchar_t* aside, const FileId& checked,
                    const char* which) {
  Removal removal = RemoveIdentifiedFile(aside, checked);
  if (removal == kRemoved)
    return;
  Begin(kDetail);
  if (removal == kRemovalFailed) {
    AppendText("The launcher ");
    AppendText(which);
    AppendText(" is in use, and left as ");
    AppendPath(aside);
    AppendText("; the next run removes it.");
  } else {
    AppendPath(aside);
    AppendText(" no longer holds the launcher ");
    AppendText(which);
    AppendText(
        ": another program put a file there meanwhile, which is left "
        "as it is.");
  }
  EndLine();
}

// Whether |launcher| is this launcher: a file beside the scripts that is
// broken or another program must never be put in the places.
bool IsThisLauncher(const wchar_t* launcher, const StepWords& words) {
  if (ClassifyFile(launcher, launcher) == kThisLauncher)
    return true;
  Complain(words.prefix, launcher,
           " is not this project's launcher, or can't be read: unpack the "
           "release's zip again. Nothing was changed.");
  return false;
}

// Judges every place; says why it refuses them, if it does.
bool JudgeForInstall(const wchar_t* launcher, const Place* places, int count,
                     FileKind* kinds, const StepWords& words) {
  bool refused = false;
  bool another_program = false;
  for (int i = 0; i < count; ++i) {
    kinds[i] = ClassifyFile(places[i].path, launcher);
    if (!BlocksInstall(kinds[i]))
      continue;
    refused = true;
    if (kinds[i] == kAnotherFile) {
      Complain(words.prefix, places[i].path,
               " holds another program, such as Windows' own");
      Begin(kGoesOn);
      AppendText("Notepad, which ");
      AppendText(words.step);
      AppendText(" never replaces.");
      EndLine();
      another_program = true;
    } else if (kinds[i] == kFolder) {
      BeginAbout(words, places[i].path);
      AppendText(" is a folder, which ");
      AppendText(words.step);
      AppendText(" never replaces.");
      EndLine();
    } else {
      Complain(words.prefix, places[i].path, ": what it holds can't be told.");
    }
  }
  if (refused)
    Complain(words.nothing_changed);
  if (another_program) {
    Complain("On Windows 10 version 2004 and later, and on Windows 11, remove");
    GoOn("Notepad in Settings > System > Optional features (Settings >");
    GoOn("Apps > Optional features before Windows 11 version 24H2), which");
    Begin(kGoesOn);
    AppendText("frees its places, and ");
    AppendText(words.again);
    AppendText(". On older Windows,");
    EndLine();
    GoOn("follow \"Putting notepad.exe in place by hand\" in README.txt.");
  }
  return !refused;
}

// Takes the places' lock for a run; says why where it can't.
bool TakeLock(const StepWords& words) {
  Lock lock = LockPlaces();
  if (lock == kLocked)
    return true;
  BeginErrorLine();
  if (lock == kLockedElsewhere) {
    AppendText(words.busy);
  } else {
    AppendText(words.lock);
    AppendText(" could not be made (Windows error ");
    AppendNumber(LastFileError());
    AppendText(")");
  }
  AppendText(", so nothing was changed.");
  EndLine();
  return false;
}

// Notes, in |outcomes|, that the run stopped on a step in the place of
// |failure|, with Windows' error where a call gave one.
void NoteFailure(const Failure& failure, PlaceOutcome* outcomes) {
  outcomes[failure.place].failed = true;
  outcomes[failure.place].error = failure.error;
}

int Install(const wchar_t* launcher, const Place* places, int count,
            PlaceOutcome* outcomes, Face face, const Around* around) {
  const StepWords& words = WordsOf(face, true);
  FileKind kinds[kMostPlaces];
  Beside beside[kMostPlaces][2];
  if (!IsThisLauncher(launcher, words) ||
      !JudgeForInstall(launcher, places, count, kinds, words) ||
      !RemoveLeftovers(places, count, words, beside))
    return 1;
  for (int i = 0; i < count; ++i) {
    outcomes[i].before = kinds[i];
    outcomes[i].judged = true;
  }
  // A place takes the new launcher beside it first, and what it held aside.
  for (int i = 0; i < count; ++i) {
    if ((kinds[i] != kThisLauncher &&
         !MayUse(places[i].fresh, beside[i][kFresh], words)) ||
        (kinds[i] == kAnotherLauncher &&
         !MayUse(places[i].aside, beside[i][kAside], words)))
      return 1;
  }
  SayWhatIsLeftUnread(places, count, beside);
  if (around != NULL && !around->before(around->context))
    return 1;

  Progress progress[kMostPlaces];
  Kept kept[kMostPlaces];
  // No Windows error until a call gives one.
  Failure failure = {-1, "", false, false, 0};
  for (int i = 0; i < count; ++i) {
    progress[i] = kUntouched;
    if (failure.place < 0 && kinds[i] != kThisLauncher &&
        !PutInPlace(launcher, places[i], kinds[i], &progress[i], &kept[i],
                    &failure))
      failure.place = i;
  }

  if (failure.place >= 0) {
    bool all_undone = true;
    const wchar_t* kept_as[kMostPlaces];
    bool wrote_fresh[kMostPlaces];
    for (int i = 0; i < count; ++i) {
      kept_as[i] = kinds[i] == kAnotherLauncher ? places[i].aside : NULL;
      wrote_fresh[i] = progress[i] != kUntouched;
    }
    for (int i = failure.place; i >= 0; --i)
      all_undone =
          UndoInPlace(places[i], kinds[i], progress[i], kept[i].fresh, words) &&
          all_undone;
    if (around != NULL)
      around->undo(around->context);
    BeginErrorLine();
    AppendText(words.prefix);
    AppendPath(places[failure.place].path);
    AppendText(" ");
    AppendText(failure.what);
    if (all_undone) {
      AppendText(", so nothing was changed.");
      EndLine();
    } else {
      AppendText(", and this run could not undo all it did. Each place holds:");
      EndLine();
      ListEveryPlace(places, count, launcher, kept_as, wrote_fresh);
    }
    ExplainFailure(failure, words, face);
    NoteFailure(failure, outcomes);
    return 1;
  }

  Say("Zarvo Launcher is in Notepad's places:");
  for (int i = 0; i < count; ++i) {
    const char* how = kinds[i] == kNoFile ? ": this launcher, put there now"
                      : kinds[i] == kThisLauncher
                          ? ": this launcher, as it was"
                          : ": this launcher, in place of one of another "
                            "version";
    SayDetail("", places[i].path, how);
  }
  // Only now is the launcher of another version no longer needed; it was
  // checked once renamed aside.
  for (int i = 0; i < count; ++i) {
    if (kinds[i] == kAnotherLauncher)
      RemoveTakenOut(places[i].aside, kept[i].aside, "it replaced");
  }
  return around == NULL || around->after(around->context) ? 0 : 1;
}

int Uninstall(const Place* places, int count, PlaceOutcome* outcomes, Face face,
              const Around* around) {
  const StepWords& words = WordsOf(face, false);
  FileKind kinds[kMostPlaces];
  Beside beside[kMostPlaces][2];
  bool refused = false;
  for (int i = 0; i < count; ++i) {
    kinds[i] = outcomes[i].before = ClassifyFile(places[i].path, NULL);
    outcomes[i].judged = true;
    if (kinds[i] == kUnknownFile) {
      Complain(words.prefix, places[i].path, ": what it holds can't be told.");
      refused = true;
    }
  }
  if (refused) {
    Complain(words.nothing_changed);
    return 1;
  }
  if (!RemoveLeftovers(places, count, words, beside))
    return 1;
  // A launcher is renamed aside; where a leftover still holds that name,
  // to the other name beside it, which an uninstall writes nothing to.
  const wchar_t* aside[kMostPlaces];
  for (int i = 0; i < count; ++i) {
    aside[i] = NULL;
    if (!IsAnyLauncher(kinds[i]))
      continue;
    aside[i] = beside[i][kAside] == kFree   ? places[i].aside
               : beside[i][kFresh] == kFree ? places[i].fresh
                                            : NULL;
    if (aside[i] == NULL) {
      MayUse(places[i].aside, beside[i][kAside], words);
      return 1;
    }
  }
  SayWhatIsLeftUnread(places, count, beside);
  if (around != NULL && !around->before(around->context))
    return 1;

  // Renamed aside first, which works while a launcher runs, and checked
  // there again; removed only once every place is free.
  int failed = -1;
  bool renamed = false;
  FileId taken_out[kMostPlaces];
  Failure failure = {-1, "could not be removed", false, false, 0};
  for (int i = 0; i < count && failed < 0; ++i) {
    renamed = false;
    if (aside[i] != NULL &&
        !RenameLauncherAside(places[i].path, aside[i], &taken_out[i], &renamed,
                             &failure))
      failed = i;
  }
  if (failed >= 0) {
    // What the failed place's file was renamed to and could not be renamed
    // back is not undone.
    bool all_undone = !renamed;
    for (int i = failed - 1; i >= 0; --i) {
      if (aside[i] != NULL && !RenameFile(aside[i], places[i].path))
        all_undone = false;
    }
    BeginErrorLine();
    AppendText(words.prefix);
    AppendPath(places[failed].path);
    AppendText(failure.changed ? " no longer held a launcher of this project"
                               : " could not be removed");
    AppendText(all_undone
                   ? ", so nothing was changed."
                   : ", and this run could not undo all it did. Each place "
                     "holds:");
    EndLine();
    if (!all_undone) {
      bool wrote_fresh[kMostPlaces] = {};
      ListEveryPlace(places, count, NULL, aside, wrote_fresh);
    }
    failure.place = failed;
    ExplainFailure(failure, words, face);
    NoteFailure(failure, outcomes);
    if (around != NULL)
      around->undo(around->context);
    return 1;
  }

  Say("Notepad's places:");
  for (int i = 0; i < count; ++i) {
    const char* what =
        IsAnyLauncher(kinds[i]) ? ": nothing; the launcher was removed"
        : kinds[i] == kNoFile   ? ": nothing"
        : kinds[i] == kFolder   ? ": left as it is: a folder"
                                : ": left as it is: another program";
    SayDetail("", places[i].path, what);
  }
  for (int i = 0; i < count; ++i) {
    if (aside[i] != NULL)
      RemoveTakenOut(aside[i], taken_out[i], "taken out");
  }
  bool done = around == NULL || around->after(around->context);
  Say("");
  Say("To get Windows' own Notepad back: on Windows 10 version 2004 and "
      "later,");
  GoOn(
      "and on Windows 11, add Notepad in Settings > System > Optional "
      "features");
  GoOn("(Settings > Apps > Optional features before Windows 11 version 24H2).");
  GoOn(
      "On older Windows, rename the originals you kept, notepad.exe.original,");
  GoOn("back to notepad.exe, as README.txt says.");
  return done ? 0 : 1;
}

}  // namespace

const StepWords& WordsOf(Face face, bool install) {
  return kWords[face][install ? 0 : 1];
}

bool BlocksInstall(FileKind kind) {
  return kind == kAnotherFile || kind == kFolder || kind == kUnknownFile;
}

const char* DescribeFile(FileKind kind, bool told_apart) {
  switch (kind) {
    case kNoFile:
      return "nothing";
    case kThisLauncher:
      return "this launcher";
    case kAnotherLauncher:
      return told_apart ? "a launcher of another version" : "a launcher";
    case kAnotherFile:
      return "another program";
    case kFolder:
      return "a folder";
    default:
      return "what can't be told";
  }
}

bool SetPlace(Place* place, const wchar_t* folder) {
  return Join(place->path, folder, L"\\notepad.exe") &&
         Join(place->fresh, folder, L"\\notepad.zarvo-new") &&
         Join(place->aside, folder, L"\\notepad.zarvo-old");
}

namespace {

// Runs |run| with the places locked, saying why where it can't lock them
// in |words|; fills in |outcomes| where not NULL. What a place holds at the
// end is looked at only then, told apart from |launcher|.
template <typename Run>
int RunLocked(const StepWords& words, const wchar_t* launcher,
              const Place* places, int count, PlaceOutcome* outcomes, Run run) {
  PlaceOutcome kept[kMostPlaces];
  for (int i = 0; i < count; ++i)
    kept[i] = {kNoFile, kNoFile, false, 0, false};
  int code = 1;
  if (TakeLock(words)) {
    code = run(kept);
    UnlockPlaces();
  }
  if (outcomes == NULL)
    return code;
  for (int i = 0; i < count; ++i) {
    outcomes[i] = kept[i];
    outcomes[i].after = ClassifyFile(places[i].path, launcher);
    if (!outcomes[i].judged)
      outcomes[i].before = outcomes[i].after;
  }
  return code;
}

}  // namespace

int InstallLauncher(const wchar_t* launcher, const Place* places, int count,
                    PlaceOutcome* outcomes, Face face, const Around* around) {
  return RunLocked(WordsOf(face, true), launcher, places, count, outcomes,
                   [&](PlaceOutcome* kept) {
                     return Install(launcher, places, count, kept, face,
                                    around);
                   });
}

int UninstallLauncher(const Place* places, int count, PlaceOutcome* outcomes,
                      Face face, const Around* around) {
  return RunLocked(WordsOf(face, false), NULL, places, count, outcomes,
                   [&](PlaceOutcome* kept) {
                     return Uninstall(places, count, kept, face, around);
                   });
}
