// Finds a message box by its caption, prints what it shows, and dismisses it
// with its OK button, for the end-to-end tests.
//
//   box_reader.exe CAPTION TIMEOUT_MS
//
// Prints "caption: ..." and then one line per visible control of the box,
// "CLASS ID TEXT", in the order of the box's child windows; an icon control
// shows as "Static ID <icon>", and not at all when it holds no icon. Ends with
// 0 once the box was dismissed, 1 when no such box appeared in time or it has
// no OK button.

#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

namespace {

BOOL CALLBACK PrintControl(HWND control, LPARAM) {
  if (!IsWindowVisible(control))
    return TRUE;
  char class_name[64];
  char text[512];
  GetClassNameA(control, class_name, sizeof class_name);
  GetWindowTextA(control, text, sizeof text);
  LONG style = GetWindowLongA(control, GWL_STYLE);
  if (lstrcmpiA(class_name, "Static") == 0 &&
      (style & SS_TYPEMASK) == SS_ICON) {
    if (SendMessageA(control, STM_GETICON, 0, 0) == 0)
      return TRUE;
    lstrcpyA(text, "<icon>");
  }
  printf("%s %d %s\n", class_name, GetDlgCtrlID(control), text);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: box_reader.exe CAPTION TIMEOUT_MS\n");
    return 1;
  }
  const char* caption = argv[1];
  DWORD timeout = strtoul(argv[2], NULL, 10);

  // "#32770" is the window class of dialog boxes, message boxes among them.
  HWND box = NULL;
  DWORD start = GetTickCount();
  while ((box = FindWindowA("#32770", caption)) == NULL ||
         !IsWindowVisible(box)) {
    if (GetTickCount() - start > timeout) {
      printf("no box\n");
      return 1;
    }
    Sleep(50);
  }

  char text[512];
  GetWindowTextA(box, text, sizeof text);
  printf("caption: %s\n", text);
  EnumChildWindows(box, PrintControl, 0);
  fflush(stdout);

  HWND ok = GetDlgItem(box, IDOK);
  if (ok == NULL || !IsWindowVisible(ok))
    return 1;
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(ok));
  while (IsWindow(box)) {
    if (GetTickCount() - start > timeout) {
      printf("box stayed\n");
      return 1;
    }
    Sleep(50);
  }
  return 0;
}
