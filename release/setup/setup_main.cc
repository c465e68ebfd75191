// zarvo-setup.exe: the release's window, one page for the whole set-up. It
// shows the editor that is set and lets the user choose it with the
// standard Open dialog, storing only a path that checks out as
// set-editor.cmd checks it; shows what each of Notepad's places holds and
// puts the launcher in them or takes it out, by a run of zarvo-check.exe
// beside it (with administrator rights, which Windows' prompt asks for
// where the window lacks them), whose lines it shows; and shows each road
// that bypasses the launcher on Windows 11, with the button that opens the
// page of Settings that changes it, or copies the command that removes
// another tool's Debugger. The state is read again each time the window is
// activated. What it finds and says is the release's code, shared with
// zarvo-check.exe (editor_words.h, places.h, roads.h, road_words.h).
//
// It links no C runtime, as the launcher doesn't.

// clang-format off
#include <windows.h>  // first: the others need it
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>
// clang-format on

#include "command/command.h"
#include "release/core/editor_words.h"
#include "release/core/line.h"
#include "release/core/places.h"
#include "release/core/road_words.h"
#include "release/core/roads.h"
#include "release/core/run_pipe.h"
#include "release/setup/setup_ids.h"
#include "release/core/wide.h"

namespace {

// Where the window is, and what lies beside this program.
HWND g_window = NULL;
wchar_t g_launcher[PathLimit];
wchar_t g_checker[PathLimit];
bool g_administrator = false;
Place g_places[kMostPlaces];
int g_place_count = 0;

// What the release's code says, for a control: each line, or, where
// |g_paragraphs|, each paragraph whole, as the words were wrapped for a
// console: an indented line goes on the paragraph before it, and so does a
// line in lower case behind one that ends no sentence.
const int kSaidSize = 1 << 16;
wchar_t g_said[kSaidSize];
int g_said_length = 0;
bool g_paragraphs = false;
bool g_at_line_start = true;
const wchar_t kMore[] = L"\r\n(more than this window holds)";

void Said(const wchar_t* text) {
  const int room = kSaidSize - 1 - (sizeof kMore / sizeof kMore[0]);
  for (; *text != L'\0'; ++text) {
    if (g_said_length >= room) {
      g_said_length = room;
      AppendWide(g_said + g_said_length, kMore);
      g_said_length += sizeof kMore / sizeof kMore[0] - 1;
      return;
    }
    g_said[g_said_length++] = *text;
  }
  g_said[g_said_length] = L'\0';
}

void BeginSaying(bool paragraphs) {
  g_said_length = 0;
  g_said[0] = L'\0';
  g_paragraphs = paragraphs;
  g_at_line_start = true;
}

bool EndsSentence(wchar_t letter) {
  return letter == L'.' || letter == L':' || letter == L'!' || letter == L'?';
}

}  // namespace

// The window's sink for the lines of the release's code (line.h).
void WriteLinePart(bool, const wchar_t* part, bool line_ends) {
  if (g_at_line_start) {
    bool indented = part[0] == L' ' && part[1] == L' ';
    if (g_paragraphs)
      while (*part == L' ')
        ++part;
    bool goes_on = g_paragraphs && g_said_length > 0 &&
                   (indented || (!EndsSentence(g_said[g_said_length - 1]) &&
                                 *part >= L'a' && *part <= L'z'));
    if (g_said_length > 0)
      Said(goes_on ? L" " : L"\r\n");
  }
  Said(part);
  g_at_line_start = line_ends;
}

// No C runtime: what the compiler may call for a structure set to zero.
extern "C" void* memset(void* target, int value, size_t size) {
  unsigned char* bytes = static_cast<unsigned char*>(target);
  while (size-- > 0)
    *bytes++ = static_cast<unsigned char>(value);
  return target;
}

