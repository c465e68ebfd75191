/*
 * Gives the launcher one vocabulary of types, constants and calls for reading the registry,
 * finding and identifying a program, and starting it. The branch for other systems has
 * declarations only, so a build there must link definitions for the functions it uses. Handles tie
 * the calls together: a key or file that was opened goes to the query calls, then to its own
 * closing call, RegCloseKey or CloseHandle.
 */
#ifndef ZARVO_LAUNCHER_PLATFORM_H_
#define ZARVO_LAUNCHER_PLATFORM_H_

/// The Windows calls and types the launcher uses, under Windows' own names.
/// On Windows they come from <windows.h> and the system's DLLs. Elsewhere
/// this declares the same few names, so that LauncherMain builds natively and
/// its tests link a recording fake (platform_fake.cc) in Windows' place.

#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#else

#include <stdint.h>

#define WINAPI

typedef int BOOL;
// Fixed at 32 bits, because a plain long has 64 on many non-Windows systems.
typedef int32_t LONG;
typedef uint32_t DWORD;
typedef DWORD* LPDWORD;
typedef DWORD REGSAM;
typedef unsigned int UINT;
typedef unsigned char BYTE;
typedef BYTE* LPBYTE;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef wchar_t* LPWSTR;
typedef void* HANDLE;
typedef void* LPSECURITY_ATTRIBUTES;
// Pointers to structs that are never defined here: the compiler rejects a key passed as a module,
// while HMODULE and HINSTANCE stay interchangeable.
typedef struct HINSTANCE__* HINSTANCE;
typedef struct HKEY__* HKEY;
typedef HKEY* PHKEY;
typedef struct HWND__* HWND;
typedef struct HINSTANCE__* HMODULE;
typedef intptr_t(WINAPI* FARPROC)();

typedef struct _FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FILETIME;

typedef struct _BY_HANDLE_FILE_INFORMATION {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD dwVolumeSerialNumber;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD nNumberOfLinks;
  // The two halves form one 64-bit index, which identifies a file only together with
  // dwVolumeSerialNumber.
  DWORD nFileIndexHigh;
  DWORD nFileIndexLow;
} BY_HANDLE_FILE_INFORMATION, *LPBY_HANDLE_FILE_INFORMATION;

#define HKEY_CURRENT_USER ((HKEY)(uintptr_t)0x80000001)
#define KEY_QUERY_VALUE 0x0001
#define ERROR_SUCCESS 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_INVALID_HANDLE 6
#define ERROR_MORE_DATA 234
#define MB_OK 0x00000000
#define IDOK 1
#define SW_SHOWNORMAL 1
// Has every bit set, FILE_ATTRIBUTE_DIRECTORY's too, so compare with it before testing for a
// folder.
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FALSE 0
#define TRUE 1
#define CP_ACP 0
// Not NULL: a null check misses a failed CreateFileA.
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
#define FILE_READ_ATTRIBUTES 0x0080
// The three sharing modes combine to 1 + 2 + 4 = 7, the value the tests expect.
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004
#define OPEN_EXISTING 3

LONG WINAPI RegOpenKeyExA(HKEY key, LPCSTR sub_key, DWORD options,
                          REGSAM desired_access, PHKEY result);
// data_size carries the buffer's size in and the value's size out, in bytes.
LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR value_name, LPDWORD reserved,
                             LPDWORD type, LPBYTE data, LPDWORD data_size);
LONG WINAPI RegCloseKey(HKEY key);
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
DWORD WINAPI GetFileAttributesA(LPCSTR file_name);
int WINAPI MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR text,
                               int text_length, LPWSTR wide_text,
                               int wide_text_size);
DWORD WINAPI SearchPathA(LPCSTR path, LPCSTR file_name, LPCSTR extension,
                         DWORD buffer_size, LPSTR buffer, LPSTR* file_part);
DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR file_name, DWORD size);
HANDLE WINAPI CreateFileA(LPCSTR file_name, DWORD desired_access,
                          DWORD share_mode, LPSECURITY_ATTRIBUTES security,
                          DWORD creation_disposition, DWORD flags,
                          HANDLE template_file);
BOOL WINAPI GetFileInformationByHandle(HANDLE file,
                                       LPBY_HANDLE_FILE_INFORMATION info);
BOOL WINAPI CloseHandle(HANDLE object);
DWORD WINAPI GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);
BOOL WINAPI SetEnvironmentVariableA(LPCSTR name, LPCSTR value);
// Results above 31 mean started; 31 is still a failure.
UINT WINAPI WinExec(LPCSTR command_line, UINT show_command);
HMODULE WINAPI GetModuleHandleA(LPCSTR module_name);
HMODULE WINAPI LoadLibraryA(LPCSTR file_name);
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR proc_name);

#endif  // _WIN32

#endif  // ZARVO_LAUNCHER_PLATFORM_H_
