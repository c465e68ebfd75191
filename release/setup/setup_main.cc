// zarvo-setup.exe: the release's window, the whole set-up on one page. Each
// thing it looks at is a row: the editor that is set, Notepad's places, and
// each road that bypasses the launcher, with a state icon, one sentence in
// the window's own words, and the row's one button; the selected row's
// details, and what the last step said, show in full below. The editor is
// chosen with the standard Open dialog and stored only where it checks out
// as set-editor.cmd checks it. The launcher is put in place or taken out by
// a run of zarvo-check.exe beside it (with administrator rights, which
// Windows' prompt asks for where the window lacks them), which hands back
// what it says and did through a pipe that only that run can reach. The
// window waits for nothing without a bound: a run is watched on a timer,
// and the window closes at any time, leaving a run to end on its own. The
// state is read again each time the window is activated. What it finds and
// says is the release's code, shared with zarvo-check.exe (editor_words.h,
// places.h, roads.h, road_words.h).
//
// It links no C runtime, as the launcher doesn't.

// clang-format off
#include <windows.h>  // first: the others need it
#include <commctrl.h>
#include <commdlg.h>
#include <sddl.h>
#include <shellapi.h>
#include <shlobj.h>
// clang-format on

#include "command/command.h"
#include "release/core/app.h"
#include "release/core/arguments.h"
#include "release/core/console.h"
#include "release/core/editor_words.h"
#include "release/core/line.h"
#include "release/core/places.h"
#include "release/core/road_words.h"
#include "release/core/roads.h"
#include "release/core/run_pipe.h"
#include "release/core/wide.h"
#include "release/setup/setup_ids.h"

// Random bits from the system's generator (RtlGenRandom).
extern "C" BOOLEAN WINAPI SystemFunction036(PVOID buffer, ULONG length);

// No C runtime: what the compiler may call for a structure set or copied.
extern "C" void* memset(void* target, int value, size_t size) {
  unsigned char* bytes = static_cast<unsigned char*>(target);
  while (size-- > 0)
    *bytes++ = static_cast<unsigned char>(value);
  return target;
}

extern "C" void* memcpy(void* target, const void* source, size_t size) {
  unsigned char* to = static_cast<unsigned char*>(target);
  const unsigned char* from = static_cast<const unsigned char*>(source);
  while (size-- > 0)
    *to++ = *from++;
  return target;
}

namespace {

// Where the window is, and what lies beside this program.
HWND g_window = NULL;
wchar_t g_launcher[PathLimit];
wchar_t g_checker[PathLimit];
bool g_administrator = false;
Place g_places[kMostPlaces];
int g_place_count = 0;
// The release's home, where it is installed, and its set-up window there.
wchar_t g_home[kHomePathSize];
wchar_t g_home_setup[kHomePathSize];
// Whether the check at sign-in is to be set when the launcher is put in
// place: it is, unless the user said not.
bool g_sign_in_wanted = true;

// What is being said, for a control: the pieces of the release's code laid
// out as paragraphs, and the window's own.
const int kSaidSize = 1 << 16;
wchar_t g_said[kSaidSize];
int g_said_length = 0;
const wchar_t kMore[] = L"\r\n(more than this window holds)";

void Said(const wchar_t* text, int length = -1) {
  const int room = kSaidSize - 1 - (sizeof kMore / sizeof kMore[0]);
  for (int i = 0; length < 0 ? text[i] != L'\0' : i < length; ++i) {
    if (g_said_length >= room) {
      g_said_length = room;
      AppendWide(g_said + g_said_length, kMore);
      g_said_length += sizeof kMore / sizeof kMore[0] - 1;
      return;
    }
    g_said[g_said_length++] = text[i];
  }
  g_said[g_said_length] = L'\0';
}

void BeginSaying() {
  g_said_length = 0;
  g_said[0] = L'\0';
}

// Lays out a part of |piece|: a paragraph, a detail and a command each on
// a line of their own, a detail indented; a piece that goes on behind a
// blank.
void Lay(const Piece& piece, const wchar_t* part, int length, bool begins) {
  if (begins) {
    if (piece.kind == kGoesOn) {
      Said(L" ");
    } else {
      if (g_said_length > 0)
        Said(L"\r\n");
      if (piece.kind == kDetail)
        Said(L"    ");
    }
  }
  Said(part, length);
}

}  // namespace

// Whether the program runs with no window, for a package manager: its
// lines go to its output then.
bool g_quiet = false;

// The window's sink for what the release's code says (line.h).
void WriteLinePart(const Piece& piece, const wchar_t* part, bool begins,
                   bool ends) {
  if (g_quiet)
    WriteToConsole(piece, part, begins, ends);
  else
    Lay(piece, part, -1, begins);
}

