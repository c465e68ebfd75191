// Drives a dialog window in the end-to-end tests as a user would, with the
// keyboard and the mouse (SendInput: each key and button goes through the
// input queue of the window in front, as a hand's does), and reads what it
// shows: each control's text and state, where it lies, whether its text
// fits it, and which has the focus. Prints UTF-8, a line each.
//
//   window_driver.exe controls TITLE
//     the window: "window DPI LEFT TOP WIDTH HEIGHT", its client area on
//     the screen; "frame LEFT TOP RIGHT BOTTOM", the whole window on the
//     screen; "monitor ..." and "work ...", the monitor it is on and that
//     monitor's work area, as Windows tells them; "active 1" where it is
//     the window in front, else "active 0"; "focus ID", the control that
//     has the focus, 0 for none of its own; then each control: "control
//     ID CLASS VISIBLE ENABLED CHECKED LEFT TOP RIGHT BOTTOM FITS TEXT",
//     tab-separated, its place in the window's client area; CHECKED is 1
//     or 0 for a radio button or a check box, - for any other; FITS is yes,
//     "no: WxH in WxH" (the text needs more room than it has, in pixels),
//     or scrolls (an edit box or a list); TEXT on one line, as
//     PrintEscaped writes it; and each item of a list box after it: "item
//     ID INDEX DATA SELECTED LEFT TOP RIGHT BOTTOM TEXT", in the list's
//     client area
//   window_driver.exe keys TITLE KEY...   presses each KEY in the window in
//                                         front, once that is one titled
//                                         TITLE: Tab, Enter, Esc, Space,
//                                         Up, Down, Home, End, F4, a letter,
//                                         each behind Shift+, Ctrl+ or Alt+
//                                         where wanted; or text:TEXT, which
//                                         types TEXT
//   window_driver.exe click TITLE ID [INDEX]
//                                         moves the pointer to the middle
//                                         of control ID, or of its list item
//                                         INDEX, and clicks there, whether
//                                         the window is in front or not
//   window_driver.exe closebox TITLE      clicks the title bar's close
//                                         button
//   window_driver.exe box TITLE           prints the message box TITLE that
//                                         a window shows, as "text TEXT",
//                                         then "button ID TEXT" for each of
//                                         its buttons, and "focus ID"
//   window_driver.exe cover TITLE         puts a window of its own in front
//                                         of TITLE, away from it, and keeps
//                                         it there until uncover
//   window_driver.exe uncover TITLE       ends the cover
//   window_driver.exe close TITLE         asks the window to close, as
//                                         Windows does at a shutdown: for
//                                         the tests' clean-up
//   window_driver.exe size TITLE W H      moves the window to the screen's
//                                         top left corner and sizes it to
//                                         W by H pixels, as far as the
//                                         window lets it, as a user drags
//                                         it there and drags its corner
//   window_driver.exe gone TITLE          waits until no such window is
//
// Where ZARVO_DESKTOP names a desktop, such as the one of a Wine virtual
// desktop of a given size, it works there: keys and clicks go to that
// desktop's input; where that desktop is no more, the window is gone.
//   window_driver.exe clipboard TITLE     prints the text on the clipboard
//   window_driver.exe shown PROGRAM TITLE [ARGUMENT]
//                                         starts PROGRAM, with ARGUMENT
//                                         where given, prints the
//                                         milliseconds until its window
//                                         TITLE is shown, and closes it
//
// Each waits up to 30 s for the window TITLE, a window of no owner where
// one is so titled. Ends with 0, or with 1 when the window does not come or
// is not in front for keys, the control is not there or hidden, or the use
// is wrong.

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

struct Finding {
  const wchar_t* title;
  HWND unowned;
  HWND owned;
};

