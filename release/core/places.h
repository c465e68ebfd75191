#ifndef ZARVO_RELEASE_CORE_PLACES_H_
#define ZARVO_RELEASE_CORE_PLACES_H_

#include <stddef.h>

#include "release/core/files.h"

/// Notepad's places, where Windows looks for notepad.exe, and putting this
/// launcher in them or taking it out again, each as one step. Every place is
/// judged before any is changed; a place gets its new file by renames in its
/// own folder, so no file is ever written through, and no other name of a
/// file (a hard link) sees its bytes change; every step is checked; a run
/// that fails undoes what it did, and where even that fails, keeps the older
/// launcher and says where it is and what each place holds. One run at a
/// time. The steps go through files.h.

const int kMostPlaces = 3;
const int kPlacePathSize = 260;

/// A place, and the names beside it that a run uses for a while.
struct Place {
  wchar_t path[kPlacePathSize];   ///< the notepad.exe that Windows starts
  wchar_t fresh[kPlacePathSize];  ///< the new launcher, until it is renamed in
  wchar_t aside[kPlacePathSize];  ///< a launcher taken out, until removed
};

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
/// again"), or the set-up window's ("Put in place", "press Put in place
/// again").
enum Face { kScriptFace, kWindowFace };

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

/// What a run does with its places, inside their lock and as one
/// transaction with them (app.h): |before| once every place is judged and
/// before any is changed, which says why where it fails, having undone what
/// it did; |undo| where a place then fails; |after| once every place is as
/// asked, which says why where it fails, and makes the run fail.
struct Around {
  bool (*before)(void* context);
  void (*undo)(void* context);
  bool (*after)(void* context);
  void* context;
};

/// Puts |launcher|, which must be this launcher, in each of the |count|
/// |places|: a free place gets it, one that holds it is left as it is, one
/// that holds a launcher of another version gets it in that one's place.
/// Refuses, changing nothing, while any place holds anything else. Says what
/// it did, in the words of |face|, and, where |outcomes| is not NULL, fills
/// in each place's; returns the exit code: 0 when every place holds the
/// launcher, else 1.
int InstallLauncher(const wchar_t* launcher, const Place* places, int count,
                    PlaceOutcome* outcomes = NULL, Face face = kScriptFace,
                    const Around* around = NULL);

/// Takes a launcher of this project, of any version, out of each of the
/// |count| |places|, and leaves any other file. Says what it did, and fills
/// in |outcomes| as InstallLauncher does; returns the exit code: 0 when no
/// place holds a launcher any more, else 1.
int UninstallLauncher(const Place* places, int count,
                      PlaceOutcome* outcomes = NULL, Face face = kScriptFace,
                      const Around* around = NULL);

#endif  // ZARVO_RELEASE_CORE_PLACES_H_
