// What the launcher's start is measured against: a program that only starts
// the program named by its own argument tail and ends, as the launcher does
// without the registry read and the quoting. Built with the launcher's flags.

#include <windows.h>

#include "command/command.h"

extern "C" __attribute__((noreturn)) void StartOnlyStartup() {
  WinExec(ExtractArgumentTail(GetCommandLineA()), SW_SHOWNORMAL);
  ExitProcess(0);
}
