// Stands in for a program that holds a file open, in the tests of the
// release's scripts: no other program can rename or remove it meanwhile,
// nor, unless it shares reading, open it. Or for a run of install.cmd that
// died while it held the places' lock.
//
//   holder.exe FILE RELEASE [read|write]
//   holder.exe abandon MUTEX RELEASE
//
// Opens FILE, sharing it for reading with "read", else not at all; or opens
// it for writing with "write", as an editor of it does, sharing it for
// reading and writing; or takes
// the mutex MUTEX on a thread that then ends without letting it go, which
// leaves it abandoned, and keeps a handle to it so that it lives on. Prints
// "held" once it has, and holds on until the file RELEASE exists, for at
// most a minute. Ends with 0, or with 1 when it can't.

#include <stdio.h>
#include <windows.h>

namespace {

DWORD WINAPI TakeAndEnd(void* mutex) {
  return WaitForSingleObject(mutex, INFINITE) == WAIT_OBJECT_0 ? 0 : 1;
}

// Takes |name| on a thread of its own, which ends holding it; gives the
// mutex, or NULL.
HANDLE Abandon(const wchar_t* name) {
  HANDLE mutex = CreateMutexW(NULL, FALSE, name);
  if (mutex == NULL)
    return NULL;
  HANDLE thread = CreateThread(NULL, 0, TakeAndEnd, mutex, 0, NULL);
  DWORD taken = 1;
  if (thread == NULL ||
      WaitForSingleObject(thread, INFINITE) != WAIT_OBJECT_0 ||
      !GetExitCodeThread(thread, &taken) || taken != 0) {
    CloseHandle(mutex);
    mutex = NULL;
  }
  if (thread != NULL)
    CloseHandle(thread);
  return mutex;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  bool abandon = argc == 4 && lstrcmpW(argv[1], L"abandon") == 0;
  bool read = argc == 4 && lstrcmpW(argv[3], L"read") == 0;
  bool write = argc == 4 && lstrcmpW(argv[3], L"write") == 0;
  if (!abandon && argc != 3 && !read && !write) {
    fprintf(stderr,
            "usage: holder.exe FILE RELEASE [read|write]\n"
            "       holder.exe abandon MUTEX RELEASE\n");
    return 1;
  }
  HANDLE held;
  const wchar_t* release;
  if (abandon) {
    held = Abandon(argv[2]);
    release = argv[3];
  } else {
    DWORD sharing = read    ? FILE_SHARE_READ
                    : write ? FILE_SHARE_READ | FILE_SHARE_WRITE
                            : 0;
    held = CreateFileW(argv[1],
                       write ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ,
                       sharing, NULL, OPEN_EXISTING, 0, NULL);
    if (held == INVALID_HANDLE_VALUE)
      held = NULL;
    release = argv[2];
  }
  if (held == NULL) {
    fprintf(stderr, "cannot hold it: error %lu\n", GetLastError());
    return 1;
  }
  printf("held\n");
  fflush(stdout);
  for (int waited = 0; waited < 60000; waited += 20) {
    if (GetFileAttributesW(release) != INVALID_FILE_ATTRIBUTES)
      break;
    Sleep(20);
  }
  CloseHandle(held);
  return 0;
}
