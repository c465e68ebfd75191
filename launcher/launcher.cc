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

// Windows' own limit on a path, in the UTF-16 code units it converts a
// narrow path to: in UTF-8 a character takes one to four bytes, in a
// double-byte code page one or two, so no count of bytes gives it.
bool FitsPathLimit(const char* path) {
  int characters = MultiByteToWideChar(CP_ACP, 0, path, -1, NULL, 0);
  return characters > 0 && static_cast<size_t>(characters) <= CommandBufferSize;
}

// Identifies the file |path| names by its volume and index, which stay the
// same whatever name reaches the file: other letters, "..", a short name, a
// hard link, WoW64's redirection of System32. A folder is not opened.
bool IdentifyFile(const char* path, BY_HANDLE_FILE_INFORMATION* identity) {
  HANDLE file =
      CreateFileA(path, FILE_READ_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                  OPEN_EXISTING, 0, NULL);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  BOOL identified = GetFileInformationByHandle(file, identity);
  CloseHandle(file);
  return identified != FALSE;
}

// Whether the program that Windows starts from the stored |path| is the
// launcher's own file. SearchPathA finds it as the start does: a path as it
// stands, ".exe" added to a name without one, and a name without a folder in
// the launcher's own folder first. A path quoted as a whole is looked up
// between its quotes; anything else that names no file, such as a path with
// an option behind it, is left to the start. When the launcher can't
// identify its own file, it can't tell, and starts the editor.
bool StartsLauncherItself(char* path) {
  char* name = path;
  size_t length = StringLength(path);
  bool quoted = length >= 2 && path[0] == '"' && path[length - 1] == '"';
  if (quoted) {
    name = path + 1;
    path[length - 1] = '\0';
  }
  char program[EditorPathReadSize];
  DWORD found = SearchPathA(NULL, name, ".exe", sizeof program, program, NULL);
  if (quoted)
    path[length - 1] = '"';
  BY_HANDLE_FILE_INFORMATION editor;
  if (found == 0 || found >= sizeof program || !IdentifyFile(program, &editor))
    return false;

  // The same buffer, now for the launcher's own file.
  DWORD own = GetModuleFileNameA(NULL, program, sizeof program);
  BY_HANDLE_FILE_INFORMATION launcher;
  if (own == 0 || own >= sizeof program || !IdentifyFile(program, &launcher))
    return false;
  return editor.dwVolumeSerialNumber == launcher.dwVolumeSerialNumber &&
         editor.nFileIndexHigh == launcher.nFileIndexHigh &&
         editor.nFileIndexLow == launcher.nFileIndexLow;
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
  DWORD size = EditorPathReadSize;
  if (query_value(key, kEditorPathValue, NULL, NULL,
                  reinterpret_cast<LPBYTE>(path), &size) != ERROR_SUCCESS)
    return false;
  // The stored bytes need not end with a NUL: end them where the read ended,
  // and refuse a value that fills the buffer without one.
  if (size < EditorPathReadSize)
    path[size] = '\0';
  else if (BoundedLength(path, EditorPathReadSize) == EditorPathReadSize)
    return false;
  return FitsPathLimit(path);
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
  // path that can't be read. So does a path back to the launcher, which
  // would start itself again and again, unseen. WinExec's results up to 31
  // are failures.
  char command[CommandLineBufferSize];
  if (!ReadEditorPath(query_value, key, command) ||
      StartsLauncherItself(command) ||
      !QuoteEditorPath(command, sizeof command, NamesFile) ||
      !BuildEditorCommand(command, sizeof command, argument_tail) ||
      WinExec(command, SW_SHOWNORMAL) <= 31)
    ShowMissingEditorMessage();

  if (key != NULL)
    close_key(key);
  return 0;
}
