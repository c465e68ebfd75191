#ifndef ZARVO_LAUNCHER_LAUNCHER_H_
#define ZARVO_LAUNCHER_LAUNCHER_H_

#include "launcher/platform.h"

/// The launcher's entry function, called once by the start-up: reads the
/// editor's path from HKEY_CURRENT_USER\Software\Zarvo, value ZarvoPath, and
/// starts the editor with the file that |argument_tail| names (all of it,
/// but for Notepad's own switches in front of the file: FindFileInTail)
/// quoted as one file name; when the path can't be read, the command would
/// start no program or the launcher itself, four launchers came before this
/// one in its line of processes, or the editor can't be started, it tells
/// the user so in a message box instead.
/// The start-up hands it the executable's module handle, no previous
/// instance and show state 1, as Windows hands a WinMain; it uses none of
/// them, and starts the editor with show state 1 whatever it was handed.
/// Always returns 0.
int WINAPI LauncherMain(HINSTANCE instance, HINSTANCE previous_instance,
                        LPSTR argument_tail, int show_state);

#endif  // ZARVO_LAUNCHER_LAUNCHER_H_
