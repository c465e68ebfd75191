#ifndef ZARVO_RELEASE_CORE_APP_H_
#define ZARVO_RELEASE_CORE_APP_H_

#include "release/core/installed.h"
#include "release/core/places.h"

/// The release as an installed Windows app, around putting the launcher in
/// Notepad's places and taking it out (places.h), as one transaction with
/// them: its files in a home of their own under Program Files (installed.h),
/// where the set-up window stays once the unpacked zip is gone; an entry in
/// Installed apps, whose Uninstall puts everything back; a shortcut in the
/// Start menu; and a check at the user's sign-in that tells when Windows
/// took Notepad's starts back. Every step is checked, the files written by
/// renames beside them as in the places, and undone on failure; one run at
/// a time, under the places' lock.

const int kHomeFileCount = 4;

/// The release's files that live in its home, by name: the set-up window,
/// the checker, the launcher and README.txt.
extern const wchar_t* const kHomeFiles[kHomeFileCount];

/// Installs the release whose launcher is |launcher|, its other files
/// beside it (the unpacked zip, or its home): puts the launcher in each of
/// the |count| |places| (InstallLauncher) and its files in its home, an older
/// release's replaced, a newer one's kept and said; writes its entry and its
/// shortcut; and, where |sign_in|, has the check run at this user's
/// sign-in. From its home, where all is in place, it changes nothing. Says
/// what it did in the words of |face|, fills in each place's outcome where
/// |outcomes| is not NULL, and returns the exit code: 0 where all is done,
/// else 1, with nothing changed.
int InstallApp(const wchar_t* launcher, const Place* places, int count,
               PlaceOutcome* outcomes, Face face, bool sign_in);

/// Uninstalls the release: takes a launcher out of each place
/// (UninstallLauncher), then removes its shortcut, its files (one that runs
/// when Windows next starts), its home, the check at this user's sign-in,
/// and its entry last. The user's editor stays set. A place it can't
/// restore, or a file it can't remove, is said, and the entry stays, so
/// that the user can try again. Returns the exit code: 0 where all is done,
/// else 1.
int UninstallApp(const Place* places, int count, PlaceOutcome* outcomes,
                 Face face);

/// The command that runs the check at sign-in, for the set-up window at
/// |setup|, into |command|, a buffer of kCommandSize characters.
bool SignInCommand(const wchar_t* setup, wchar_t* command);

/// What the check at sign-in found.
enum SignInFinding {
  kAllAsItWas,
  kPlaceTakenBack,  ///< a place no longer holds the launcher
  kRoadAppeared,    ///< a road that bypasses the launcher, new since
};

/// Finds, reading only, whether one of the |count| |places| no longer holds
/// |launcher|, the home's, or whether a road into one, or a .txt file's,
/// bypasses it that did not when it was put in place, as the entry keeps
/// the roads then. Sets |*place| to that place, or to -1 for .txt files.
SignInFinding CheckAtSignIn(const wchar_t* launcher, const Place* places,
                            int count, int* place);

#endif  // ZARVO_RELEASE_CORE_APP_H_
