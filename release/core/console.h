#ifndef ZARVO_RELEASE_CORE_CONSOLE_H_
#define ZARVO_RELEASE_CORE_CONSOLE_H_

#include "release/core/line.h"

/// Writes a part of a piece said (line.h) as a console shows it: on the
/// output or the error output, a piece a line, indented as ConsoleLead
/// says; to a console in any letter, elsewhere (a file, a pipe) in the
/// console's code page, as cmd writes its own. For the programs whose lines
/// go to their output: zarvo-check.exe, and a quiet run of zarvo-setup.exe.
void WriteToConsole(const Piece& piece, const wchar_t* part, bool begins,
                    bool ends);

#endif  // ZARVO_RELEASE_CORE_CONSOLE_H_
