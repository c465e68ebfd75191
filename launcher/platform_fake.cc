#include "launcher/platform_fake.h"

#include <stdio.h>
#include <string.h>

#include <functional>

#include "launcher/platform.h"

const char kFakeLauncherPath[] = "C:\\zarvo\\notepad.exe";

namespace {

FakePlatform g_platform;
// The files CreateFileA opened, by handle, each with its volume and index.
std::map<HANDLE, FakeFile> g_open_files;
// Whether the launcher turned WoW64's redirection off, and what it was
// handed to turn it on again with.
bool g_redirection_off = false;
int g_redirection_token;

// Handle values that no real key or module has.
HKEY const kOpenKey = reinterpret_cast<HKEY>(0x1234);
HMODULE const kKernel32 = reinterpret_cast<HMODULE>(0x5670);
HMODULE const kAdvapi32 = reinterpret_cast<HMODULE>(0x5674);
HMODULE const kUser32 = reinterpret_cast<HMODULE>(0x5678);
const uintptr_t kFirstFile = 0x9000;

std::string Describe(HKEY key) {
  if (key == HKEY_CURRENT_USER)
    return "HKEY_CURRENT_USER";
  if (key == kOpenKey)
    return "key";
  if (key == NULL)
    return "NULL";
  return "unknown key";
}

std::string Describe(const void* pointer) {
  return pointer == NULL ? "NULL" : "pointer";
}

std::string Describe(unsigned long number) {
  char text[32];
  snprintf(text, sizeof text, "%lu", number);
  return text;
}

std::string DescribeFile(HANDLE file) {
  return g_open_files.count(file) ? "file" : "unknown handle";
}

std::string Quote(const char* text) {
  return text == NULL ? "NULL" : "\"" + std::string(text) + "\"";
}

// Whether |name| has a folder in front, so that SearchPathA takes it as it
// stands rather than looking for it in folders.
bool HasFolder(const std::string& name) {
  return name.find_first_of("\\/:") != std::string::npos;
}

bool HasExtension(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot != std::string::npos &&
         name.find_first_of("\\/", dot) == std::string::npos;
}

// The bytes of the letter of UTF-8 at |byte| that are one so far, as
// Unicode's well-formed sequences allow them: at least 1. A broken letter
// converts to one replacement character.
size_t LetterBytes(const unsigned char* byte) {
  size_t trail = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (*byte >= 0xC2 && *byte <= 0xDF) {
    trail = 1;
  } else if (*byte >= 0xE0 && *byte <= 0xEF) {
    trail = 2;
    low = *byte == 0xE0 ? 0xA0 : 0x80;
    high = *byte == 0xED ? 0x9F : 0xBF;
  } else if (*byte >= 0xF0 && *byte <= 0xF4) {
    trail = 3;
    low = *byte == 0xF0 ? 0x90 : 0x80;
    high = *byte == 0xF4 ? 0x8F : 0xBF;
  }
  size_t letter = 1;
  while (letter <= trail && byte[letter] >= low && byte[letter] <= high) {
    ++letter;
    low = 0x80;
    high = 0xBF;
  }
  return letter;
}

// The UTF-16 code units that |text| converts to from the fake's ANSI code
// page, its NUL included. In UTF-8 a letter outside the Basic Multilingual
// Plane takes two, and a broken letter one, as its replacement does.
int WideLength(const char* text) {
  const unsigned char* byte = reinterpret_cast<const unsigned char*>(text);
  int units = 1;
  while (*byte != 0) {
    size_t letter = 1;
    if (g_platform.ansi_code_page == 65001) {
      letter = LetterBytes(byte);
      units += letter == 4 ? 2 : 1;
    } else {
      if (*byte >= 0x81 && *byte <= 0xFE && byte[1] != 0)
        letter = 2;
      units += 1;
    }
    byte += letter;
  }
  return units;
}

// |name| as Windows makes it full: / for \\, without its "." and "..".
std::string Normalized(const std::string& name) {
  std::string path = name;
  for (char& c : path) {
    if (c == '/')
      c = '\\';
  }
  std::vector<std::string> parts;
  size_t begin = 0;
  for (;;) {
    size_t end = path.find('\\', begin);
    std::string part = path.substr(begin, end - begin);
    if (part == ".." && parts.size() > 1)
      parts.pop_back();
    else if (part != "." && part != "..")
      parts.push_back(part);
    if (end == std::string::npos)
      break;
    begin = end + 1;
  }
  std::string normalized;
  for (const std::string& part : parts)
    normalized += (normalized.empty() ? "" : "\\") + part;
  return normalized;
}

// Whether |path| is |folder| or lies in it, in any letters.
bool InFolder(const std::string& path, const char* folder) {
  size_t length = strlen(folder);
  return path.size() >= length &&
         strncasecmp(path.c_str(), folder, length) == 0 &&
         (path.size() == length || path[length] == '\\');
}

// The path that |name| reaches. While WoW64 redirects System32, a file of
// SysWOW64 is in its place, and Sysnative is the real System32; otherwise
// Sysnative is a folder like any other, which nothing holds.
std::string Reached(const std::string& name) {
  static const char kSystem32[] = "C:\\Windows\\System32";
  static const char kSysnative[] = "C:\\Windows\\Sysnative";
  const std::string path = Normalized(name);
  if (!g_platform.wow64 || g_redirection_off)
    return path;
  if (InFolder(path, kSystem32))
    return "C:\\Windows\\SysWOW64" + path.substr(sizeof kSystem32 - 1);
  if (InFolder(path, kSysnative))
    return kSystem32 + path.substr(sizeof kSysnative - 1);
  return path;
}

// The file that |path| reaches, or NULL.
const FakeFile* FindFile(const std::string& path) {
  auto file = g_platform.files.find(Reached(path));
  return file == g_platform.files.end() ? NULL : &file->second;
}

}  // namespace

