#include "launcher/launcher.h"

#include "command/command.h"

namespace {

const char kEditorKey[] = "Software\\Zarvo";
const char kEditorPathValue[] = "ZarvoPath";
const char kMissingEditorText[] =
    "Couldn't find Zarvo.exe! Try to find this file and run it.";
const char kMissingEditorCaption[] = "Error";

// Importing ADVAPI32 or USER32 would make every start markedly slower:
// loading them and what they import costs more than the rest of a run. So
// the calls are looked up at run time instead, and a DLL is loaded only when
// its calls are not already at hand. Both are known DLLs: the name alone
// always finds the system's own copy. The process ends soon after, unloading
// them.
void* FindCall(HMODULE module, const char* name) {
  // GetProcAddress on an empty handle would search the launcher itself.
  if (module == NULL)
    return NULL;
  return reinterpret_cast<void*>(GetProcAddress(module, name));
}

bool NamesFile(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void ShowMissingEditorMessage() {
  MessageBoxAFunction message_box = reinterpret_cast<MessageBoxAFunction>(
      FindCall(LoadLibraryA("user32.dll"), "MessageBoxA"));
  if (message_box != NULL)
    message_box(NULL, kMissingEditorText, kMissingEditorCaption, MB_OK);
}

}  // namespace

bool ReadEditorPath(RegQueryValueExAFunction query_value, HKEY key,
                    char* path) {
  DWORD size = CommandBufferSize;
  if (query_value(key, kEditorPathValue, NULL, NULL,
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
  // Windows 7 and later have the registry calls in KERNEL32, which every
  // process has loaded; older Windows only in ADVAPI32.
  HMODULE registry = GetModuleHandleA("kernel32.dll");
  void* open_key_call = FindCall(registry, "RegOpenKeyExA");
  if (open_key_call == NULL) {
    registry = LoadLibraryA("advapi32.dll");
    open_key_call = FindCall(registry, "RegOpenKeyExA");
  }
  RegOpenKeyExAFunction open_key =
      reinterpret_cast<RegOpenKeyExAFunction>(open_key_call);
  RegQueryValueExAFunction query_value =
      reinterpret_cast<RegQueryValueExAFunction>(
          FindCall(registry, "RegQueryValueExA"));
  RegCloseKeyFunction close_key =
      reinterpret_cast<RegCloseKeyFunction>(FindCall(registry, "RegCloseKey"));
  // Without the registry the path can't be read, as with a missing value.
  if (open_key == NULL || query_value == NULL || close_key == NULL) {
    ShowMissingEditorMessage();
    return 0;
  }

  // The launcher only reads; asking for more access fails in restricted
  // processes where reading is allowed.
  HKEY key = NULL;
  if (open_key(HKEY_CURRENT_USER, kEditorKey, 0, KEY_QUERY_VALUE, &key) !=
      ERROR_SUCCESS)
    key = NULL;  // The read below then fails on the empty handle.

  // The path is read into the head of the buffer the command is formed in,
  // which is large enough for any command line the platform can start. A
  // path with blanks that names the editor's file is quoted, so that no
  // program whose name ends at one of the blanks runs in its place.
  // A path that names no program is as good as none to the user, and a
  // command too long to form starts nothing: both get the same message as a
  // path that can't be read. WinExec's results up to 31 are failures.
  char command[CommandLineBufferSize];
  if (!ReadEditorPath(query_value, key, command) ||
      !QuoteEditorPath(command, sizeof command, NamesFile) ||
      !BuildEditorCommand(command, sizeof command, argument_tail) ||
      WinExec(command, SW_SHOWNORMAL) <= 31)
    ShowMissingEditorMessage();

  if (key != NULL)
    close_key(key);
  return 0;
}