BOOL CALLBACK FindTitled(HWND window, LPARAM finding_handle) {
  Finding* finding = reinterpret_cast<Finding*>(finding_handle);
  wchar_t title[256];
  if (!IsWindowVisible(window) || GetWindowTextW(window, title, 256) == 0 ||
      wcscmp(title, finding->title) != 0)
    return TRUE;
  if (GetWindow(window, GW_OWNER) == NULL) {
    finding->unowned = window;
    return FALSE;
  }
  if (finding->owned == NULL)
    finding->owned = window;
  return TRUE;
}

// The shown window titled |title|: one of no owner where there is one, as
// a program's main window is; else one that a window owns, such as a
// dialog it opened.
HWND FindShown(const wchar_t* title) {
  Finding finding = {title, NULL, NULL};
  EnumWindows(FindTitled, reinterpret_cast<LPARAM>(&finding));
  return finding.unowned != NULL ? finding.unowned : finding.owned;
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
  if (_wcsicmp(kind, L"Edit") == 0 || _wcsicmp(kind, L"ListBox") == 0)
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

// Each item of the list box |list|: its index, its data, whether it is
// selected, where it lies and its text.
void PrintItems(HWND list) {
  DWORD_PTR count = 0;
  SendMessageTimeoutW(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count);
  static wchar_t text[1 << 15];
  for (int i = 0; i < static_cast<int>(count); ++i) {
    DWORD_PTR length = 0, data = 0, selected = 0;
    SendMessageTimeoutW(list, LB_GETTEXTLEN, i, 0, SMTO_ABORTIFHUNG, 5000,
                        &length);
    text[0] = L'\0';
    if (length < sizeof text / sizeof text[0])
      SendMessageTimeoutW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text),
                          SMTO_ABORTIFHUNG, 5000, &length);
    SendMessageTimeoutW(list, LB_GETITEMDATA, i, 0, SMTO_ABORTIFHUNG, 5000,
                        &data);
    SendMessageTimeoutW(list, LB_GETSEL, i, 0, SMTO_ABORTIFHUNG, 5000,
                        &selected);
    RECT rect = {};
    SendMessageTimeoutW(list, LB_GETITEMRECT, i,
                        reinterpret_cast<LPARAM>(&rect), SMTO_ABORTIFHUNG, 5000,
                        &length);
    printf("item\t%d\t%d\t%ld\t%d\t%ld %ld %ld %ld\t", GetDlgCtrlID(list), i,
           static_cast<long>(data), selected > 0 ? 1 : 0, rect.left, rect.top,
           rect.right, rect.bottom);
    PrintEscaped(text, false);
    printf("\n");
  }
}

BOOL CALLBACK PrintControl(HWND control, LPARAM window_handle) {
  HWND window = reinterpret_cast<HWND>(window_handle);
  if (GetParent(control) != window)
    return TRUE;
  static wchar_t text[1 << 17];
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
  if (_wcsicmp(kind, L"ListBox") == 0)
    PrintItems(control);
  return TRUE;
}

// The control of |window|'s thread that has the focus, or NULL.
HWND Focus(HWND window) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  DWORD thread = GetWindowThreadProcessId(window, NULL);
  return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : NULL;
}

// The id of the control of |window| that has the focus, or 0.
int FocusId(HWND window) {
  HWND focus = Focus(window);
  return focus != NULL && focus != window && IsChild(window, focus)
             ? GetDlgCtrlID(focus)
             : 0;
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
  printf("active\t%d\n", GetForegroundWindow() == window ? 1 : 0);
  printf("focus\t%d\n", FocusId(window));
  EnumChildWindows(window, PrintControl, reinterpret_cast<LPARAM>(window));
  return 0;
}

// --- The keyboard.

void AddKey(INPUT* inputs, int* count, WORD key, bool up) {
  INPUT& input = inputs[(*count)++];
  input = INPUT();
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  if (key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT ||
      key == VK_HOME || key == VK_END || key == VK_PRIOR || key == VK_NEXT ||
      key == VK_DELETE)
    input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
}

