// Stands in for either end of the set-up window's pipe, in the release's
// tests: the window's end, to see what a run writes there; another
// program's, that connects first; or, under zarvo-check.exe's name, a run
// that hangs, lies or says nothing.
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
//   pipe_end.exe impose NAME
//     connects to NAME and writes what a run that put the launcher in
//     every place would, but that the place of System32 stopped it.
//   pipe_end.exe install LAUNCHER NAME [signin|nosignin [EDITOR]],
//   pipe_end.exe uninstall NAME
//     as zarvo-check.exe, started by the window, does as ZARVO_STAND_IN
//     says: "hangs", never connecting, until the file ZARVO_RELEASE names
//     exists, for at most a minute; "silent", ending at once with 0;
//     "impostor", starting "pipe_end.exe impose NAME", which connects
//     first, then ending with 0 once it has; "refuses", saying that
//     nothing was changed and each place's outcome, the second stopped
//     with no Windows error, and ending with 1;
//     "nul", saying a line with a NUL in its middle, and ending with the
//     status code of a crash, 0xC0000005; "floods", saying 2,000 lines of
//     60 letters, 240,000 bytes, more than the window keeps, and ending
//     with 0.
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
      int bytes = WideCharToMultiByte(CP_UTF8, 0, &letter, 1, utf8, sizeof utf8,
                                      NULL, NULL);
      // A surrogate alone does not convert: its pair is passed whole.
      if (bytes == 0 && i + 1 < length) {
        bytes = WideCharToMultiByte(CP_UTF8, 0, text + i, 2, utf8, sizeof utf8,
                                    NULL, NULL);
        ++i;
      }
      fwrite(utf8, 1, bytes, stdout);
    }
  }
}

int Serve(const wchar_t* name, const wchar_t* release) {
  HANDLE pipe =
      CreateNamedPipeW(name,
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
  HANDLE pipe =
      CreateFileW(name, GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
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

// Writes |text| to the pipe |name|, as a run does; false where it can't
// connect.
bool WriteRaw(const wchar_t* name, const wchar_t* text) {
  HANDLE pipe =
      CreateFileW(name, GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
  if (pipe == INVALID_HANDLE_VALUE)
    return false;
  DWORD written;
  WriteFile(pipe, text, lstrlenW(text) * sizeof text[0], &written, NULL);
  CloseHandle(pipe);
  return true;
}

// What an impostor writes: all well, and a place marked as failed.
const wchar_t kMadeUp[] =
    L"\x0010"
    L"Every place holds this launcher.\r\n"
    L"\x0001"
    L"0 1 1 0 0\r\n\x0001"
    L"1 1 1 1 5\r\n\x0001"
    L"2 1 1 0 0\r\n";

// What a run that refuses writes: why, and each place as it was, the
// second where it stopped though no call failed, as where a place changed
// after the look.
const wchar_t kRefused[] =
    L"\x0014"
    L"A stand-in refused: nothing was changed.\r\n"
    L"\x0001"
    L"0 0 0 0 0\r\n\x0001"
    L"1 0 0 1 0\r\n\x0001"
    L"2 0 0 0 0\r\n";

// What a run that says a NUL writes: a paragraph with one in its middle.
const wchar_t kWithNul[] =
    L"\x0010"
    L"Before a NUL\0after it.\r\n";

bool WriteWithNul(const wchar_t* name) {
  HANDLE pipe =
      CreateFileW(name, GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
  if (pipe == INVALID_HANDLE_VALUE)
    return false;
  DWORD written;
  WriteFile(pipe, kWithNul, sizeof kWithNul - sizeof kWithNul[0], &written,
            NULL);
  CloseHandle(pipe);
  return true;
}

bool Flood(const wchar_t* name) {
  HANDLE pipe =
      CreateFileW(name, GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
  if (pipe == INVALID_HANDLE_VALUE)
    return false;
  wchar_t line[60];
  line[0] = 0x0010;
  for (int i = 1; i < 58; ++i)
    line[i] = i % 6 == 0 ? L' ' : L'a' + i % 26;
  line[58] = L'\r';
  line[59] = L'\n';
  for (int i = 0; i < 2000; ++i) {
    DWORD written;
    if (!WriteFile(pipe, line, sizeof line, &written, NULL))
      break;
  }
  CloseHandle(pipe);
  return true;
}

int StandIn(const wchar_t* self, const wchar_t* name) {
  wchar_t kind[32] = L"";
  GetEnvironmentVariableW(L"ZARVO_STAND_IN", kind, 32);
  if (lstrcmpW(kind, L"silent") == 0)
    return 0;
  if (lstrcmpW(kind, L"refuses") == 0)
    return WriteRaw(name, kRefused) ? 1 : 2;
  if (lstrcmpW(kind, L"nul") == 0) {
    WriteWithNul(name);
    ExitProcess(0xC0000005);
  }
  if (lstrcmpW(kind, L"floods") == 0)
    return Flood(name) ? 0 : 2;
  if (lstrcmpW(kind, L"impostor") == 0) {
    wchar_t line[1024];
    wsprintfW(line, L"\"%s\" impose %s", self, name);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child;
    if (!CreateProcessW(self, line, NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                        &child))
      return 2;
    WaitForSingleObject(child.hProcess, 60000);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return 0;
  }
  // Hangs, as a run whose prompt is left open does.
  wchar_t release[MAX_PATH] = L"";
  GetEnvironmentVariableW(L"ZARVO_RELEASE", release, MAX_PATH);
  for (int waited = 0; waited < 60000; waited += 20) {
    if (release[0] != L'\0' && Exists(release))
      break;
    Sleep(20);
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(NULL, self, MAX_PATH);
  if ((argc == 4 ||
       ((argc == 5 || argc == 6) && (lstrcmpW(argv[4], L"signin") == 0 ||
                                     lstrcmpW(argv[4], L"nosignin") == 0))) &&
      lstrcmpW(argv[1], L"install") == 0)
    return StandIn(self, argv[3]);
  if (argc == 3 && lstrcmpW(argv[1], L"uninstall") == 0)
    return StandIn(self, argv[2]);
  if (argc == 3 && lstrcmpW(argv[1], L"impose") == 0)
    return WriteRaw(argv[2], kMadeUp) ? 0 : 1;
  if (argc == 4 && lstrcmpW(argv[1], L"serve") == 0)
    return Serve(argv[2], argv[3]);
  if (argc == 4 && lstrcmpW(argv[1], L"write") == 0)
    return Write(argv[2], argv[3]);
  fprintf(stderr,
          "usage: pipe_end.exe serve NAME RELEASE\n"
          "       pipe_end.exe write NAME TEXT\n"
          "       pipe_end.exe impose NAME\n"
          "       pipe_end.exe install LAUNCHER NAME\n"
          "       pipe_end.exe uninstall NAME\n");
  return 1;
}
