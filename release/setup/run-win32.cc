// run.h's run of zarvo-check.exe, with Windows' calls.

// clang-format off
#include <windows.h>  // first: the others need it
#include <sddl.h>
#include <shellapi.h>
// clang-format on

#include "command/command.h"
#include "release/core/editor_words.h"
#include "release/setup/run.h"

// Random bits from the system's generator (RtlGenRandom).
extern "C" BOOLEAN WINAPI SystemFunction036(PVOID buffer, ULONG length);

namespace {

// Makes the run's pipe: a name no other program can guess, and, where the
// window lacks administrator rights, the security run_rules.h gives. Gives
// the name in |name|; false, with Windows' error, where it can't be made.
bool MakePipe(Run* run, bool administrator, wchar_t* name) {
  unsigned char bits[kPipeBits];
  if (!SystemFunction036(bits, sizeof bits))
    return false;
  FormPipeName(bits, name);
  SECURITY_ATTRIBUTES security = {sizeof security, NULL, FALSE};
  const wchar_t* sddl = PipeSecurity(administrator);
  if (sddl != NULL &&
      !ConvertStringSecurityDescriptorToSecurityDescriptorW(
          sddl, SDDL_REVISION_1, &security.lpSecurityDescriptor, NULL))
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
    if (!KeepRunBytes(run->bytes, &run->length, kRunBytes, chunk,
                      static_cast<int>(read)))
      run->cut = true;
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
  if (!FormRunParameters(asked, name, parameters,
                         sizeof parameters / sizeof parameters[0])) {
    LetGo(run);
    *error = ERROR_INSUFFICIENT_BUFFER;
    return kCheckerNotStarted;
  }
  SHELLEXECUTEINFOW start = {};
  start.cbSize = sizeof start;
  start.fMask =
      SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  start.hwnd = window;
  // Where the window has the rights, the run has them too; else Windows
  // asks the user for them.
  start.lpVerb = RunVerb(asked.administrator);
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
    // Only the process this window started is believed. The id is asked
    // for first: the rule reads what the call told.
    ULONG client = 0;
    if (run->connected) {
      const bool told = GetNamedPipeClientProcessId(run->pipe, &client) != 0;
      if (!ClientBelieved(told, client, GetProcessId(run->process))) {
        run->impostor = true;
        DisconnectNamedPipe(run->pipe);
      }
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
