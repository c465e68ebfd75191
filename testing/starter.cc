// Starts the launcher for the end-to-end tests with an exact raw command line,
// untouched by any shell's quoting or by any code page, and reports its exit
// code.
//
//   starter.exe PROGRAM SHOW_STATE COMMAND_LINE_FILE
//
// PROGRAM is started with the text of COMMAND_LINE_FILE, UTF-8, as its
// command line, handed over in UTF-16 as Windows keeps it, and SHOW_STATE as
// its show state. Prints "exit code N" and ends with N; ends with 255 when
// the program could not be started or waited for.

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
  // The platform's command-line limit in UTF-16 units, and in UTF-8 up to
  // three bytes for each.
  static char text[3 * 32768];
  static wchar_t command_line[32768];
  size_t length = fread(text, 1, sizeof text - 1, file);
  fclose(file);
  text[length] = '\0';
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, command_line,
                          32768) == 0) {
    fprintf(stderr, "%s is no UTF-8 command line: error %lu\n", argv[3],
            GetLastError());
    return 255;
  }

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(atoi(argv[2]));
  PROCESS_INFORMATION process;
  wchar_t program[MAX_PATH];
  if (MultiByteToWideChar(CP_ACP, 0, argv[1], -1, program, MAX_PATH) == 0 ||
      !CreateProcessW(program, command_line, NULL, NULL, FALSE, 0, NULL, NULL,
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
