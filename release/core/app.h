#ifndef ZARVO_RELEASE_CORE_APP_H_
#define ZARVO_RELEASE_CORE_APP_H_

#include "release/core/installed.h"
#include "release/core/places.h"

/// The release as an installed Windows app, for every user of the PC,
/// around putting the launcher in Notepad's places and taking it out
/// (places.h), as one transaction with them (journal.h): its files in a home
/// of their own under Program Files (installed.h), where the set-up window
/// stays once the unpacked zip is gone; an entry in Installed apps, whose
/// Uninstall puts everything back; a shortcut in the Start menu; the
/// machine's defaults for each user (the editor for users who set none, and
/// the check at sign-in), which each user gets once at sign-in (Active
/// Setup); a check at each user's sign-in that tells when Windows took
/// Notepad's starts back; and Explorer's "New > Text Document" where
/// Windows' Notepad took it away. Nothing of another program's is touched:
/// an entry, shortcut or value is the app's only where it says so. Every
/// step is checked, and undone on failure; a run killed at any step leaves
/// what the next run, or the entry's Uninstall, completes. One run at a
/// time, under the places' lock.

const int kHomeFileCount = 4;

/// The release's files that live in its home, by name: the set-up window,
/// the checker, the launcher and README.txt.
extern const wchar_t* const kHomeFiles[kHomeFileCount];

/// What a run of the app came to: the exit codes of a quiet install.
enum AppOutcome {
  kAppDone = 0,
  kAppRefused = 1,          ///< nothing changed: something is there that the
                            ///< run never replaces, or the release is not
                            ///< whole
  kAppNewerInstalled = 2,   ///< nothing changed: a newer release is installed
  kAppBusy = 3,             ///< nothing changed: another run is going on
  kAppFailedUndone = 4,     ///< a step failed, and all was put back
  kAppFailedNotUndone = 5,  ///< a step failed, and not all could be put
                            ///< back: what is where is said
};

/// What installing is asked: the release whose launcher is |launcher|, its
/// other files beside it (the unpacked zip, or its home), for |count|
/// |places|, in the words of |face|; the check at sign-in on for users who
/// did not choose, where |sign_in|; and, where not NULL, |default_editor|
/// (a value as ZarvoPath holds it, judged) for users who set no editor.
struct InstallAsked {
  const wchar_t* launcher;
  const Place* places;
  int count;
  Face face;
  bool sign_in;
  const wchar_t* default_editor;
};

/// Installs the release as |asked|: puts the launcher in each place
/// (places.h) and its files in its home, an older release's replaced, a
/// newer one's kept and said; writes its entry, its shortcut and the
/// machine's defaults. From its home, where all is in place, it changes
/// nothing. Says what it did, fills in each place's outcome where
/// |outcomes| is not NULL, and gives what the run came to.
AppOutcome InstallApp(const InstallAsked& asked, PlaceOutcome* outcomes);

/// Uninstalls the release: takes a launcher out of each place, then its
/// entry, its shortcut, the machine's defaults and the check at sign-in,
/// and its files, one that runs when Windows next starts, and its home. The
/// users' editors stay set. A step that can't be taken is said, and all is
/// put back, the entry with it, so that the user can try again.
AppOutcome UninstallApp(const Place* places, int count, PlaceOutcome* outcomes,
                        Face face);

/// The exit code of the scripts' run, 0 or 1, for |outcome|.
inline int ScriptExitCode(AppOutcome outcome) {
  return outcome == kAppDone ? 0 : 1;
}

/// The command that runs the check at sign-in, for the set-up window at
/// |setup|, into |command|, a buffer of kCommandSize characters.
bool SignInCommand(const wchar_t* setup, wchar_t* command);

/// Whether the check at sign-in runs for this user: as the user chose, or
/// where the user did not, as the machine's default says.
bool SignInCheckWanted();

/// Has the check at sign-in run for this user, or not: the user's own
/// choice, which needs no administrator rights.
FileErrorCode ChooseSignInCheck(bool wanted);

/// What the check at sign-in found.
enum SignInFinding {
  kAllAsItWas,
  kPlaceTakenBack,  ///< a place no longer holds the launcher
  kRoadAppeared,    ///< a road that bypasses the launcher, new since
};

/// Finds, reading only, whether one of the |count| |places| no longer holds
/// |launcher|, the home's, or whether a road into one, or a .txt file's,
/// bypasses it that did not when this user last looked (KeepRoadsSeen).
/// Sets |*place| to that place, or to -1 for .txt files.
SignInFinding CheckAtSignIn(const wchar_t* launcher, const Place* places,
                            int count, int* place);

/// Keeps the roads into the places as they are now, for this user, as the
/// ones the check at sign-in compares with: what the user last saw. False
/// where they could not be kept.
bool KeepRoadsSeen(const wchar_t* launcher, const Place* places, int count);

/// The set-up each user gets once at sign-in: the machine's default editor
/// as the user's own, where the user set none (a value the user set stays
/// the user's). Returns whether it set one.
bool SetUpThisUser(const wchar_t* launcher);

#endif  // ZARVO_RELEASE_CORE_APP_H_
