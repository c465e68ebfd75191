// The process entry point. The launcher links no C runtime, so this stands in
// for the runtime's start-up code: nothing needs initialising, and the
// process ends through ExitProcess rather than by returning.

#include "command/command.h"
#include "launcher/launcher.h"

extern "C" __attribute__((noreturn)) void LauncherStartup() {
  char* argument_tail = ExtractArgumentTail(GetCommandLineA());
  ExitProcess(LauncherMain(GetModuleHandleA(NULL), NULL, argument_tail, 1));
}
