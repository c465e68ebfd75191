// Drives a dialog window in the end-to-end tests as a user would, through
// window messages, and reads what it shows: each control's text and state,
// where it lies, and whether its text fits it. Prints UTF-8, a line each.
//
//   window_driver.exe controls TITLE
//     the window: "window DPI LEFT TOP WIDTH HEIGHT", its client area on
//     the screen (where a real click lands); "frame LEFT TOP RIGHT BOTTOM",
//     the whole window on the screen; "monitor ..." and "work ...", the
//     monitor it is on and that monitor's work area, as Windows tells them;
//     then each control: "control ID CLASS VISIBLE ENABLED CHECKED LEFT TOP
//     RIGHT BOTTOM FITS TEXT", tab-separated, its place in the window's
//     client area; CHECKED is 1 or 0 for a radio button or a check box, -
//     for any other; FITS is yes, "no: WxH in WxH" (the text needs more
//     room than it has, in pixels), or scrolls (an edit box); TEXT on one
//     line, as PrintEscaped writes it
//   window_driver.exe click TITLE ID      clicks the button ID
//   window_driver.exe key TITLE KEY       presses KEY (a virtual-key code)
//                                         in the control that has the focus
//   window_driver.exe alt TITLE LETTER    presses Alt and LETTER, a mnemonic,
//                                         or Alt and the key F4
//   window_driver.exe close TITLE         asks the window to close, as its
//                                         title bar's close button does
//   window_driver.exe type TITLE ID TEXT  sets the text of the edit box ID
//   window_driver.exe activate TITLE      activates another window, then it
//   window_driver.exe deactivate TITLE ID activates another window, and
//                                         prints control ID's text while
//                                         that one is active
//   window_driver.exe size TITLE W H      sizes the window to W by H pixels,
//                                         as far as the window lets it
//   window_driver.exe open TITLE PATH     in the Open dialog TITLE, types
//                                         PATH and presses Open
//   window_driver.exe gone TITLE          waits until no such window is
//
// Where ZARVO_DESKTOP names a desktop, such as the one of a Wine virtual
// desktop of a given size, it looks for the window there; where that
// desktop is no more, the window is gone.
//   window_driver.exe clipboard TITLE     prints the text on the clipboard
//   window_driver.exe shown PROGRAM TITLE starts PROGRAM, prints the
//                                         milliseconds until its window
//                                         TITLE is shown, and closes it
//
// Each waits up to 30 s for the window TITLE. Ends with 0, or with 1 when
// the window does not come, the control is no button or is disabled, or
// the use is wrong.

#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

namespace {

void Print(const wchar_t* text) {
  static char utf8[1 << 17];
  int length =
      WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL);
  fputs(length == 0 ? "?" : utf8, stdout);
}

// Prints |text| on one line: a backslash as \\, a line end as \n, a
// carriage return as \r, or not at all where |returns| is false (an edit
// box ends its lines with both), a tab as \t.
void PrintEscaped(const wchar_t* text, bool returns) {
  for (; *text != L'\0'; ++text) {
    wchar_t letter[2] = {*text, L'\0'};
    if (*text == L'\r' && !returns)
      continue;
    Print(*text == L'\\'   ? L"\\\\"
          : *text == L'\n' ? L"\\n"
          : *text == L'\r' ? L"\\r"
          : *text == L'\t' ? L"\\t"
                           : letter);
  }
}

HWND FindShown(const wchar_t* title) {
  HWND window = FindWindowW(NULL, title);
  return window != NULL && IsWindowVisible(window) ? window : NULL;
}

HWND WaitFor(const wchar_t* title) {
  for (int waited = 0; waited < 30000; waited += 50) {
    HWND window = FindShown(title);
    if (window != NULL)
      return window;
    Sleep(50);
  }
  fprintf(stderr, "no window titled so\n");
  return NULL;
}

// The dialog's font as its template names it (MS Shell Dlg, 8 points) at
// the window's DPI. The font the window holds is of no use here: a GDI
// handle belongs to the process that made it.
HFONT g_font = NULL;

