// What the check at sign-in is measured against: a program that loads the
// DLLs zarvo-setup.exe imports, with its manifest, and ends. Under Wine
// loading them costs more than the check's own work; on Windows they are
// mapped in every signed-in session already. bench/run.sh compares the DLLs
// both load.

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlwapi.h>

extern "C" __attribute__((noreturn)) void LoadsOnlyStartup() {
  // Never true: the calls are there only for their imports.
  if (GetCommandLineW() == NULL) {
    RegCloseKey(NULL);
    InitCommonControlsEx(NULL);
    GetOpenFileNameW(NULL);
    GetStockObject(0);
    CoInitialize(NULL);
    ShellExecuteExW(NULL);
    PathFileExistsW(NULL);
    MessageBoxW(NULL, NULL, NULL, 0);
    GetFileVersionInfoSizeW(NULL, NULL);
  }
  ExitProcess(0);
}