namespace {

void SetText(int id, const wchar_t* text) {
  SetDlgItemTextW(g_window, id, text);
}

// Sets control |id|'s text to what was said.
void ShowSaid(int id) { SetText(id, g_said); }

void Show(int id, bool shown) {
  ShowWindow(GetDlgItem(g_window, id), shown ? SW_SHOW : SW_HIDE);
}

void Enable(int id, bool enabled) {
  EnableWindow(GetDlgItem(g_window, id), enabled ? TRUE : FALSE);
}

// Says the line of the window's own, |before|, |path| and |after|, for
// control |id|.
void ShowLine(int id, const char* before, const wchar_t* path = L"",
              const char* after = "") {
  BeginSaying(true);
  Say(before, path, after);
  ShowSaid(id);
}

// Puts control |id| at |left|, |top|, |width|, |height| in dialog units.
void PutAt(int id, int left, int top, int width, int height) {
  RECT rect = {left, top, left + width, top + height};
  MapDialogRect(g_window, &rect);
  SetWindowPos(GetDlgItem(g_window, id), NULL, rect.left, rect.top,
               rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// The Windows 11 group: its rows, as many as apply, one under the other.
const int kRoadsTop = 188;
const int kRowTop = 200;
const int kRowPitch = 40;
bool g_rows[ROW_COUNT];
// The commands that remove another tool's Debugger, a line each.
wchar_t g_commands[4 * 1024];

void Layout() {
  int top = kRowTop;
  bool any = false;
  for (int row = 0; row < ROW_COUNT; ++row) {
    // The Notepad app's second button goes with the row of its alias.
    bool shown = g_rows[row] && row != ROW_APP;
    Show(IDC_ROW_LABEL + row, shown);
    Show(IDC_ROW_TEXT + row, shown);
    Show(IDC_ROW_BUTTON + row, g_rows[row] && row != ROW_UNTOLD);
    if (!shown)
      continue;
    any = true;
    PutAt(IDC_ROW_LABEL + row, 12, top + 2, 56, 8);
    PutAt(IDC_ROW_TEXT + row, 70, top, 200, 36);
    if (row != ROW_UNTOLD)
      PutAt(IDC_ROW_BUTTON + row, 278, top, 110, 14);
    if (row == ROW_ALIAS)
      PutAt(IDC_ROW_BUTTON + ROW_APP, 278, top + 18, 110, 14);
    top += kRowPitch;
  }
  Show(IDC_ALL_WELL, !any);
  if (!any) {
    PutAt(IDC_ALL_WELL, 12, kRowTop, 376, 16);
    top += 20;
  }
  PutAt(IDC_ROADS_GROUP, 6, kRoadsTop, 388, top - kRoadsTop);
  PutAt(IDC_STATUS, 6, top + 8, 320, 8);
  PutAt(IDCANCEL, 338, top + 5, 56, 14);
  // The window fits its page.
  RECT page = {0, 0, 400, top + 25};
  MapDialogRect(g_window, &page);
  DWORD style = static_cast<DWORD>(GetWindowLongPtrW(g_window, GWL_STYLE));
  DWORD extended = static_cast<DWORD>(GetWindowLongPtrW(g_window, GWL_EXSTYLE));
  AdjustWindowRectEx(&page, style, FALSE, extended);
  SetWindowPos(g_window, NULL, 0, 0, page.right - page.left,
               page.bottom - page.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// What a place's outcome in the last run was, to be shown beside it.
PlaceOutcome g_outcomes[kMostPlaces];
bool g_outcomes_known = false;

// Says what each place holds, what Windows starts in its place, and where
// the last step stopped.
void ShowPlaces(const Road* roads) {
  BeginSaying(false);
  if (g_place_count == 0)
    Say("Notepad's places can't be found: Windows does not tell its folder, "
        "or gives a path too long to hold them.");
  for (int i = 0; i < g_place_count; ++i) {
    SayPlace(g_places[i], roads[i], g_launcher);
    if (g_outcomes_known && g_outcomes[i].failed) {
      AppendText("  The last step stopped here");
      if (g_outcomes[i].error != 0) {
        AppendText(" (Windows error ");
        AppendNumber(g_outcomes[i].error);
        AppendText(")");
      }
      AppendText(".");
      EndLine();
    }
  }
  ShowSaid(IDC_PLACES);
}

// Enables the steps on the places where they have something to do, and
// says why not where they don't, and that they ask for administrator
// rights where the window lacks them.
void ShowSteps(const FileKind* kinds) {
  bool checker = GetFileAttributesW(g_checker) != INVALID_FILE_ATTRIBUTES;
  bool launcher = ClassifyFile(g_launcher, g_launcher) == kThisLauncher;
  bool everywhere = true, anywhere = false, blocked = false, other = false,
       untold = false;
  if (g_place_count == 0)
    everywhere = false;
  for (int i = 0; i < g_place_count; ++i) {
    everywhere = everywhere && kinds[i] == kThisLauncher;
    anywhere = anywhere || IsAnyLauncher(kinds[i]);
    blocked = blocked || BlocksInstall(kinds[i]);
    untold = untold || kinds[i] == kUnknownFile;
    other = other || (BlocksInstall(kinds[i]) && kinds[i] != kUnknownFile);
  }
  Enable(IDC_INSTALL, checker && launcher && !everywhere && !blocked);
  Enable(IDC_UNINSTALL, checker && anywhere && !untold);
  // One paragraph, its sentences in turn.
  BeginSaying(true);
  if (!checker) {
    AppendText(
        "zarvo-check.exe must be beside zarvo-setup.exe, as it is in "
        "the release's zip, to change the places.");
  } else if (!launcher) {
    AppendText(
        "The notepad.exe beside zarvo-setup.exe is not this launcher, "
        "or can't be read: unpack the release's zip again.");
  } else {
    if (everywhere)
      AppendText("Every place holds this launcher. ");
    else if (other)
      AppendText(
          "Put in place never replaces another program, such as "
          "Windows' own Notepad (see Notepad's file below). ");
    else if (untold)
      AppendText(
          "What a place holds can't be told, so neither step is "
          "taken. ");
    if (!anywhere && !untold)
      AppendText("No place holds a launcher to take out. ");
    if (!g_administrator)
      AppendText("Both steps ask for administrator rights.");
  }
  EndLine();
  ShowSaid(IDC_PLACES_NOTE);
}

// Fills the rows of the Windows 11 group from what bypasses the launcher.
void ShowRoads(const Road* roads, const FileKind* kinds) {
  for (int row = 0; row < ROW_COUNT; ++row)
    g_rows[row] = false;
  // One note for each road, the Debugger's all in one row.
  const struct {
    RoadKind kind;
    int row;
  } kRows[] = {{kRoadToTheApp, ROW_ALIAS},
               {kRoadToDebugger, ROW_DEBUGGER},
               {kRoadUnknown, ROW_UNTOLD}};
  int commands = 0;
  g_commands[0] = L'\0';
  for (const auto& row : kRows) {
    BeginSaying(true);
    for (int i = 0; i < g_place_count; ++i) {
      if (roads[i].kind != row.kind || !IsFirstPlaceOfBypass(roads, i))
        continue;
      WarnOfBypass(roads, g_places, g_place_count, i);
      g_rows[row.row] = true;
    }
    if (g_rows[row.row])
      ShowSaid(IDC_ROW_TEXT + row.row);
  }
  // The commands the copy button copies, a line each, where cmd runs them
  // as printed.
  BeginSaying(false);
  for (int i = 0; i < g_place_count; ++i) {
    if (roads[i].kind != kRoadToDebugger || !IsFirstPlaceOfBypass(roads, i) ||
        !QuotesAsItStands(roads[i].subkey))
      continue;
    AppendDebuggerRemoval(roads[i]);
    EndLine();
  }
  if (g_said_length > 0)
    Said(L"\r\n");
  AppendWithin(g_commands, sizeof g_commands / sizeof g_commands[0], &commands,
               g_said);
  Enable(IDC_ROW_BUTTON + ROW_DEBUGGER, commands != 0);
  g_rows[ROW_APP] = g_rows[ROW_ALIAS];
  TextFileRoad text_file;
  FindTextFileRoad(g_launcher, &text_file);
  BeginSaying(true);
  if (WarnOfTextFileRoad(text_file)) {
    g_rows[ROW_TEXT_FILES] = true;
    ShowSaid(IDC_ROW_TEXT + ROW_TEXT_FILES);
  }
  for (int i = 0; i < g_place_count; ++i)
    g_rows[ROW_FEATURE] = g_rows[ROW_FEATURE] || kinds[i] == kAnotherFile;
  if (g_rows[ROW_FEATURE])
    ShowLine(IDC_ROW_TEXT + ROW_FEATURE,
             "Another program, such as Windows' own Notepad, is in a place "
             "above. Where it is Notepad, remove it in Settings > System > "
             "Optional features: its places are then free.");
  ShowLine(IDC_ALL_WELL,
           "Nothing else takes Notepad's starts: Windows starts what lies in "
           "its places.");
  Layout();
}

// What the last choice of an editor came to, said below the editor's state.
wchar_t g_choice[32768 + 512];

// Reads the state again and shows it.
void Refresh() {
  BeginSaying(true);
  SayEditorSetting(g_launcher, NULL);
  if (g_choice[0] != L'\0') {
    Said(L"\r\n");
    Said(g_choice);
  }
  ShowSaid(IDC_EDITOR);
  Road roads[kMostPlaces];
  FileKind kinds[kMostPlaces];
  for (int i = 0; i < g_place_count; ++i) {
    FindRoad(g_places[i].path, &roads[i]);
    kinds[i] = ClassifyFile(g_places[i].path, g_launcher);
  }
  ShowPlaces(roads);
  ShowSteps(kinds);
  ShowRoads(roads, kinds);
}

// The editor: chosen with the Open dialog, judged as set-editor.cmd judges
// a path, stored where it checks out, and said either way.
wchar_t g_chosen[32768];

// Keeps what was said of the last choice, and shows it.
void KeepChoice() {
  int length = 0;
  g_choice[0] = L'\0';
  AppendWithin(g_choice, sizeof g_choice / sizeof g_choice[0], &length, g_said);
  Refresh();
}

void ChooseEditor() {
  OPENFILENAMEW open = {};
  open.lStructSize = sizeof open;
  open.hwndOwner = g_window;
  open.lpstrFilter = L"Programs (*.exe)\0*.exe\0";
  g_chosen[0] = L'\0';
  open.lpstrFile = g_chosen;
  open.nMaxFile = sizeof g_chosen / sizeof g_chosen[0];
  open.lpstrTitle = L"Choose the editor's program";
  open.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST |
               OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_DONTADDTORECENT;
  if (!GetOpenFileNameW(&open)) {
    DWORD error = CommDlgExtendedError();
    BeginSaying(true);
    if (error != 0) {
      AppendText("The Open dialog failed (error ");
      AppendNumber(error);
      AppendText("), so nothing was stored.");
      EndLine();
    }
    KeepChoice();
    return;
  }
  wchar_t full[PathLimit];
  const char* refusal = JudgeEditorPath(g_chosen, g_launcher, full);
  BeginSaying(true);
  if (refusal != NULL) {
    SayEditorRefusal("Not stored: ", full[0] != L'\0' ? full : g_chosen,
                     refusal);
  } else {
    if (StoreEditorSetting(full))
      Say("Stored in HKCU\\Software\\Zarvo, ZarvoPath: ", full);
    else
      SayEditorRefusal("Not stored: ", full, "the value could not be written");
  }
  KeepChoice();
}

// A run of zarvo-check.exe on the places, and what it hands back.
const UINT kRunEnded = WM_APP + 1;
bool g_running = false;
HANDLE g_pipe = INVALID_HANDLE_VALUE;
HANDLE g_process = NULL;
// What the run wrote: UTF-16, read as bytes, as a read may end in the
// middle of a letter.
const int kRunSize = 1 << 17;
char g_run[kRunSize];
int g_run_length = 0;
bool g_run_cut = false;
DWORD g_run_code = 0;

DWORD WINAPI WatchRun(void*) {
  OVERLAPPED overlapped = {};
  overlapped.hEvent = CreateEventW(NULL, TRUE, FALSE, NULL);
  bool connected = ConnectNamedPipe(g_pipe, &overlapped) != FALSE;
  DWORD error = GetLastError();
  if (!connected && error == ERROR_PIPE_CONNECTED) {
    connected = true;
  } else if (!connected && error == ERROR_IO_PENDING) {
    // Until the run connects, or ends without having done so.
    HANDLE waits[] = {overlapped.hEvent, g_process};
    DWORD transferred;
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0)
      connected = GetOverlappedResult(g_pipe, &overlapped, &transferred,
                                      FALSE) != FALSE;
    else
      CancelIo(g_pipe);
  }
  while (connected) {
    char chunk[4096];
    DWORD read = 0;
    ResetEvent(overlapped.hEvent);
    if (!ReadFile(g_pipe, chunk, sizeof chunk, &read, &overlapped) &&
        (GetLastError() != ERROR_IO_PENDING ||
         !GetOverlappedResult(g_pipe, &overlapped, &read, TRUE)))
      break;  // the run has ended, and closed its end
    for (DWORD i = 0; i < read; ++i) {
      if (g_run_length < kRunSize)
        g_run[g_run_length++] = chunk[i];
      else
        g_run_cut = true;
    }
  }
  WaitForSingleObject(g_process, INFINITE);
  GetExitCodeProcess(g_process, &g_run_code);
  CloseHandle(overlapped.hEvent);
  PostMessageW(g_window, kRunEnded, 0, 0);
  return 0;
}

void EnableSteps(bool enabled) {
  const int kSteps[] = {IDC_CHOOSE, IDC_INSTALL, IDC_UNINSTALL};
  for (int id : kSteps)
    Enable(id, enabled);
}

void StartRun(bool install) {
  if (g_running)
    return;
  wchar_t name[64];
  int length = 0;
  AppendWithin(name, 64, &length, kRunPipePrefix);
  AppendDecimal(name, 64, &length, GetCurrentProcessId());
  AppendWithin(name, 64, &length, L"-");
  AppendDecimal(name, 64, &length, GetTickCount());
  g_pipe =
      CreateNamedPipeW(name,
                       PIPE_ACCESS_INBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE |
                           FILE_FLAG_OVERLAPPED,
                       PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT |
                           PIPE_REJECT_REMOTE_CLIENTS,
                       1, 0, 1 << 16, 0, NULL);
  wchar_t parameters[2 * PathLimit + 80];
  length = 0;
  AppendWithin(parameters, sizeof parameters / sizeof parameters[0], &length,
               install ? L"install \"" : L"uninstall ");
  if (install) {
    AppendWithin(parameters, sizeof parameters / sizeof parameters[0], &length,
                 g_launcher);
    AppendWithin(parameters, sizeof parameters / sizeof parameters[0], &length,
                 L"\" ");
  }
  AppendWithin(parameters, sizeof parameters / sizeof parameters[0], &length,
               name);
  SHELLEXECUTEINFOW start = {};
  start.cbSize = sizeof start;
  start.fMask =
      SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  start.hwnd = g_window;
  // Where the window has the rights, the run has them too; else Windows
  // asks the user for them.
  start.lpVerb = g_administrator ? NULL : L"runas";
  start.lpFile = g_checker;
  start.lpParameters = parameters;
  start.nShow = SW_HIDE;
  BeginSaying(true);
  if (g_pipe == INVALID_HANDLE_VALUE || !ShellExecuteExW(&start) ||
      start.hProcess == NULL) {
    DWORD error = GetLastError();
    if (error == ERROR_CANCELLED) {
      Say("The step was not taken: the prompt for administrator rights was "
          "declined.");
    } else {
      AppendText("zarvo-check.exe could not be started (Windows error ");
      AppendNumber(error);
      AppendText("), so nothing was changed.");
      EndLine();
    }
    ShowSaid(IDC_RUN);
    if (g_pipe != INVALID_HANDLE_VALUE)
      CloseHandle(g_pipe);
    g_pipe = INVALID_HANDLE_VALUE;
    return;
  }
  g_process = start.hProcess;
  g_running = true;
  g_run_length = 0;
  g_run_cut = false;
  g_outcomes_known = false;
  EnableSteps(false);
  SetText(IDC_RUN, install ? L"Putting the launcher in place..."
                           : L"Taking the launcher out...");
  HANDLE watcher = CreateThread(NULL, 0, WatchRun, NULL, 0, NULL);
  if (watcher != NULL)
    CloseHandle(watcher);
}

void FinishRun() {
  CloseHandle(g_pipe);
  CloseHandle(g_process);
  g_pipe = INVALID_HANDLE_VALUE;
  g_process = NULL;
  g_running = false;
  // The run's lines, and the outcomes among them.
  const wchar_t* text = reinterpret_cast<const wchar_t*>(g_run);
  int letters = g_run_length / static_cast<int>(sizeof(wchar_t));
  BeginSaying(false);
  int at = 0;
  RunLine line;
  while (ReadRunLine(text, letters, &at, &line)) {
    if (line.is_outcome) {
      if (line.place >= 0) {
        g_outcomes[line.place] = line.outcome;
        g_outcomes_known = true;
      }
      continue;
    }
    if (g_said_length > 0)
      Said(L"\r\n");
    for (int j = 0; j < line.said_length; ++j) {
      wchar_t letter[2] = {line.said[j], L'\0'};
      Said(letter);
    }
  }
  if (g_run_cut)
    Say("(The run said more than this window holds.)");
  if (g_run_code != 0 && g_run_code != 1) {
    AppendText("zarvo-check.exe ended with exit code ");
    AppendNumber(g_run_code);
    AppendText(
        ", so what it did can't be told: take the step again, which "
        "cleans up after a run that was cut short.");
    EndLine();
  }
  ShowSaid(IDC_RUN);
  EnableSteps(true);
  Refresh();
}

// Opens the page of Settings that |uri| names, and says so.
void OpenSettings(const wchar_t* uri, const char* page) {
  HINSTANCE opened =
      ShellExecuteW(g_window, L"open", uri, NULL, NULL, SW_SHOWNORMAL);
  BeginSaying(true);
  AppendText(reinterpret_cast<INT_PTR>(opened) > 32
                 ? "Opened Settings: "
                 : "Settings could not be opened: ");
  AppendText(page);
  AppendText(".");
  EndLine();
  ShowSaid(IDC_STATUS);
}

void CopyCommands() {
  bool copied = false;
  if (OpenClipboard(g_window)) {
    EmptyClipboard();
    SIZE_T size = (lstrlenW(g_commands) + 1) * sizeof g_commands[0];
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    void* target = memory == NULL ? NULL : GlobalLock(memory);
    if (target != NULL) {
      CopyMemory(target, g_commands, size);
      GlobalUnlock(memory);
      copied = SetClipboardData(CF_UNICODETEXT, memory) != NULL;
    }
    if (!copied && memory != NULL)
      GlobalFree(memory);
    CloseClipboard();
  }
  ShowLine(IDC_STATUS, copied
                           ? "Copied. Paste it into a Command Prompt opened as "
                             "administrator."
                           : "The command could not be copied.");
}

// The page of Settings that each row's button opens, and its name there.
const struct {
  int row;
  const wchar_t* uri;
  const char* page;
} kSettingsPages[] = {
    {ROW_ALIAS, L"ms-settings:advanced-apps", "App execution aliases"},
    {ROW_APP, L"ms-settings:appsfeatures", "Installed apps"},
    {ROW_TEXT_FILES, L"ms-settings:defaultapps", "Default apps"},
    {ROW_FEATURE, L"ms-settings:optionalfeatures", "Optional features"},
};

void Command(int id) {
  for (const auto& settings : kSettingsPages) {
    if (id == IDC_ROW_BUTTON + settings.row) {
      OpenSettings(settings.uri, settings.page);
      return;
    }
  }
  switch (id) {
    case IDC_CHOOSE:
      ChooseEditor();
      break;
    case IDC_INSTALL:
    case IDC_UNINSTALL:
      StartRun(id == IDC_INSTALL);
      break;
    case IDC_ROW_BUTTON + ROW_DEBUGGER:
      CopyCommands();
      break;
    case IDCANCEL:
      // A run goes on without the window; it is waited for first.
      if (!g_running)
        EndDialog(g_window, 0);
      break;
  }
}

INT_PTR CALLBACK SetupDialog(HWND window, UINT message, WPARAM w_param,
                             LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      g_window = window;
      HINSTANCE instance = GetModuleHandleW(NULL);
      const int kSizes[] = {ICON_BIG, ICON_SMALL};
      for (int size : kSizes) {
        int pixels =
            GetSystemMetrics(size == ICON_BIG ? SM_CXICON : SM_CXSMICON);
        HANDLE icon = LoadImageW(instance, L"IDI_ICON1", IMAGE_ICON, pixels,
                                 pixels, LR_DEFAULTCOLOR);
        SendMessageW(window, WM_SETICON, size, reinterpret_cast<LPARAM>(icon));
      }
      if (!g_administrator) {
        SendDlgItemMessageW(window, IDC_INSTALL, BCM_SETSHIELD, 0, TRUE);
        SendDlgItemMessageW(window, IDC_UNINSTALL, BCM_SETSHIELD, 0, TRUE);
      }
      Refresh();
      return TRUE;
    }
    case WM_ACTIVATE:
      // Back from Settings, or from anywhere: what may have changed shows.
      if (LOWORD(w_param) != WA_INACTIVE && !g_running)
        Refresh();
      return FALSE;
    case WM_DPICHANGED:
      PostMessageW(window, WM_APP, 0, 0);
      return FALSE;
    case WM_APP:
      Layout();
      return TRUE;
    case kRunEnded:
      FinishRun();
      return TRUE;
    case WM_COMMAND:
      if (HIWORD(w_param) == BN_CLICKED)
        Command(LOWORD(w_param));
      return TRUE;
  }
  return FALSE;
}

// |name| in this program's folder, into |path|; false when it won't fit.
bool Beside(const wchar_t* name, wchar_t* path) {
  DWORD length = GetModuleFileNameW(NULL, path, PathLimit);
  if (length == 0 || length >= PathLimit)
    return false;
  int end = static_cast<int>(length);
  while (end > 0 && path[end - 1] != L'\\')
    --end;
  path[end] = L'\0';
  return AppendWithin(path, PathLimit, &end, name);
}

}  // namespace

extern "C" __attribute__((noreturn)) void SetupStartup() {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  g_administrator = IsUserAnAdmin() != FALSE;
  if (!Beside(L"notepad.exe", g_launcher) ||
      !Beside(L"zarvo-check.exe", g_checker)) {
    MessageBoxW(NULL,
                L"zarvo-setup.exe lies in a folder whose path is too long: "
                L"unpack the release's zip into a folder with a shorter "
                L"path.",
                L"Zarvo Launcher", MB_OK | MB_ICONERROR);
    ExitProcess(1);
  }
  g_place_count = FindPlaces(g_places);
  DialogBoxParamW(GetModuleHandleW(NULL), MAKEINTRESOURCEW(IDD_SETUP), NULL,
                  SetupDialog, 0);
  ExitProcess(0);
}
