// The reads of registry.h as Windows' calls.

// clang-format off
#include <windows.h>  // first: the others need it
#include <shlwapi.h>
// clang-format on

#include "release/core/program_kind.h"
#include "release/core/registry.h"
#include "release/core/wide.h"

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

// Where a value is read to: room for the longest text read whole, and a NUL
// that the value may lack. The call leaves it undefined when the value does
// not fit, so nothing of it is used then.
wchar_t g_text[kLongestText + 1];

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
  DWORD size = kLongestText * sizeof g_text[0];
  BYTE* data = reinterpret_cast<BYTE*>(g_text);
  LONG read = RegQueryValueExW(key, name, NULL, &type, data, &size);
  RegCloseKey(key);
  if (read == ERROR_FILE_NOT_FOUND)
    return kValueMissing;
  // Too long to hold: its type is told, its data is not.
  if (read == ERROR_MORE_DATA) {
    bool known = type == REG_SZ || type == REG_EXPAND_SZ || type == REG_DWORD ||
                 type == REG_QWORD;
    return known ? kValueUnreadable : kValueOther;
  }
  if (read != ERROR_SUCCESS)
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
    case REG_EXPAND_SZ: {
      // As Windows takes a text: up to its first NUL, or all that was read.
      int length = 0;
      const int read_length = static_cast<int>(size / sizeof g_text[0]);
      while (length < read_length && g_text[length] != L'\0')
        ++length;
      g_text[length] = L'\0';
      value->text = g_text;
      value->length = length;
      return kValueText;
    }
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
  DWORD size = kKeyNameSize;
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
  // attributes tell that it is there. A folder of that name is no alias.
  DWORD attributes = GetFileAttributesW(path);
  if (attributes != INVALID_FILE_ATTRIBUTES)
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? kAliasOff : kAliasOn;
  DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
             ? kAliasOff
             : kAliasUnknown;
}

namespace {

// Whether the program at |path| is there: a file, not a folder.
OpenerKind ProgramThere(const wchar_t* path) {
  DWORD attributes = GetFileAttributesW(path);
  if (attributes != INVALID_FILE_ATTRIBUTES)
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? kOpenerMissingProgram
                                                        : kOpenerProgram;
  DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
             ? kOpenerMissingProgram
             : kOpenerUnknown;
}

}  // namespace

OpenerKind TextFileOpener(wchar_t* name) {
  DWORD size = kOpenerNameSize;
  HRESULT found = AssocQueryStringW(ASSOCF_NOTRUNCATE, ASSOCSTR_EXECUTABLE,
                                    L".txt", L"open", name, &size);
  if (found == E_POINTER)
    return kOpenerUnknown;  // longer than the buffer
  if (found == S_OK) {
    // A packaged app's program lies in WindowsApps, where only Windows
    // starts it, as the app: it is told by the app's name.
    bool packaged = false;
    for (const wchar_t* at = name; *at != L'\0' && !packaged; ++at)
      packaged = BeginsWithFolded(at, L"\\windowsapps\\");
    if (!packaged)
      return ProgramThere(name);
  } else {
    // The shell may find no program where the command names one that is
    // not there: the command tells which.
    static wchar_t command[kOpenerNameSize];
    size = kOpenerNameSize;
    if (AssocQueryStringW(ASSOCF_NOTRUNCATE, ASSOCSTR_COMMAND, L".txt", L"open",
                          command, &size) == S_OK &&
        command[0] != L'\0') {
      OpenerKind program =
          ProgramOfOpenCommand(command, ProgramThere, name, kOpenerNameSize);
      return program == kOpenerProgram ? kOpenerUnknown : program;
    }
  }
  size = kOpenerNameSize;
  found = AssocQueryStringW(ASSOCF_NOTRUNCATE, ASSOCSTR_FRIENDLYAPPNAME,
                            L".txt", L"open", name, &size);
  if (found == E_POINTER)
    return kOpenerUnknown;
  if (found == S_OK && name[0] != L'\0')
    return kOpenerApp;
  name[0] = L'\0';
  return kOpenerNone;
}

NoOpenWithState NotepadNoOpenWith() {
  HKEY key;
  LONG opened = RegOpenKeyExW(HKEY_CLASSES_ROOT, L"Applications\\notepad.exe",
                              0, KEY_QUERY_VALUE, &key);
  if (opened == ERROR_FILE_NOT_FOUND)
    return kOfferedToOpen;
  if (opened != ERROR_SUCCESS)
    return kOfferUnknown;
  // Its being there is what counts, whatever it holds.
  LONG read = RegQueryValueExW(key, L"NoOpenWith", NULL, NULL, NULL, NULL);
  RegCloseKey(key);
  return read == ERROR_SUCCESS          ? kNotOffered
         : read == ERROR_FILE_NOT_FOUND ? kOfferedToOpen
                                        : kOfferUnknown;
}

TextNewState TextFileNewEntry() {
  HKEY key;
  LONG opened = RegOpenKeyExW(HKEY_CLASSES_ROOT, L".txt\\ShellNew", 0,
                              KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key);
  if (opened == ERROR_SUCCESS) {
    RegCloseKey(key);
    return kTextNewThere;
  }
  return opened == ERROR_FILE_NOT_FOUND ? kTextNewMissing : kTextNewUnknown;
}
