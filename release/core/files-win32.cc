// The steps of files.h as Windows' calls. A launcher of this project, of any
// version, is told by the names in its version block, as Windows' version
// API reads them; this very launcher by its bytes.

// clang-format off
#include <windows.h>  // first: the others need it
#include <shlobj.h>
#include <winver.h>
// clang-format on

#include "release/core/files.h"
#include "release/core/wide.h"
#include "resources/product.h"

namespace {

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

// Big enough that a launcher takes a few reads.
char g_chunk_a[4096];
char g_chunk_b[4096];

HANDLE g_lock = NULL;
// How long a run waits for another to end: runs take well under a second.
const DWORD kLockWait = 60000;

// The step's own error: Windows' last, where the call that failed set one.
FileErrorCode Failed() {
  DWORD error = GetLastError();
  return error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE;
}

// WoW64's redirection of System32, for a 32-bit program on 64-bit Windows:
// turned off around one step, so that its paths mean what they mean to a
// 64-bit program, and on again at once, as Windows asks, for while it is off
// a DLL that Windows loads for the program may be of the wrong width. Other
// Windows has nothing to turn off, and before Vista not the calls.
struct Redirection {
  bool turned_off;
  void* old_value;
};

typedef BOOL(WINAPI* DisableRedirectionFunction)(void** old_value);
typedef BOOL(WINAPI* RevertRedirectionFunction)(void* old_value);

FARPROC FindKernel32Call(const char* name) {
  HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  return kernel32 == NULL ? NULL : GetProcAddress(kernel32, name);
}

Redirection TurnRedirectionOff() {
  Redirection redirection = {false, NULL};
  DisableRedirectionFunction disable =
      reinterpret_cast<DisableRedirectionFunction>(reinterpret_cast<void*>(
          FindKernel32Call("Wow64DisableWow64FsRedirection")));
  if (disable != NULL && disable(&redirection.old_value))
    redirection.turned_off = true;
  return redirection;
}

void TurnRedirectionOn(const Redirection& redirection) {
  if (!redirection.turned_off)
    return;
  RevertRedirectionFunction revert =
      reinterpret_cast<RevertRedirectionFunction>(reinterpret_cast<void*>(
          FindKernel32Call("Wow64RevertWow64FsRedirection")));
  if (revert != NULL)
    revert(redirection.old_value);
}

// Takes |step| with |arguments|, the redirection off for it alone.
template <typename Result, typename... Arguments>
Result WithRedirectionOff(Result (*step)(const wchar_t*, Arguments...),
                          const wchar_t* path, Arguments... arguments) {
  Redirection redirection = TurnRedirectionOff();
  Result result = step(path, arguments...);
  TurnRedirectionOn(redirection);
  return result;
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

// Whether |path|'s version block names this project's launcher, or, where
// |any_program|, any program of its release: the launcher's internal name
// is its own.
bool HasProductNames(const wchar_t* path, bool any_program) {
  DWORD unused;
  DWORD size = GetFileVersionInfoSizeW(path, &unused);
  if (size == 0 || size > kVersionBlockSize ||
      !GetFileVersionInfoW(path, 0, size, g_version_block))
    return false;
  for (const auto& name : kProductNames) {
    if (any_program && EqualWide(name.key, L"InternalName"))
      continue;
    const wchar_t* value = VersionString(g_version_block, name.key);
    if (value == NULL || !EqualWide(value, name.value))
      return false;
  }
  return true;
}

bool IsLauncher(const wchar_t* path) { return HasProductNames(path, false); }

HANDLE OpenToRead(const wchar_t* path) {
  return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                     NULL, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
}

bool SameBytes(const wchar_t* a, const wchar_t* b) {
  HANDLE file_a = OpenToRead(a);
  HANDLE file_b = OpenToRead(b);
  bool same = file_a != INVALID_HANDLE_VALUE && file_b != INVALID_HANDLE_VALUE;
  LARGE_INTEGER size_a, size_b;
  same = same && GetFileSizeEx(file_a, &size_a) &&
         GetFileSizeEx(file_b, &size_b) && size_a.QuadPart == size_b.QuadPart;
  while (same) {
    DWORD read_a = 0;
    DWORD read_b = 0;
    same = ReadFile(file_a, g_chunk_a, sizeof g_chunk_a, &read_a, NULL) &&
           ReadFile(file_b, g_chunk_b, sizeof g_chunk_b, &read_b, NULL) &&
           read_a == read_b;
    if (!same || read_a == 0)
      break;
    for (DWORD i = 0; i < read_a && same; ++i)
      same = g_chunk_a[i] == g_chunk_b[i];
  }
  if (file_a != INVALID_HANDLE_VALUE)
    CloseHandle(file_a);
  if (file_b != INVALID_HANDLE_VALUE)
    CloseHandle(file_b);
  return same;
}

// What Windows tells of |path| and of |launcher|, for KindOfFile, which
// judges them.
FileKind Classify(const wchar_t* path, const wchar_t* launcher) {
  FileFacts facts = {};
  facts.with_launcher = launcher != NULL;
  facts.launcher_named = launcher != NULL && IsLauncher(launcher);
  DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD error = GetLastError();
    facts.look = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                     ? kLookNothing
                     : kLookUnreadable;
  } else {
    facts.look = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? kLookFolder
                                                               : kLookFile;
  }
  // Only what KindOfFile asks, in its order: a file of the launcher's
  // bytes is this launcher whatever its version block says.
  if (facts.look == kLookFile) {
    facts.same_bytes = launcher != NULL && facts.launcher_named &&
                       SameBytes(path, launcher);
    facts.readable = facts.same_bytes;
    if (!facts.same_bytes) {
      facts.named_as_launcher = IsLauncher(path);
      HANDLE file = OpenToRead(path);
      facts.readable = file != INVALID_HANDLE_VALUE;
      if (facts.readable)
        CloseHandle(file);
    }
  }
  return KindOfFile(facts);
}

// Marks the open |file| for deletion when it is closed, or takes the mark
// off again.
FileErrorCode MarkForDeletion(HANDLE file, bool marked) {
  FILE_DISPOSITION_INFO disposition;
  disposition.DeleteFile = marked ? TRUE : FALSE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                    sizeof disposition)
             ? kNoError
             : Failed();
}

