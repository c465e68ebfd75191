// Stands in for a tool that fails, in the end-to-end tests: does nothing and
// ends with exit code 1, or with the code that the environment variable
// ZARVO_EXIT_CODE gives in hexadecimal, as a program that crashes or is
// ended by Ctrl+C does (0xC0000005, 0xC000013A).

#include <stdlib.h>
#include <windows.h>

int main() {
  char code[16];
  DWORD length = GetEnvironmentVariableA("ZARVO_EXIT_CODE", code, sizeof code);
  if (length == 0 || length >= sizeof code)
    return 1;
  ExitProcess(strtoul(code, NULL, 16));
}