const struct {
  const wchar_t* name;
  WORD key;
} kKeyNames[] = {
    {L"Tab", VK_TAB},        {L"Enter", VK_RETURN}, {L"Esc", VK_ESCAPE},
    {L"Space", VK_SPACE},    {L"Up", VK_UP},        {L"Down", VK_DOWN},
    {L"Left", VK_LEFT},      {L"Right", VK_RIGHT},  {L"Home", VK_HOME},
    {L"End", VK_END},        {L"F4", VK_F4},        {L"Delete", VK_DELETE},
    {L"Backspace", VK_BACK},
};

// Adds the presses of |key_name|, as KEY names one; false where it names
// none.
bool AddKeys(INPUT* inputs, int* count, const wchar_t* key_name) {
  if (wcsncmp(key_name, L"text:", 5) == 0) {
    for (const wchar_t* letter = key_name + 5; *letter != L'\0'; ++letter) {
      for (int up = 0; up < 2; ++up) {
        INPUT& input = inputs[(*count)++];
        input = INPUT();
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = *letter;
        input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
      }
    }
    return true;
  }
  WORD held[3];
  int holding = 0;
  const struct {
    const wchar_t* prefix;
    WORD key;
  } kModifiers[] = {
      {L"Shift+", VK_SHIFT}, {L"Ctrl+", VK_CONTROL}, {L"Alt+", VK_MENU}};
  for (bool found = true; found;) {
    found = false;
    for (const auto& modifier : kModifiers) {
      size_t length = wcslen(modifier.prefix);
      if (wcsncmp(key_name, modifier.prefix, length) == 0) {
        held[holding++] = modifier.key;
        key_name += length;
        found = true;
      }
    }
  }
  WORD key = 0;
  for (const auto& name : kKeyNames) {
    if (wcscmp(key_name, name.name) == 0)
      key = name.key;
  }
  if (key == 0 && key_name[0] != L'\0' && key_name[1] == L'\0') {
    SHORT scanned = VkKeyScanW(key_name[0]);
    if (scanned == -1 || (scanned & 0xFF00) != 0)
      return false;
    key = static_cast<WORD>(scanned & 0xFF);
  }
  if (key == 0)
    return false;
  for (int i = 0; i < holding; ++i)
    AddKey(inputs, count, held[i], false);
  AddKey(inputs, count, key, false);
  AddKey(inputs, count, key, true);
  for (int i = holding - 1; i >= 0; --i)
    AddKey(inputs, count, held[i], true);
  return true;
}

// The window in front, once it is one titled |title|, or NULL.
HWND WaitInFront(const wchar_t* title) {
  for (int waited = 0; waited < 30000; waited += 50) {
    HWND front = GetForegroundWindow();
    wchar_t shown[256];
    if (front != NULL && GetWindowTextW(front, shown, 256) > 0 &&
        wcscmp(shown, title) == 0)
      return front;
    Sleep(50);
  }
  fprintf(stderr, "no window titled so is in front\n");
  return NULL;
}

int Keys(const wchar_t* title, int count, wchar_t** specs) {
  static INPUT inputs[4096];
  int length = 0;
  for (int i = 0; i < count; ++i) {
    if (wcslen(specs[i]) > 1000 || !AddKeys(inputs, &length, specs[i])) {
      fprintf(stderr, "no such key: %ls\n", specs[i]);
      return 1;
    }
  }
  if (WaitInFront(title) == NULL)
    return 1;
  UINT sent = SendInput(length, inputs, sizeof inputs[0]);
  if (sent != static_cast<UINT>(length)) {
    fprintf(stderr, "SendInput sent %u of %d: %lu\n", sent, length,
            GetLastError());
    return 1;
  }
  return 0;
}

// --- The mouse.

