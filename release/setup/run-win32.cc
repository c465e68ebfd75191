// run.h's run of zarvo-check.exe, with Windows' calls.

// clang-format off
#include <windows.h>  // first: the others need it
#include <sddl.h>
#include <shellapi.h>
// clang-format on

#include "command/command.h"
#include "release/core/arguments.h"
#include "release/core/editor_words.h"
#include "release/core/run_pipe.h"
#include "release/core/wide.h"
#include "release/setup/run.h"

// Random bits from the system's generator (RtlGenRandom).
extern "C" BOOLEAN WINAPI SystemFunction036(PVOID buffer, ULONG length);

namespace {

// Room for the pipe's name: its prefix and 128 random bits in hexadecimal.
const int kPipeNameSize = 96;

// The pipe's security where the window lacks administrator rights:
// Administrators and the system alone, the elevated run and not another
// program of this user's.
const wchar_t kElevatedOnly[] = L"D:P(A;;GA;;;BA)(A;;GA;;;SY)";

// Makes the run's pipe: a name no other program can guess, and, where the
// window lacks administrator rights, a security descriptor that lets only
// a run that has them write to it. Gives the name in |name|; false, with
// Windows' error, where it can't be made.
bool MakePipe(Run* run, bool administrator, wchar_t* name) {
  unsigned char bits[16];
  if (!SystemFunction036(bits, sizeof bits))
    return false;
  int length = 0;
  name[0] = L'\0';
  AppendWithin(name, kPipeNameSize, &length, kRunPipePrefix);
  for (unsigned char byte : bits) {
    wchar_t hex[3] = {L"0123456789abcdef"[byte >> 4],
                      L"0123456789abcdef"[byte & 0xF], L'\0'};
    AppendWithin(name, kPipeNameSize, &length, hex);
  }
  SECURITY_ATTRIBUTES security = {sizeof security, NULL, FALSE};
  if (!administrator && !ConvertStringSecurityDescriptorToSecurityDescriptorW(
                            kElevatedOnly, SDDL_REVISION_1,
                            &security.lpSecurityDescriptor, NULL))
    return false;
  run->pipe = CreateNamedPipeW(
      name,
      PIPE_ACCESS_INBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE |
          FILE_FLAG_OVERLAPPED,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT |
          PIPE_REJECT_REMOTE_CLIENTS,
      1, 0, 1 << 16, 0,
      security.lpSecurityDescriptor != NULL ? &security : NULL);
  DWORD error = GetLastError();
  if (security.lpSecurityDescriptor != NULL)
    LocalFree(security.lpSecurityDescriptor);
  SetLastError(error);
  return run->pipe != INVALID_HANDLE_VALUE;
}

void LetGo(Run* run) {
  if (run->pipe != INVALID_HANDLE_VALUE)
    CloseHandle(run->pipe);
  if (run->process != NULL)
    CloseHandle(run->process);
  if (run->connection.hEvent != NULL)
    CloseHandle(run->connection.hEvent);
  if (run->reading.hEvent != NULL)
    CloseHandle(run->reading.hEvent);
  run->pipe = INVALID_HANDLE_VALUE;
  run->process = NULL;
  run->connection.hEvent = run->reading.hEvent = NULL;
  run->going = false;
}

// Reads what the run has written so far, without waiting for more.
void ReadRun(Run* run) {
  for (;;) {
    DWORD available = 0;
    if (!PeekNamedPipe(run->pipe, NULL, 0, NULL, &available, NULL) ||
        available == 0)
      return;
    char chunk[4096];
    DWORD wanted = available < sizeof chunk ? available : sizeof chunk;
    DWORD read = 0;
    ResetEvent(run->reading.hEvent);
    if (!ReadFile(run->pipe, chunk, wanted, &read, &run->reading) &&
        (GetLastError() != ERROR_IO_PENDING ||
         !GetOverlappedResult(run->pipe, &run->reading, &read, TRUE)))
      return;
    for (DWORD i = 0; i < read; ++i) {
      if (run->length < kRunBytes)
        run->bytes[run->length++] = chunk[i];
      else
        run->cut = true;
    }
  }
}

}  // namespace

