// Starts a program as its debugger and lists the DLLs it loads, one file name
// a line in the order they load, then "exit code N". Only that process is
// watched, not the ones it starts. Usage: dll_lister.exe PROGRAM [ARGUMENT]

#include <ctype.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

static void PrintFileName(HANDLE file) {
  char path[MAX_PATH * 2];
  DWORD length = GetFinalPathNameByHandleA(file, path, sizeof path, 0);
  if (length == 0 || length >= sizeof path) {
    printf("?\n");
    return;
  }
  const char* name = strrchr(path, '\\');
  name = name ? name + 1 : path;
  for (const char* c = name; *c; ++c)
    putchar(tolower(static_cast<unsigned char>(*c)));
  putchar('\n');
}

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    fprintf(stderr, "usage: dll_lister.exe PROGRAM [ARGUMENT]\n");
    return 2;
  }
  char command_line[4096];
  snprintf(command_line, sizeof command_line, "\"%s\"%s%s", argv[1],
           argc == 3 ? " " : "", argc == 3 ? argv[2] : "");
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  if (!CreateProcessA(argv[1], command_line, NULL, NULL, FALSE,
                      DEBUG_ONLY_THIS_PROCESS, NULL, NULL, &startup,
                      &process)) {
    fprintf(stderr, "cannot start %s: error %lu\n", argv[1], GetLastError());
    return 2;
  }
  for (;;) {
    DEBUG_EVENT event;
    if (!WaitForDebugEvent(&event, INFINITE)) {
      fprintf(stderr, "WaitForDebugEvent: error %lu\n", GetLastError());
      return 2;
    }
    DWORD status = DBG_CONTINUE;
    switch (event.dwDebugEventCode) {
      case CREATE_PROCESS_DEBUG_EVENT:
        if (event.u.CreateProcessInfo.hFile)
          CloseHandle(event.u.CreateProcessInfo.hFile);
        break;
      case LOAD_DLL_DEBUG_EVENT:
        if (event.u.LoadDll.hFile) {
          PrintFileName(event.u.LoadDll.hFile);
          CloseHandle(event.u.LoadDll.hFile);
        } else {
          printf("?\n");
        }
        break;
      case EXCEPTION_DEBUG_EVENT:
        // The loader's own breakpoint is ours to pass; anything else is the
        // program's to handle.
        if (event.u.Exception.ExceptionRecord.ExceptionCode !=
            EXCEPTION_BREAKPOINT)
          status = DBG_EXCEPTION_NOT_HANDLED;
        break;
      case EXIT_PROCESS_DEBUG_EVENT:
        printf("exit code %lu\n", event.u.ExitProcess.dwExitCode);
        fflush(stdout);
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE);
        return 0;
    }
    fflush(stdout);
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
  }
}
