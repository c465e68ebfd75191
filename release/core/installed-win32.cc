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

// Each key of AppKey: its root, its path there, the view Windows reads it
// in, and its path as reg names it. Installed apps lists a 32-bit program in
// the 32-bit view; the machine's own keys that Windows reads at sign-in, and
// .txt's class, are read in the 64-bit view on 64-bit Windows, and there is
// one view on 32-bit Windows.
const struct {
  HKEY root;
  const wchar_t* path;
  REGSAM view;
  const wchar_t* shown;
} kKeys[kAppKeyCount] = {
    {HKEY_LOCAL_MACHINE,
     L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zarvo "
     L"Launcher",
     KEY_WOW64_32KEY,
     L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zarvo "
     L"Launcher"},
    {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Zarvo Launcher", KEY_WOW64_32KEY,
     L"HKLM\\SOFTWARE\\Zarvo Launcher"},
    {HKEY_LOCAL_MACHINE,
     L"SOFTWARE\\Microsoft\\Active Setup\\Installed Components\\Zarvo "
     L"Launcher",
     KEY_WOW64_64KEY,
     L"HKLM\\SOFTWARE\\Microsoft\\Active Setup\\Installed Components\\Zarvo "
     L"Launcher"},
    {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
     KEY_WOW64_64KEY,
     L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"},
    {HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
     L"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"},
    {HKEY_CURRENT_USER, L"Software\\Zarvo", 0, L"HKCU\\Software\\Zarvo"},
    {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\.txt\\ShellNew", KEY_WOW64_64KEY,
     L"HKLM\\SOFTWARE\\Classes\\.txt\\ShellNew"},
};

const wchar_t kHomeName[] = L"\\Zarvo Launcher";

// The step's own error: Windows' last, where the call that failed set one.
FileErrorCode Failed() {
  DWORD error = GetLastError();
  return error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE;
}

// An HRESULT as a Windows error: its code where it carries one, else the
// HRESULT itself.
FileErrorCode ErrorOf(HRESULT result) {
  return HRESULT_FACILITY(result) == FACILITY_WIN32
             ? static_cast<FileErrorCode>(HRESULT_CODE(result))
             : static_cast<FileErrorCode>(result);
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

// The shell's folder |folder| with |name| behind it, into |path|, a buffer
// of kHomePathSize characters.
FileErrorCode ShellFolder(int folder, const wchar_t* name, wchar_t* path) {
  wchar_t found[MAX_PATH];
  HRESULT result =
      SHGetFolderPathW(NULL, folder, NULL, SHGFP_TYPE_CURRENT, found);
  if (result != S_OK)
    return FAILED(result) ? ErrorOf(result) : ERROR_PATH_NOT_FOUND;
  int length = 0;
  path[0] = L'\0';
  return AppendWithin(path, kHomePathSize, &length, found) &&
                 AppendWithin(path, kHomePathSize, &length, name)
             ? kNoError
             : ERROR_FILENAME_EXCED_RANGE;
}

// The shell's link object and its file's face, COM started for them.
struct Link {
  IShellLinkW* link;
  IPersistFile* file;
};

FileErrorCode MakeLink(Link* made) {
  made->link = NULL;
  made->file = NULL;
  HRESULT result = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
  if (FAILED(result))
    return ErrorOf(result);
  result = CoCreateInstance(kShellLink, NULL, CLSCTX_INPROC_SERVER,
                            kShellLinkW, reinterpret_cast<void**>(&made->link));
  if (SUCCEEDED(result))
    result = made->link->QueryInterface(kPersistFile,
                                        reinterpret_cast<void**>(&made->file));
  if (SUCCEEDED(result))
    return kNoError;
  if (made->link != NULL)
    made->link->Release();
  made->link = NULL;
  CoUninitialize();
  return ErrorOf(result);
}

void ReleaseLink(const Link& made) {
  made.file->Release();
  made.link->Release();
  CoUninitialize();
}

}  // namespace

FileErrorCode FindHome(wchar_t* home) {
  // The folder of 32-bit programs, whichever the width of this one; on
  // 32-bit Windows, where there is none of that name, the one Program
  // Files.
  FileErrorCode error = ShellFolder(CSIDL_PROGRAM_FILESX86, kHomeName, home);
  return error == kNoError ? kNoError
                           : ShellFolder(CSIDL_PROGRAM_FILES, kHomeName, home);
}

const wchar_t* AppKeyPath(AppKey key) { return kKeys[key].shown; }

FileErrorCode ReadAppValue(AppKey key, const wchar_t* name,
                           StoredValue* value) {
  value->present = false;
  HKEY opened;
  LONG read = RegOpenKeyExW(kKeys[key].root, kKeys[key].path, 0,
                            KEY_QUERY_VALUE | kKeys[key].view, &opened);
  if (read == ERROR_FILE_NOT_FOUND)
    return kNoError;
  if (read != ERROR_SUCCESS)
    return static_cast<FileErrorCode>(read);
  DWORD type = REG_NONE;
  DWORD size = kValueDataSize;
  read = RegQueryValueExW(opened, name, NULL, &type, value->data, &size);
  RegCloseKey(opened);
  if (read == ERROR_FILE_NOT_FOUND)
    return kNoError;
  if (read != ERROR_SUCCESS)
    return static_cast<FileErrorCode>(read);
  value->present = true;
  value->type = type;
  value->size = size;
  return kNoError;
}

FileErrorCode WriteAppValue(AppKey key, const wchar_t* name,
                            const StoredValue& value) {
  HKEY opened;
  LONG written;
  if (!value.present) {
    written = RegOpenKeyExW(kKeys[key].root, kKeys[key].path, 0,
                            KEY_SET_VALUE | kKeys[key].view, &opened);
    if (written == ERROR_FILE_NOT_FOUND)
      return kNoError;
    if (written != ERROR_SUCCESS)
      return static_cast<FileErrorCode>(written);
    written = RegDeleteValueW(opened, name);
    RegCloseKey(opened);
    return written == ERROR_SUCCESS || written == ERROR_FILE_NOT_FOUND
               ? kNoError
               : static_cast<FileErrorCode>(written);
  }
  written = RegCreateKeyExW(kKeys[key].root, kKeys[key].path, 0, NULL, 0,
                            KEY_SET_VALUE | kKeys[key].view, NULL, &opened,
                            NULL);
  if (written != ERROR_SUCCESS)
    return static_cast<FileErrorCode>(written);
  written = RegSetValueExW(opened, name, 0, value.type, value.data, value.size);
  RegCloseKey(opened);
  return static_cast<FileErrorCode>(written);
}

FileErrorCode AppKeyExists(AppKey key, bool* exists) {
  HKEY opened;
  LONG read = RegOpenKeyExW(kKeys[key].root, kKeys[key].path, 0,
                            KEY_QUERY_VALUE | kKeys[key].view, &opened);
  *exists = read == ERROR_SUCCESS;
  if (read == ERROR_SUCCESS)
    RegCloseKey(opened);
  return read == ERROR_SUCCESS || read == ERROR_FILE_NOT_FOUND
             ? kNoError
             : static_cast<FileErrorCode>(read);
}

FileErrorCode RemoveAppKeyIfEmpty(AppKey key) {
  HKEY opened;
  LONG read = RegOpenKeyExW(kKeys[key].root, kKeys[key].path, 0,
                            KEY_QUERY_VALUE | kKeys[key].view, &opened);
  if (read == ERROR_FILE_NOT_FOUND)
    return kNoError;
  if (read != ERROR_SUCCESS)
    return static_cast<FileErrorCode>(read);
  DWORD subkeys = 0;
  DWORD values = 0;
  read = RegQueryInfoKeyW(opened, NULL, NULL, NULL, &subkeys, NULL, NULL,
                          &values, NULL, NULL, NULL, NULL);
  RegCloseKey(opened);
  if (read != ERROR_SUCCESS)
    return static_cast<FileErrorCode>(read);
  if (subkeys != 0 || values != 0)
    return kNoError;
  LONG removed = RegDeleteKeyExW(kKeys[key].root, kKeys[key].path,
                                 kKeys[key].view, 0);
  return removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND
             ? kNoError
             : static_cast<FileErrorCode>(removed);
}

FileErrorCode FindShortcutFolder(wchar_t* folder) {
  return ShellFolder(CSIDL_COMMON_PROGRAMS, L"", folder);
}

FileErrorCode ReadShortcut(const wchar_t* path, Shortcut* shortcut) {
  Link made;
  FileErrorCode error = MakeLink(&made);
  if (error != kNoError)
    return error;
  HRESULT result = made.file->Load(path, STGM_READ);
  if (SUCCEEDED(result))
    result = made.link->GetPath(shortcut->target, kHomePathSize, NULL,
                                SLGP_RAWPATH);
  if (SUCCEEDED(result))
    result = made.link->GetArguments(shortcut->arguments, kCommandSize);
  if (SUCCEEDED(result))
    result = made.link->GetWorkingDirectory(shortcut->folder, kHomePathSize);
  if (SUCCEEDED(result))
    result = made.link->GetDescription(shortcut->description, kCommandSize);
  ReleaseLink(made);
  // S_FALSE: no path at all.
  if (result == S_FALSE)
    shortcut->target[0] = L'\0';
  return FAILED(result) ? ErrorOf(result) : kNoError;
}

FileErrorCode WriteShortcut(const wchar_t* path, const Shortcut& shortcut,
                            FileId* made) {
  // The file is made here, so that none is written over; the link saved
  // into it, and told once saved.
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE)
    return Failed();
  CloseHandle(file);
  Link link;
  FileErrorCode error = MakeLink(&link);
  if (error == kNoError) {
    HRESULT result = link.link->SetPath(shortcut.target);
    if (SUCCEEDED(result))
      result = link.link->SetArguments(shortcut.arguments);
    if (SUCCEEDED(result))
      result = link.link->SetWorkingDirectory(shortcut.folder);
    if (SUCCEEDED(result))
      result = link.link->SetDescription(shortcut.description);
    if (SUCCEEDED(result))
      result = link.file->Save(path, FALSE);
    ReleaseLink(link);
    if (FAILED(result))
      error = ErrorOf(result);
  }
  if (error == kNoError) {
    file = CreateFileW(path, FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       NULL, OPEN_EXISTING, 0, NULL);
    BY_HANDLE_FILE_INFORMATION information;
    if (file == INVALID_HANDLE_VALUE ||
        !GetFileInformationByHandle(file, &information)) {
      error = Failed();
    } else {
      made->volume = information.dwVolumeSerialNumber;
      made->index_high = information.nFileIndexHigh;
      made->index_low = information.nFileIndexLow;
    }
    if (file != INVALID_HANDLE_VALUE)
      CloseHandle(file);
  }
  if (error != kNoError)
    DeleteFileW(path);
  return error;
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