// Moves the pointer to |at|, on the screen, and presses and lets go of its
// left button there.
int ClickAt(POINT at) {
  if (!SetCursorPos(at.x, at.y)) {
    fprintf(stderr, "the pointer can't be moved: %lu\n", GetLastError());
    return 1;
  }
  INPUT inputs[2] = {};
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  if (SendInput(2, inputs, sizeof inputs[0]) != 2) {
    fprintf(stderr, "SendInput: %lu\n", GetLastError());
    return 1;
  }
  return 0;
}

int Click(HWND window, int id, int item) {
  HWND control = GetDlgItem(window, id);
  if (control == NULL || !IsWindowVisible(control)) {
    fprintf(stderr, "no control %d to click\n", id);
    return 1;
  }
  RECT rect;
  GetClientRect(control, &rect);
  if (item >= 0) {
    DWORD_PTR done = 0;
    if (!SendMessageTimeoutW(control, LB_GETITEMRECT, item,
                             reinterpret_cast<LPARAM>(&rect), SMTO_ABORTIFHUNG,
                             5000, &done) ||
        static_cast<LRESULT>(done) == LB_ERR) {
      fprintf(stderr, "no item %d in the list\n", item);
      return 1;
    }
  }
  POINT middle = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  ClientToScreen(control, &middle);
  return ClickAt(middle);
}

// The title bar's close button, found where the window itself says it
// lies, along the middle of its caption.
int CloseBox(HWND window) {
  RECT frame;
  GetWindowRect(window, &frame);
  TITLEBARINFO bar = {};
  bar.cbSize = sizeof bar;
  GetTitleBarInfo(window, &bar);
  int y = (bar.rcTitleBar.top + bar.rcTitleBar.bottom) / 2;
  for (int x = frame.right - 1; x > frame.left; --x) {
    DWORD_PTR hit = 0;
    SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y),
                        SMTO_ABORTIFHUNG, 5000, &hit);
    if (hit == HTCLOSE) {
      POINT at = {x - 4, y};
      return ClickAt(at);
    }
  }
  fprintf(stderr, "no close button on the title bar\n");
  return 1;
}

// --- What else a user meets.

BOOL CALLBACK PrintBoxControl(HWND control, LPARAM) {
  wchar_t kind[64];
  GetClassNameW(control, kind, 64);
  static wchar_t text[1 << 13];
  GetWindowTextW(control, text, sizeof text / sizeof text[0]);
  int id = GetDlgCtrlID(control);
  if (_wcsicmp(kind, L"Static") == 0 && id == 0xFFFF) {
    printf("text\t");
    PrintEscaped(text, false);
    printf("\n");
  } else if (_wcsicmp(kind, L"Button") == 0 && IsWindowVisible(control)) {
    printf("button\t%d\t", id);
    PrintEscaped(text, false);
    printf("\n");
  }
  return TRUE;
}

BOOL CALLBACK FindOwnedBox(HWND window, LPARAM finding_handle) {
  Finding* finding = reinterpret_cast<Finding*>(finding_handle);
  wchar_t title[256];
  if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) != NULL &&
      GetWindowTextW(window, title, 256) > 0 &&
      wcscmp(title, finding->title) == 0 &&
      GetDlgItem(window, 0xFFFF) != NULL) {
    finding->owned = window;
    return FALSE;
  }
  return TRUE;
}

int Box(const wchar_t* title) {
  for (int waited = 0; waited < 30000; waited += 50) {
    Finding finding = {title, NULL, NULL};
    EnumWindows(FindOwnedBox, reinterpret_cast<LPARAM>(&finding));
    if (finding.owned != NULL) {
      EnumChildWindows(finding.owned, PrintBoxControl, 0);
      printf("focus\t%d\n", FocusId(finding.owned));
      return 0;
    }
    Sleep(50);
  }
  fprintf(stderr, "no message box titled so\n");
  return 1;
}

LRESULT CALLBACK Plain(HWND window, UINT message, WPARAM w, LPARAM l) {
  return DefWindowProcW(window, message, w, l);
}

