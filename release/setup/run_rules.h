#ifndef ZARVO_RELEASE_SETUP_RUN_RULES_H_
#define ZARVO_RELEASE_SETUP_RUN_RULES_H_

#include <stddef.h>

/// What the set-up window asks of a run of zarvo-check.exe, and how it
/// judges what the run hands back, decided here without Windows so that
/// the native tests hold each rule: run-win32.cc starts and watches the
/// run with Windows' calls, and setup_main.cc says what these decide.

/// What the run is asked: the step, the checker, the launcher to put in
/// place, whether the window has administrator rights, the check at
/// sign-in for users who do not choose, and the editor for users who set
/// none (NULL for none).
struct RunAsked {
  bool install;
  const wchar_t* checker;
  const wchar_t* launcher;
  bool administrator;
  bool sign_in;
  const wchar_t* editor;
};

/// The verb the run is started with: where the window has administrator
/// rights, none, and the run has them too; else "runas", for which
/// Windows asks the user for them.
const wchar_t* RunVerb(bool administrator);

/// The security of the run's pipe, in SDDL: where the window lacks
/// administrator rights, Administrators and the system alone, so that the
/// elevated run may write to it and no other program of this user's; where
/// it has them, NULL, the default, which is the window's own.
const wchar_t* PipeSecurity(bool administrator);

/// How many random bits name a pipe, in bytes.
const int kPipeBits = 16;

/// Room for the pipe's name: its prefix and kPipeBits in hexadecimal.
const int kPipeNameSize = 96;

/// The pipe's name from |bits|, kPipeBits of them, every one of them in
/// it, into |name|, a buffer of kPipeNameSize characters.
void FormPipeName(const unsigned char* bits, wchar_t* name);

/// The checker's arguments for |asked| and the pipe |pipe|, into
/// |parameters|, a buffer of |size| characters: "install LAUNCHER PIPE
/// signin|nosignin [EDITOR]" or "uninstall PIPE", each path quoted as the
/// checker's command line takes it. False where they do not fit.
bool FormRunParameters(const RunAsked& asked, const wchar_t* pipe,
                       wchar_t* parameters, int size);

/// Whether the client that connected to the pipe is the run the window
/// started: only where Windows |told| its process, and it is |started|.
bool ClientBelieved(bool told, unsigned long client, unsigned long started);

/// Keeps |count| bytes of |chunk| behind the |*length| bytes kept in
/// |bytes|, a buffer of |size|, as far as they fit; gives false where some
/// did not: what the run said is then cut.
bool KeepRunBytes(char* bytes, int* length, int size, const char* chunk,
                  int count);

/// What the outcomes a run handed back came to: each place's first one
/// counted, |known| marking the places of |count| counted so far. Gives
/// whether |place|'s outcome is the first of a place that is there.
bool CountOutcome(bool* known, int count, int place);

/// What the window says of a run that ended.
enum RunVerdict {
  kRunTaken,          ///< it ended with 0 or 1 and said each place's outcome
  kRunImpostor,       ///< another program connected first: nothing believed
  kRunCutShort,       ///< it ended with another code: a crash, or killed
  kRunSaidTooLittle,  ///< it did not say what it did in each place
};

/// The verdict on a run that ended with |code|, where |impostor| connected
/// or not, having said the outcome of |outcomes| of |count| places.
RunVerdict JudgeRun(unsigned long code, bool impostor, int outcomes, int count);

/// Whether a run of |verdict| that ended with |code| did all it was asked.
bool RunDone(RunVerdict verdict, unsigned long code);

#endif  // ZARVO_RELEASE_SETUP_RUN_RULES_H_
