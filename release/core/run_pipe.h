#ifndef ZARVO_RELEASE_CORE_RUN_PIPE_H_
#define ZARVO_RELEASE_CORE_RUN_PIPE_H_

#include "release/core/places.h"

/// How a run of install or uninstall, which the set-up window starts as
/// zarvo-check.exe (with administrator rights, which the window may lack),
/// hands back what it says and each place's outcome: through a named pipe
/// the window makes, and names on the run's command line. The run writes
/// UTF-16 lines, each ended by CR LF; a line that begins with kOutcomeMark
/// is no line said, but a place's outcome: its number, then before, after,
/// failed and error, in decimal, a blank between each.

/// Every such pipe's name begins so; the run writes to no other.
inline const wchar_t kRunPipePrefix[] = L"\\\\.\\pipe\\zarvo-setup-";

const wchar_t kOutcomeMark = 0x0001;

/// For zarvo-check.exe (console-win32.cc): sends the lines to the pipe
/// |name| from now on, where it is the window's; false where it is no such
/// name, or can't be opened.
bool SayToPipe(const wchar_t* name);

/// For zarvo-check.exe: sends the window each of the |count| |outcomes|,
/// where the lines go to its pipe.
void SendOutcomes(const PlaceOutcome* outcomes, int count);

#endif  // ZARVO_RELEASE_CORE_RUN_PIPE_H_
