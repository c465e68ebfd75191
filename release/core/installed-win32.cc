// The steps of installed.h as Windows' calls.

// clang-format off
#include <windows.h>  // first: the others need it
#include <objbase.h>
#include <shlobj.h>
#include <winver.h>
// clang-format on

#include "release/core/installed.h"
#include "release/core/wide.h"

namespace {

// The entry's key under HKEY_LOCAL_MACHINE, in the 32-bit view: where
// Windows lists a 32-bit program on 64-bit Windows, and the only one on
// 32-bit Windows.
const wchar_t kEntryKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zarvo "
    L"Launcher";
const REGSAM kEntryView = KEY_WOW64_32KEY;

// The value under HKEY_CURRENT_USER that Windows runs at sign-in.
const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kRunValue[] = L"Zarvo Launcher";

const wchar_t kHomeName[] = L"\\Zarvo Launcher";

// Reads the value |name| of the key |path| under |root|, seen in |view|,
// into |text|, a buffer of |size| characters, and its type into |type|;
// gives Windows' answer, ERROR_FILE_NOT_FOUND where the key or the value
// is missing. A text read is ended at its first NUL, as the registry's
// texts are taken, and nothing the call did not write is used.
LONG ReadText(HKEY root, const wchar_t* path, REGSAM view, const wchar_t* name,
              wchar_t* text, int size, DWORD* type) {
  HKEY key;
  LONG read = RegOpenKeyExW(root, path, 0, KEY_QUERY_VALUE | view, &key);
  DWORD bytes = (size - 1) * sizeof(wchar_t);
  if (read == ERROR_SUCCESS) {
    read = RegQueryValueExW(key, name, NULL, type,
                            reinterpret_cast<BYTE*>(text), &bytes);
    RegCloseKey(key);
  }
  int length = 0;
  while (read == ERROR_SUCCESS &&
         length < static_cast<int>(bytes / sizeof(wchar_t)) &&
         text[length] != L'\0')
    ++length;
  text[length] = L'\0';
  return read;
}

// The shell's link object and the two of its faces used here, by their
// numbers, so that no table of every such number is linked in.
const CLSID kShellLink = {0x00021401,
                          0x0000,
                          0x0000,
                          {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID kShellLinkW = {0x000214F9,
                         0x0000,
                         0x0000,
                         {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID kPersistFile = {0x0000010B,
                          0x0000,
                          0x0000,
                          {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const wchar_t kShortcutName[] = L"\\Zarvo Launcher.lnk";

// The shell's folder |folder| with |name| behind it, into |path|, a buffer
// of kHomePathSize characters.
bool ShellFolder(int folder, const wchar_t* name, wchar_t* path) {
  wchar_t found[MAX_PATH];
  if (SHGetFolderPathW(NULL, folder, NULL, SHGFP_TYPE_CURRENT, found) != S_OK)
    return false;
  int length = 0;
  path[0] = L'\0';
  return AppendWithin(path, kHomePathSize, &length, found) &&
         AppendWithin(path, kHomePathSize, &length, name);
}

bool ShortcutPath(wchar_t* path) {
  return ShellFolder(CSIDL_COMMON_PROGRAMS, kShortcutName, path);
}

// The shell's link object, COM started for it; NULL where it can't be
// made. Release it with ReleaseLink.
IShellLinkW* MakeLink() {
  HRESULT started = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
  if (FAILED(started))
    return NULL;
  IShellLinkW* link = NULL;
  if (FAILED(CoCreateInstance(kShellLink, NULL, CLSCTX_INPROC_SERVER,
                              kShellLinkW, reinterpret_cast<void**>(&link)))) {
    CoUninitialize();
    return NULL;
  }
  return link;
}

void ReleaseLink(IShellLinkW* link) {
  link->Release();
  CoUninitialize();
}

}  // namespace

bool FindHome(wchar_t* home) {
  // The folder of 32-bit programs, whichever the width of this one; on
  // 32-bit Windows the one Program Files.
  return ShellFolder(CSIDL_PROGRAM_FILESX86, kHomeName, home) ||
         ShellFolder(CSIDL_PROGRAM_FILES, kHomeName, home);
}

bool MakeFolder(const wchar_t* path) {
  return CreateDirectoryW(path, NULL) != FALSE;
}

bool RemoveFolder(const wchar_t* path) {
  return RemoveDirectoryW(path) != FALSE;
}

bool RemoveAtRestart(const wchar_t* path) {
  return MoveFileExW(path, NULL, MOVEFILE_DELAY_UNTIL_REBOOT) != FALSE;
}

bool WriteEntry(const EntryValue* values, int count) {
  HKEY key;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kEntryKey, 0, NULL, 0,
                      KEY_SET_VALUE | kEntryView, NULL, &key,
                      NULL) != ERROR_SUCCESS)
    return false;
  bool written = true;
  for (int i = 0; i < count && written; ++i) {
    const EntryValue& value = values[i];
    if (value.text != NULL) {
      written =
          RegSetValueExW(key, value.name, 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(value.text),
                         static_cast<DWORD>((lstrlenW(value.text) + 1) *
                                            sizeof(wchar_t))) == ERROR_SUCCESS;
    } else {
      DWORD number = value.number;
      written = RegSetValueExW(key, value.name, 0, REG_DWORD,
                               reinterpret_cast<const BYTE*>(&number),
                               sizeof number) == ERROR_SUCCESS;
    }
  }
  RegCloseKey(key);
  return written;
}

EntryRead ReadEntryText(const wchar_t* name, wchar_t* text, int size) {
  DWORD type = REG_NONE;
  LONG read = ReadText(HKEY_LOCAL_MACHINE, kEntryKey, kEntryView, name, text,
                       size, &type);
  if (read == ERROR_FILE_NOT_FOUND)
    return kNoEntry;
  return read == ERROR_SUCCESS && type == REG_SZ ? kEntryRead
                                                 : kEntryUnreadable;
}

bool RemoveEntry() {
  LONG removed = RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kEntryKey, kEntryView, 0);
  return removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND;
}

ShortcutRead ReadShortcut(wchar_t* target) {
  wchar_t path[kHomePathSize];
  if (!ShortcutPath(path))
    return kShortcutUnreadable;
  DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return GetLastError() == ERROR_FILE_NOT_FOUND ? kNoShortcut
                                                  : kShortcutUnreadable;
  IShellLinkW* link = MakeLink();
  if (link == NULL)
    return kShortcutUnreadable;
  IPersistFile* file = NULL;
  bool read = SUCCEEDED(link->QueryInterface(
                  kPersistFile, reinterpret_cast<void**>(&file))) &&
              SUCCEEDED(file->Load(path, STGM_READ)) &&
              link->GetPath(target, kHomePathSize, NULL, SLGP_RAWPATH) == S_OK;
  if (file != NULL)
    file->Release();
  ReleaseLink(link);
  return read ? kShortcutRead : kShortcutUnreadable;
}

bool MakeShortcut(const wchar_t* target) {
  wchar_t path[kHomePathSize];
  if (!ShortcutPath(path))
    return false;
  // Started in its own folder, where its checker lies beside it.
  wchar_t folder[kHomePathSize];
  int length = 0;
  folder[0] = L'\0';
  AppendWithin(folder, kHomePathSize, &length, target);
  while (length > 0 && folder[length - 1] != L'\\')
    --length;
  folder[length > 0 ? length - 1 : 0] = L'\0';
  IShellLinkW* link = MakeLink();
  if (link == NULL)
    return false;
  IPersistFile* file = NULL;
  bool made =
      SUCCEEDED(link->SetPath(target)) &&
      SUCCEEDED(link->SetWorkingDirectory(folder)) &&
      SUCCEEDED(link->SetDescription(
          L"Sets up Zarvo Launcher: the editor, Notepad's places, and what "
          L"else takes their starts.")) &&
      SUCCEEDED(link->QueryInterface(kPersistFile,
                                     reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Save(path, TRUE));
  if (file != NULL)
    file->Release();
  ReleaseLink(link);
  return made;
}

bool RemoveShortcut() {
  wchar_t path[kHomePathSize];
  if (!ShortcutPath(path))
    return false;
  return DeleteFileW(path) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

SignInRead ReadSignInCheck(wchar_t* command) {
  DWORD type = REG_NONE;
  LONG read = ReadText(HKEY_CURRENT_USER, kRunKey, 0, kRunValue, command,
                       kCommandSize, &type);
  if (read == ERROR_FILE_NOT_FOUND)
    return kNoSignInCheck;
  return read == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)
             ? kSignInCheckRead
             : kSignInUnreadable;
}

bool SetSignInCheck(const wchar_t* command) {
  HKEY key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, NULL, 0, KEY_SET_VALUE,
                      NULL, &key, NULL) != ERROR_SUCCESS)
    return false;
  bool set =
      RegSetValueExW(
          key, kRunValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(command),
          static_cast<DWORD>((lstrlenW(command) + 1) * sizeof(wchar_t))) ==
      ERROR_SUCCESS;
  RegCloseKey(key);
  return set;
}

bool RemoveSignInCheck() {
  HKEY key;
  LONG opened =
      RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &key);
  if (opened == ERROR_FILE_NOT_FOUND)
    return true;
  if (opened != ERROR_SUCCESS)
    return false;
  LONG removed = RegDeleteValueW(key, kRunValue);
  RegCloseKey(key);
  return removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND;
}

bool ReadFileVersion(const wchar_t* path, unsigned long long* version) {
  static char block[16384];
  DWORD unused;
  DWORD size = GetFileVersionInfoSizeW(path, &unused);
  VS_FIXEDFILEINFO* fixed = NULL;
  UINT length = 0;
  if (size == 0 || size > sizeof block ||
      !GetFileVersionInfoW(path, 0, size, block) ||
      !VerQueryValueW(block, L"\\", reinterpret_cast<void**>(&fixed),
                      &length) ||
      length < sizeof *fixed)
    return false;
  *version = static_cast<unsigned long long>(fixed->dwFileVersionMS) << 32 |
             fixed->dwFileVersionLS;
  return true;
}

bool ReadFileSize(const wchar_t* path, unsigned long long* size) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data))
    return false;
  *size = static_cast<unsigned long long>(data.nFileSizeHigh) << 32 |
          data.nFileSizeLow;
  return true;
}
