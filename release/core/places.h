#ifndef ZARVO_RELEASE_CORE_PLACES_H_
#define ZARVO_RELEASE_CORE_PLACES_H_

#include <stddef.h>

#include "release/core/files.h"
#include "release/core/journal.h"
#include "release/core/swap.h"

/// Notepad's places, where Windows looks for notepad.exe, and putting this
/// launcher in them or taking it out again, each as one step. Every place is
/// judged before any is changed; a place gets its new file by renames in its
/// own folder (swap.h); every step is checked; a run that fails undoes what
/// it did, and where even that fails, keeps the older launcher and says
/// where it is and what each place holds. One run at a time. The steps go
/// through files.h, and are noted in the run's journal (journal.h), which
/// the release installed as an app (app.h) shares with its own steps.

const int kMostPlaces = 3;
const int kPlacePathSize = kPathSize;

/// What a file of |kind| is, as a line about a place says it: told apart
/// from this launcher, or, without |told_apart|, a launcher of any version
/// as one.
const char* DescribeFile(FileKind kind, bool told_apart);

/// Whether a place that holds |kind| keeps the launcher from being put in
/// place: another program, a folder, or what can't be told, none of which
/// a run ever replaces.
bool BlocksInstall(FileKind kind);

/// Sets |place| to the notepad.exe in |folder|. False when a name does not
/// fit.
bool SetPlace(Place* place, const wchar_t* folder);

/// What a run came to in one place, for a face that shows it beside what
/// the run says: what the place held when the run judged it (or, where it
/// judged none, at its end) and at its end, and whether the run stopped on
/// a step in it, with Windows' error where that gave one.
struct PlaceOutcome {
  FileKind before;
  FileKind after;
  bool failed;
  FileErrorCode error;
  bool judged;  ///< whether |before| is the run's judgement
};

/// Whose words a run says: the scripts' ("install: ...", "run install.cmd
/// again"), the set-up window's ("Put in place", "press Put in place
/// again"), or those of a quiet run that a package manager or a script of
/// an administrator's starts ("run it again").
enum Face { kScriptFace, kWindowFace, kQuietFace };

/// What a run of a step says of itself, in the words of its face.
struct StepWords {
  const char* prefix;           ///< in front of what the run says of itself
  const char* step;             ///< the step's name
  const char* again;            ///< how the user takes the step again
  const char* Again;            ///< the same, a sentence's beginning
  const char* nothing_changed;  ///< a sentence of its own
  const char* busy;             ///< another run holds the lock
  const char* lock;             ///< the lock, a sentence's beginning
};

/// The words of |face| for install, or uninstall.
const StepWords& WordsOf(Face face, bool install);

/// Where two names beside a place, where a run keeps files for a while,
/// stand once a run has looked and removed what it may.
enum Beside {
  kFree,        ///< nothing
  kInUse,       ///< a leftover of an earlier run that can't be removed yet
  kUnreadable,  ///< a file that can't be read, perhaps as it is in use
  kChanged,     ///< a leftover that another file took the place of meanwhile
};

/// A run on the places: what it is asked, what it found, and what it did.
struct PlacesRun {
  const StepWords* words;
  Face face;
  const wchar_t* launcher;  ///< putting in: this launcher; else NULL
  const Place* places;
  int count;
  FileKind kinds[kMostPlaces];
  Beside beside[kMostPlaces][2];
  Swap swaps[kMostPlaces];
  /// Where a run stopped, and why; -1 for none; and where it had written
  /// a new copy of the launcher then.
  int failed;
  SwapFailure failure;
  bool wrote_fresh[kMostPlaces];
  PlaceOutcome outcomes[kMostPlaces];
};

/// Sets |run| up for |count| |places|, putting |launcher| in, or, where it
/// is NULL, taking a launcher out; in the words of |face|.
void BeginPlacesRun(PlacesRun* run, const wchar_t* launcher,
                    const Place* places, int count, Face face);

/// Takes the lock of the release's runs; says why where it can't.
bool TakeLock(const StepWords& words);

/// Judges every place for putting the launcher in: that it is this
/// launcher, that no place holds what the launcher never replaces, what is
/// left beside them (removing what an earlier run left). Says why where it
/// refuses, and returns false then, having changed nothing.
bool JudgePlacesToPutIn(PlacesRun* run);

/// The same for taking a launcher out: no place may hold what can't be
/// told.
bool JudgePlacesToTakeOut(PlacesRun* run);

/// Takes the steps of every place, noted in |journal|, and stops at the
/// first that fails, where run->failed says which; returns whether all were
/// taken.
bool ChangePlaces(PlacesRun* run, Journal* journal);

/// Says what |journal|'s undo could not remove of what it wrote, in the
/// words of |words|: a new copy left beside a name, or another file there.
void SayWhatTheUndoLeft(const Journal& journal, const StepWords& words);

/// Says why the run stopped in the place it failed in, once |journal| is
/// undone, where |all_undone| says, and hands back where it stopped.
void SayPlacesFailed(PlacesRun* run, bool all_undone);

/// Says what each place holds now that the run is done, and removes what
/// it took out of them.
void SayPlacesDone(PlacesRun* run);

/// Says how Windows' own Notepad comes back, once the launcher is out.
void SayHowNotepadComesBack();

/// Hands back, into |outcomes|, what |run| came to in each place, looked at
/// now, told apart from |launcher|.
void HandOutcomes(const PlacesRun& run, const wchar_t* launcher,
                  PlaceOutcome* outcomes);

/// Puts |launcher|, which must be this launcher, in each of the |count|
/// |places|: a free place gets it, one that holds it is left as it is, one
/// that holds a launcher of another version gets it in that one's place.
/// Refuses, changing nothing, while any place holds anything else. Says what
/// it did, in the words of |face|, and, where |outcomes| is not NULL, fills
/// in each place's; returns the exit code: 0 when every place holds the
/// launcher, else 1.
int InstallLauncher(const wchar_t* launcher, const Place* places, int count,
                    PlaceOutcome* outcomes = NULL, Face face = kScriptFace);

/// Takes a launcher of this project, of any version, out of each of the
/// |count| |places|, and leaves any other file. Says what it did, and fills
/// in |outcomes| as InstallLauncher does; returns the exit code: 0 when no
/// place holds a launcher any more, else 1.
int UninstallLauncher(const Place* places, int count,
                      PlaceOutcome* outcomes = NULL, Face face = kScriptFace);

#endif  // ZARVO_RELEASE_CORE_PLACES_H_