// Whether |control|'s text fits it, as it draws it.
const char* Fits(HWND control, const wchar_t* text, const wchar_t* kind,
                 LONG style) {
  if (_wcsicmp(kind, L"Edit") == 0)
    return "scrolls";
  RECT client;
  GetClientRect(control, &client);
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, g_font);
  RECT needed = {0, 0, client.right, 0};
  UINT format = DT_CALCRECT | DT_EXPANDTABS;
  bool button = _wcsicmp(kind, L"Button") == 0;
  LONG type = style & BS_TYPEMASK;
  bool group = button && type == BS_GROUPBOX;
  bool check =
      button && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON ||
                 type == BS_CHECKBOX || type == BS_AUTOCHECKBOX);
  int room_x = client.right, room_y = client.bottom;
  if (_wcsicmp(kind, L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON) {
    ReleaseDC(control, dc);
    return "yes";
  }
  if (check) {
    // The circle or box, and the gap beside it, as Windows draws them.
    HDC screen = GetDC(NULL);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(NULL, screen);
    room_x -= MulDiv(13 + 4, dpi, 96);
    if (style & BS_MULTILINE)
      format |= DT_WORDBREAK;
    else
      format |= DT_SINGLELINE;
  } else if (button && !group) {
    // A push button's text stands in its borders and focus frame.
    room_x -= 2 * GetSystemMetrics(SM_CXEDGE) + 6;
    room_y -= 2 * GetSystemMetrics(SM_CYEDGE);
    format |= DT_SINGLELINE;
  } else if (group) {
    room_x -= 16;  // the frame's corners beside the title
    format |= DT_SINGLELINE;
  } else {
    format |= DT_WORDBREAK;
    if (style & SS_NOPREFIX)
      format |= DT_NOPREFIX;
  }
  needed.right = room_x;
  DrawTextW(dc, text, -1, &needed, format);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  bool fits = needed.right <= room_x && needed.bottom <= room_y;
  if (fits)
    return "yes";
  static char said[80];
  snprintf(said, sizeof said, "no: %ldx%ld in %dx%d", needed.right,
           needed.bottom, room_x, room_y);
  return said;
}

BOOL CALLBACK PrintControl(HWND control, LPARAM window_handle) {
  HWND window = reinterpret_cast<HWND>(window_handle);
  if (GetParent(control) != window)
    return TRUE;
  static wchar_t text[1 << 15];
  text[0] = L'\0';
  DWORD_PTR length = 0;
  SendMessageTimeoutW(control, WM_GETTEXT, sizeof text / sizeof text[0],
                      reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                      &length);
  wchar_t kind[64];
  GetClassNameW(control, kind, 64);
  RECT rect;
  GetWindowRect(control, &rect);
  MapWindowPoints(NULL, window, reinterpret_cast<POINT*>(&rect), 2);
  LONG style = GetWindowLongW(control, GWL_STYLE);
  LONG type = style & BS_TYPEMASK;
  bool check = _wcsicmp(kind, L"Button") == 0 &&
               (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON ||
                type == BS_CHECKBOX || type == BS_AUTOCHECKBOX);
  const char* checked =
      !check                                                    ? "-"
      : SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? "1"
                                                                : "0";
  printf("control\t%d\t", GetDlgCtrlID(control));
  Print(kind);
  printf("\t%d\t%d\t%s\t%ld %ld %ld %ld\t%s\t",
         IsWindowVisible(control) ? 1 : 0, IsWindowEnabled(control) ? 1 : 0,
         checked, rect.left, rect.top, rect.right, rect.bottom,
         Fits(control, text, kind, style));
  PrintEscaped(text, false);
  printf("\n");
  return TRUE;
}

int Controls(HWND window) {
  // The screen's DPI, which the window's fonts and dialog units follow.
  HDC screen = GetDC(NULL);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(NULL, screen);
  g_font = CreateFontW(-MulDiv(8, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                       FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, L"MS Shell Dlg 2");
  RECT client;
  GetClientRect(window, &client);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  printf("window\t%d\t%ld %ld %ld %ld\n", dpi, origin.x, origin.y, client.right,
         client.bottom);
  RECT frame;
  GetWindowRect(window, &frame);
  printf("frame\t%ld %ld %ld %ld\n", frame.left, frame.top, frame.right,
         frame.bottom);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST),
                  &monitor);
  printf("monitor\t%ld %ld %ld %ld\n", monitor.rcMonitor.left,
         monitor.rcMonitor.top, monitor.rcMonitor.right,
         monitor.rcMonitor.bottom);
  printf("work\t%ld %ld %ld %ld\n", monitor.rcWork.left, monitor.rcWork.top,
         monitor.rcWork.right, monitor.rcWork.bottom);
  EnumChildWindows(window, PrintControl, reinterpret_cast<LPARAM>(window));
  return 0;
}

