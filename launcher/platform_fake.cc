#include "launcher/platform_fake.h"

#include <stdio.h>
#include <string.h>

#include "launcher/platform.h"

namespace {

FakePlatform g_platform;

// Handle values that no real key or module has.
HKEY const kOpenKey = reinterpret_cast<HKEY>(0x1234);
HMODULE const kKernel32 = reinterpret_cast<HMODULE>(0x5670);
HMODULE const kAdvapi32 = reinterpret_cast<HMODULE>(0x5674);
HMODULE const kUser32 = reinterpret_cast<HMODULE>(0x5678);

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

std::string Quote(const char* text) {
  return text == NULL ? "NULL" : "\"" + std::string(text) + "\"";
}

}  // namespace

FakePlatform& ResetFakePlatform(const std::string& value) {
  g_platform = FakePlatform();
  g_platform.value = value;
  return g_platform;
}

FakePlatform& GetFakePlatform() { return g_platform; }

LONG WINAPI RegOpenKeyExA(HKEY key, LPCSTR sub_key, DWORD options,
                          REGSAM desired_access, PHKEY result) {
  g_platform.calls.push_back("RegOpenKeyExA(" + Describe(key) + ", " +
                             Quote(sub_key) + ", " + Describe(options) + ", " +
                             Describe(desired_access) + ")");
  bool found = key == HKEY_CURRENT_USER &&
               strcmp(sub_key, "Software\\Zarvo") == 0 && g_platform.key_exists;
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
  if (!g_platform.value_exists || strcmp(value_name, "ZarvoPath") != 0)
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
  auto file = g_platform.files.find(file_name);
  return file == g_platform.files.end() ? INVALID_FILE_ATTRIBUTES
                                        : file->second;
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
  return reinterpret_cast<FARPROC>(call);
}
