// Starts the launcher for the end-to-end tests with an exact raw command line,
// untouched by any shell's quoting, and reports its exit code.
//
//   starter.exe PROGRAM SHOW_STATE COMMAND_LINE_FILE
//
// PROGRAM is started with the bytes of COMMAND_LINE_FILE as its command line
// and SHOW_STATE as its show state. Prints "exit code N" and ends with N;
// ends with 255 when the program could not be started or waited for.

#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr,
            "usage: starter.exe PROGRAM SHOW_STATE COMMAND_LINE_FILE\n");
    return 255;
  }
  FILE* file = fopen(argv[3], "rb");
  if (file == NULL) {
    fprintf(stderr, "cannot open %s\n", argv[3]);
    return 255;
  }
  // The platform's command-line limit, with room to spare for the NUL.
  static char command_line[32768 + 1];
  size_t length = fread(command_line, 1, sizeof command_line - 1, file);
  fclose(file);
  command_line[length] = '\0';

  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(atoi(argv[2]));
  PROCESS_INFORMATION process;
  if (!CreateProcessA(argv[1], command_line, NULL, NULL, FALSE, 0, NULL, NULL,
                      &startup, &process)) {
    fprintf(stderr, "cannot start %s: error %lu\n", argv[1], GetLastError());
    return 255;
  }
  DWORD exit_code = 255;
  if (WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(process.hProcess, &exit_code)) {
    fprintf(stderr, "cannot wait for %s\n", argv[1]);
    return 255;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  printf("exit code %lu\n", exit_code);
  return static_cast<int>(exit_code);
}
