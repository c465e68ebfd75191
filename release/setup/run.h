#ifndef ZARVO_RELEASE_SETUP_RUN_H_
#define ZARVO_RELEASE_SETUP_RUN_H_

#include <windows.h>

#include "release/setup/run_rules.h"

/// A run of zarvo-check.exe that the set-up window starts for Put in place
/// or Take out (with administrator rights, which Windows' prompt asks for
/// where the window lacks them), watched on the window's timer: nothing
/// waits without a bound. The run hands back what it says and each place's
/// outcome through a pipe of the window's, whose name no other program can
/// guess, made for this run alone, and, where the window lacks the rights,
/// writable only with them; only the process the window started is
/// believed. All of a run's state is here.

/// What a run wrote, read as bytes: UTF-16, and a read may end in the
/// middle of a letter.
const int kRunBytes = 1 << 17;

struct Run {
  bool going;
  bool install;
  HANDLE pipe;
  HANDLE process;
  OVERLAPPED connection;
  OVERLAPPED reading;
  bool connected;
  bool impostor;  ///< another program connected first
  bool said_still_going;
  DWORD started;
  char bytes[kRunBytes];
  int length;
  bool cut;  ///< it wrote more than there is room for
};

/// What starting a run came to.
enum RunStart {
  kRunStarted,
  kPipeNotMade,      ///< with Windows' error
  kPromptDeclined,   ///< the user declined Windows' prompt for the rights
  kCheckerNotStarted,  ///< with Windows' error
};

/// Starts the run |asked| for the window |window|; where it can't, says
/// why by the outcome and |*error|.
RunStart StartRun(Run* run, HWND window, const RunAsked& asked, DWORD* error);

/// What watching the run found.
enum RunState {
  kRunGoing,
  kRunLong,  ///< going on after kRunBound, said once
  kRunEnded,
};

/// How long a run goes on before the window says so.
const DWORD kRunBound = 20000;

/// Watches the run: whether its own checker connected (another program
/// that did is no longer read), what it wrote, and whether it ended.
RunState PollRun(Run* run);

/// The exit code of a run that ended, and lets its handles go.
DWORD EndRun(Run* run);

#endif  // ZARVO_RELEASE_SETUP_RUN_H_