// The event that ends the cover of the window on this desktop.
HANDLE CoverEvent() {
  wchar_t name[128] = L"window_driver-cover-";
  wchar_t desktop[64] = L"";
  GetEnvironmentVariableW(L"ZARVO_DESKTOP", desktop, 64);
  wcsncat(name, desktop, 64);
  return CreateEventW(NULL, TRUE, FALSE, name);
}

// A window of this program's own in front, in the corner away from
// |window|, answering what Windows sends it until uncover.
int Cover(HWND window) {
  HANDLE ends = CoverEvent();
  WNDCLASSW type = {};
  type.lpfnWndProc = Plain;
  type.hInstance = GetModuleHandleW(NULL);
  type.lpszClassName = L"window_driver";
  RegisterClassW(&type);
  RECT frame;
  GetWindowRect(window, &frame);
  int x = frame.left > 60 ? 0 : GetSystemMetrics(SM_CXSCREEN) - 60;
  HWND cover = CreateWindowW(L"window_driver", L"window_driver",
                             WS_POPUP | WS_BORDER | WS_VISIBLE, x, 0, 60, 40,
                             NULL, NULL, type.hInstance, NULL);
  SetForegroundWindow(cover);
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE))
      DispatchMessageW(&message);
    if (MsgWaitForMultipleObjects(1, &ends, FALSE, INFINITE, QS_ALLINPUT) ==
        WAIT_OBJECT_0)
      break;
  }
  DestroyWindow(cover);
  return 0;
}

int Uncover() {
  HANDLE ends = CoverEvent();
  return ends != NULL && SetEvent(ends) ? 0 : 1;
}

int Close(HWND window) {
  PostMessageW(window, WM_CLOSE, 0, 0);
  return 0;
}

int Size(HWND window, int width, int height) {
  SetWindowPos(window, NULL, 0, 0, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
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

int Shown(wchar_t* program, const wchar_t* title, const wchar_t* argument) {
  static wchar_t line[2048];
  if (argument != NULL)
    _snwprintf(line, 2047, L"\"%ls\" %ls", program, argument);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started;
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  if (!CreateProcessW(program, argument != NULL ? line : NULL, NULL, NULL,
                      FALSE, 0, NULL, NULL, &startup, &started)) {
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
  if ((argc == 4 || argc == 5) && wcscmp(argv[1], L"shown") == 0)
    return Shown(argv[2], argv[3], argc == 5 ? argv[4] : NULL);
  if (argc == 3 && wcscmp(argv[1], L"box") == 0)
    return Box(argv[2]);
  if (argc == 3 && wcscmp(argv[1], L"uncover") == 0)
    return Uncover();
  if (argc < 3)
    return 1;
  HWND window = WaitFor(argv[2]);
  if (window == NULL)
    return 1;
  if (argc == 3 && wcscmp(argv[1], L"controls") == 0)
    return Controls(window);
  if (argc == 3 && wcscmp(argv[1], L"clipboard") == 0)
    return Clipboard(window);
  if (argc >= 4 && wcscmp(argv[1], L"keys") == 0)
    return Keys(argv[2], argc - 3, argv + 3);
  if ((argc == 4 || argc == 5) && wcscmp(argv[1], L"click") == 0)
    return Click(window, _wtoi(argv[3]), argc == 5 ? _wtoi(argv[4]) : -1);
  if (argc == 3 && wcscmp(argv[1], L"closebox") == 0)
    return CloseBox(window);
  if (argc == 3 && wcscmp(argv[1], L"cover") == 0)
    return Cover(window);
  if (argc == 3 && wcscmp(argv[1], L"close") == 0)
    return Close(window);
  if (argc == 5 && wcscmp(argv[1], L"size") == 0)
    return Size(window, _wtoi(argv[3]), _wtoi(argv[4]));
  return 1;
}
