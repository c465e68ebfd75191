// The cheapest Windows program there is: it only ends. The launcher's own
// start is measured against this one's, built with the same flags.

#include <windows.h>

extern "C" __attribute__((noreturn)) void EmptyStartup() { ExitProcess(0); }
