// The calls of editor_setting.h with Windows' calls.

#include "release/core/editor_setting.h"

// clang-format off
#include "launcher/platform.h"  // <windows.h>, which the others need first
// clang-format on

#include "command/command.h"
#include "launcher/editor.h"
#include "release/core/files.h"
#include "release/core/program_kind.h"
#include "release/core/registry.h"
#include "release/core/wide.h"

namespace {

// What the launcher would start from |command|, a buffer of
// CommandLineBufferSize bytes that holds the stored path: what Windows tells
// of it, which program_kind.h judges.
EditorKind ClassifyStoredPath(char* command, const wchar_t* launcher) {
  StartedProgramFacts facts = {};
  // As the launcher forms its command, with no file behind the path.
  facts.formed = FormEditorCommand(command, CommandLineBufferSize, "");
  char program[EditorPathReadSize];
  facts.found =
      facts.formed && FindStartedProgram(command, program, sizeof program);
  wchar_t wide_program[PathLimit];
  facts.converted =
      facts.found &&
      MultiByteToWideChar(CP_ACP, 0, program, -1, wide_program, PathLimit) != 0;
  if (!facts.converted)
    return KindOfStartedProgram(facts);
  facts.file = ClassifyFileInOwnView(wide_program, launcher);
  facts.release = IsReleaseProgram(wide_program);
  facts.batch = NamesBatchFile(wide_program);
  // Read whatever other programs do with it.
  HANDLE file =
      CreateFileW(wide_program, GENERIC_READ,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                  OPEN_EXISTING, 0, NULL);
  if (file != INVALID_HANDLE_VALUE) {
    DWORD read = 0;
    facts.readable =
        ReadFile(file, facts.head, sizeof facts.head, &read, NULL) != FALSE;
    facts.head_length = static_cast<int>(read);
    CloseHandle(file);
  }
  return KindOfStartedProgram(facts);
}

// The stored path read, and the command formed from it.
char g_command[CommandLineBufferSize];

}  // namespace

EditorKind ClassifyEditor(const wchar_t* launcher) {
  HKEY key = NULL;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kEditorKeyName, 0, KEY_QUERY_VALUE,
                    &key) != ERROR_SUCCESS)
    return kNoValue;
  bool read = ReadEditorPath(RegQueryValueExA, key, g_command);
  RegCloseKey(key);
  return read ? ClassifyStoredPath(g_command, launcher) : kNoValue;
}

EditorKind ClassifyPath(const wchar_t* path, const wchar_t* launcher) {
  int length = WideCharToMultiByte(CP_ACP, 0, path, -1, g_command,
                                   EditorPathReadSize, NULL, NULL);
  return length == 0 ? kNoValue : ClassifyStoredPath(g_command, launcher);
}

// The value read, and a NUL it may lack.
wchar_t g_value[kLongestText + 1];

void ReadEditorSetting(EditorSetting* setting) {
  HKEY key;
  DWORD type = REG_NONE;
  // Room for the longest text and its NUL: a text of kLongestText
  // characters is read whole.
  DWORD size = sizeof g_value;
  LONG read = RegOpenKeyExW(HKEY_CURRENT_USER, kEditorKeyName, 0,
                            KEY_QUERY_VALUE, &key);
  if (read == ERROR_SUCCESS) {
    read = RegQueryValueExW(key, kEditorValueName, NULL, &type,
                            reinterpret_cast<BYTE*>(g_value), &size);
    RegCloseKey(key);
  }
  setting->type = type;
  setting->text = g_value;
  // As reg shows a text: up to its first NUL; nothing of a buffer that a
  // read that failed left undefined.
  DWORD length = 0;
  if (read == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
    while (length < size / sizeof g_value[0] && g_value[length] != L'\0')
      ++length;
  }
  // A text that fills the buffer without a NUL is longer than is read.
  if (length > kLongestText) {
    length = 0;
    read = ERROR_MORE_DATA;
  }
  g_value[length] = L'\0';
  if (read == ERROR_FILE_NOT_FOUND)
    setting->read = kSettingMissing;
  else if (read == ERROR_MORE_DATA)
    setting->read = kSettingTooLong;
  else if (read != ERROR_SUCCESS)
    setting->read = kSettingUnreadable;
  else
    setting->read = kSettingRead;
}

bool StoreEditorSetting(const wchar_t* path) {
  HKEY key;
  LONG written = RegCreateKeyExW(HKEY_CURRENT_USER, kEditorKeyName, 0, NULL, 0,
                                 KEY_SET_VALUE, NULL, &key, NULL);
  if (written != ERROR_SUCCESS)
    return false;
  written = RegSetValueExW(
      key, kEditorValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
      static_cast<DWORD>((lstrlenW(path) + 1) * sizeof path[0]));
  RegCloseKey(key);
  return written == ERROR_SUCCESS;
}

PathKind MakeFullPath(const wchar_t* path, wchar_t* full) {
  DWORD length = GetFullPathNameW(path, PathLimit, full, NULL);
  if (length == 0 || length >= PathLimit) {
    full[0] = L'\0';
    return kPathTooLong;
  }
  DWORD attributes = GetFileAttributesW(full);
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return kPathMissing;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? kPathFolder : kPathFile;
}

int FindPlaces(Place* places) {
  wchar_t folder[kPlacePathSize];
  // Room for the longest folder's name behind it.
  const UINT room = kPlacePathSize - 16;
  UINT length = GetSystemWindowsDirectoryW(folder, room);
  if (length == 0 || length >= room)
    return 0;
  wchar_t* end = folder + length;
  int count = 0;
  if (!SetPlace(&places[count++], folder))
    return 0;
  AppendWide(end, L"\\System32");
  if (!SetPlace(&places[count++], folder))
    return 0;
  AppendWide(end, L"\\SysWOW64");
  DWORD attributes = GetFileAttributesW(folder);
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
      !SetPlace(&places[count++], folder))
    return 0;
  return count;
}
