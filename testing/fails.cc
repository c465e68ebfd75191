// Stands in for a tool that fails, in the end-to-end tests: does nothing and
// ends with exit code 1, or with the code that the environment gives in
// hexadecimal, as a program that crashes or is ended by Ctrl+C does
// (0xC0000005, 0xC000013A): ZARVO_EXIT_CODE_<VERB> for the verb it is given
// first, in capitals (ZARVO_EXIT_CODE_FITS for "fits"), else
// ZARVO_EXIT_CODE.

#include <stdlib.h>
#include <string.h>
#include <windows.h>

namespace {

// The code that the variable |name| gives, or false.
bool CodeIn(const char* name, UINT* code) {
  char text[16];
  DWORD length = GetEnvironmentVariableA(name, text, sizeof text);
  if (length == 0 || length >= sizeof text)
    return false;
  *code = strtoul(text, NULL, 16);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  char name[64] = "ZARVO_EXIT_CODE_";
  UINT code = 1;
  if (argc > 1 && strlen(argv[1]) < sizeof name - strlen(name)) {
    strcat(name, argv[1]);
    CharUpperA(name);
    if (CodeIn(name, &code))
      ExitProcess(code);
  }
  CodeIn("ZARVO_EXIT_CODE", &code);
  ExitProcess(code);
}
