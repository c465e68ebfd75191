#ifndef ZARVO_RELEASE_CHECK_CONSOLE_SINK_H_
#define ZARVO_RELEASE_CHECK_CONSOLE_SINK_H_

#include "release/core/places.h"

/// zarvo-check.exe's sink for its lines (line.h): its output and error
/// output, a console or a file; or, for a run that the set-up window
/// started, the window's pipe (run_pipe.h).

/// Sends the lines to the pipe |name| from now on, where it is the
/// window's; false where it is no such name, or can't be opened.
bool SayToPipe(const wchar_t* name);

/// Sends the window each of the |count| |outcomes|, where the lines go to
/// its pipe.
void SendOutcomes(const PlaceOutcome* outcomes, int count);

#endif  // ZARVO_RELEASE_CHECK_CONSOLE_SINK_H_