int Click(HWND window, int id) {
  HWND button = GetDlgItem(window, id);
  if (button == NULL || !IsWindowVisible(button) || !IsWindowEnabled(button)) {
    fprintf(stderr, "no button %d to click, or it is disabled\n", id);
    return 1;
  }
  // Posted, as a click is: a button that opens a dialog returns late. A
  // check box is clicked as a mouse clicks it, which checks or clears it
  // before its window hears of it.
  LONG_PTR type = GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK;
  if (type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE)
    PostMessageW(button, BM_CLICK, 0, 0);
  else
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
  return 0;
}

// The control of |window|'s thread that has the focus, or |window|.
HWND Focus(HWND window) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  DWORD thread = GetWindowThreadProcessId(window, NULL);
  return GetGUIThreadInfo(thread, &info) && info.hwndFocus != NULL
             ? info.hwndFocus
             : window;
}

int Key(HWND window, UINT key) {
  HWND focus = Focus(window);
  PostMessageW(focus, WM_KEYDOWN, key, 1);
  PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
  return 0;
}

int Alt(HWND window, const wchar_t* key) {
  HWND focus = Focus(window);
  // As Windows sends them: the key down with Alt held (bit 29).
  const LPARAM kAltDown = 1 | (1 << 29);
  if (wcscmp(key, L"F4") == 0)
    PostMessageW(focus, WM_SYSKEYDOWN, VK_F4, kAltDown);
  else
    PostMessageW(focus, WM_SYSCHAR, key[0], kAltDown);
  return 0;
}

int Close(HWND window) {
  PostMessageW(window, WM_CLOSE, 0, 0);
  return 0;
}

int Type(HWND window, int id, const wchar_t* text) {
  HWND box = GetDlgItem(window, id);
  if (box == NULL || !IsWindowEnabled(box)) {
    fprintf(stderr, "no edit box %d to type in, or it is disabled\n", id);
    return 1;
  }
  SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  return 0;
}

LRESULT CALLBACK Plain(HWND window, UINT message, WPARAM w, LPARAM l) {
  return DefWindowProcW(window, message, w, l);
}

// Makes a window of this program's own the active one; gives it.
HWND ActivateAnother() {
  WNDCLASSW type = {};
  type.lpfnWndProc = Plain;
  type.hInstance = GetModuleHandleW(NULL);
  type.lpszClassName = L"window_driver";
  RegisterClassW(&type);
  HWND other = CreateWindowW(L"window_driver", L"window_driver",
                             WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                             NULL, NULL, type.hInstance, NULL);
  SetForegroundWindow(other);
  MSG message;
  for (int i = 0; i < 20 && PeekMessageW(&message, NULL, 0, 0, PM_REMOVE); ++i)
    DispatchMessageW(&message);
  Sleep(200);
  return other;
}

int Activate(HWND window) {
  HWND other = ActivateAnother();
  bool active = SetForegroundWindow(window) != FALSE;
  DestroyWindow(other);
  return active ? 0 : 1;
}

int Deactivate(HWND window, int id) {
  HWND other = ActivateAnother();
  // Time for the window to do what it does when left.
  Sleep(500);
  static wchar_t text[1 << 15];
  DWORD_PTR length = 0;
  SendMessageTimeoutW(
      GetDlgItem(window, id), WM_GETTEXT, sizeof text / sizeof text[0],
      reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &length);
  PrintEscaped(text, false);
  printf("\n");
  bool left = GetForegroundWindow() == other;
  DestroyWindow(other);
  return left ? 0 : 1;
}

int Size(HWND window, int width, int height) {
  SetWindowPos(window, NULL, 0, 0, width, height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

BOOL CALLBACK FindNameBox(HWND control, LPARAM found) {
  int id = GetDlgCtrlID(control);
  // The file name: an edit (edt1) or a box with one (cmb13).
  if (id == 0x480 || id == 0x47C) {
    *reinterpret_cast<HWND*>(found) = control;
    return FALSE;
  }
  return TRUE;
}

int Open(HWND dialog, const wchar_t* path) {
  HWND name = NULL;
  EnumChildWindows(dialog, FindNameBox, reinterpret_cast<LPARAM>(&name));
  if (name == NULL) {
    fprintf(stderr, "no file name box in the dialog\n");
    return 1;
  }
  SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path));
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  return 0;
}

