#include "launcher/launcher.h"

#include "command/command.h"
#include "launcher/editor.h"

namespace {

const char kEditorKey[] = ZARVO_EDITOR_KEY;
const char kMissingEditorText[] =
    "Couldn't find Zarvo.exe! Try to find this file and run it.";
const char kMissingEditorCaption[] = "Error";
// The count of launchers in one line of processes, handed on to the editor,
// and the most there may be: the last of them shows the message.
const char kLauncherCountName[] = "ZARVO_LAUNCHERS";
const unsigned kMostLaunchersInALine = 5;

// The registry and message-box calls, as LauncherMain finds them at run
// time.
typedef LONG(WINAPI* RegOpenKeyExAFunction)(HKEY key, LPCSTR sub_key,
                                            DWORD options,
                                            REGSAM desired_access,
                                            PHKEY result);
typedef LONG(WINAPI* RegCloseKeyFunction)(HKEY key);
typedef int(WINAPI* MessageBoxAFunction)(HWND owner, LPCSTR text,
                                         LPCSTR caption, UINT type);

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

// Identifies the file |path| names by its volume and index, which stay the
// same whatever name reaches the file: other letters, "..", a short name, a
// hard link, WoW64's redirection of System32. A folder does not open. An
// index of 0 is what a file system without indexes gives: it identifies
// nothing.
bool IdentifyFile(const char* path, BY_HANDLE_FILE_INFORMATION* identity) {
  HANDLE file =
      CreateFileA(path, FILE_READ_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                  OPEN_EXISTING, 0, NULL);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  BOOL identified = GetFileInformationByHandle(file, identity);
  CloseHandle(file);
  return identified != FALSE &&
         (identity->nFileIndexHigh != 0 || identity->nFileIndexLow != 0);
}

typedef BOOL(WINAPI* Wow64DisableWow64FsRedirectionFunction)(void** old_value);
typedef BOOL(WINAPI* Wow64RevertWow64FsRedirectionFunction)(void* old_value);

// Identifies the file the launcher was loaded from. Windows names it by the
// path it was started from, which for a 32-bit launcher on 64-bit Windows
// may be the real System32's: in the launcher's own view that path reaches
// SysWOW64's file. So WoW64's redirection is off for this one look, and on
// again at once. 32-bit Windows has nothing to turn off; before Vista it has
// not even the calls.
bool IdentifyOwnFile(BY_HANDLE_FILE_INFORMATION* identity) {
  char own_path[EditorPathReadSize];
  DWORD length = GetModuleFileNameA(NULL, own_path, sizeof own_path);
  if (length == 0 || length >= sizeof own_path)
    return false;
  HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
  Wow64DisableWow64FsRedirectionFunction turn_off =
      reinterpret_cast<Wow64DisableWow64FsRedirectionFunction>(
          FindCall(kernel32, "Wow64DisableWow64FsRedirection"));
  Wow64RevertWow64FsRedirectionFunction turn_on =
      reinterpret_cast<Wow64RevertWow64FsRedirectionFunction>(
          FindCall(kernel32, "Wow64RevertWow64FsRedirection"));
  void* redirection = NULL;
  bool turned_off =
      turn_off != NULL && turn_on != NULL && turn_off(&redirection) != FALSE;
  bool identified = IdentifyFile(own_path, identity);
  if (turned_off)
    turn_on(redirection);
  return identified;
}

// Whether |program| is the launcher's own file. When the launcher can't
// identify its own file, it can't tell, and takes the program for another.
bool IsLaunchersOwnFile(const BY_HANDLE_FILE_INFORMATION& program) {
  BY_HANDLE_FILE_INFORMATION launcher;
  if (!IdentifyOwnFile(&launcher))
    return false;
  return program.dwVolumeSerialNumber == launcher.dwVolumeSerialNumber &&
         program.nFileIndexHigh == launcher.nFileIndexHigh &&
         program.nFileIndexLow == launcher.nFileIndexLow;
}

// Whether the start of |command| would run a program other than the
// launcher's own file. A program that can't be identified is taken for
// another file.
bool StartsAnotherProgram(const char* command) {
  char program[EditorPathReadSize];
  BY_HANDLE_FILE_INFORMATION identity;
  return FindStartedProgram(command, program, sizeof program) &&
         !(IdentifyFile(program, &identity) && IsLaunchersOwnFile(identity));
}

// Hands the editor, in its environment, the count of launchers in this line
// of processes, this one included; whatever the editor starts inherits it.
// Launchers that lead back to each other through what no look at the command
// sees through, such as a batch file that runs notepad or WoW64's view of
// System32, so stop at the fifth: it hands on nothing and starts nothing.
// Text that is no count of up to nine digits is taken as none.
bool HandOnLauncherCount() {
  char text[10];
  DWORD length = GetEnvironmentVariableA(kLauncherCountName, text, sizeof text);
  unsigned before = 0;
  for (DWORD i = 0; length < sizeof text && i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') {
      before = 0;
      break;
    }
    before = 10 * before + (text[i] - '0');
  }
  if (before + 1 >= kMostLaunchersInALine)
    return false;
  text[0] = static_cast<char>('0' + before + 1);
  text[1] = '\0';
  return SetEnvironmentVariableA(kLauncherCountName, text) != FALSE;
}

void ShowMissingEditorMessage() {
  MessageBoxAFunction message_box = reinterpret_cast<MessageBoxAFunction>(
      FindCall(LoadLibraryA("user32.dll"), "MessageBoxA"));
  if (message_box != NULL)
    message_box(NULL, kMissingEditorText, kMissingEditorCaption, MB_OK);
}

}  // namespace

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
  // A command that starts no program is as good as no path to the user, and
  // a command too long to form starts nothing: both get the same message as
  // a path that can't be read. So does a command that would start the
  // launcher itself, again and again, unseen, and the last launcher of a
  // line that leads back to itself by other ways. WinExec's results up to 31
  // are failures.
  char command[CommandLineBufferSize];
  if (!ReadEditorPath(query_value, key, command) ||
      !FormEditorCommand(command, sizeof command, argument_tail) ||
      !StartsAnotherProgram(command) || !HandOnLauncherCount() ||
      WinExec(command, SW_SHOWNORMAL) <= 31)
    ShowMissingEditorMessage();

  if (key != NULL)
    close_key(key);
  return 0;
}
