// The reads of registry.h as Windows' calls.

// clang-format off
#include <windows.h>  // first: the others need it
#include <shlwapi.h>
// clang-format on

#include "release/registry.h"
#include "release/wide.h"

namespace {

// The key under HKEY_LOCAL_MACHINE: the same path, without "HKLM\".
const wchar_t* StartOptionsSubkey() { return kStartOptionsKey + 5; }

// Whether |text| begins with |start|, which is in lower case, ASCII letters
// in either case.
bool BeginsWithFolded(const wchar_t* text, const wchar_t* start) {
  for (; *start != L'\0'; ++text, ++start) {
    if (LowerAscii(*text) != *start)
      return false;
  }
  return true;
}

// Windows reads the key in its 64-bit view for a start by a 64-bit
// program, whatever the view of this one. Only read.
const REGSAM kRead = KEY_READ | KEY_WOW64_64KEY;

// Opens the key, or its |subkey|; gives the result of the open.
LONG OpenStartOptions(const wchar_t* subkey, HKEY* key) {
  HKEY options;
  LONG opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, StartOptionsSubkey(), 0,
                              kRead, &options);
  if (opened != ERROR_SUCCESS || subkey == NULL) {
    *key = options;
    return opened;
  }
  opened = RegOpenKeyExW(options, subkey, 0, kRead, key);
  RegCloseKey(options);
  return opened;
}

}  // namespace

ValueRead ReadStartOption(const wchar_t* subkey, const wchar_t* name,
                          RegistryValue* value) {
  HKEY key;
  LONG opened = OpenStartOptions(subkey, &key);
  if (opened == ERROR_FILE_NOT_FOUND)
    return kValueMissing;
  if (opened != ERROR_SUCCESS)
    return kValueUnreadable;
  DWORD type = REG_NONE;
  // Room for the text and a NUL that the value may lack.
  DWORD size = sizeof value->text - sizeof value->text[0];
  BYTE* data = reinterpret_cast<BYTE*>(value->text);
  LONG read = RegQueryValueExW(key, name, NULL, &type, data, &size);
  RegCloseKey(key);
  if (read == ERROR_FILE_NOT_FOUND)
    return kValueMissing;
  if (read == ERROR_MORE_DATA && (type == REG_SZ || type == REG_EXPAND_SZ))
    size = sizeof value->text - sizeof value->text[0];  // cut short
  else if (read != ERROR_SUCCESS)
    return kValueUnreadable;
  switch (type) {
    case REG_DWORD:
      value->number = size >= 4 ? *reinterpret_cast<DWORD*>(data) : 0;
      return kValueNumber;
    case REG_QWORD:
      value->number =
          size >= 8 ? *reinterpret_cast<unsigned long long*>(data) : 0;
      return kValueNumber;
    case REG_SZ:
    case REG_EXPAND_SZ:
      value->text[size / sizeof value->text[0]] = L'\0';
      return kValueText;
    default:
      return kValueOther;
  }
}

SubkeyRead StartOptionSubkey(int index, wchar_t* name) {
  HKEY key;
  LONG opened = OpenStartOptions(NULL, &key);
  if (opened == ERROR_FILE_NOT_FOUND)
    return kNoMoreSubkeys;
  if (opened != ERROR_SUCCESS)
    return kSubkeysUnreadable;
  DWORD size = kRegistryTextSize;
  LONG listed = RegEnumKeyExW(key, index, name, &size, NULL, NULL, NULL, NULL);
  RegCloseKey(key);
  if (listed == ERROR_NO_MORE_ITEMS)
    return kNoMoreSubkeys;
  return listed == ERROR_SUCCESS ? kSubkeyFound : kSubkeysUnreadable;
}

AliasState NotepadAppAlias() {
  wchar_t path[MAX_PATH];
  const wchar_t kAlias[] = L"\\Microsoft\\WindowsApps\\notepad.exe";
  DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", path, MAX_PATH);
  if (length == 0 || length + sizeof kAlias / sizeof kAlias[0] > MAX_PATH)
    return kAliasUnknown;
  AppendWide(path + length, kAlias);
  // The alias is a reparse point that only Windows' start follows: its own
  // attributes tell that it is there.
  DWORD attributes = GetFileAttributesW(path);
  if (attributes != INVALID_FILE_ATTRIBUTES)
    return kAliasOn;
  DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
             ? kAliasOff
             : kAliasUnknown;
}

OpenerKind TextFileOpener(wchar_t* name) {
  DWORD size = kRegistryTextSize;
  if (AssocQueryStringW(ASSOCF_NOTRUNCATE, ASSOCSTR_EXECUTABLE, L".txt",
                        L"open", name, &size) == S_OK) {
    // A packaged app's program lies in WindowsApps, where only Windows
    // starts it, as the app.
    bool packaged = false;
    for (const wchar_t* at = name; *at != L'\0' && !packaged; ++at)
      packaged = BeginsWithFolded(at, L"\\windowsapps\\");
    if (!packaged && GetFileAttributesW(name) != INVALID_FILE_ATTRIBUTES)
      return kOpenerProgram;
  }
  size = kRegistryTextSize;
  if (AssocQueryStringW(ASSOCF_NOTRUNCATE, ASSOCSTR_FRIENDLYAPPNAME, L".txt",
                        L"open", name, &size) == S_OK &&
      name[0] != L'\0')
    return kOpenerApp;
  return kOpenerNone;
}
