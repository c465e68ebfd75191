// Stands in for a program that holds a file open, in the tests of the
// release's scripts: no other program can rename or remove it meanwhile,
// nor, unless it shares reading, open it.
//
//   holder.exe FILE RELEASE [read]
//
// Opens FILE, sharing it for reading with "read", else not at all; prints
// "held" once it has, and holds it until the file RELEASE exists, for at
// most a minute. Ends with 0, or with 1 when FILE can't be opened.

#include <stdio.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3 && !(argc == 4 && lstrcmpW(argv[3], L"read") == 0)) {
    fprintf(stderr, "usage: holder.exe FILE RELEASE [read]\n");
    return 1;
  }
  DWORD sharing = argc == 4 ? FILE_SHARE_READ : 0;
  HANDLE file =
      CreateFileW(argv[1], GENERIC_READ, sharing, NULL, OPEN_EXISTING, 0, NULL);
  if (file == INVALID_HANDLE_VALUE) {
    fprintf(stderr, "cannot open the file: error %lu\n", GetLastError());
    return 1;
  }
  printf("held\n");
  fflush(stdout);
  for (int waited = 0; waited < 60000; waited += 20) {
    if (GetFileAttributesW(argv[2]) != INVALID_FILE_ATTRIBUTES)
      break;
    Sleep(20);
  }
  CloseHandle(file);
  return 0;
}
