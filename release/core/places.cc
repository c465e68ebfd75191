#include "release/core/places.h"

#include <stddef.h>

#include "release/core/files.h"
#include "release/core/line.h"
#include "release/core/wide.h"

namespace {

const int kFresh = 0;
const int kAside = 1;

// By face, then by step: install, uninstall.
const StepWords kWords[3][2] = {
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
    {{"", "this install", "run the install again", "Run the install again",
      "Nothing was changed.",
      "Another install or uninstall of Zarvo Launcher is still running",
      "The lock that keeps its installs apart"},
     {"", "this uninstall", "run the uninstall again",
      "Run the uninstall again",
      "Nothing was changed.",
      "Another install or uninstall of Zarvo Launcher is still running",
      "The lock that keeps its installs apart"}},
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

// Says what each place holds now, told apart from |launcher| where given,
// where this run keeps what a place held (|kept_as|, NULL for none), and
// where a copy of the launcher it wrote is left (|wrote_fresh|): for a run
// that could not undo all it did.
void ListEveryPlace(const Place* places, int count, const wchar_t* launcher,
                    const wchar_t* const* kept_as, const bool* wrote_fresh) {
  for (int i = 0; i < count; ++i) {
    Begin(kDetail, kErrorOutput);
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
void ExplainFailure(const SwapFailure& failure, const StepWords& words,
                    Face face) {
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
    if (face == kQuietFace) {
      AppendText(
          "Windows' folders need administrator rights, which this run did "
          "not have: ");
      AppendText(words.again);
      AppendText(" as administrator.");
      EndLine();
      return;
    }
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
    WrapText(
        "and choose \"Run as administrator\", or run it from a Command "
        "Prompt");
    WrapText("opened as administrator.");
    EndLine();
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
        if (IdentifyFile(leftover, &ids[i][which]) != kNoError) {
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
      FileErrorCode error = kNoError;
      Removal removal = RemoveIdentifiedFile(leftover, ids[i][which], &error);
      if (removal == kAnotherFileThere) {
        beside[i][which] = kChanged;
        Say("", leftover,
            ", left by an earlier run, was replaced while this run looked at "
            "it: what is there now is left as it is.");
      } else if (removal == kRemovalFailed) {
        beside[i][which] = kInUse;
        Begin(kParagraph, kOutput);
        AppendPath(leftover);
        AppendText(
            ", left by an earlier run, could not be removed yet (Windows "
            "error ");
        AppendNumber(error);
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

// Removes the launcher |which| ("it replaced", "taken out") that |swap|
// took aside and checked there, now that every place is in order; where
// that can't be done, says what is left there.
void RemoveTakenOut(const Swap& swap, const char* which) {
  const wchar_t* aside = swap.aside;
  FileErrorCode unused;
  Removal removal = RemoveTakenAside(swap, &unused);
  if (removal == kRemoved)
    return;
  Begin(kDetail, kOutput);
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
      BeginAbout(words, places[i].path);
      AppendText(" holds another program, such as Windows' own");
      WrapText("Notepad, which ");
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
    BeginErrorLine();
    AppendText("On Windows 10 version 2004 and later, and on Windows 11, remove");
    WrapText("Notepad in Settings > System > Optional features (Settings >");
    WrapText("Apps > Optional features before Windows 11 version 24H2), which");
    WrapText("frees its places, and ");
    AppendText(words.again);
    AppendText(". On older Windows,");
    WrapText("follow \"Putting notepad.exe in place by hand\" in README.txt.");
    EndLine();
  }
  return !refused;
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
  return SetNames(place, folder, L"notepad.exe", L"notepad");
}

void BeginPlacesRun(PlacesRun* run, const wchar_t* launcher,
                    const Place* places, int count, Face face) {
  run->words = &WordsOf(face, launcher != NULL);
  run->face = face;
  run->launcher = launcher;
  run->places = places;
  run->count = count;
  run->failed = -1;
  for (int i = 0; i < count; ++i) {
    run->kinds[i] = kNoFile;
    run->wrote_fresh[i] = false;
    run->outcomes[i] = {kNoFile, kNoFile, false, kNoError, false};
    SetSwap(&run->swaps[i], &places[i], NULL, false, false, kAnyLauncher,
            NULL);
  }
}

bool TakeLock(const StepWords& words) {
  FileErrorCode error = kNoError;
  Lock lock = LockPlaces(&error);
  if (lock == kLocked)
    return true;
  BeginErrorLine();
  if (lock == kLockedElsewhere) {
    AppendText(words.busy);
  } else {
    AppendText(words.lock);
    AppendText(" could not be made (Windows error ");
    AppendNumber(error);
    AppendText(")");
  }
  AppendText(", so nothing was changed.");
  EndLine();
  return false;
}

bool JudgePlacesToPutIn(PlacesRun* run) {
  const StepWords& words = *run->words;
  const Place* places = run->places;
  if (!IsThisLauncher(run->launcher, words) ||
      !JudgeForInstall(run->launcher, places, run->count, run->kinds, words) ||
      !RemoveLeftovers(places, run->count, words, run->beside))
    return false;
  for (int i = 0; i < run->count; ++i) {
    run->outcomes[i].before = run->kinds[i];
    run->outcomes[i].judged = true;
  }
  // A place takes the new launcher beside it first, and what it held aside.
  for (int i = 0; i < run->count; ++i) {
    if ((run->kinds[i] != kThisLauncher &&
         !MayUse(places[i].fresh, run->beside[i][kFresh], words)) ||
        (run->kinds[i] == kAnotherLauncher &&
         !MayUse(places[i].aside, run->beside[i][kAside], words)))
      return false;
  }
  SayWhatIsLeftUnread(places, run->count, run->beside);
  for (int i = 0; i < run->count; ++i)
    SetSwap(&run->swaps[i], &places[i], run->launcher,
            run->kinds[i] == kAnotherLauncher, false, kAnyLauncher, NULL);
  return true;
}

bool JudgePlacesToTakeOut(PlacesRun* run) {
  const StepWords& words = *run->words;
  const Place* places = run->places;
  bool refused = false;
  for (int i = 0; i < run->count; ++i) {
    run->kinds[i] = run->outcomes[i].before = ClassifyFile(places[i].path, NULL);
    run->outcomes[i].judged = true;
    if (run->kinds[i] == kUnknownFile) {
      Complain(words.prefix, places[i].path, ": what it holds can't be told.");
      refused = true;
    }
  }
  if (refused) {
    Complain(words.nothing_changed);
    return false;
  }
  if (!RemoveLeftovers(places, run->count, words, run->beside))
    return false;
  // A launcher is renamed aside; where a leftover still holds that name,
  // to the other name beside it, which a taking out writes nothing to.
  for (int i = 0; i < run->count; ++i) {
    if (!IsAnyLauncher(run->kinds[i]))
      continue;
    const wchar_t* aside = run->beside[i][kAside] == kFree   ? places[i].aside
                           : run->beside[i][kFresh] == kFree ? places[i].fresh
                                                             : NULL;
    if (aside == NULL) {
      MayUse(places[i].aside, run->beside[i][kAside], words);
      return false;
    }
    run->swaps[i].aside = aside;
  }
  SayWhatIsLeftUnread(places, run->count, run->beside);
  return true;
}

bool ChangePlaces(PlacesRun* run, Journal* journal) {
  for (int i = 0; i < run->count; ++i) {
    // Nothing to do where the place is in order already.
    if (run->launcher != NULL ? run->kinds[i] == kThisLauncher
                              : !IsAnyLauncher(run->kinds[i]))
      continue;
    if (!SwapNoted(journal, &run->swaps[i], &run->failure)) {
      run->failed = i;
      // Said once the run is undone: where it left a copy of its own.
      for (int j = 0; j < run->count; ++j)
        run->wrote_fresh[j] =
            run->launcher != NULL && run->swaps[j].step != kUntouched;
      return false;
    }
  }
  return true;
}

void SayWhatTheUndoLeft(const Journal& journal, const StepWords& words) {
  for (int i = journal.count - 1; i >= 0; --i) {
    const Done& done = journal.done[i];
    if (done.kind != kSwapDone || done.fresh_left == kRemoved)
      continue;
    const wchar_t* fresh = done.swap->place->fresh;
    const char* of = done.swap->belongs == kAnyLauncher ? " of the launcher"
                                                        : "";
    BeginErrorLine();
    AppendText(words.prefix);
    AppendPath(fresh);
    if (done.fresh_left == kRemovalFailed) {
      AppendText(", a new copy");
      AppendText(of);
      AppendText(", is left; the next run removes it.");
    } else {
      AppendText(" no longer holds the copy");
      AppendText(of);
      AppendText(
          " this run wrote: what is there now is left as it is.");
    }
    EndLine();
  }
}

void SayPlacesFailed(PlacesRun* run, bool all_undone) {
  const StepWords& words = *run->words;
  const Place* places = run->places;
  const int failed = run->failed;
  const bool install = run->launcher != NULL;
  const wchar_t* kept_as[kMostPlaces];
  for (int i = 0; i < run->count; ++i)
    kept_as[i] = install ? (run->kinds[i] == kAnotherLauncher ? places[i].aside
                                                              : NULL)
                         : (IsAnyLauncher(run->kinds[i]) ? run->swaps[i].aside
                                                         : NULL);
  BeginErrorLine();
  AppendText(words.prefix);
  AppendPath(places[failed].path);
  AppendText(" ");
  AppendText(install || run->failure.changed ? run->failure.what
                                             : "could not be removed");
  if (all_undone) {
    AppendText(", so nothing was changed.");
    EndLine();
  } else {
    AppendText(", and this run could not undo all it did. Each place holds:");
    EndLine();
    ListEveryPlace(places, run->count, run->launcher, kept_as,
                   run->wrote_fresh);
  }
  ExplainFailure(run->failure, words, run->face);
  run->outcomes[failed].failed = true;
  run->outcomes[failed].error = run->failure.error;
}

void SayPlacesDone(PlacesRun* run) {
  const Place* places = run->places;
  if (run->launcher != NULL) {
    Say("Zarvo Launcher is in Notepad's places:");
    for (int i = 0; i < run->count; ++i) {
      const char* how = run->kinds[i] == kNoFile
                            ? ": this launcher, put there now"
                        : run->kinds[i] == kThisLauncher
                            ? ": this launcher, as it was"
                            : ": this launcher, in place of one of another "
                              "version";
      SayDetail("", places[i].path, how);
    }
  } else {
    Say("Notepad's places:");
    for (int i = 0; i < run->count; ++i) {
      const char* what = IsAnyLauncher(run->kinds[i])
                             ? ": nothing; the launcher was removed"
                         : run->kinds[i] == kNoFile ? ": nothing"
                         : run->kinds[i] == kFolder
                             ? ": left as it is: a folder"
                             : ": left as it is: another program";
      SayDetail("", places[i].path, what);
    }
  }
  // Only now is what was taken out of the places no longer needed; it was
  // checked once renamed aside.
  for (int i = 0; i < run->count; ++i) {
    if (run->launcher != NULL ? run->kinds[i] == kAnotherLauncher
                              : IsAnyLauncher(run->kinds[i]))
      RemoveTakenOut(run->swaps[i],
                     run->launcher != NULL ? "it replaced" : "taken out");
  }
}

void SayHowNotepadComesBack() {
  Say("");
  Begin(kParagraph, kOutput);
  AppendText(
      "To get Windows' own Notepad back: on Windows 10 version 2004 and "
      "later,");
  WrapText(
      "and on Windows 11, add Notepad in Settings > System > Optional "
      "features");
  WrapText(
      "(Settings > Apps > Optional features before Windows 11 version 24H2).");
  WrapText(
      "On older Windows, rename the originals you kept, notepad.exe.original,");
  WrapText("back to notepad.exe, as README.txt says.");
  EndLine();
}

void HandOutcomes(const PlacesRun& run, const wchar_t* launcher,
                  PlaceOutcome* outcomes) {
  if (outcomes == NULL)
    return;
  for (int i = 0; i < run.count; ++i) {
    outcomes[i] = run.outcomes[i];
    outcomes[i].after = ClassifyFile(run.places[i].path, launcher);
    if (!outcomes[i].judged)
      outcomes[i].before = outcomes[i].after;
  }
}

namespace {

// A run on the places alone: judged, changed, and undone where a step
// fails, in one journal. Returns the exit code.
int RunOnPlaces(PlacesRun* run) {
  if (!TakeLock(*run->words))
    return 1;
  bool judged = run->launcher != NULL ? JudgePlacesToPutIn(run)
                                      : JudgePlacesToTakeOut(run);
  int code = 1;
  if (judged) {
    Journal journal;
    BeginJournal(&journal);
    if (ChangePlaces(run, &journal)) {
      SayPlacesDone(run);
      if (run->launcher == NULL)
        SayHowNotepadComesBack();
      code = 0;
    } else {
      bool all_undone = UndoJournal(&journal);
      SayWhatTheUndoLeft(journal, *run->words);
      SayPlacesFailed(run, all_undone);
    }
  }
  UnlockPlaces();
  return code;
}

}  // namespace

int InstallLauncher(const wchar_t* launcher, const Place* places, int count,
                    PlaceOutcome* outcomes, Face face) {
  PlacesRun run;
  BeginPlacesRun(&run, launcher, places, count, face);
  int code = RunOnPlaces(&run);
  HandOutcomes(run, launcher, outcomes);
  return code;
}

int UninstallLauncher(const Place* places, int count, PlaceOutcome* outcomes,
                      Face face) {
  PlacesRun run;
  BeginPlacesRun(&run, NULL, places, count, face);
  int code = RunOnPlaces(&run);
  HandOutcomes(run, NULL, outcomes);
  return code;
}
