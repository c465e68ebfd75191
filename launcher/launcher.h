#ifndef ZARVO_LAUNCHER_LAUNCHER_H_
#define ZARVO_LAUNCHER_LAUNCHER_H_

#include "launcher/platform.h"

/// The launcher's entry function, called once by the start-up: reads the
/// editor's path from HKEY_CURRENT_USER\Software\Zarvo, value ZarvoPath, and
/// starts the editor with |argument_tail| quoted as one file name; when the
/// path can't be read, leads back to the launcher itself, or the editor
/// can't be started from it, it tells the user so in a message box instead.
/// Uses neither instance handle nor |show_state|. Always returns 0.
int WINAPI LauncherMain(HINSTANCE instance, HINSTANCE previous_instance,
                        LPSTR argument_tail, int show_state);

/// The registry and message-box calls, as LauncherMain finds them at run
/// time.
typedef LONG(WINAPI* RegOpenKeyExAFunction)(HKEY key, LPCSTR sub_key,
                                            DWORD options,
                                            REGSAM desired_access,
                                            PHKEY result);
typedef LONG(WINAPI* RegQueryValueExAFunction)(HKEY key, LPCSTR value_name,
                                               LPDWORD reserved, LPDWORD type,
                                               LPBYTE data, LPDWORD data_size);
typedef LONG(WINAPI* RegCloseKeyFunction)(HKEY key);
typedef int(WINAPI* MessageBoxAFunction)(HWND owner, LPCSTR text,
                                         LPCSTR caption, UINT type);

/// Reads ZarvoPath from |key| with |query_value| into |path| (at least
/// EditorPathReadSize bytes) as a NUL-ended string, reading at most
/// EditorPathReadSize bytes. Returns false when the value can't be read, fills
/// the buffer without a NUL, or holds more than the 259 characters of a path
/// that Windows starts, counted as Windows counts them in the code page the
/// launcher runs in.
bool ReadEditorPath(RegQueryValueExAFunction query_value, HKEY key, char* path);

#endif  // ZARVO_LAUNCHER_LAUNCHER_H_