RunStart StartRun(Run* run, HWND window, const RunAsked& asked, DWORD* error) {
  run->going = false;
  run->install = asked.install;
  run->pipe = INVALID_HANDLE_VALUE;
  run->process = NULL;
  run->connection = {};
  run->reading = {};
  wchar_t name[kPipeNameSize];
  if (!MakePipe(run, asked.administrator, name)) {
    *error = GetLastError();
    return kPipeNotMade;
  }
  run->connection.hEvent = CreateEventW(NULL, TRUE, FALSE, NULL);
  run->reading.hEvent = CreateEventW(NULL, TRUE, FALSE, NULL);
  run->connected = ConnectNamedPipe(run->pipe, &run->connection) != FALSE;
  *error = GetLastError();
  static wchar_t parameters[2 * PathLimit + 2 * kEditorValueSize + 128];
  const int size = sizeof parameters / sizeof parameters[0];
  int length = 0;
  parameters[0] = L'\0';
  if (asked.install) {
    AppendWithin(parameters, size, &length, L"install ");
    AppendArgument(parameters, size, &length, asked.launcher);
    AppendWithin(parameters, size, &length, L" ");
  } else {
    AppendWithin(parameters, size, &length, L"uninstall ");
  }
  AppendWithin(parameters, size, &length, name);
  // The check at sign-in as the box says, and this user's editor, for the
  // users who choose none: the run may have another user's rights.
  if (asked.install) {
    AppendWithin(parameters, size, &length,
                 asked.sign_in ? L" signin" : L" nosignin");
    if (asked.editor != NULL) {
      AppendWithin(parameters, size, &length, L" ");
      AppendArgument(parameters, size, &length, asked.editor);
    }
  }
  SHELLEXECUTEINFOW start = {};
  start.cbSize = sizeof start;
  start.fMask =
      SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  start.hwnd = window;
  // Where the window has the rights, the run has them too; else Windows
  // asks the user for them.
  start.lpVerb = asked.administrator ? NULL : L"runas";
  start.lpFile = asked.checker;
  start.lpParameters = parameters;
  start.nShow = SW_HIDE;
  bool started = run->connection.hEvent != NULL &&
                 run->reading.hEvent != NULL &&
                 (run->connected || *error == ERROR_IO_PENDING) &&
                 ShellExecuteExW(&start) && start.hProcess != NULL;
  if (!started) {
    *error = GetLastError();
    LetGo(run);
    return *error == ERROR_CANCELLED ? kPromptDeclined : kCheckerNotStarted;
  }
  run->process = start.hProcess;
  run->going = true;
  run->length = 0;
  run->cut = false;
  run->impostor = false;
  run->said_still_going = false;
  run->started = GetTickCount();
  return kRunStarted;
}

RunState PollRun(Run* run) {
  if (!run->connected && !run->impostor &&
      WaitForSingleObject(run->connection.hEvent, 0) == WAIT_OBJECT_0) {
    DWORD unused;
    run->connected = GetOverlappedResult(run->pipe, &run->connection, &unused,
                                         FALSE) != FALSE;
    // Only the process this window started is believed.
    ULONG client = 0;
    if (run->connected && (!GetNamedPipeClientProcessId(run->pipe, &client) ||
                           client != GetProcessId(run->process))) {
      run->impostor = true;
      DisconnectNamedPipe(run->pipe);
    }
  }
  if (run->connected && !run->impostor)
    ReadRun(run);
  if (WaitForSingleObject(run->process, 0) == WAIT_OBJECT_0) {
    if (run->connected && !run->impostor)
      ReadRun(run);
    return kRunEnded;
  }
  if (!run->said_still_going && GetTickCount() - run->started > kRunBound) {
    run->said_still_going = true;
    return kRunLong;
  }
  return kRunGoing;
}

DWORD EndRun(Run* run) {
  DWORD code = 0;
  if (run->process != NULL)
    GetExitCodeProcess(run->process, &code);
  LetGo(run);
  return code;
}