FakePlatform& ResetFakePlatform(const std::string& value) {
  g_platform = FakePlatform();
  g_platform.value = value;
  g_platform.files[kFakeLauncherPath] =
      FakeFile(FILE_ATTRIBUTE_ARCHIVE, kFakeLauncherIndex);
  g_open_files.clear();
  g_redirection_off = false;
  return g_platform;
}

FakePlatform& GetFakePlatform() { return g_platform; }

LONG WINAPI RegOpenKeyExA(HKEY key, LPCSTR sub_key, DWORD options,
                          REGSAM desired_access, PHKEY result) {
  g_platform.calls.push_back("RegOpenKeyExA(" + Describe(key) + ", " +
                             Quote(sub_key) + ", " + Describe(options) + ", " +
                             Describe(desired_access) + ")");
  // Windows' registry names are the same in any case.
  bool found = key == HKEY_CURRENT_USER &&
               strcasecmp(sub_key, "Software\\Zarvo") == 0 &&
               g_platform.key_exists;
  // On failure the handle is left as it was, so a launcher that relies on it
  // being emptied shows.
  if (!found)
    return ERROR_FILE_NOT_FOUND;
  *result = kOpenKey;
  return ERROR_SUCCESS;
}

LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR value_name, LPDWORD reserved,
                             LPDWORD type, LPBYTE data, LPDWORD data_size) {
  g_platform.calls.push_back("RegQueryValueExA(" + Describe(key) + ", " +
                             Quote(value_name) + ", " + Describe(reserved) +
                             ", " + Describe(type) + ", " + Describe(data) +
                             ", " + Describe(*data_size) + ")");
  if (key != kOpenKey)
    return ERROR_INVALID_HANDLE;
  if (!g_platform.value_exists || strcasecmp(value_name, "ZarvoPath") != 0)
    return ERROR_FILE_NOT_FOUND;
  DWORD capacity = *data_size;
  *data_size = g_platform.value.size();
  if (g_platform.value.size() > capacity)
    return ERROR_MORE_DATA;
  // The launcher's buffer is uninitialised stack: fill all the room it offers
  // with junk first, so that a path the launcher fails to end shows.
  memset(data, '#', capacity);
  memcpy(data, g_platform.value.data(), g_platform.value.size());
  return ERROR_SUCCESS;
}

LONG WINAPI RegCloseKey(HKEY key) {
  g_platform.calls.push_back("RegCloseKey(" + Describe(key) + ")");
  return key == kOpenKey ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  g_platform.calls.push_back("MessageBoxA(" + Describe(owner) + ", " +
                             Quote(text) + ", " + Quote(caption) + ", " +
                             Describe(type) + ")");
  return IDOK;
}

DWORD WINAPI GetFileAttributesA(LPCSTR file_name) {
  g_platform.calls.push_back("GetFileAttributesA(" + Quote(file_name) + ")");
  const FakeFile* file = FindFile(file_name);
  return file == NULL || file->attributes_unreadable ? INVALID_FILE_ATTRIBUTES
                                                     : file->attributes;
}