int Clipboard(HWND window) {
  if (!OpenClipboard(window)) {
    fprintf(stderr, "the clipboard can't be opened\n");
    return 1;
  }
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const wchar_t* text =
      data == NULL ? NULL : static_cast<const wchar_t*>(GlobalLock(data));
  if (text != NULL) {
    PrintEscaped(text, true);
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text == NULL ? 1 : 0;
}

int Shown(wchar_t* program, const wchar_t* title) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started;
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  if (!CreateProcessW(program, NULL, NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                      &started)) {
    fprintf(stderr, "can't start the program: %lu\n", GetLastError());
    return 1;
  }
  HWND window = NULL;
  while (window == NULL &&
         WaitForSingleObject(started.hProcess, 1) == WAIT_TIMEOUT)
    window = FindShown(title);
  QueryPerformanceCounter(&now);
  if (window == NULL) {
    fprintf(stderr, "the program ended with no window\n");
    return 1;
  }
  printf("%.1f\n",
         (now.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart);
  PostMessageW(window, WM_CLOSE, 0, 0);
  WaitForSingleObject(started.hProcess, INFINITE);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return 0;
}

int Gone(const wchar_t* title) {
  for (int waited = 0; waited < 30000; waited += 50) {
    if (FindWindowW(NULL, title) == NULL)
      return 0;
    Sleep(50);
  }
  fprintf(stderr, "the window is still there\n");
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Pixels as the screen has them, as the window, aware of DPI, sees them.
  SetProcessDPIAware();
  wchar_t desktop[64];
  if (GetEnvironmentVariableW(L"ZARVO_DESKTOP", desktop, 64) > 0) {
    // It comes with the program started on it, and goes with the last
    // program on it: then no window is left there.
    bool gone = argc == 3 && wcscmp(argv[1], L"gone") == 0;
    HDESK found = NULL;
    for (int waited = 0; found == NULL && waited < 30000; waited += 50) {
      found = OpenDesktopW(desktop, 0, FALSE, GENERIC_ALL);
      if (found == NULL && gone)
        return 0;
      if (found == NULL)
        Sleep(50);
    }
    if (found == NULL || !SetThreadDesktop(found)) {
      fprintf(stderr, "no desktop so named: %lu\n", GetLastError());
      return 1;
    }
  }
  if (argc == 3 && wcscmp(argv[1], L"gone") == 0)
    return Gone(argv[2]);
  if (argc == 4 && wcscmp(argv[1], L"shown") == 0)
    return Shown(argv[2], argv[3]);
  if (argc < 3)
    return 1;
  HWND window = WaitFor(argv[2]);
  if (window == NULL)
    return 1;
  if (argc == 3 && wcscmp(argv[1], L"controls") == 0)
    return Controls(window);
  if (argc == 3 && wcscmp(argv[1], L"clipboard") == 0)
    return Clipboard(window);
  if (argc == 3 && wcscmp(argv[1], L"activate") == 0)
    return Activate(window);
  if (argc == 4 && wcscmp(argv[1], L"click") == 0)
    return Click(window, _wtoi(argv[3]));
  if (argc == 4 && wcscmp(argv[1], L"key") == 0)
    return Key(window, static_cast<UINT>(_wtoi(argv[3])));
  if (argc == 4 && wcscmp(argv[1], L"alt") == 0)
    return Alt(window, argv[3]);
  if (argc == 3 && wcscmp(argv[1], L"close") == 0)
    return Close(window);
  if (argc == 4 && wcscmp(argv[1], L"deactivate") == 0)
    return Deactivate(window, _wtoi(argv[3]));
  if (argc == 5 && wcscmp(argv[1], L"size") == 0)
    return Size(window, _wtoi(argv[3]), _wtoi(argv[4]));
  if (argc == 5 && wcscmp(argv[1], L"type") == 0)
    return Type(window, _wtoi(argv[3]), argv[4]);
  if (argc == 4 && wcscmp(argv[1], L"open") == 0)
    return Open(window, argv[3]);
  return 1;
}
