// What zarvo-setup.exe is measured against: a program that loads the DLLs
// it imports, with its manifest, and ends, as the check at sign-in does
// where all is as it was; or, run as "loads_only.exe dialog", shows a
// dialog of common controls 6 as small as one gets, a caption and a
// button, until it is closed, as the set-up window is shown. Under Wine
// loading the DLLs costs more than the check's own work; on Windows they
// are mapped in every signed-in session already. bench/run.sh compares the
// DLLs both load.

// clang-format off
#include <windows.h>  // first: the others need it
#include <commctrl.h>
#include <commdlg.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlwapi.h>
// clang-format on

INT_PTR CALLBACK MinimalDialog(HWND dialog, UINT message, WPARAM w_param,
                               LPARAM) {
  if (message == WM_INITDIALOG)
    return TRUE;
  if (message == WM_CLOSE ||
      (message == WM_COMMAND && LOWORD(w_param) == IDCANCEL)) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  return FALSE;
}

// Whether the command line ends in " dialog".
bool AskedForTheDialog() {
  const wchar_t* line = GetCommandLineW();
  int length = lstrlenW(line);
  return length >= 7 && lstrcmpW(line + length - 7, L" dialog") == 0;
}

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
  if (AskedForTheDialog()) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    DialogBoxParamW(GetModuleHandleW(NULL), MAKEINTRESOURCEW(1), NULL,
                    MinimalDialog, 0);
  }
  ExitProcess(0);
}