int WINAPI MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR text,
                               int text_length, LPWSTR wide_text,
                               int wide_text_size) {
  g_platform.calls.push_back(
      "MultiByteToWideChar(" + Describe(code_page) + ", " + Describe(flags) +
      ", " + Quote(text) + ", " + std::to_string(text_length) + ", " +
      Describe(wide_text) + ", " + std::to_string(wide_text_size) + ")");
  // Only counting, as the launcher does it, is modelled.
  if (code_page != CP_ACP || text_length != -1 || wide_text != NULL ||
      wide_text_size != 0)
    return 0;
  return WideLength(text);
}

DWORD WINAPI SearchPathA(LPCSTR path, LPCSTR file_name, LPCSTR extension,
                         DWORD buffer_size, LPSTR buffer, LPSTR* file_part) {
  g_platform.calls.push_back("SearchPathA(" + Quote(path) + ", " +
                             Quote(file_name) + ", " + Quote(extension) + ", " +
                             Describe(buffer_size) + ", " + Describe(buffer) +
                             ", " + Describe(file_part) + ")");
  // A name as it stands, then with the extension when it has none; a name
  // with a folder where it says, any other in each folder to search.
  std::vector<std::string> names = {file_name};
  if (!HasExtension(file_name) && extension != NULL)
    names.push_back(std::string(file_name) + extension);
  std::vector<std::string> candidates;
  if (HasFolder(file_name)) {
    candidates = names;
  } else {
    for (const std::string& folder : g_platform.search_folders) {
      for (const std::string& name : names)
        candidates.push_back(folder + "\\" + name);
    }
  }
  // The path found, made full.
  for (const std::string& candidate : candidates) {
    if (FindFile(candidate) == NULL)
      continue;
    const std::string found = Normalized(candidate);
    if (found.size() >= buffer_size)
      return found.size() + 1;
    memcpy(buffer, found.c_str(), found.size() + 1);
    return found.size();
  }
  return 0;
}

DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR file_name, DWORD size) {
  g_platform.calls.push_back("GetModuleFileNameA(" + Describe(module) + ", " +
                             Describe(file_name) + ", " + Describe(size) + ")");
  if (module != NULL)
    return 0;
  // As Windows does, a name that does not fit is cut short, and its length
  // is then the buffer's.
  const std::string& own_path = g_platform.own_path;
  if (own_path.size() >= size) {
    memcpy(file_name, own_path.c_str(), size);
    file_name[size - 1] = '\0';
    return size;
  }
  memcpy(file_name, own_path.c_str(), own_path.size() + 1);
  return own_path.size();
}

