// Stands in for either end of the set-up window's pipe, in the release's
// tests: the window's end, to see what a run writes there; or another
// program's, that connects first.
//
//   pipe_end.exe serve NAME RELEASE
//     makes the pipe NAME as the window makes it (inbound, one instance,
//     no remote clients), prints "serving", and waits, until the file
//     RELEASE exists or for at most a minute, for a client. Where one
//     connects, prints "connected" and each line it writes, escaped (\\ and
//     \xNN for a control character), as "line TEXT"; then "ended". Where
//     none does, "no client".
//   pipe_end.exe write NAME TEXT
//     connects to NAME and writes TEXT and CR LF in UTF-16, as a run does;
//     ends with 0, or with 1 when it can't connect.
//
// Ends with 0, or with 1 when it can't do what it is asked.

#include <stdio.h>
#include <windows.h>

namespace {

bool Exists(const wchar_t* path) {
  return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// Prints |text| of |length| letters in UTF-8, control characters escaped.
void PrintEscaped(const wchar_t* text, int length) {
  for (int i = 0; i < length; ++i) {
    wchar_t letter = text[i];
    if (letter == L'\\') {
      printf("\\\\");
    } else if (letter < 0x20) {
      printf("\\x%02X", static_cast<unsigned>(letter));
    } else {
      char utf8[8];
      int bytes = WideCharToMultiByte(CP_UTF8, 0, &letter, 1, utf8,
                                      sizeof utf8, NULL, NULL);
      // A surrogate alone does not convert: its pair is passed whole.
      if (bytes == 0 && i + 1 < length) {
        bytes = WideCharToMultiByte(CP_UTF8, 0, text + i, 2, utf8,
                                    sizeof utf8, NULL, NULL);
        ++i;
      }
      fwrite(utf8, 1, bytes, stdout);
    }
  }
}

int Serve(const wchar_t* name, const wchar_t* release) {
  HANDLE pipe = CreateNamedPipeW(
      name,
      PIPE_ACCESS_INBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE |
          FILE_FLAG_OVERLAPPED,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT |
          PIPE_REJECT_REMOTE_CLIENTS,
      1, 0, 1 << 16, 0, NULL);
  if (pipe == INVALID_HANDLE_VALUE) {
    fprintf(stderr, "cannot make the pipe: error %lu\n", GetLastError());
    return 1;
  }
  printf("serving\n");
  fflush(stdout);
  OVERLAPPED overlapped = {};
  overlapped.hEvent = CreateEventW(NULL, TRUE, FALSE, NULL);
  bool connected = ConnectNamedPipe(pipe, &overlapped) != FALSE ||
                   GetLastError() == ERROR_PIPE_CONNECTED;
  for (int waited = 0; !connected && waited < 60000; waited += 20) {
    if (WaitForSingleObject(overlapped.hEvent, 20) == WAIT_OBJECT_0) {
      connected = true;
      break;
    }
    if (Exists(release))
      break;
  }
  if (!connected) {
    CancelIo(pipe);
    printf("no client\n");
    return 0;
  }
  printf("connected\n");
  // What the client wrote, until it closes its end.
  static wchar_t text[1 << 16];
  int length = 0;
  for (;;) {
    DWORD read = 0;
    ResetEvent(overlapped.hEvent);
    char* into = reinterpret_cast<char*>(text) + length * sizeof text[0];
    DWORD room = (sizeof text / sizeof text[0] - length) * sizeof text[0];
    if (room == 0)
      break;
    if (!ReadFile(pipe, into, room, &read, &overlapped) &&
        (GetLastError() != ERROR_IO_PENDING ||
         !GetOverlappedResult(pipe, &overlapped, &read, TRUE)))
      break;
    length += read / sizeof text[0];
  }
  int start = 0;
  for (int i = 0; i < length; ++i) {
    if (text[i] != L'\n')
      continue;
    int end = i > start && text[i - 1] == L'\r' ? i - 1 : i;
    printf("line ");
    PrintEscaped(text + start, end - start);
    printf("\n");
    start = i + 1;
  }
  if (start < length) {
    printf("line ");
    PrintEscaped(text + start, length - start);
    printf("\n");
  }
  printf("ended\n");
  return 0;
}

int Write(const wchar_t* name, const wchar_t* text) {
  HANDLE pipe = CreateFileW(name, GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0,
                            NULL);
  if (pipe == INVALID_HANDLE_VALUE) {
    fprintf(stderr, "cannot connect: error %lu\n", GetLastError());
    return 1;
  }
  DWORD written;
  WriteFile(pipe, text, lstrlenW(text) * sizeof text[0], &written, NULL);
  WriteFile(pipe, L"\r\n", 4, &written, NULL);
  CloseHandle(pipe);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 4 && lstrcmpW(argv[1], L"serve") == 0)
    return Serve(argv[2], argv[3]);
  if (argc == 4 && lstrcmpW(argv[1], L"write") == 0)
    return Write(argv[2], argv[3]);
  fprintf(stderr,
          "usage: pipe_end.exe serve NAME RELEASE\n"
          "       pipe_end.exe write NAME TEXT\n");
  return 1;
}