// Tells which file the open |file| is.
FileErrorCode IdentifyOpenFile(HANDLE file, FileId* id) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(file, &information))
    return Failed();
  id->volume = information.dwVolumeSerialNumber;
  id->index_high = information.nFileIndexHigh;
  id->index_low = information.nFileIndexLow;
  return kNoError;
}

FileErrorCode Identify(const wchar_t* path, FileId* id) {
  HANDLE file =
      CreateFileW(path, FILE_READ_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                  OPEN_EXISTING, 0, NULL);
  if (file == INVALID_HANDLE_VALUE)
    return Failed();
  FileErrorCode error = IdentifyOpenFile(file, id);
  CloseHandle(file);
  return error;
}

FileErrorCode Copy(const wchar_t* from, const wchar_t* to, FileId* made) {
  HANDLE source = OpenToRead(from);
  if (source == INVALID_HANDLE_VALUE)
    return Failed();
  HANDLE target = CreateFileW(to, GENERIC_WRITE | DELETE, 0, NULL, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, NULL);
  if (target == INVALID_HANDLE_VALUE) {
    FileErrorCode error = Failed();
    CloseHandle(source);
    return error;
  }
  // Marked at once, the file goes with the handle on every failure below,
  // and with the process should it end meanwhile.
  FileErrorCode error = MarkForDeletion(target, true);
  if (error == kNoError)
    error = IdentifyOpenFile(target, made);
  while (error == kNoError) {
    DWORD read = 0;
    DWORD written = 0;
    if (!ReadFile(source, g_chunk_a, sizeof g_chunk_a, &read, NULL) ||
        (read != 0 && (!WriteFile(target, g_chunk_a, read, &written, NULL) ||
                       written != read))) {
      error = Failed();
      break;
    }
    if (read == 0)
      break;
  }
  if (error == kNoError && !FlushFileBuffers(target))
    error = Failed();
  if (error == kNoError)
    error = MarkForDeletion(target, false);
  CloseHandle(source);
  if (!CloseHandle(target) && error == kNoError)
    error = Failed();
  return error;
}

bool IsEmpty(const wchar_t* path) {
  HANDLE file = OpenToRead(path);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  LARGE_INTEGER size;
  bool empty = GetFileSizeEx(file, &size) && size.QuadPart == 0;
  CloseHandle(file);
  return empty;
}

// Never MOVEFILE_REPLACE_EXISTING: a file that took the name meanwhile
// stays, and the rename fails.
FileErrorCode Rename(const wchar_t* from, const wchar_t* to) {
  return MoveFileExW(from, to, 0) ? kNoError : Failed();
}

FileErrorCode Link(const wchar_t* from, const wchar_t* to) {
  return CreateHardLinkW(to, from, NULL) ? kNoError : Failed();
}

// Only over a file that has another name, which keeps it.
FileErrorCode RenameOverLinked(const wchar_t* from, const wchar_t* to) {
  HANDLE file = CreateFileW(to, FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE |
                                FILE_SHARE_DELETE,
                            NULL, OPEN_EXISTING, 0, NULL);
  if (file == INVALID_HANDLE_VALUE)
    return Failed();
  BY_HANDLE_FILE_INFORMATION information;
  BOOL told = GetFileInformationByHandle(file, &information);
  FileErrorCode error = told ? kNoError : Failed();
  CloseHandle(file);
  if (error != kNoError)
    return error;
  if (information.nNumberOfLinks < 2)
    return ERROR_ACCESS_DENIED;
  return MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING) ? kNoError
                                                           : Failed();
}

FileErrorCode RemoveLater(const wchar_t* path) {
  return MoveFileExW(path, NULL, MOVEFILE_DELAY_UNTIL_REBOOT) ? kNoError
                                                               : Failed();
}