namespace {

// |said| as it stands, for a control.
void Copy(wchar_t* to, int size, const wchar_t* said) {
  int length = 0;
  to[0] = L'\0';
  AppendWithin(to, size, &length, said);
}

void SetText(int id, const wchar_t* text) {
  SetDlgItemTextW(g_window, id, text);
}

HWND Control(int id) { return GetDlgItem(g_window, id); }

void Show(int id, bool shown) {
  ShowWindow(Control(id), shown ? SW_SHOW : SW_HIDE);
}

void Enable(int id, bool enabled) {
  EnableWindow(Control(id), enabled ? TRUE : FALSE);
}

// Appends |number| as Windows shows an exit code: a status code, from
// 0x80000000 on, in hexadecimal.
void AppendExitCode(DWORD code) {
  if (code < 0x80000000ul) {
    AppendNumber(code);
    return;
  }
  char hex[] = "0x00000000";
  for (int digit = 0; digit < 8; ++digit)
    hex[9 - digit] = "0123456789ABCDEF"[(code >> (4 * digit)) & 0xF];
  AppendText(hex);
}

// The name of the file at the end of |path|, |length| letters of it.
const wchar_t* FileName(const wchar_t* path, int length) {
  const wchar_t* name = path;
  for (int i = 0; i < length; ++i) {
    if (path[i] == L'\\' || path[i] == L'/')
      name = path + i + 1;
  }
  return name;
}

// A row's state, as its icon shows it.
enum RowState { kAllWell, kNeedsAStep, kCantBeTold };

struct Row {
  bool shown;
  RowState state;
  wchar_t sentence[512];
  // The row's details: what the release's code says of it.
  wchar_t details[8192];
};
Row g_rows[ROW_COUNT];
int g_selected = ROW_EDITOR;

// Sets |row|'s sentence: |before|, |name| of |length| letters, |after|;
// and its state.
void SetRow(int row, RowState state, const char* before,
            const wchar_t* name = L"", int length = -1,
            const char* after = "") {
  Row& shown = g_rows[row];
  shown.shown = true;
  shown.state = state;
  int at = 0;
  wchar_t* sentence = shown.sentence;
  const int size = sizeof shown.sentence / sizeof shown.sentence[0];
  for (; *before != '\0' && at < size - 1; ++before)
    sentence[at++] = static_cast<wchar_t>(*before);
  for (int i = 0; (length < 0 ? name[i] != L'\0' : i < length) && at < size - 1;
       ++i)
    sentence[at++] = name[i];
  for (; *after != '\0' && at < size - 1; ++after)
    sentence[at++] = static_cast<wchar_t>(*after);
  sentence[at] = L'\0';
}

// Keeps what was said as |row|'s details.
void KeepDetails(int row) {
  Copy(g_rows[row].details, sizeof g_rows[row].details / sizeof(wchar_t),
       g_said);
}

// The last step: a run of zarvo-check.exe on the places, and what it
// handed back.
bool g_running = false;
PlaceOutcome g_outcomes[kMostPlaces];
bool g_outcome_known[kMostPlaces];
// What the last step said, as the window lays it out.
wchar_t g_last_step[1 << 15];

// Whether the window was opened to uninstall, from Installed apps; and the
// row it opens on, where the check at sign-in found what changed.
bool g_uninstall = false;
int g_opening_row = -1;

// What the last choice of an editor came to, and the value it spoke of:
// once ZarvoPath holds another, it no longer stands.
wchar_t g_choice[1024];
wchar_t g_choice_about[kEditorValueSize];
// The line at the foot, and what it spoke of (the commands it copied).
wchar_t g_status[512];
wchar_t g_status_about[4 * 1024];

// The commands that remove other tools' Debuggers, a line each, where cmd
// runs them as printed.
wchar_t g_commands[4 * 1024];

// ZarvoPath as last read, and its switches as last shown.
wchar_t g_value[kEditorValueSize];

// Reads the editor's setting, and fills its row.
void ReadEditor() {
  EditorSetting setting;
  ReadEditorSetting(&setting);
  bool text = setting.read == kSettingRead &&
              (setting.type == kTypeText || setting.type == kTypeExpandText);
  wchar_t value[kEditorValueSize];
  Copy(value, kEditorValueSize, text ? setting.text : L"");
  // The program's name: between the quotes, or the whole path.
  const wchar_t* program = value[0] == L'"' ? value + 1 : value;
  int length = 0;
  while (program[length] != L'\0' && program[length] != L'"')
    ++length;
  const wchar_t* name = FileName(program, length);
  int name_length = length - static_cast<int>(name - program);
  switch (ClassifyEditor(g_launcher)) {
    case kAnotherProgram:
      SetRow(ROW_EDITOR, kAllWell, "Files open in ", name, name_length, ".");
      break;
    case kLauncherProgram:
      SetRow(ROW_EDITOR, kNeedsAStep,
             "The editor set is this launcher, which starts no editor.");
      break;
    case kNoValue:
      SetRow(ROW_EDITOR, kNeedsAStep,
             setting.read == kSettingMissing
                 ? "No editor is set for you yet."
                 : "The editor set can't be read by the launcher.");
      break;
    case kNoProgram:
      SetRow(ROW_EDITOR, kNeedsAStep, "The editor set, ", name, name_length,
             ", is not there.");
      break;
    case kNoProgramFile:
      SetRow(ROW_EDITOR, kNeedsAStep, "The editor set, ", name, name_length,
             ", is no program.");
      break;
    case kReleaseProgram:
      SetRow(ROW_EDITOR, kNeedsAStep, "The editor set, ", name, name_length,
             ", is Zarvo Launcher's own, no editor.");
      break;
    default:
      SetRow(ROW_EDITOR, kCantBeTold,
             "Whether the editor set starts can't be told.");
      break;
  }
  // A choice speaks of the value it stored or kept, as long as it is so.
  if (!EqualWide(value, g_choice_about))
    g_choice[0] = L'\0';
  BeginSaying();
  SayEditorSetting(g_launcher, NULL);
  if (g_choice[0] != L'\0') {
    Said(L"\r\n\r\n");
    Said(g_choice);
  }
  KeepDetails(ROW_EDITOR);
  // The switches field shows what is stored, unless the user is changing
  // it.
  if (!EqualWide(value, g_value)) {
    Copy(g_value, kEditorValueSize, value);
    SetText(IDC_SWITCHES, SwitchesOf(value));
  }
  Enable(IDC_SWITCHES_LABEL, !g_running && text);
  Enable(IDC_SWITCHES, !g_running && text);
  Enable(IDC_STORE_SWITCHES, !g_running && text);
}

// Whether the step that the places' button takes is Take out.
bool g_takes_out = false;

// Reads what each place holds and what Windows starts in its place, and
// fills the rows of the places and of the roads.
void ReadPlaces() {
  Road roads[kMostPlaces];
  FileKind kinds[kMostPlaces];
  for (int i = 0; i < g_place_count; ++i) {
    FindRoad(g_places[i].path, &roads[i]);
    kinds[i] = ClassifyFile(g_places[i].path, g_launcher);
  }
  DWORD checker_attributes = GetFileAttributesW(g_checker);
  bool checker = checker_attributes != INVALID_FILE_ATTRIBUTES &&
                 (checker_attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  bool launcher = ClassifyFile(g_launcher, g_launcher) == kThisLauncher;
  bool everywhere = g_place_count > 0, anywhere = false, blocked = false;
  bool untold = false, other = false, older = false, free = false;
  for (int i = 0; i < g_place_count; ++i) {
    everywhere = everywhere && kinds[i] == kThisLauncher;
    anywhere = anywhere || IsAnyLauncher(kinds[i]);
    blocked = blocked || BlocksInstall(kinds[i]);
    untold = untold || kinds[i] == kUnknownFile;
    other = other || kinds[i] == kAnotherFile;
    older = older || kinds[i] == kAnotherLauncher;
    free = free || kinds[i] == kNoFile;
  }
  // Take out where the launcher is everywhere, or where something else
  // keeps it from being put in place but a launcher is there to take out.
  g_takes_out = everywhere || (blocked && !untold && anywhere);
  bool step = g_place_count > 0 && !untold && (g_takes_out || !blocked);
  if (g_place_count == 0)
    SetRow(ROW_PLACES, kCantBeTold, "Notepad's places can't be found.");
  else if (untold)
    SetRow(ROW_PLACES, kCantBeTold,
           "What one of Notepad's places holds can't be told.");
  else if (everywhere)
    SetRow(ROW_PLACES, kAllWell, "The launcher is in all of Notepad's places.");
  else if (other)
    SetRow(ROW_PLACES, kNeedsAStep,
           "Another program is in one of Notepad's places.");
  else if (blocked)
    SetRow(ROW_PLACES, kNeedsAStep, "A folder is in one of Notepad's places.");
  else if (older && !free)
    SetRow(ROW_PLACES, kNeedsAStep,
           "A launcher of another version is in Notepad's places.");
  else if (anywhere)
    SetRow(ROW_PLACES, kNeedsAStep,
           "The launcher is in some of Notepad's places, not all.");
  else
    SetRow(ROW_PLACES, kNeedsAStep,
           "The launcher is not in Notepad's places yet.");
  // What the step needs beside this program comes first.
  if (step && !checker) {
    SetRow(ROW_PLACES, kNeedsAStep,
           "zarvo-check.exe must be beside zarvo-setup.exe to change "
           "Notepad's places.");
    step = false;
  } else if (step && !g_takes_out && !launcher) {
    SetRow(ROW_PLACES, kNeedsAStep,
           "The notepad.exe beside zarvo-setup.exe is not this launcher: "
           "unpack the release's zip again.");
    step = false;
  }
  SetText(IDC_ROW_BUTTON + ROW_PLACES,
          g_takes_out ? L"&Take out" : L"&Put in place");
  Enable(IDC_ROW_BUTTON + ROW_PLACES, step && !g_running);

  BeginSaying();
  for (int i = 0; i < g_place_count; ++i) {
    SayPlace(g_places[i], roads[i], g_launcher);
    if (g_outcome_known[i] && g_outcomes[i].failed) {
      Begin(kDetail, kOutput);
      AppendText("The last step stopped here");
      if (g_outcomes[i].error != 0) {
        AppendText(" (Windows error ");
        AppendNumber(g_outcomes[i].error);
        AppendText(")");
      }
      AppendText(".");
      EndLine();
    }
  }
  Begin(kParagraph, kOutput);
  AppendText(
      "Put in place puts the launcher in Notepad's places, and "
      "installs Zarvo Launcher in ");
  AppendPath(g_home);
  AppendText(
      ", in Installed apps and in the Start menu; Take out takes the "
      "launcher out, and removes Zarvo Launcher.");
  EndLine();
  if (!g_administrator)
    Say("Put in place and Take out ask for administrator rights.");
  if (g_last_step[0] != L'\0') {
    Say("");
    Say("What the last step said:");
    Said(L"\r\n");
    Said(g_last_step);
  }
  KeepDetails(ROW_PLACES);

  // A row for each kind of road that bypasses the launcher; a note for
  // each road.
  const struct {
    RoadKind kind;
    int row;
  } kRoadRows[] = {{kRoadToTheApp, ROW_ALIAS},
                   {kRoadToDebugger, ROW_DEBUGGER},
                   {kRoadUnknown, ROW_UNTOLD}};
  int debuggers = 0;
  for (const auto& road_row : kRoadRows) {
    BeginSaying();
    for (int i = 0; i < g_place_count; ++i) {
      if (roads[i].kind != road_row.kind || !IsFirstPlaceOfBypass(roads, i))
        continue;
      WarnOfBypass(roads, g_places, g_place_count, i, g_launcher);
      g_rows[road_row.row].shown = true;
      if (road_row.kind == kRoadToDebugger)
        ++debuggers;
    }
    if (g_rows[road_row.row].shown)
      KeepDetails(road_row.row);
  }
  if (g_rows[ROW_ALIAS].shown)
    SetRow(ROW_ALIAS, kNeedsAStep,
           "Windows starts the Notepad app in place of the launcher.");
  if (g_rows[ROW_DEBUGGER].shown)
    SetRow(ROW_DEBUGGER, kNeedsAStep,
           debuggers > 1 ? "Other tools' Debugger values take Notepad's "
                           "starts."
                         : "Another tool's Debugger value takes Notepad's "
                           "starts.");
  if (g_rows[ROW_UNTOLD].shown)
    SetRow(ROW_UNTOLD, kCantBeTold,
           "What Windows starts for a place of Notepad's can't be told.");
  // The commands the copy button copies, a line each, where cmd runs them
  // as printed.
  BeginSaying();
  for (int i = 0; i < g_place_count; ++i) {
    if (roads[i].kind != kRoadToDebugger || !IsFirstPlaceOfBypass(roads, i) ||
        !QuotesAsItStands(roads[i].subkey))
      continue;
    Begin(kCommand, kOutput);
    AppendDebuggerRemoval(roads[i]);
    EndLine();
  }
  if (g_said_length > 0)
    Said(L"\r\n");
  Copy(g_commands, sizeof g_commands / sizeof g_commands[0], g_said);
  Enable(IDC_ROW_BUTTON + ROW_DEBUGGER, g_commands[0] != L'\0');

  TextFileRoad text_file;
  FindTextFileRoad(g_launcher, &text_file);
  BeginSaying();
  if (WarnOfTextFileRoad(text_file)) {
    KeepDetails(ROW_TEXT_FILES);
    int length = 0;
    while (text_file.name[length] != L'\0')
      ++length;
    const wchar_t* name = FileName(text_file.name, length);
    if (text_file.opener == kOpenerUnknown)
      SetRow(ROW_TEXT_FILES, kCantBeTold,
             "What opens .txt files can't be told.");
    else if (text_file.opener == kOpenerMissingProgram)
      SetRow(ROW_TEXT_FILES, kNeedsAStep,
             ".txt files open with a program that is not there.");
    else if (text_file.opener == kOpenerApp)
      SetRow(ROW_TEXT_FILES, kNeedsAStep, ".txt files open with the app ",
             text_file.name, -1, ", not through the launcher.");
    else
      SetRow(ROW_TEXT_FILES, kNeedsAStep, ".txt files open with ", name, -1,
             ", not through the launcher.");
  }
  if (other) {
    SetRow(ROW_FEATURE, kNeedsAStep,
           "Windows' own Notepad may be in one of its places: remove it in "
           "Optional features.");
    BeginSaying();
    Say("Another program is in one of Notepad's places, which Put in place "
        "never replaces. Where it is Windows' own Notepad, remove Notepad in "
        "Settings > System > Optional features (Settings > Apps > Optional "
        "features before Windows 11 version 24H2): its places are then free.");
    KeepDetails(ROW_FEATURE);
  }
  bool bypassed = false;
  for (int row = ROW_ALIAS; row <= ROW_TEXT_FILES; ++row)
    bypassed = bypassed || g_rows[row].shown;
  if (!bypassed) {
    SetRow(ROW_ALL_WELL, kAllWell, "Nothing else takes Notepad's starts.");
    BeginSaying();
    Say("Windows starts what lies in Notepad's places, and .txt files open "
        "through the launcher, or Windows asks what to open them with.");
    KeepDetails(ROW_ALL_WELL);
  }
}

// The state icons, at the window's DPI.
HICON g_icons[3];
UINT g_icons_dpi = 0;

typedef UINT(WINAPI* GetDpiForWindowFunction)(HWND window);

UINT WindowDpi() {
  GetDpiForWindowFunction get_dpi =
      reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void*>(
          GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (get_dpi != NULL) {
    UINT dpi = get_dpi(g_window);
    if (dpi != 0)
      return dpi;
  }
  HDC screen = GetDC(NULL);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(NULL, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

UINT g_dpi = 96;

int Scale(int pixels) { return MulDiv(pixels, g_dpi, 96); }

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
  int size = Scale(16);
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

// The size |text| takes in the window's font, wrapped at |width| where
// |width| is more than 0, else on one line.
SIZE Measure(const wchar_t* text, int width, bool prefixed = false) {
  HDC dc = GetDC(g_window);
  HFONT font =
      reinterpret_cast<HFONT>(SendMessageW(g_window, WM_GETFONT, 0, 0));
  HGDIOBJ old = SelectObject(dc, font);
  RECT needed = {0, 0, width > 0 ? width : 1, 0};
  UINT format = DT_CALCRECT | (width > 0 ? DT_WORDBREAK : DT_SINGLELINE) |
                (prefixed ? 0 : DT_NOPREFIX);
  DrawTextW(dc, text[0] == L'\0' ? L" " : text, -1, &needed, format);
  SelectObject(dc, old);
  ReleaseDC(g_window, dc);
  SIZE size = {needed.right, needed.bottom};
  return size;
}

int ButtonWidth(int id) {
  wchar_t text[128];
  GetDlgItemTextW(g_window, id, text, 128);
  return Measure(text, 0, true).cx + Scale(24);
}

void Place(int id, int left, int top, int width, int height) {
  SetWindowPos(Control(id), NULL, left, top, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// The lines the details show at the least, and when the window opens.
const int kFewestDetailLines = 4;
const int kDetailLines = 9;

// Lays out the rows that are shown, at the window's client |width|, from
// the top; gives the height that all but the details take, and places the
// details in what is left of |height| (at least kFewestDetailLines), where
// |place| is true.
int LayOut(int width, int height, bool place) {
  const int margin = Scale(11), gap = Scale(7);
  const int button_height = Scale(23), icon = Scale(16);
  const int glyph = Scale(18);  // a radio button's circle and its gap
  int button_width = Scale(120);
  for (int row = 0; row < ROW_COUNT; ++row) {
    if (g_rows[row].shown && row != ROW_UNTOLD && row != ROW_ALL_WELL &&
        ButtonWidth(IDC_ROW_BUTTON + row) > button_width)
      button_width = ButtonWidth(IDC_ROW_BUTTON + row);
  }
  // Whichever the places' button says, it has room for the other.
  const int kPlacesCaptions = 2;
  const wchar_t* const captions[kPlacesCaptions] = {L"&Put in place",
                                                    L"&Take out"};
  for (const wchar_t* caption : captions) {
    int needed = Measure(caption, 0, true).cx + Scale(24);
    // The shield beside it.
    if (!g_administrator)
      needed += Scale(20);
    if (needed > button_width)
      button_width = needed;
  }
  if (ButtonWidth(IDC_STORE_SWITCHES) > button_width)
    button_width = ButtonWidth(IDC_STORE_SWITCHES);
  const int text_left = margin + icon + gap;
  const int button_left = width - margin - button_width;
  int text_width = button_left - gap - text_left;
  if (text_width < Scale(100))
    text_width = Scale(100);
  int top = margin;
  for (int row = 0; row < ROW_COUNT; ++row) {
    Row& shown = g_rows[row];
    bool button = row != ROW_UNTOLD && row != ROW_ALL_WELL;
    if (place) {
      Show(IDC_ROW_ICON + row, shown.shown);
      Show(IDC_ROW_TEXT + row, shown.shown);
      if (button)
        Show(IDC_ROW_BUTTON + row, shown.shown);
    }
    if (!shown.shown)
      continue;
    int text_height = Measure(shown.sentence, text_width - glyph).cy;
    int row_height = text_height + Scale(6);
    if (row_height < button_height)
      row_height = button_height;
    if (place) {
      Place(IDC_ROW_ICON + row, margin, top + (button_height - icon) / 2, icon,
            icon);
      Place(IDC_ROW_TEXT + row, text_left, top, text_width, row_height);
      if (button)
        Place(IDC_ROW_BUTTON + row, button_left, top, button_width,
              button_height);
    }
    top += row_height + gap;
    if (row == ROW_EDITOR) {
      // The switches, under the editor's sentence.
      SIZE label = Measure(L"Switches:", 0);
      int field_left = text_left + glyph + label.cx + gap;
      if (place) {
        Place(IDC_SWITCHES_LABEL, text_left + glyph,
              top + (button_height - label.cy) / 2, label.cx, label.cy);
        Place(IDC_SWITCHES, field_left, top, button_left - gap - field_left,
              button_height);
        Place(IDC_STORE_SWITCHES, button_left, top, button_width,
              button_height);
      }
      top += button_height + gap;
    }
  }
  // The check at sign-in, under the rows.
  SIZE sign_in = Measure(
      L"At sign-in, tell me when Windows takes Notepad's "
      L"starts back",
      width - 2 * margin - glyph);
  if (place)
    Place(IDC_SIGN_IN, margin, top, width - 2 * margin, sign_in.cy + Scale(4));
  top += sign_in.cy + Scale(4) + gap;
  SIZE label = Measure(L"Details:", 0);
  if (place)
    Place(IDC_DETAILS_LABEL, margin, top, label.cx, label.cy);
  top += label.cy + Scale(3);
  const int close_width =
      ButtonWidth(IDCANCEL) > Scale(88) ? ButtonWidth(IDCANCEL) : Scale(88);
  const int status_width = width - 2 * margin - gap - close_width;
  int status_height = Measure(g_status, status_width).cy;
  int foot = status_height > button_height ? status_height : button_height;
  const int line = Measure(L"X", 0).cy;
  int fixed = top + gap + foot + margin;
  int details = height - fixed;
  if (details < kFewestDetailLines * line + Scale(8))
    details = kFewestDetailLines * line + Scale(8);
  if (place) {
    Place(IDC_DETAILS, margin, top, width - 2 * margin, details);
    int foot_top = top + details + gap;
    Place(IDC_STATUS, margin, foot_top + (foot - status_height) / 2,
          status_width, status_height);
    Place(IDCANCEL, width - margin - close_width,
          foot_top + foot - button_height, close_width, button_height);
  }
  return fixed;
}

// The window's size for a client area of |width| by |height|.
SIZE WindowSize(int width, int height) {
  RECT rect = {0, 0, width, height};
  DWORD style = static_cast<DWORD>(GetWindowLongPtrW(g_window, GWL_STYLE));
  DWORD extended = static_cast<DWORD>(GetWindowLongPtrW(g_window, GWL_EXSTYLE));
  AdjustWindowRectEx(&rect, style, FALSE, extended);
  SIZE size = {rect.right - rect.left, rect.bottom - rect.top};
  return size;
}

int DetailsHeight(int lines) { return lines * Measure(L"X", 0).cy + Scale(8); }

const int kWidth = 640;
const int kLeastWidth = 470;

// The least client height: all the rows whole at the least width, where
// they wrap the most, and a few lines of details.
int LeastHeight() {
  return LayOut(Scale(kLeastWidth), 0, false) +
         DetailsHeight(kFewestDetailLines);
}

// Sizes the window for the rows shown: at least as tall as they need,
// within the monitor's work area; |opening|, at the size it opens with,
// placed on the work area of the monitor it opens on.
void Fit(bool opening) {
  g_dpi = WindowDpi();
  LoadIcons();
  for (int row = 0; row < ROW_COUNT; ++row)
    SendDlgItemMessageW(g_window, IDC_ROW_ICON + row, STM_SETICON,
                        reinterpret_cast<WPARAM>(g_icons[g_rows[row].state]),
                        0);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(g_window, MONITOR_DEFAULTTONEAREST),
                  &monitor);
  const RECT& work = monitor.rcWork;
  RECT client;
  GetClientRect(g_window, &client);
  int width = opening ? Scale(kWidth) : client.right;
  SIZE frame = WindowSize(0, 0);
  if (width + frame.cx > work.right - work.left)
    width = work.right - work.left - frame.cx;
  int least = LeastHeight();
  int height = opening ? LayOut(width, 0, false) + DetailsHeight(kDetailLines)
                       : client.bottom;
  if (height < least)
    height = least;
  if (height + frame.cy > work.bottom - work.top) {
    height = work.bottom - work.top - frame.cy;
    if (height < least)
      height = least;
  }
  SIZE size = WindowSize(width, height);
  RECT window;
  GetWindowRect(g_window, &window);
  int left = window.left, top = window.top;
  if (opening) {
    left = work.left + (work.right - work.left - size.cx) / 2;
    top = work.top + (work.bottom - work.top - size.cy) / 2;
  }
  // On the work area, its top left first.
  if (left + size.cx > work.right)
    left = work.right - size.cx;
  if (top + size.cy > work.bottom)
    top = work.bottom - size.cy;
  if (left < work.left)
    left = work.left;
  if (top < work.top)
    top = work.top;
  SetWindowPos(g_window, NULL, left, top, size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  GetClientRect(g_window, &client);
  LayOut(client.right, client.bottom, true);
  InvalidateRect(g_window, NULL, TRUE);
}

// Shows the selected row's details, and its sentence selected.
void ShowSelected() {
  if (!g_rows[g_selected].shown)
    g_selected = ROW_EDITOR;
  for (int row = 0; row < ROW_COUNT; ++row)
    SendDlgItemMessageW(g_window, IDC_ROW_TEXT + row, BM_SETCHECK,
                        row == g_selected ? BST_CHECKED : BST_UNCHECKED, 0);
  SetText(IDC_DETAILS, g_rows[g_selected].details);
}

void Select(int row) {
  g_selected = row;
  ShowSelected();
}

void SayOnStatus(const char* before, const wchar_t* about = L"");

// Whether the release is installed: its set-up window in its home.
bool Installed() {
  return g_home[0] != L'\0' && IsReleaseProgram(g_home_setup);
}

// Shows whether the check at sign-in runs: where the release is installed,
// whether it does for this user; else whether it is to for every user who
// does not choose.
void ShowSignIn() {
  bool checked = Installed() ? SignInCheckWanted() : g_sign_in_wanted;
  SendDlgItemMessageW(g_window, IDC_SIGN_IN, BM_SETCHECK,
                      checked ? BST_CHECKED : BST_UNCHECKED, 0);
  Enable(IDC_SIGN_IN, !g_running);
}

// The user turns the check at sign-in on or off: for this user, at once,
// where the release is installed; else as the default that Put in place
// sets for every user.
void ToggleSignIn() {
  bool wanted = SendDlgItemMessageW(g_window, IDC_SIGN_IN, BM_GETCHECK, 0, 0) ==
                BST_CHECKED;
  if (Installed()) {
    if (ChooseSignInCheck(wanted) != kNoError)
      SayOnStatus(wanted ? "The check at sign-in could not be set."
                         : "The check at sign-in could not be taken away.");
  } else {
    g_sign_in_wanted = wanted;
  }
  ShowSignIn();
}

// Reads the state again and shows it.
void Refresh() {
  for (int row = 0; row < ROW_COUNT; ++row) {
    g_rows[row].shown = false;
    g_rows[row].state = kAllWell;
  }
  ReadEditor();
  ReadPlaces();
  // The line at the foot speaks of the commands it copied, as long as they
  // are the same.
  if (g_status_about[0] != L'\0' && !EqualWide(g_status_about, g_commands)) {
    g_status[0] = L'\0';
    g_status_about[0] = L'\0';
  }
  for (int row = 0; row < ROW_COUNT; ++row) {
    // A path's & is no mnemonic.
    wchar_t text[2 * 512];
    int length = 0;
    for (const wchar_t* letter = g_rows[row].sentence;
         *letter != L'\0' && length < 2 * 512 - 2; ++letter) {
      if (*letter == L'&')
        text[length++] = L'&';
      text[length++] = *letter;
    }
    text[length] = L'\0';
    SetText(IDC_ROW_TEXT + row, text);
  }
  SetText(IDC_STATUS, g_status);
  Enable(IDC_ROW_BUTTON + ROW_EDITOR, !g_running);
  ShowSignIn();
  Fit(false);
  ShowSelected();
}

// Shows what was said on the line at the foot; what it speaks of is
// |about|, or nothing of the state.
void ShowStatus(const wchar_t* about) {
  Copy(g_status, sizeof g_status / sizeof g_status[0], g_said);
  Copy(g_status_about, sizeof g_status_about / sizeof g_status_about[0], about);
  SetText(IDC_STATUS, g_status);
  Fit(false);
}

// Says |before| on the line at the foot, of |about|.
void SayOnStatus(const char* before, const wchar_t* about) {
  BeginSaying();
  Say(before);
  ShowStatus(about);
}

// Keeps what was said of the last choice, of the value it speaks of, and
// shows it.
void KeepChoice() {
  Copy(g_choice, sizeof g_choice / sizeof g_choice[0], g_said);
  EditorSetting setting;
  ReadEditorSetting(&setting);
  Copy(g_choice_about, kEditorValueSize,
       setting.read == kSettingRead ? setting.text : L"");
  Refresh();
  Select(ROW_EDITOR);
}

// Judges |path| with |switches| as set-editor.cmd judges it, and stores it
// where it checks out; says either.
void StoreEditor(const wchar_t* path, const wchar_t* switches) {
  wchar_t full[PathLimit];
  wchar_t value[kEditorValueSize];
  const char* refusal =
      JudgeEditorValue(path, switches, g_launcher, full, value);
  BeginSaying();
  if (refusal != NULL)
    SayEditorRefusal("Not stored: ", full[0] != L'\0' ? full : path, refusal);
  else if (StoreEditorSetting(value))
    Say("Stored in HKCU\\Software\\Zarvo, ZarvoPath: ", value);
  else
    SayEditorRefusal("Not stored: ", value, "the value could not be written");
  KeepChoice();
}

// The editor: chosen with the Open dialog, stored with the switches shown.
wchar_t g_chosen[32768];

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
    if (error != 0) {
      BeginSaying();
      Begin(kParagraph, kOutput);
      AppendText("The Open dialog failed (error ");
      AppendNumber(error);
      AppendText("), so nothing was stored.");
      EndLine();
      KeepChoice();
    }
    return;
  }
  wchar_t switches[kEditorValueSize];
  GetDlgItemTextW(g_window, IDC_SWITCHES, switches, kEditorValueSize);
  StoreEditor(g_chosen, switches);
}

// Stores the switches behind the editor that is set.
void StoreSwitches() {
  wchar_t program[kEditorValueSize];
  const wchar_t* value = g_value;
  int length = 0;
  if (*value == L'"') {
    ++value;
    while (value[length] != L'\0' && value[length] != L'"')
      ++length;
  } else {
    while (value[length] != L'\0')
      ++length;
  }
  for (int i = 0; i < length; ++i)
    program[i] = value[i];
  program[length] = L'\0';
  wchar_t switches[kEditorValueSize];
  GetDlgItemTextW(g_window, IDC_SWITCHES, switches, kEditorValueSize);
  StoreEditor(program, switches);
}

// A run of zarvo-check.exe on the places, watched on a timer.
const UINT_PTR kRunTimer = 1;
const UINT kRunPoll = 50;  // milliseconds
// After this long, a run is said to be still going.
const DWORD kRunBound = 20000;
bool g_install = false;
HANDLE g_pipe = INVALID_HANDLE_VALUE;
HANDLE g_process = NULL;
OVERLAPPED g_connection;
OVERLAPPED g_reading;
bool g_connected = false;
bool g_impostor = false;
bool g_said_still_going = false;
DWORD g_started = 0;
// What the run wrote: UTF-16, read as bytes, as a read may end in the
// middle of a letter.
const int kRunSize = 1 << 17;
char g_run[kRunSize];
int g_run_length = 0;
bool g_run_cut = false;

// During a run, no other step is taken; once it has ended, Refresh says
// which may be.
void DisableSteps() {
  const int kSteps[] = {IDC_ROW_BUTTON + ROW_EDITOR,
                        IDC_ROW_BUTTON + ROW_PLACES, IDC_SWITCHES_LABEL,
                        IDC_SWITCHES, IDC_STORE_SWITCHES};
  for (int id : kSteps)
    Enable(id, false);
}

const char* StepName() { return g_install ? "Put in place" : "Take out"; }

// Says what the last step said, and keeps it for the places' details.
void KeepLastStep() {
  Copy(g_last_step, sizeof g_last_step / sizeof g_last_step[0], g_said);
}

// Makes the run's pipe: a name no other program can guess, and, where the
// window lacks administrator rights, a security descriptor that lets only
// a run that has them write to it. Gives the name in |name|, a buffer of
// 96 characters; false, with Windows' error, where it can't be made.
bool MakePipe(wchar_t* name) {
  unsigned char bits[16];
  if (!SystemFunction036(bits, sizeof bits))
    return false;
  int length = 0;
  AppendWithin(name, 96, &length, kRunPipePrefix);
  for (unsigned char byte : bits) {
    wchar_t hex[3] = {L"0123456789abcdef"[byte >> 4],
                      L"0123456789abcdef"[byte & 0xF], L'\0'};
    AppendWithin(name, 96, &length, hex);
  }
  SECURITY_ATTRIBUTES security = {sizeof security, NULL, FALSE};
  // Administrators and the system alone: the elevated run, not another
  // program of this user's.
  if (!g_administrator && !ConvertStringSecurityDescriptorToSecurityDescriptorW(
                              L"D:P(A;;GA;;;BA)(A;;GA;;;SY)", SDDL_REVISION_1,
                              &security.lpSecurityDescriptor, NULL))
    return false;
  g_pipe = CreateNamedPipeW(
      name,
      PIPE_ACCESS_INBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE |
          FILE_FLAG_OVERLAPPED,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT |
          PIPE_REJECT_REMOTE_CLIENTS,
      1, 0, 1 << 16, 0,
      security.lpSecurityDescriptor != NULL ? &security : NULL);
  DWORD error = GetLastError();
  if (security.lpSecurityDescriptor != NULL)
    LocalFree(security.lpSecurityDescriptor);
  SetLastError(error);
  return g_pipe != INVALID_HANDLE_VALUE;
}

void CloseRun() {
  KillTimer(g_window, kRunTimer);
  if (g_pipe != INVALID_HANDLE_VALUE)
    CloseHandle(g_pipe);
  if (g_process != NULL)
    CloseHandle(g_process);
  if (g_connection.hEvent != NULL)
    CloseHandle(g_connection.hEvent);
  if (g_reading.hEvent != NULL)
    CloseHandle(g_reading.hEvent);
  g_pipe = INVALID_HANDLE_VALUE;
  g_process = NULL;
  g_connection.hEvent = g_reading.hEvent = NULL;
  g_running = false;
}

void StartRun(bool install) {
  if (g_running)
    return;
  g_install = install;
  for (int i = 0; i < kMostPlaces; ++i)
    g_outcome_known[i] = false;
  wchar_t name[96];
  BeginSaying();
  if (!MakePipe(name)) {
    Begin(kParagraph, kOutput);
    AppendText("The step's pipe could not be made (Windows error ");
    AppendNumber(GetLastError());
    AppendText("), so ");
    AppendText(StepName());
    AppendText(" was not taken.");
    EndLine();
    KeepLastStep();
    Refresh();
    Select(ROW_PLACES);
    return;
  }
  g_connection = {};
  g_reading = {};
  g_connection.hEvent = CreateEventW(NULL, TRUE, FALSE, NULL);
  g_reading.hEvent = CreateEventW(NULL, TRUE, FALSE, NULL);
  g_connected = ConnectNamedPipe(g_pipe, &g_connection) != FALSE;
  DWORD error = GetLastError();
  wchar_t parameters[2 * PathLimit + 2 * kEditorValueSize + 128];
  const int size = sizeof parameters / sizeof parameters[0];
  int length = 0;
  AppendWithin(parameters, size, &length,
               install ? L"install \"" : L"uninstall ");
  if (install) {
    AppendWithin(parameters, size, &length, g_launcher);
    AppendWithin(parameters, size, &length, L"\" ");
  }
  AppendWithin(parameters, size, &length, name);
  // The check at sign-in as the box says, and this user's editor, for the
  // users who choose none: the run may have another user's rights.
  if (install) {
    AppendWithin(parameters, size, &length,
                 g_sign_in_wanted ? L" signin" : L" nosignin");
    EditorSetting setting;
    ReadEditorSetting(&setting);
    if (setting.read == kSettingRead && setting.type == kTypeText &&
        setting.text[0] != L'\0') {
      AppendWithin(parameters, size, &length, L" ");
      AppendArgument(parameters, size, &length, setting.text);
    }
  }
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
  bool started = g_connection.hEvent != NULL && g_reading.hEvent != NULL &&
                 (g_connected || error == ERROR_IO_PENDING) &&
                 ShellExecuteExW(&start) && start.hProcess != NULL;
  if (!started) {
    error = GetLastError();
    Begin(kParagraph, kOutput);
    if (error == ERROR_CANCELLED) {
      AppendText(StepName());
      AppendText(
          " was not taken: the prompt for administrator rights was "
          "declined.");
    } else {
      AppendText("zarvo-check.exe could not be started (Windows error ");
      AppendNumber(error);
      AppendText("), so nothing was changed.");
    }
    EndLine();
    KeepLastStep();
    CloseRun();
    Refresh();
    Select(ROW_PLACES);
    return;
  }
  g_process = start.hProcess;
  g_running = true;
  g_run_length = 0;
  g_run_cut = false;
  g_impostor = false;
  g_said_still_going = false;
  g_started = GetTickCount();
  Say(install ? "Putting the launcher in place..."
              : "Taking the launcher out...");
  KeepLastStep();
  g_status[0] = L'\0';
  Refresh();
  DisableSteps();
  Select(ROW_PLACES);
  SetTimer(g_window, kRunTimer, kRunPoll, NULL);
}

// Reads what the run has written so far, without waiting for more.
void ReadRun() {
  for (;;) {
    DWORD available = 0;
    if (!PeekNamedPipe(g_pipe, NULL, 0, NULL, &available, NULL) ||
        available == 0)
      return;
    char chunk[4096];
    DWORD wanted = available < sizeof chunk ? available : sizeof chunk;
    DWORD read = 0;
    ResetEvent(g_reading.hEvent);
    if (!ReadFile(g_pipe, chunk, wanted, &read, &g_reading) &&
        (GetLastError() != ERROR_IO_PENDING ||
         !GetOverlappedResult(g_pipe, &g_reading, &read, TRUE)))
      return;
    for (DWORD i = 0; i < read; ++i) {
      if (g_run_length < kRunSize)
        g_run[g_run_length++] = chunk[i];
      else
        g_run_cut = true;
    }
  }
}

void FinishRun() {
  DWORD code = 0;
  GetExitCodeProcess(g_process, &code);
  // The run's pieces, and the outcomes among them.
  const wchar_t* text = reinterpret_cast<const wchar_t*>(g_run);
  int letters = g_run_length / static_cast<int>(sizeof(wchar_t));
  BeginSaying();
  int at = 0;
  RunLine line;
  int outcomes = 0;
  while (!g_impostor && ReadRunLine(text, letters, &at, &line)) {
    if (!line.is_outcome) {
      Lay(line.piece, line.said, line.said_length, true);
    } else if (line.place >= 0 && line.place < g_place_count &&
               !g_outcome_known[line.place]) {
      g_outcomes[line.place] = line.outcome;
      g_outcome_known[line.place] = true;
      ++outcomes;
    }
  }
  if (g_run_cut)
    Say("(The step said more than this window holds.)");
  if (g_impostor) {
    Say("Another program connected to the step's pipe before "
        "zarvo-check.exe: what it wrote is not shown, and what the step did "
        "can't be told. Notepad's places are shown above as they are now.");
  } else if (code != 0 && code != 1) {
    Begin(kParagraph, kOutput);
    AppendText("zarvo-check.exe ended with exit code ");
    AppendExitCode(code);
    AppendText(", so what it did can't be told. Press ");
    AppendText(StepName());
    AppendText(
        " again: it cleans up after a run that was cut short. Notepad's "
        "places are shown above as they are now.");
    EndLine();
  } else if (outcomes < g_place_count) {
    Begin(kParagraph, kOutput);
    AppendText("zarvo-check.exe ended with exit code ");
    AppendExitCode(code);
    AppendText(
        " and did not say what it did in each place, so the step may not "
        "have been taken. Notepad's places are shown above as they are "
        "now.");
    EndLine();
  }
  KeepLastStep();
  CloseRun();
  const bool done = code == 0 && !g_impostor && outcomes == g_place_count;
  // Uninstalled as Installed apps asked: the window's own files are gone,
  // so there is nothing left for it to show but what the run said.
  if (g_uninstall && done) {
    MessageBoxW(g_window, g_last_step, L"Zarvo Launcher",
                MB_OK | MB_ICONINFORMATION);
    EndDialog(g_window, 0);
    return;
  }
  Refresh();
  Select(ROW_PLACES);
}

// Watches the run: whether its own checker connected, what it wrote, and
// whether it ended.
void PollRun() {
  if (!g_connected && !g_impostor &&
      WaitForSingleObject(g_connection.hEvent, 0) == WAIT_OBJECT_0) {
    DWORD unused;
    g_connected =
        GetOverlappedResult(g_pipe, &g_connection, &unused, FALSE) != FALSE;
    // Only the process this window started is believed.
    ULONG client = 0;
    if (g_connected && (!GetNamedPipeClientProcessId(g_pipe, &client) ||
                        client != GetProcessId(g_process))) {
      g_impostor = true;
      DisconnectNamedPipe(g_pipe);
    }
  }
  if (g_connected && !g_impostor)
    ReadRun();
  if (WaitForSingleObject(g_process, 0) == WAIT_OBJECT_0) {
    if (g_connected && !g_impostor)
      ReadRun();
    FinishRun();
    return;
  }
  if (!g_said_still_going && GetTickCount() - g_started > kRunBound) {
    g_said_still_going = true;
    BeginSaying();
    Begin(kParagraph, kOutput);
    AppendText(StepName());
    AppendText(
        " is still going after 20 seconds: another run may hold Notepad's "
        "places, for up to a minute, or Windows' prompt may wait behind "
        "another window. You may close this window: the step goes on by "
        "itself, and ");
    AppendText(StepName());
    AppendText(" says what the places hold when pressed again.");
    EndLine();
    ShowStatus(L"");
  }
}

// Opens the page of Settings that |uri| names, and says so.
void OpenSettings(const wchar_t* uri, const char* page) {
  HINSTANCE opened =
      ShellExecuteW(g_window, L"open", uri, NULL, NULL, SW_SHOWNORMAL);
  BeginSaying();
  Begin(kParagraph, kOutput);
  AppendText(reinterpret_cast<INT_PTR>(opened) > 32
                 ? "Opened Settings: "
                 : "Settings could not be opened: ");
  AppendText(page);
  AppendText(".");
  EndLine();
  ShowStatus(L"");
}

void CopyCommands() {
  bool copied = false;
  if (g_commands[0] != L'\0' && OpenClipboard(g_window)) {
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
  if (copied)
    SayOnStatus(
        "Copied. Paste it into a Command Prompt opened as "
        "administrator.",
        g_commands);
  else
    SayOnStatus("The command could not be copied.");
}

// The page of Settings that each row's button opens, and its name there.
const struct {
  int row;
  const wchar_t* uri;
  const char* page;
} kSettingsPages[] = {
    {ROW_ALIAS, L"ms-settings:advanced-apps", "App execution aliases"},
    {ROW_TEXT_FILES, L"ms-settings:defaultapps", "Default apps"},
    {ROW_FEATURE, L"ms-settings:optionalfeatures", "Optional features"},
};

void Command(int id, int notification) {
  if (id >= IDC_ROW_TEXT && id < IDC_ROW_TEXT + ROW_COUNT) {
    if (notification == BN_CLICKED)
      Select(id - IDC_ROW_TEXT);
    return;
  }
  if (notification != BN_CLICKED)
    return;
  if (id >= IDC_ROW_BUTTON && id < IDC_ROW_BUTTON + ROW_COUNT)
    Select(id - IDC_ROW_BUTTON);
  for (const auto& settings : kSettingsPages) {
    if (id == IDC_ROW_BUTTON + settings.row) {
      OpenSettings(settings.uri, settings.page);
      return;
    }
  }
  switch (id) {
    case IDC_ROW_BUTTON + ROW_EDITOR:
      ChooseEditor();
      break;
    case IDC_STORE_SWITCHES:
      StoreSwitches();
      break;
    case IDC_ROW_BUTTON + ROW_PLACES:
      StartRun(!g_takes_out);
      break;
    case IDC_ROW_BUTTON + ROW_DEBUGGER:
      CopyCommands();
      break;
    case IDC_SIGN_IN:
      ToggleSignIn();
      break;
    case IDCANCEL:
      // A run goes on by itself: install and uninstall are safe to leave.
      EndDialog(g_window, 0);
      break;
  }
}

const UINT kAskToUninstall = WM_APP + 1;

// Asks whether to uninstall, as Installed apps' Uninstall does, and does
// it where the user says so.
void AskToUninstall() {
  if (MessageBoxW(g_window,
                  L"Remove Zarvo Launcher? Take out takes the launcher out "
                  L"of Notepad's places, and removes its files, its entry in "
                  L"Installed apps and its shortcut in the Start menu. The "
                  L"editor stays set for you.",
                  L"Zarvo Launcher", MB_YESNO | MB_ICONQUESTION) == IDYES)
    StartRun(false);
  else
    EndDialog(g_window, 0);
}

// The row of what the check at sign-in found: |finding| at |place|.
int RowOfFinding(SignInFinding finding, int place) {
  if (finding == kPlaceTakenBack)
    return ROW_PLACES;
  if (place < 0)
    return ROW_TEXT_FILES;
  Road road;
  FindRoad(g_places[place].path, &road);
  return road.kind == kRoadToTheApp     ? ROW_ALIAS
         : road.kind == kRoadToDebugger ? ROW_DEBUGGER
                                        : ROW_UNTOLD;
}

INT_PTR CALLBACK SetupDialog(HWND window, UINT message, WPARAM w_param,
                             LPARAM l_param) {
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
      if (!g_administrator)
        SendDlgItemMessageW(window, IDC_ROW_BUTTON + ROW_PLACES, BCM_SETSHIELD,
                            0, TRUE);
      Refresh();
      Fit(true);
      // What the check at sign-in found; else the first row that asks
      // for a step, where one does.
      for (int row = ROW_COUNT - 1; row >= 0; --row) {
        if (g_rows[row].shown && g_rows[row].state != kAllWell)
          g_selected = row;
      }
      if (g_opening_row >= 0 && g_rows[g_opening_row].shown)
        g_selected = g_opening_row;
      ShowSelected();
      if (g_uninstall)
        PostMessageW(window, kAskToUninstall, 0, 0);
      return TRUE;
    }
    case kAskToUninstall:
      AskToUninstall();
      return TRUE;
    case WM_ACTIVATE:
      // Back from Settings, or from anywhere: what may have changed shows.
      if (LOWORD(w_param) != WA_INACTIVE && !g_running)
        Refresh();
      return FALSE;
    case WM_GETMINMAXINFO: {
      if (g_window == NULL)
        return FALSE;
      MINMAXINFO* least = reinterpret_cast<MINMAXINFO*>(l_param);
      SIZE size = WindowSize(Scale(kLeastWidth), LeastHeight());
      least->ptMinTrackSize.x = size.cx;
      least->ptMinTrackSize.y = size.cy;
      return TRUE;
    }
    case WM_SIZE:
      if (g_window != NULL && w_param != SIZE_MINIMIZED) {
        LayOut(LOWORD(l_param), HIWORD(l_param), true);
        InvalidateRect(window, NULL, TRUE);
      }
      return FALSE;
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<const RECT*>(l_param);
      SetWindowPos(window, NULL, suggested->left, suggested->top,
                   suggested->right - suggested->left,
                   suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      Fit(false);
      return TRUE;
    }
    case WM_TIMER:
      if (w_param == kRunTimer && g_running)
        PollRun();
      return TRUE;
    case WM_CLOSE:
      EndDialog(window, 0);
      return TRUE;
    case WM_COMMAND:
      Command(LOWORD(w_param), HIWORD(w_param));
      return TRUE;
  }
  return FALSE;
}

// |name| in this program's folder, into |path|; false when it won't fit.
bool BesideThisProgram(const wchar_t* name, wchar_t* path) {
  DWORD length = GetModuleFileNameW(NULL, path, PathLimit);
  if (length == 0 || length >= PathLimit)
    return false;
  int end = static_cast<int>(length);
  while (end > 0 && path[end - 1] != L'\\')
    --end;
  path[end] = L'\0';
  return AppendWithin(path, PathLimit, &end, name);
}

// zarvo-setup.exe /install /quiet [/editor PATH], as a package manager
// runs it: the launcher put in place and the release installed with no
// window, PATH judged as the window judges it and set as the editor of
// every user who sets none. Says what it did on the output, why not on the
// error output; gives the exit code (AppOutcome), or 9 for a wrong use.
int QuietInstall(int argc, wchar_t** argv) {
  const int kWrongUse = 9;
  g_quiet = true;
  if (!(argc == 3 || argc == 5) || !EqualWide(argv[2], L"/quiet") ||
      (argc == 5 && !EqualWide(argv[3], L"/editor"))) {
    Complain("zarvo-setup: use /install /quiet, and /editor \"PATH\" behind "
             "it for the editor of every user who sets none.");
    return kWrongUse;
  }
  if (g_place_count == 0) {
    Complain("Notepad's places can't be found: Windows does not tell its "
             "folder, or gives a path too long to hold them. Nothing was "
             "changed.");
    return kAppRefused;
  }
  static wchar_t editor[kEditorValueSize];
  wchar_t full[PathLimit];
  if (argc == 5) {
    const char* refusal =
        JudgeEditorValue(argv[4], L"", g_launcher, full, editor);
    if (refusal != NULL) {
      BeginErrorLine();
      AppendText("zarvo-setup: ");
      AppendPath(full[0] != L'\0' ? full : argv[4]);
      AppendText(": ");
      AppendText(refusal);
      AppendText(", so it is no editor for users who set none. Nothing was "
                 "changed.");
      EndLine();
      return kAppRefused;
    }
  }
  const InstallAsked asked = {g_launcher, g_places, g_place_count, kQuietFace,
                              true, argc == 5 ? editor : NULL};
  return InstallApp(asked, NULL);
}

}  // namespace

extern "C" __attribute__((noreturn)) void SetupStartup() {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  g_administrator = IsUserAnAdmin() != FALSE;
  if (!BesideThisProgram(L"notepad.exe", g_launcher) ||
      !BesideThisProgram(L"zarvo-check.exe", g_checker)) {
    MessageBoxW(NULL,
                L"zarvo-setup.exe lies in a folder whose path is too long: "
                L"unpack the release's zip into a folder with a shorter "
                L"path.",
                L"Zarvo Launcher", MB_OK | MB_ICONERROR);
    ExitProcess(1);
  }
  g_place_count = FindPlaces(g_places);
  if (FindHome(g_home) == kNoError) {
    int length = 0;
    AppendWithin(g_home_setup, kHomePathSize, &length, g_home);
    AppendWithin(g_home_setup, kHomePathSize, &length, L"\\zarvo-setup.exe");
  } else {
    g_home[0] = L'\0';
  }
  // zarvo-setup.exe /uninstall, from Installed apps, asks and uninstalls;
  // /uninstall /quiet, from a package manager, does it with no window and
  // says by its exit code; /signin, at the user's sign-in, opens the window
  // only where Windows took Notepad's starts back.
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const wchar_t* first = argv != NULL && argc >= 2 ? argv[1] : L"";
  g_uninstall = EqualWide(first, L"/uninstall");
  if (g_uninstall && argc == 3 && EqualWide(argv[2], L"/quiet")) {
    g_quiet = true;
    ExitProcess(g_place_count == 0 ? 1
                                   : ScriptExitCode(UninstallApp(
                                         g_places, g_place_count, NULL,
                                         kQuietFace)));
  }
  if (EqualWide(first, L"/install"))
    ExitProcess(QuietInstall(argc, argv));
  if (EqualWide(first, L"/peruser") && argc == 2) {
    SetUpThisUser(g_launcher);
    ExitProcess(0);
  }
  if (EqualWide(first, L"/signin") && argc == 2) {
    int place = 0;
    if (!SignInCheckWanted())
      ExitProcess(0);
    SignInFinding finding =
        CheckAtSignIn(g_launcher, g_places, g_place_count, &place);
    if (finding == kAllAsItWas) {
      KeepRoadsSeen(g_launcher, g_places, g_place_count);
      ExitProcess(0);
    }
    g_opening_row = RowOfFinding(finding, place);
  }
  DialogBoxParamW(GetModuleHandleW(NULL), MAKEINTRESOURCEW(IDD_SETUP), NULL,
                  SetupDialog, 0);
  ExitProcess(0);
}