HANDLE WINAPI CreateFileA(LPCSTR file_name, DWORD desired_access,
                          DWORD share_mode, LPSECURITY_ATTRIBUTES security,
                          DWORD creation_disposition, DWORD flags,
                          HANDLE template_file) {
  g_platform.calls.push_back(
      "CreateFileA(" + Quote(file_name) + ", " + Describe(desired_access) +
      ", " + Describe(share_mode) + ", " + Describe(security) + ", " +
      Describe(creation_disposition) + ", " + Describe(flags) + ", " +
      Describe(static_cast<const void*>(template_file)) + ")");
  auto file = g_platform.files.find(Reached(file_name));
  // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open.
  if (file == g_platform.files.end() || creation_disposition != OPEN_EXISTING ||
      (file->second.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return INVALID_HANDLE_VALUE;
  FakeFile opened = file->second;
  // The name the file is kept under, whatever letters reached it.
  if (opened.index == 0 && opened.index_high == 0 && !opened.no_index)
    opened.index =
        static_cast<DWORD>(std::hash<std::string>()(file->first)) | 0x100;
  HANDLE handle = reinterpret_cast<HANDLE>(kFirstFile + g_open_files.size());
  g_open_files[handle] = opened;
  return handle;
}

BOOL WINAPI Wow64DisableWow64FsRedirection(void** old_value) {
  g_platform.calls.push_back("Wow64DisableWow64FsRedirection(" +
                             Describe(old_value) + ")");
  if (!g_platform.wow64)
    return FALSE;
  *old_value = &g_redirection_token;
  g_redirection_off = true;
  return TRUE;
}

BOOL WINAPI Wow64RevertWow64FsRedirection(void* old_value) {
  g_platform.calls.push_back(
      std::string("Wow64RevertWow64FsRedirection(") +
      (old_value == &g_redirection_token ? "the old value" : "another value") +
      ")");
  if (!g_platform.wow64 || old_value != &g_redirection_token)
    return FALSE;
  g_redirection_off = false;
  return TRUE;
}

BOOL WINAPI GetFileInformationByHandle(HANDLE file,
                                       LPBY_HANDLE_FILE_INFORMATION info) {
  g_platform.calls.push_back("GetFileInformationByHandle(" +
                             DescribeFile(file) + ", " + Describe(info) + ")");
  auto open = g_open_files.find(file);
  // Junk in what a caller should not compare, and in all of it on failure.
  memset(info, 0x5A, sizeof *info);
  if (open == g_open_files.end() || g_platform.file_information_fails)
    return FALSE;
  info->dwVolumeSerialNumber = open->second.volume;
  info->nFileIndexHigh = open->second.index_high;
  info->nFileIndexLow = open->second.index;
  return TRUE;
}

BOOL WINAPI CloseHandle(HANDLE object) {
  g_platform.calls.push_back("CloseHandle(" + DescribeFile(object) + ")");
  return g_open_files.erase(object) == 1;
}

DWORD WINAPI GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
  g_platform.calls.push_back("GetEnvironmentVariableA(" + Quote(name) + ", " +
                             Describe(buffer) + ", " + Describe(size) + ")");
  auto variable = g_platform.environment.find(name);
  if (variable == g_platform.environment.end())
    return 0;
  // As Windows does: the length without the NUL when it fits, else the
  // size it needs, and the buffer's bytes undefined: here digits, so that a
  // launcher that reads them anyway counts many launchers.
  const std::string& value = variable->second;
  if (value.size() >= size) {
    memset(buffer, '9', size);
    return value.size() + 1;
  }
  memcpy(buffer, value.c_str(), value.size() + 1);
  return value.size();
}

BOOL WINAPI SetEnvironmentVariableA(LPCSTR name, LPCSTR value) {
  g_platform.calls.push_back("SetEnvironmentVariableA(" + Quote(name) + ", " +
                             Quote(value) + ")");
  g_platform.environment[name] = value;
  return TRUE;
}

UINT WINAPI WinExec(LPCSTR command_line, UINT show_command) {
  g_platform.calls.push_back("WinExec(" + Quote(command_line) + ", " +
                             Describe(show_command) + ")");
  return g_platform.win_exec_result;
}

HMODULE WINAPI GetModuleHandleA(LPCSTR module_name) {
  return module_name != NULL && strcmp(module_name, "kernel32.dll") == 0
             ? kKernel32
             : NULL;
}

HMODULE WINAPI LoadLibraryA(LPCSTR file_name) {
  g_platform.calls.push_back("LoadLibraryA(" + Quote(file_name) + ")");
  if (strcmp(file_name, "advapi32.dll") == 0)
    return kAdvapi32;
  if (strcmp(file_name, "user32.dll") == 0 && g_platform.user32_loads)
    return kUser32;
  return NULL;
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR proc_name) {
  void* call = NULL;
  bool registry = (module == kAdvapi32 && g_platform.registry_in_advapi32) ||
                  (module == kKernel32 && g_platform.registry_in_kernel32);
  if (registry && strcmp(proc_name, "RegOpenKeyExA") == 0)
    call = reinterpret_cast<void*>(&RegOpenKeyExA);
  else if (registry && strcmp(proc_name, "RegQueryValueExA") == 0)
    call = reinterpret_cast<void*>(&RegQueryValueExA);
  else if (registry && strcmp(proc_name, "RegCloseKey") == 0)
    call = reinterpret_cast<void*>(&RegCloseKey);
  else if (module == kUser32 && strcmp(proc_name, "MessageBoxA") == 0)
    call = reinterpret_cast<void*>(&MessageBoxA);
  else if (module == kKernel32 && g_platform.redirection_calls_exist &&
           strcmp(proc_name, "Wow64DisableWow64FsRedirection") == 0)
    call = reinterpret_cast<void*>(&Wow64DisableWow64FsRedirection);
  else if (module == kKernel32 && g_platform.redirection_calls_exist &&
           strcmp(proc_name, "Wow64RevertWow64FsRedirection") == 0)
    call = reinterpret_cast<void*>(&Wow64RevertWow64FsRedirection);
  return reinterpret_cast<FARPROC>(call);
}