FileErrorCode MakeDirectory(const wchar_t* path) {
  return CreateDirectoryW(path, NULL) ? kNoError : Failed();
}

FileErrorCode RemoveEmptyFolder(const wchar_t* path) {
  return RemoveDirectoryW(path) ? kNoError : Failed();
}

// Sets the attributes of the open |file|, the times as they are.
bool SetAttributes(HANDLE file, DWORD attributes) {
  FILE_BASIC_INFO basic = {};
  basic.FileAttributes = attributes;
  return SetFileInformationByHandle(file, FileBasicInfo, &basic,
                                    sizeof basic) != FALSE;
}

Removal RemoveIdentified(const wchar_t* path, const FileId* id,
                         FileErrorCode* error) {
  // Shared for reading alone: no other program renames, writes or removes
  // it between the look and the removal.
  HANDLE file = CreateFileW(
      path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
      FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, NULL);
  if (file == INVALID_HANDLE_VALUE) {
    *error = Failed();
    return *error == ERROR_FILE_NOT_FOUND ? kAnotherFileThere : kRemovalFailed;
  }
  FileId found;
  BY_HANDLE_FILE_INFORMATION information;
  Removal removal = kRemovalFailed;
  if ((*error = IdentifyOpenFile(file, &found)) != kNoError) {
    // Said as it is.
  } else if (!GetFileInformationByHandle(file, &information)) {
    *error = Failed();
  } else if (!SameFile(found, *id)) {
    removal = kAnotherFileThere;
  } else if ((*error = MarkForDeletion(file, true)) == kNoError) {
    removal = kRemoved;
  } else if ((information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
    // A launcher copied in by hand may be read-only, which only keeps it
    // from being removed: it is removed all the same, or left as it was.
    DWORD attributes = information.dwFileAttributes;
    if (SetAttributes(file, attributes & ~FILE_ATTRIBUTE_READONLY)) {
      if (MarkForDeletion(file, true) == kNoError)
        removal = kRemoved;
      else
        SetAttributes(file, attributes);
    }
  }
  CloseHandle(file);
  return removal;
}

}  // namespace

// Each step with WoW64's redirection off for it alone.

FileKind ClassifyFile(const wchar_t* path, const wchar_t* launcher) {
  return WithRedirectionOff(Classify, path, launcher);
}

FileKind ClassifyFileInOwnView(const wchar_t* path, const wchar_t* launcher) {
  return Classify(path, launcher);
}

bool IsReleaseProgram(const wchar_t* path) {
  return HasProductNames(path, true);
}

bool IsEmptyFile(const wchar_t* path) {
  return WithRedirectionOff(IsEmpty, path);
}

FileErrorCode IdentifyFile(const wchar_t* path, FileId* id) {
  return WithRedirectionOff(Identify, path, id);
}

FileErrorCode CopyToNewFile(const wchar_t* from, const wchar_t* to,
                            FileId* made) {
  return WithRedirectionOff(Copy, from, to, made);
}

bool HoldSameBytes(const wchar_t* a, const wchar_t* b) {
  return WithRedirectionOff(SameBytes, a, b);
}

FileErrorCode RenameFile(const wchar_t* from, const wchar_t* to) {
  return WithRedirectionOff(Rename, from, to);
}

FileErrorCode LinkFile(const wchar_t* from, const wchar_t* to) {
  return WithRedirectionOff(Link, from, to);
}

FileErrorCode RenameOver(const wchar_t* from, const wchar_t* to) {
  return WithRedirectionOff(RenameOverLinked, from, to);
}

Removal RemoveIdentifiedFile(const wchar_t* path, const FileId& id,
                             FileErrorCode* error) {
  return WithRedirectionOff(RemoveIdentified, path, &id, error);
}

FileErrorCode RemoveAtRestart(const wchar_t* path) {
  return WithRedirectionOff(RemoveLater, path);
}

FileErrorCode MakeFolder(const wchar_t* path) {
  return WithRedirectionOff(MakeDirectory, path);
}

FileErrorCode RemoveFolder(const wchar_t* path) {
  return WithRedirectionOff(RemoveEmptyFolder, path);
}

Lock LockPlaces(FileErrorCode* error) {
  // In the global namespace: runs in other sessions change the same places.
  g_lock = CreateMutexW(NULL, FALSE, L"Global\\ZarvoLauncherPlaces");
  if (g_lock == NULL) {
    *error = Failed();
    return kLockFailed;
  }
  // Abandoned: a run ended halfway. What it left is found and removed.
  DWORD waited = WaitForSingleObject(g_lock, kLockWait);
  if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED)
    return kLocked;
  if (waited == WAIT_FAILED)
    *error = Failed();
  CloseHandle(g_lock);
  g_lock = NULL;
  return waited == WAIT_TIMEOUT ? kLockedElsewhere : kLockFailed;
}

void UnlockPlaces() {
  ReleaseMutex(g_lock);
  CloseHandle(g_lock);
  g_lock = NULL;
}

bool RunsAsAdministrator() { return IsUserAnAdmin() != FALSE; }
