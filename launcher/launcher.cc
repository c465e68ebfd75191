#include "launcher/launcher.h"

#include "command/command.h"

namespace {

const char kEditorKey[] = "Software\\Zarvo";
const char kEditorPathValue[] = "ZarvoPath";
const char kMissingEditorText[] =
    "Couldn't find Zarvo.exe! Try to find this file and run it.";
const char kMissingEditorCaption[] = "Error";

}  // namespace

bool ReadEditorPath(HKEY key, char* path) {
  DWORD size = CommandBufferSize;
  if (RegQueryValueExA(key, kEditorPathValue, NULL, NULL,
                       reinterpret_cast<LPBYTE>(path), &size) != ERROR_SUCCESS)
    return false;
  // The stored bytes need not end with a NUL: end them where the read ended,
  // and refuse a value that fills the buffer without one.
  if (size < CommandBufferSize) {
    path[size] = '\0';
    return true;
  }
  for (DWORD i = 0; i < CommandBufferSize; ++i) {
    if (path[i] == '\0')
      return true;
  }
  return false;
}

int WINAPI LauncherMain(HINSTANCE, HINSTANCE, LPSTR argument_tail, int) {
  // The launcher only reads; asking for more access fails in restricted
  // processes where reading is allowed.
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kEditorKey, 0, KEY_QUERY_VALUE, &key) !=
      ERROR_SUCCESS)
    key = NULL;  // The read below then fails on the empty handle.

  // The path is read into the head of the buffer the command is formed in,
  // which is large enough for any command line the platform can start.
  char command[CommandLineBufferSize];
  if (ReadEditorPath(key, command)) {
    // A command too long to start starts nothing, like a failed start.
    if (BuildEditorCommand(command, sizeof command, argument_tail))
      WinExec(command, SW_SHOWNORMAL);
  } else {
    MessageBoxA(NULL, kMissingEditorText, kMissingEditorCaption, MB_OK);
  }

  if (key != NULL)
    RegCloseKey(key);
  return 0;
}
