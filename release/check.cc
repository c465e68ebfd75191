// zarvo-check.exe: tells the release's scripts what a file is, and what the
// launcher would start, by exit code alone. Windows' version API tells a
// launcher of this project, of any version, by the names in its version
// block; the bytes tell this very launcher.
//
//   zarvo-check.exe file FILE LAUNCHER
//     0  no file at FILE
//     1  LAUNCHER's bytes: this launcher
//     2  another launcher of this project: the names of LAUNCHER's version
//        block, other bytes
//     3  anything else, a folder among them
//     4  can't tell: FILE can't be read, or LAUNCHER is no launcher
//   FILE means what it means to a 64-bit program: System32 is the real one,
//   whatever the caller's own view of it.
//
//   zarvo-check.exe editor LAUNCHER
//     reads ZarvoPath as the launcher does and finds the program that the
//     launcher would start from it, as the launcher finds it, but with this
//     program's folder in the place of the launcher's own:
//     0  another program
//     1  a launcher of this project, which shows its message in the end
//     2  no value that the launcher can read
//     3  no program: no name in the value finds a file
//     4  a file that is no program
//     5  can't tell
//
//   zarvo-check.exe path PATH LAUNCHER
//     the same for PATH, as if it were stored as ZarvoPath.
//
//   Any other use ends with 9.
//
// It links no C runtime, as the launcher doesn't.

// clang-format off
#include "launcher/platform.h"  // <windows.h>, which the others need first
#include <shellapi.h>
#include <winver.h>
// clang-format on

#include "command/command.h"
#include "launcher/editor.h"
#include "resources/product.h"

