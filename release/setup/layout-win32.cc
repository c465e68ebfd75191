// layout.h's layout of the set-up window, with Windows' calls.

// clang-format off
#include <windows.h>  // first: the others need it
#include <commctrl.h>
// clang-format on

#include "release/setup/layout.h"
#include "release/setup/controls.h"
#include "release/setup/placement.h"
#include "release/setup/setup_ids.h"

namespace {

// The window's measures at 96 DPI: its margins, the gap between what it
// shows, a button's height, an icon's size, and room inside a row before
// its icon.
const int kMargin = 11;
const int kGap = 7;
const int kButtonHeight = 23;
const int kIcon = 16;
const int kInset = 4;
const int kWidth = 640;
const int kLeastWidth = 470;
// The lines the details show at the least, and when the window opens.
const int kFewestDetailLines = 4;
const int kDetailLines = 9;

UINT g_dpi = 96;

int Scale(int pixels) { return MulDiv(pixels, g_dpi, 96); }

// The device context the layout measures text in, with the window's font,
// held from BeginMeasuring to EndMeasuring: one for all that a layout
// measures.
// A layout begun within another (the window sized as it is fitted) uses
// the one already held.
HDC g_dc = NULL;
HGDIOBJ g_old_font = NULL;
HWND g_dc_window = NULL;
int g_measuring = 0;

void BeginMeasuring(HWND window) {
  if (g_measuring++ > 0)
    return;
  g_dc_window = window;
  g_dc = GetDC(window);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  g_old_font = SelectObject(g_dc, font);
}

void EndMeasuring() {
  if (--g_measuring > 0)
    return;
  SelectObject(g_dc, g_old_font);
  ReleaseDC(g_dc_window, g_dc);
  g_dc = NULL;
}

// The size |text| takes in the window's font, wrapped at |width| where it
// is more than 0, else on one line.
SIZE Measure(const wchar_t* text, int width, bool prefixed = false) {
  RECT needed = {0, 0, width > 0 ? width : 1, 0};
  UINT format = DT_CALCRECT | (width > 0 ? DT_WORDBREAK : DT_SINGLELINE) |
                (prefixed ? 0 : DT_NOPREFIX);
  DrawTextW(g_dc, text[0] == L'\0' ? L" " : text, -1, &needed, format);
  SIZE size = {needed.right, needed.bottom};
  return size;
}

// The moves of a layout, made at once at its end.
HDWP g_moves = NULL;

// Places the control |id|; hides it, where not |shown|, once the focus has
// left it for the list of rows. One that is hidden and stays so is left
// where it is.
void PlaceControl(int id, bool shown, int left, int top, int width,
                  int height) {
  HWND control = Control(id);
  if (!shown && (GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) == 0)
    return;
  if (!shown && GetFocus() == control)
    SetFocus(Control(IDC_ROWS));
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE |
                     (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  if (g_moves != NULL)
    g_moves = DeferWindowPos(g_moves, control, NULL, left, top, width, height,
                             flags);
  if (g_moves == NULL)
    SetWindowPos(control, NULL, left, top, width, height, flags);
}

int ButtonWidth(int id) {
  wchar_t text[128];
  GetWindowTextW(Control(id), text, 128);
  return Measure(text, 0, true).cx + Scale(24);
}

int DetailsHeight(int lines) {
  return lines * Measure(L"X", 0).cy + Scale(8);
}

// The rows' measures at a client width: where the rows' text and their
// buttons begin, and how wide each is.
struct Columns {
  int text_left;  // within the list
  int text_width;
  int button_left;
  int button_width;
  int list_width;
};

Columns ColumnsAt(const LayoutAsked& asked, int width) {
  int button_width = Scale(120);
  const int kButtons[] = {IDC_ROW_BUTTON + ROW_EDITOR,
                          IDC_ROW_BUTTON + ROW_ALIAS,
                          IDC_ROW_BUTTON + ROW_DEBUGGER,
                          IDC_ROW_BUTTON + ROW_TEXT_FILES,
                          IDC_ROW_BUTTON + ROW_FEATURE, IDC_STORE_SWITCHES};
  for (int id : kButtons) {
    if (ButtonWidth(id) > button_width)
      button_width = ButtonWidth(id);
  }
  // The steps' buttons, with the shield beside their words.
  const int kSteps[] = {IDC_ROW_BUTTON + ROW_PLACES, IDC_TAKE_OUT};
  for (int id : kSteps) {
    int needed = StepButtonWidth(ButtonWidth(id), asked.shield, g_dpi);
    if (needed > button_width)
      button_width = needed;
  }
  Columns columns;
  columns.button_width = button_width;
  columns.button_left = width - Scale(kMargin) - button_width;
  columns.list_width = columns.button_left - Scale(kGap) - Scale(kMargin);
  columns.text_left = Scale(kInset) + Scale(kIcon) + Scale(kGap);
  columns.text_width = columns.list_width - columns.text_left - Scale(kInset);
  if (columns.text_width < Scale(100))
    columns.text_width = Scale(100);
  return columns;
}

// The height of a row whose sentence is |sentence|: its button's, or its
// sentence's, wrapped, begun where a button's words are.
int RowHeight(const wchar_t* sentence, int text_width) {
  const int line = Measure(L"X", 0).cy;
  const int offset = (Scale(kButtonHeight) - line) / 2;
  int text = Measure(sentence, text_width).cy;
  int height = offset + text + offset;
  return (height > Scale(kButtonHeight) ? height : Scale(kButtonHeight)) +
         Scale(kGap);
}

// Lays out at a client area of |width| by |height|; gives the height that
// all but the details take. Places the controls where |place|.
int LayOutAt(const LayoutAsked& asked, int width, int height, bool place) {
  const Columns columns = ColumnsAt(asked, width);
  const int margin = Scale(kMargin), gap = Scale(kGap);
  const int button_height = Scale(kButtonHeight);
  HWND list = Control(IDC_ROWS);
  int top = margin;
  int list_height = 0;
  bool row_buttons[ROW_COUNT] = {};
  for (int i = 0; i < asked.count; ++i) {
    const RowView& row = asked.view->rows[asked.items[i]];
    int row_height = RowHeight(row.sentence, columns.text_width);
    if (place) {
      SendMessageW(list, LB_SETITEMHEIGHT, i, row_height);
      if (row.button) {
        row_buttons[asked.items[i]] = true;
        PlaceControl(IDC_ROW_BUTTON + asked.items[i], true,
                     columns.button_left, top + list_height,
                     columns.button_width, button_height);
      }
    }
    list_height += row_height;
  }
  if (place) {
    for (int row = 0; row < ROW_COUNT; ++row) {
      if (!row_buttons[row] && Control(IDC_ROW_BUTTON + row) != NULL)
        PlaceControl(IDC_ROW_BUTTON + row, false, 0, 0, 0, 0);
    }
    PlaceControl(IDC_ROWS, true, margin, top, columns.list_width,
                 list_height);
  }
  top += list_height;
  // The editor's switches, under the rows.
  SIZE label = Measure(L"Editor's switches:", 0);
  if (place) {
    int field_left = margin + label.cx + gap;
    PlaceControl(IDC_SWITCHES_LABEL, true, margin,
                 top + (button_height - label.cy) / 2, label.cx, label.cy);
    PlaceControl(IDC_SWITCHES, true, field_left, top,
                 columns.button_left - gap - field_left, button_height);
    PlaceControl(IDC_STORE_SWITCHES, true, columns.button_left, top,
                 columns.button_width, button_height);
  }
  top += button_height + gap;
  // The check at sign-in.
  const int glyph = Scale(18);
  SIZE sign_in = Measure(
      L"At sign-in, tell me when Windows takes Notepad's starts back",
      width - 2 * margin - glyph);
  if (place)
    PlaceControl(IDC_SIGN_IN, true, margin, top, width - 2 * margin,
                 sign_in.cy + Scale(4));
  top += sign_in.cy + Scale(4) + gap;
  SIZE details_label = Measure(L"Details:", 0);
  if (place)
    PlaceControl(IDC_DETAILS_LABEL, true, margin, top,
                 details_label.cx, details_label.cy);
  top += details_label.cy + Scale(3);
  // The foot: the line of what was said, Take out, Close.
  const int close_width = ButtonWidth(IDCANCEL) > Scale(88)
                              ? ButtonWidth(IDCANCEL)
                              : Scale(88);
  const bool take_out = asked.view->take_out;
  const int take_out_width = columns.button_width;
  const int status_width = width - 2 * margin - gap - close_width -
                           (take_out ? take_out_width + gap : 0);
  int status_height = Measure(asked.status, status_width).cy;
  int foot = status_height > button_height ? status_height : button_height;
  int fixed = top + gap + foot + margin;
  int details = height - fixed;
  if (details < DetailsHeight(kFewestDetailLines))
    details = DetailsHeight(kFewestDetailLines);
  if (place) {
    PlaceControl(IDC_DETAILS, true, margin, top, width - 2 * margin,
                 details);
    int foot_top = top + details + gap;
    PlaceControl(IDC_STATUS, true, margin,
                 foot_top + (foot - status_height) / 2, status_width,
                 status_height);
    PlaceControl(IDC_TAKE_OUT, take_out,
                 width - margin - close_width - gap - take_out_width,
                 foot_top + foot - button_height, take_out_width,
                 button_height);
    PlaceControl(IDCANCEL, true, width - margin - close_width,
                 foot_top + foot - button_height, close_width, button_height);
  }
  return fixed;
}

// The window's size for a client area of |width| by |height|.
SIZE WindowSize(HWND window, int width, int height) {
  RECT rect = {0, 0, width, height};
  DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  DWORD extended = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  AdjustWindowRectEx(&rect, style, FALSE, extended);
  SIZE size = {rect.right - rect.left, rect.bottom - rect.top};
  return size;
}

int LeastHeight(const LayoutAsked& asked) {
  return LayOutAt(asked, Scale(kLeastWidth), 0, false) +
         DetailsHeight(kFewestDetailLines);
}

HICON g_icons[3];
UINT g_icons_dpi = 0;

// Common controls 6 have it from Windows Vista on.
typedef HRESULT(WINAPI* LoadIconWithScaleDownFunction)(HINSTANCE instance,
                                                       LPCWSTR name, int width,
                                                       int height, HICON* icon);

void LoadIcons() {
  if (g_icons_dpi == g_dpi)
    return;
  LoadIconWithScaleDownFunction load =
      reinterpret_cast<LoadIconWithScaleDownFunction>(
          reinterpret_cast<void*>(GetProcAddress(
              GetModuleHandleW(L"comctl32.dll"), "LoadIconWithScaleDown")));
  // IDI_INFORMATION, IDI_WARNING and IDI_QUESTION, as wide names.
  const LPCWSTR kIcons[] = {MAKEINTRESOURCEW(32516), MAKEINTRESOURCEW(32515),
                            MAKEINTRESOURCEW(32514)};
  int size = Scale(kIcon);
  for (int i = 0; i < 3; ++i) {
    if (g_icons[i] != NULL)
      DestroyIcon(g_icons[i]);
    g_icons[i] = NULL;
    if (load == NULL || FAILED(load(NULL, kIcons[i], size, size, &g_icons[i])))
      g_icons[i] = static_cast<HICON>(
          LoadImageW(NULL, kIcons[i], IMAGE_ICON, size, size, LR_SHARED));
  }
  g_icons_dpi = g_dpi;
}

typedef UINT(WINAPI* GetDpiForWindowFunction)(HWND window);

}  // namespace

UINT WindowDpi(HWND window) {
  GetDpiForWindowFunction get_dpi =
      reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void*>(
          GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (get_dpi != NULL) {
    UINT dpi = get_dpi(window);
    if (dpi != 0)
      return dpi;
  }
  HDC screen = GetDC(NULL);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(NULL, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

void LayOut(const LayoutAsked& asked, int width, int height) {
  g_dpi = WindowDpi(asked.window);
  BeginMeasuring(asked.window);
  g_moves = BeginDeferWindowPos(ROW_COUNT + 16);
  LayOutAt(asked, width, height, true);
  if (g_moves != NULL)
    EndDeferWindowPos(g_moves);
  g_moves = NULL;
  EndMeasuring();
  InvalidateRect(asked.window, NULL, TRUE);
}

SIZE LeastWindowSize(const LayoutAsked& asked) {
  g_dpi = WindowDpi(asked.window);
  BeginMeasuring(asked.window);
  SIZE size = WindowSize(asked.window, Scale(kLeastWidth), LeastHeight(asked));
  EndMeasuring();
  return size;
}

void Fit(const LayoutAsked& asked, bool opening) {
  HWND window = asked.window;
  g_dpi = WindowDpi(window);
  LoadIcons();
  BeginMeasuring(window);
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
  const Monitor monitor = {
      {info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right,
       info.rcMonitor.bottom},
      {info.rcWork.left, info.rcWork.top, info.rcWork.right,
       info.rcWork.bottom}};
  RECT client;
  GetClientRect(window, &client);
  RECT now;
  GetWindowRect(window, &now);
  SIZE frame = WindowSize(window, 0, 0);
  FitAsked fit = {opening ? Scale(kWidth) : client.right,
                  0,
                  0,
                  frame.cx,
                  frame.cy,
                  {now.left, now.top, now.right, now.bottom},
                  opening};
  const int width = FitClientWidth(monitor, fit);
  fit.least_height = LeastHeight(asked);
  fit.height = opening ? LayOutAt(asked, width, 0, false) +
                             DetailsHeight(kDetailLines)
                       : client.bottom;
  SIZE size = WindowSize(window, width, FitClientHeight(monitor, fit));
  const Area placed = PlaceWindow(monitor, fit, size.cx, size.cy);
  // A window whose size changes lays itself out as it is told of it
  // (WM_SIZE); one that keeps its size is laid out here.
  RECT before = client;
  SetWindowPos(window, NULL, placed.left, placed.top, size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  GetClientRect(window, &client);
  if (client.right == before.right && client.bottom == before.bottom)
    LayOut(asked, client.right, client.bottom);
  EndMeasuring();
}

void DrawRow(const DRAWITEMSTRUCT& draw, const RowView& row) {
  HDC dc = draw.hDC;
  g_dpi = WindowDpi(draw.hwndItem);
  LoadIcons();
  const bool selected = (draw.itemState & ODS_SELECTED) != 0;
  RECT item = draw.rcItem;
  // The row's own part, the gap below it the list's.
  RECT area = item;
  area.bottom -= Scale(kGap);
  FillRect(dc, &item, GetSysColorBrush(COLOR_WINDOW));
  FillRect(dc, &area,
           GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  HFONT font = reinterpret_cast<HFONT>(
      SendMessageW(GetParent(draw.hwndItem), WM_GETFONT, 0, 0));
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metrics;
  GetTextMetricsW(dc, &metrics);
  const int line = metrics.tmHeight;
  const int offset = (Scale(kButtonHeight) - line) / 2;
  DrawIconEx(dc, item.left + Scale(kInset),
             item.top + (Scale(kButtonHeight) - Scale(kIcon)) / 2,
             g_icons[row.state], Scale(kIcon), Scale(kIcon), 0, NULL,
             DI_NORMAL);
  RECT text = area;
  text.left += Scale(kInset) + Scale(kIcon) + Scale(kGap);
  text.right -= Scale(kInset);
  text.top += offset;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT
                                        : COLOR_WINDOWTEXT));
  DrawTextW(dc, row.sentence, -1, &text, DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  if ((draw.itemState & ODS_FOCUS) != 0)
    DrawFocusRect(dc, &area);
}
