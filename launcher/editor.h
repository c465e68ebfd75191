#ifndef ZARVO_LAUNCHER_EDITOR_H_
#define ZARVO_LAUNCHER_EDITOR_H_

#include <stddef.h>

#include "launcher/editor_names.h"
#include "launcher/platform.h"

/// How the stored editor path becomes the program that a start runs: read as
/// the launcher reads it, and found as Windows' start finds it. The launcher
/// starts the editor this way, and the release's check of the setting tells
/// the same way what the launcher would start.

typedef LONG(WINAPI* RegQueryValueExAFunction)(HKEY key, LPCSTR value_name,
                                               LPDWORD reserved, LPDWORD type,
                                               LPBYTE data, LPDWORD data_size);

/// Reads ZarvoPath from |key| with |query_value| into |path|, a buffer of
/// EditorPathReadSize bytes, as a NUL-ended string. Its registry type is not
/// asked for. Returns false when the value can't be read or fills the buffer
/// without a NUL.
bool ReadEditorPath(RegQueryValueExAFunction query_value, HKEY key, char* path);

/// Forms in |command|, a buffer of |command_size| bytes that holds the path
/// read, the command that starts the editor with |argument_tail|: the path
/// quoted where it has blanks and names a file (QuoteEditorPath), then the
/// blank and the quoted tail (BuildEditorCommand). Returns false when the
/// command does not fit.
bool FormEditorCommand(char* command, size_t command_size,
                       const char* argument_tail);

/// Finds the program that Windows' start runs from |command| and writes its
/// full path into |program|, a buffer of |program_size| bytes. Windows' rule
/// (NextProgramName) gives the names that the start tries in turn, and
/// SearchPathA looks for each as the start does: a path as it stands, ".exe"
/// added to a name without one, a name without a folder in the running
/// program's own folder first. The first name that finds a file within the
/// path limit of 259 characters names the program; a folder is passed over.
/// Returns false when no name finds one: the start would fail.
bool FindStartedProgram(const char* command, char* program,
                        size_t program_size);

#endif  // ZARVO_LAUNCHER_EDITOR_H_