namespace {

enum FileKind {
  kNoFile = 0,
  kThisLauncher = 1,
  kAnotherLauncher = 2,
  kAnotherFile = 3,
  kUnknownFile = 4,
};

enum EditorKind {
  kAnotherProgram = 0,
  kLauncherProgram = 1,
  kNoValue = 2,
  kNoProgram = 3,
  kNoProgramFile = 4,
  kUnknownProgram = 5,
};

const int kWrongUse = 9;

// The names that make a version block this project's launcher's, whatever
// its version.
const struct {
  const wchar_t* key;
  const wchar_t* value;
} kProductNames[] = {{L"CompanyName", L"" ZARVO_COMPANY_NAME},
                     {L"InternalName", L"" ZARVO_INTERNAL_NAME},
                     {L"ProductName", L"" ZARVO_PRODUCT_NAME}};

// Room for a version block of the size a program's usually is, and more:
// the launcher's takes about 1 KiB.
const DWORD kVersionBlockSize = 16384;
char g_version_block[kVersionBlockSize];

bool EqualWide(const wchar_t* a, const wchar_t* b) {
  while (*a != L'\0' && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

// Appends |text| at |end|; gives the new end.
wchar_t* AppendWide(wchar_t* end, const wchar_t* text) {
  while (*text != L'\0')
    *end++ = *text++;
  *end = L'\0';
  return end;
}

// Appends |number| as four hexadecimal digits at |end|; gives the new end.
wchar_t* AppendHex4(wchar_t* end, WORD number) {
  for (int shift = 12; shift >= 0; shift -= 4)
    *end++ = L"0123456789abcdef"[(number >> shift) & 0xF];
  *end = L'\0';
  return end;
}

// The string |key| of the first language of |block|, or NULL.
const wchar_t* VersionString(char* block, const wchar_t* key) {
  WORD* translation = NULL;
  UINT length = 0;
  if (!VerQueryValueW(block, L"\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translation), &length) ||
      length < 2 * sizeof(WORD))
    return NULL;
  wchar_t query[64];
  wchar_t* end = AppendWide(query, L"\\StringFileInfo\\");
  end = AppendHex4(AppendHex4(end, translation[0]), translation[1]);
  AppendWide(AppendWide(end, L"\\"), key);
  wchar_t* value = NULL;
  if (!VerQueryValueW(block, query, reinterpret_cast<void**>(&value),
                      &length) ||
      length == 0)
    return NULL;
  return value;
}

// Whether |path|'s version block names this project's launcher.
bool IsLauncher(const wchar_t* path, char* block) {
  DWORD unused;
  DWORD size = GetFileVersionInfoSizeW(path, &unused);
  if (size == 0 || size > kVersionBlockSize ||
      !GetFileVersionInfoW(path, 0, size, block))
    return false;
  for (const auto& name : kProductNames) {
    const wchar_t* value = VersionString(block, name.key);
    if (value == NULL || !EqualWide(value, name.value))
      return false;
  }
  return true;
}

HANDLE OpenToRead(const wchar_t* path) {
  return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                     NULL, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
}

// Whether the files |a| and |b| hold the same bytes; false when either
// can't be read.
bool SameBytes(const wchar_t* a, const wchar_t* b) {
  HANDLE file_a = OpenToRead(a);
  HANDLE file_b = OpenToRead(b);
  bool same = file_a != INVALID_HANDLE_VALUE && file_b != INVALID_HANDLE_VALUE;
  LARGE_INTEGER size_a, size_b;
  same = same && GetFileSizeEx(file_a, &size_a) &&
         GetFileSizeEx(file_b, &size_b) && size_a.QuadPart == size_b.QuadPart;
  static char chunk_a[4096];
  static char chunk_b[4096];
  while (same) {
    DWORD read_a = 0;
    DWORD read_b = 0;
    same = ReadFile(file_a, chunk_a, sizeof chunk_a, &read_a, NULL) &&
           ReadFile(file_b, chunk_b, sizeof chunk_b, &read_b, NULL) &&
           read_a == read_b;
    if (!same || read_a == 0)
      break;
    for (DWORD i = 0; i < read_a && same; ++i)
      same = chunk_a[i] == chunk_b[i];
  }
  if (file_a != INVALID_HANDLE_VALUE)
    CloseHandle(file_a);
  if (file_b != INVALID_HANDLE_VALUE)
    CloseHandle(file_b);
  return same;
}

FileKind ClassifyFile(const wchar_t* path, const wchar_t* launcher) {
  if (!IsLauncher(launcher, g_version_block))
    return kUnknownFile;
  DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
               ? kNoFile
               : kUnknownFile;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return kAnotherFile;
  if (SameBytes(path, launcher))
    return kThisLauncher;
  if (IsLauncher(path, g_version_block))
    return kAnotherLauncher;
  // Unread, a file may be anything.
  HANDLE file = OpenToRead(path);
  if (file == INVALID_HANDLE_VALUE)
    return kUnknownFile;
  CloseHandle(file);
  return kAnotherFile;
}

// Whether Windows' start runs |path|: a program file begins with "MZ", and a
// batch file is run by cmd.
bool IsProgramFile(const wchar_t* path) {
  int length = lstrlenW(path);
  if (length >= 4) {
    const wchar_t* extension = path + length - 4;
    if (lstrcmpiW(extension, L".bat") == 0 ||
        lstrcmpiW(extension, L".cmd") == 0)
      return true;
  }
  HANDLE file = OpenToRead(path);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  char head[2] = {0, 0};
  DWORD read = 0;
  bool program = ReadFile(file, head, sizeof head, &read, NULL) && read == 2 &&
                 head[0] == 'M' && head[1] == 'Z';
  CloseHandle(file);
  return program;
}

// What the launcher would start from |command|, a buffer of
// CommandLineBufferSize bytes that holds the stored path.
EditorKind ClassifyStoredPath(char* command, const wchar_t* launcher) {
  // As the launcher forms its command, with no file behind the path.
  if (!FormEditorCommand(command, CommandLineBufferSize, ""))
    return kNoValue;
  char program[EditorPathReadSize];
  if (!FindStartedProgram(command, program, sizeof program))
    return kNoProgram;
  wchar_t wide_program[CommandBufferSize];
  if (MultiByteToWideChar(CP_ACP, 0, program, -1, wide_program,
                          CommandBufferSize) == 0)
    return kUnknownProgram;
  switch (ClassifyFile(wide_program, launcher)) {
    case kThisLauncher:
    case kAnotherLauncher:
      return kLauncherProgram;
    case kAnotherFile:
      return IsProgramFile(wide_program) ? kAnotherProgram : kNoProgramFile;
    case kNoFile:
      return kNoProgram;
    default:
      return kUnknownProgram;
  }
}

char g_command[CommandLineBufferSize];

EditorKind ClassifyEditor(const wchar_t* launcher) {
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zarvo", 0, KEY_QUERY_VALUE,
                    &key) != ERROR_SUCCESS)
    return kNoValue;
  bool read = ReadEditorPath(RegQueryValueExA, key, g_command);
  RegCloseKey(key);
  return read ? ClassifyStoredPath(g_command, launcher) : kNoValue;
}

// The path in the narrow characters that the launcher reads it in.
EditorKind ClassifyPath(const wchar_t* path, const wchar_t* launcher) {
  int length = WideCharToMultiByte(CP_ACP, 0, path, -1, g_command,
                                   EditorPathReadSize, NULL, NULL);
  return length == 0 ? kNoValue : ClassifyStoredPath(g_command, launcher);
}

// Lets FILE mean what it means to a 64-bit program: a 32-bit one on 64-bit
// Windows sees SysWOW64 where it asks for System32. The call is missing on
// Windows that has no such view.
void SeeSystem32AsItIs() {
  typedef BOOL(WINAPI * DisableRedirectionFunction)(void** old_value);
  HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
  DisableRedirectionFunction disable_redirection =
      kernel32 == NULL ? NULL
                       : reinterpret_cast<DisableRedirectionFunction>(
                             reinterpret_cast<void*>(GetProcAddress(
                                 kernel32, "Wow64DisableWow64FsRedirection")));
  void* old_value;
  if (disable_redirection != NULL)
    disable_redirection(&old_value);
}

int Check(int argc, wchar_t** argv) {
  if (argc == 4 && EqualWide(argv[1], L"file")) {
    SeeSystem32AsItIs();
    return ClassifyFile(argv[2], argv[3]);
  }
  if (argc == 3 && EqualWide(argv[1], L"editor"))
    return ClassifyEditor(argv[2]);
  if (argc == 4 && EqualWide(argv[1], L"path"))
    return ClassifyPath(argv[2], argv[3]);
  return kWrongUse;
}

}  // namespace

extern "C" __attribute__((noreturn)) void CheckStartup() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  ExitProcess(argv == NULL ? kWrongUse : Check(argc, argv));
}
