// zarvo-setup.exe: the release's window, the whole set-up on one page. Each
// thing it looks at is a row of a list: the editor that is set, Notepad's
// places, and each road that bypasses the launcher, each with its state
// icon, one sentence in the window's own words (rows.h decides them), and
// its one button beside it; the selected row's details, and what the last
// step said, show in full below. The editor is chosen with the standard
// Open dialog and stored only where it checks out as set-editor.cmd checks
// it. The launcher is put in place, or taken out once the user says so, by
// a run of zarvo-check.exe beside it (run.h), watched on a timer, so that
// the window closes at any time, leaving a run to end on its own. The state
// is read when the window opens and again each time it is activated; a
// click that activates it while that changes what it offers does nothing
// but the reading. Keys go where the focus is, which never rests on a
// control that is hidden or disabled; Enter does what that control does,
// Esc closes. What it finds and says is the release's code, shared with
// zarvo-check.exe. Run with switches, it opens no window: /uninstall /quiet
// and /install /quiet for a package manager, /peruser for Windows' set-up
// of each user at sign-in, and /signin for the check at sign-in, which
// opens the window only where Windows took Notepad's starts back.
//
// It links no C runtime, as the launcher doesn't.

// clang-format off
#include <windows.h>  // first: the others need it
#include <commctrl.h>
#include <commdlg.h>
#include <oleacc.h>
#include <shellapi.h>
#include <shlobj.h>
// clang-format on

#include "command/command.h"
#include "release/core/app.h"
#include "release/core/console.h"
#include "release/core/editor_words.h"
#include "release/core/line.h"
#include "release/core/places.h"
#include "release/core/registry.h"
#include "release/core/road_words.h"
#include "release/core/roads.h"
#include "release/core/run_pipe.h"
#include "release/core/shown_text.h"
#include "release/core/wide.h"
#include "release/setup/controls.h"
#include "release/setup/layout.h"
#include "release/setup/rows.h"
#include "release/setup/run.h"
#include "release/setup/run_rules.h"
#include "release/setup/setup_ids.h"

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

// What is being said, for a control: the pieces of the release's code laid
// out as paragraphs, and the window's own; a cut always marked, with room
// kept for what the window says of a run.
const int kSaidSize = 1 << 16;
const int kVerdictRoom = 4096;
wchar_t g_said[kSaidSize];
int g_said_length = 0;
int g_said_room = kSaidSize;
bool g_said_cut = false;
const wchar_t kMore[] = L"\r\n(more than this window holds)";

void Said(const wchar_t* text, int length = -1) {
  const int room = g_said_room - 1 - (sizeof kMore / sizeof kMore[0]);
  for (int i = 0; length < 0 ? text[i] != L'\0' : i < length; ++i) {
    if (g_said_cut)
      return;
    if (g_said_length >= room) {
      g_said_length = room;
      AppendWide(g_said + g_said_length, kMore);
      g_said_length += sizeof kMore / sizeof kMore[0] - 1;
      g_said_cut = true;
      return;
    }
    g_said[g_said_length++] = text[i];
  }
  g_said[g_said_length] = L'\0';
}

void BeginSaying() {
  g_said_length = 0;
  g_said[0] = L'\0';
  g_said_room = kSaidSize;
  g_said_cut = false;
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

// Lays out a piece that another program wrote, each letter as it is shown
// (shown_text.h): what a run says is read from outside.
void LayShown(const Piece& piece, const wchar_t* part, int length) {
  Lay(piece, L"", 0, true);
  for (int i = 0; i < length;) {
    wchar_t shown[kShownLetterSize];
    int shown_length = 0;
    i += ShowLetter(part + i, length - i, shown, &shown_length);
    Said(shown, shown_length);
  }
}

// Whether the program runs with no window, for a package manager: its
// lines go to its output then.
bool g_quiet = false;

}  // namespace

// The window's sink for what the release's code says (line.h).
void WriteLinePart(const Piece& piece, const wchar_t* part, bool begins,
                   bool ends) {
  if (g_quiet)
    WriteToConsole(piece, part, begins, ends);
  else
    Lay(piece, part, -1, begins);
}

namespace {

// How long a line on the foot stands.
enum StatusLife {
  kUntilRowGoes,     // it speaks of a row as it was
  kUntilRead,        // of a moment: it goes at the next reading
  kUntilCommandsGo,  // of the commands it copied
  kUntilRunEnds,     // of a run still going
};

// The window: what lies beside it, what it found, shows and was told.
struct Setup {
  HWND window;
  wchar_t launcher[PathLimit];
  wchar_t checker[PathLimit];
  bool administrator;
  Place places[kMostPlaces];
  int place_count;
  // The release's home, where it is installed, and its window there.
  wchar_t home[kHomePathSize];
  wchar_t home_setup[kHomePathSize];
  // The check at sign-in for every user who does not choose, as Put in
  // place sets it.
  bool sign_in_wanted;
  // Opened to uninstall, from Installed apps; and the row to open on.
  bool uninstall;
  int opening_row;
  // Whether the window was left since the state was last read: only an
  // activation that comes back reads it again, not those of its opening.
  bool left;
  // What is found at opening, while the dialog is made: the thread that
  // finds it, until the dialog has waited for it.
  HANDLE finding;
  // What was found, and what the rows show of it, in the list's order.
  RowsFound found;
  RowsView view;
  int items[ROW_COUNT];
  int count;
  int selected;
  // ZarvoPath as last read, and its switches as last shown.
  wchar_t value[kEditorValueSize];
  wchar_t choice[1024];  // what the last choice of an editor came to
  wchar_t choice_about[kEditorValueSize];
  // The commands that remove other tools' Debuggers, a line each, where
  // cmd runs them as printed.
  wchar_t commands[4 * 1024];
  // The line at the foot, how long it stands, and what it spoke of.
  wchar_t status[1024];
  StatusLife status_life;
  int status_row;
  wchar_t status_sentence[kSentenceSize];
  wchar_t status_commands[4 * 1024];
  // The last step: its run, what it said, what the window says of it, and
  // each place's outcome.
  Run run;
  wchar_t last_step[kSaidSize];
  wchar_t last_verdict[kVerdictRoom];
  PlaceOutcome outcomes[kMostPlaces];
  bool outcome_known[kMostPlaces];
  // When what the window offers last changed, and when the press of a
  // button now coming to its end began: a press begun before the change
  // was of what the user no longer sees, and presses nothing.
  bool changed;
  DWORD changed_at;
  DWORD pressed_at;
  bool pressing;
};

Setup g;

// Sets the text of the control |id| where it is not that already: a
// control whose text is set is drawn again.
void SetText(int id, const wchar_t* text) {
  HWND control = Control(id);
  const int kCompared = 256;
  wchar_t now[kCompared];
  int length = lstrlenW(text);
  if (length < kCompared && GetWindowTextLengthW(control) == length &&
      GetWindowTextW(control, now, kCompared) == length &&
      EqualWide(now, text))
    return;
  SetWindowTextW(control, text);
}

// Enables or disables |control| where it is not so already.
void Enable(HWND control, bool enabled) {
  if ((IsWindowEnabled(control) != FALSE) != enabled)
    EnableWindow(control, enabled);
}

void Copy(wchar_t* to, int size, const wchar_t* said) {
  int length = 0;
  to[0] = L'\0';
  AppendWithin(to, size, &length, said);
}

// Tells a screen reader that control |id|'s words changed, as it tells
// of a live region's.
void Announce(int id) {
  NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, Control(id), OBJID_CLIENT,
                 CHILDID_SELF);
}

// Marks the foot's line and the details as live regions, which a screen
// reader reads out when they change (UI Automation's LiveSetting, polite).
void MarkLiveRegions() {
  // LiveSetting_Property_GUID.
  const GUID kLiveSetting = {0xc12bcd8e,
                             0x2a8e,
                             0x4950,
                             {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
  const CLSID kAccPropServices = {
      0xb5f8350b,
      0x0548,
      0x48b1,
      {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
  const IID kIAccPropServices = {
      0x6e26e776,
      0x04f0,
      0x495d,
      {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
  IAccPropServices* services = NULL;
  if (FAILED(CoCreateInstance(kAccPropServices, NULL, CLSCTX_INPROC_SERVER,
                              kIAccPropServices,
                              reinterpret_cast<void**>(&services))))
    return;
  VARIANT polite;
  polite.vt = VT_I4;
  polite.lVal = 1;
  const int kLive[] = {IDC_STATUS, IDC_DETAILS};
  for (int id : kLive)
    services->SetHwndProp(Control(id), static_cast<DWORD>(OBJID_CLIENT),
                          CHILDID_SELF, kLiveSetting, polite);
  services->Release();
}

// Whether the release is installed: its set-up window in its home.
bool Installed() {
  return g.home[0] != L'\0' && IsReleaseProgram(g.home_setup);
}

// --- What the window finds.

void FindEditor(EditorFound* editor) {
  EditorSetting setting;
  ReadEditorSetting(&setting);
  editor->read = setting.read;
  editor->type = setting.type;
  Copy(g.value, kEditorValueSize,
       setting.read == kSettingRead &&
               (setting.type == kTypeText || setting.type == kTypeExpandText)
           ? setting.text
           : L"");
  editor->text = g.value;
  editor->kind = ClassifyEditor(g.launcher);
  // Whether the program it names is a folder: between the quotes, or the
  // whole value.
  wchar_t program[kEditorValueSize];
  const wchar_t* from = g.value[0] == L'"' ? g.value + 1 : g.value;
  int length = 0;
  while (from[length] != L'\0' && from[length] != L'"' &&
         length < kEditorValueSize - 1) {
    program[length] = from[length];
    ++length;
  }
  program[length] = L'\0';
  wchar_t full[PathLimit];
  editor->names_folder =
      length > 0 && MakeFullPath(program, full) == kPathFolder;
}

void FindPlacesState(PlacesFound* places) {
  places->count = g.place_count;
  for (int i = 0; i < g.place_count; ++i) {
    places->kinds[i] = ClassifyFile(g.places[i].path, g.launcher);
    FindRoad(g.places[i].path, &places->roads[i]);
  }
  FindTextFileRoad(g.launcher, &places->text_file);
  DWORD attributes = GetFileAttributesW(g.checker);
  places->checker = attributes != INVALID_FILE_ATTRIBUTES &&
                    (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  places->launcher = ClassifyFile(g.launcher, g.launcher) == kThisLauncher;
  places->installed = Installed();
  places->running = g.run.going;
}

// --- What each row's details say, in the release's words.

void SayEditorDetails() {
  SayEditorSetting(g.launcher, NULL);
  if (g.choice[0] != L'\0') {
    Said(L"\r\n\r\n");
    Said(g.choice);
  }
}

void SayPlacesDetails() {
  for (int i = 0; i < g.place_count; ++i) {
    Begin(kParagraph, kOutput);
    SayPlace(g.places[i], g.found.places.roads[i], g.launcher);
    if (g.outcome_known[i] && g.outcomes[i].failed) {
      Begin(kDetail, kOutput);
      AppendText("The last step stopped here");
      if (g.outcomes[i].error != 0) {
        AppendText(" (Windows error ");
        AppendNumber(g.outcomes[i].error);
        AppendText(")");
      }
      AppendText(".");
      EndLine();
    }
  }
  Begin(kParagraph, kOutput);
  AppendText(
      "Put in place puts the launcher in Notepad's places, for every user of "
      "this PC, and installs Zarvo Launcher in ");
  AppendPath(g.home);
  AppendText(
      ", in Installed apps and in the Start menu, with your editor for each "
      "user who sets none. Take out asks first, then takes the launcher out "
      "for every user, and removes Zarvo Launcher.");
  EndLine();
  TextNewState text_new = TextFileNewEntry();
  Say(text_new == kTextNewThere ? "Explorer's New menu offers Text Document."
      : text_new == kTextNewMissing
          ? "Explorer's New menu offers no Text Document: Put in place adds "
            "it."
          : "Whether Explorer's New menu offers Text Document can't be told.");
  if (!g.administrator)
    Say("Put in place and Take out ask for administrator rights.");
  if (g.last_step[0] != L'\0' || g.last_verdict[0] != L'\0') {
    Say("");
    Say("What the last step said:");
    Said(L"\r\n");
    // The window's verdict has its room, whatever the run said.
    g_said_room = kSaidSize - kVerdictRoom;
    Said(g.last_step);
    g_said_room = kSaidSize;
    g_said_cut = false;
    if (g.last_verdict[0] != L'\0') {
      if (g.last_step[0] != L'\0')
        Said(L"\r\n");
      Said(g.last_verdict);
    }
  }
}

void SayRoadDetails(RoadKind kind) {
  const PlacesFound& places = g.found.places;
  for (int i = 0; i < places.count; ++i) {
    if (places.roads[i].kind == kind && IsFirstPlaceOfBypass(places.roads, i))
      WarnOfBypass(places.roads, g.places, places.count, i, g.launcher);
  }
  if (kind == kRoadUnknown) {
    Begin(kParagraph, kOutput);
    AppendText("A value that decides it, under ");
    AppendPath(kStartOptionsKey);
    AppendText(
        ", can't be read, or is longer than is read. Open this window again "
        "once no other program changes that key; where it stays so, look at "
        "it in Registry Editor (regedit).");
    EndLine();
  }
}

void SayDetails(int row) {
  BeginSaying();
  const PlacesFound& places = g.found.places;
  switch (row) {
    case ROW_EDITOR:
      SayEditorDetails();
      break;
    case ROW_PLACES:
      SayPlacesDetails();
      break;
    case ROW_ALIAS:
      SayRoadDetails(kRoadToTheApp);
      break;
    case ROW_DEBUGGER:
      SayRoadDetails(kRoadToDebugger);
      break;
    case ROW_UNTOLD:
      SayRoadDetails(kRoadUnknown);
      break;
    case ROW_TEXT_FILES:
      WarnOfTextFileRoad(places.text_file);
      if (places.text_file.opener == kOpenerUnknown)
        Say("Windows does not say what opens a .txt file: choose your editor "
            "itself in Settings > Apps > Default apps.");
      break;
    case ROW_FEATURE: {
      bool another = false;
      for (int i = 0; i < places.count; ++i)
        another = another || places.kinds[i] == kAnotherFile;
      if (another)
        Say("Another program is in one of Notepad's places, which Put in "
            "place never replaces. Where it is Windows' own Notepad, remove "
            "Notepad in Settings > System > Optional features (Settings > "
            "Apps > Optional features before Windows 11 version 24H2): its "
            "places are then free.");
      else
        Say("No program is in Notepad's places: what asks for Notepad finds "
            "none. Put in place puts the launcher there; or add Notepad back "
            "in Settings > System > Optional features (Settings > Apps > "
            "Optional features before Windows 11 version 24H2).");
      break;
    }
    default:
      Say("Windows starts what lies in Notepad's places, and .txt files open "
          "through the launcher, or Windows asks what to open them with.");
      break;
  }
  SetText(IDC_DETAILS, g_said);
}

// --- What the window shows.

LayoutAsked Asked() {
  LayoutAsked asked = {g.window, &g.view,  g.items,
                       g.count,  g.status, !g.administrator};
  return asked;
}

// Moves the focus to the list of rows where the control that has it can't
// take keys: a hidden or disabled one, or none.
void KeepFocus() {
  HWND focus = GetFocus();
  if (focus == NULL || GetParent(focus) != g.window ||
      !IsWindowVisible(focus) || !IsWindowEnabled(focus))
    SetFocus(Control(IDC_ROWS));
}

// Enter does what the control that has the focus does: in the switches,
// stores them; on the rows, presses the selected row's button where it may
// be pressed; on a button, presses it.
void SetDefault() {
  HWND focus = GetFocus();
  int id = focus == NULL ? 0 : GetDlgCtrlID(focus);
  int default_id = IDC_ROWS;
  if (id == IDC_SWITCHES) {
    default_id = IDC_STORE_SWITCHES;
  } else if (id == IDC_ROWS && g.view.rows[g.selected].button &&
             g.view.rows[g.selected].enabled) {
    default_id = IDC_ROW_BUTTON + g.selected;
  }
  SendMessageW(g.window, DM_SETDEFID, default_id, 0);
}

void ShowSelected() {
  if (!g.view.rows[g.selected].shown)
    g.selected = ROW_EDITOR;
  for (int i = 0; i < g.count; ++i) {
    if (g.items[i] == g.selected)
      SendMessageW(Control(IDC_ROWS), LB_SETCURSEL, i, 0);
  }
  SayDetails(g.selected);
  SetDefault();
}

void Select(int row) {
  g.selected = row;
  ShowSelected();
}

// Shows whether the check at sign-in runs: where the release is installed,
// whether it does for this user; else whether it is to for every user who
// does not choose.
void ShowSignIn() {
  bool checked = Installed() ? SignInCheckWanted() : g.sign_in_wanted;
  HWND box = Control(IDC_SIGN_IN);
  if ((SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED) != checked)
    SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  Enable(box, !g.run.going);
}

void ShowStatus() {
  SetText(IDC_STATUS, g.status);
  if (g.status[0] != L'\0')
    Announce(IDC_STATUS);
  Fit(Asked(), false);
}

// Says |said| on the line at the foot, for as long as |life| says, of
// |row| where it speaks of one.
void SayOnStatus(const char* said, StatusLife life, int row = -1) {
  BeginSaying();
  Say(said);
  Copy(g.status, sizeof g.status / sizeof g.status[0], g_said);
  g.status_life = life;
  g.status_row = row;
  Copy(g.status_sentence, kSentenceSize,
       row >= 0 ? g.view.rows[row].sentence : L"");
  Copy(g.status_commands,
       sizeof g.status_commands / sizeof g.status_commands[0], g.commands);
  ShowStatus();
}

// The commands the copy button copies, a line each, where cmd runs them as
// printed.
void FormCommands() {
  BeginSaying();
  const PlacesFound& places = g.found.places;
  for (int i = 0; i < places.count; ++i) {
    if (places.roads[i].kind != kRoadToDebugger ||
        !IsFirstPlaceOfBypass(places.roads, i) ||
        !QuotesAsItStands(places.roads[i].subkey))
      continue;
    Begin(kCommand, kOutput);
    AppendDebuggerRemoval(places.roads[i]);
    EndLine();
  }
  if (g_said_length > 0)
    Said(L"\r\n");
  Copy(g.commands, sizeof g.commands / sizeof g.commands[0], g_said);
}

// Finds the editor's setting and what the places hold, into g.found.
void FindState() {
  FindEditor(&g.found.editor);
  FindPlacesState(&g.found.places);
}

// Finds the state at opening, beside the thread that makes the dialog: it
// touches nothing but g.found and what it is found from until the dialog
// waits for it.
DWORD WINAPI FindAtOpening(void*) {
  CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
  FindState();
  CoUninitialize();
  return 0;
}

// Puts the state found in the controls, and notes when what the window
// offers changed: a button shown, hidden, enabled or disabled, or a row's
// words.
void ShowState() {
  RowsView before = g.view;
  DecideRows(g.found, &g.view);
  FormCommands();
  // A choice speaks of the value it stored or kept, as long as it is so.
  if (!EqualWide(g.value, g.choice_about))
    g.choice[0] = L'\0';
  // The foot's line stands as long as what it spoke of.
  bool clear =
      g.status_life == kUntilRead ||
      (g.status_life == kUntilRowGoes && g.status_row >= 0 &&
       (!g.view.rows[g.status_row].shown ||
        !EqualWide(g.view.rows[g.status_row].sentence, g.status_sentence))) ||
      (g.status_life == kUntilCommandsGo &&
       !EqualWide(g.commands, g.status_commands)) ||
      (g.status_life == kUntilRunEnds && !g.run.going);
  if (clear)
    g.status[0] = L'\0';
  // The list: each row shown, read with its state in words.
  HWND list = Control(IDC_ROWS);
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  g.count = 0;
  for (int row = 0; row < ROW_COUNT; ++row) {
    if (!g.view.rows[row].shown)
      continue;
    wchar_t spoken[kSentenceSize + 32];
    SpokeRow(g.view.rows[row], spoken, kSentenceSize + 32);
    int index = static_cast<int>(
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(spoken)));
    SendMessageW(list, LB_SETITEMDATA, index, row);
    g.items[g.count++] = row;
  }
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  bool changed = false;
  for (int row = 0; row < ROW_COUNT; ++row) {
    const RowView& now = g.view.rows[row];
    const RowView& was = before.rows[row];
    changed = changed || now.shown != was.shown || now.button != was.button ||
              now.enabled != was.enabled ||
              !EqualWide(now.sentence, was.sentence);
    HWND button = Control(IDC_ROW_BUTTON + row);
    if (button != NULL)
      Enable(button, now.button && now.enabled);
  }
  changed = changed || before.take_out != g.view.take_out ||
            before.take_out_enabled != g.view.take_out_enabled;
  if (changed) {
    g.changed = true;
    g.changed_at = GetTickCount();
  }
  SetText(IDC_ROW_BUTTON + ROW_DEBUGGER,
          g.view.commands > 1 ? L"C&opy the commands" : L"C&opy the command");
  Enable(Control(IDC_TAKE_OUT), g.view.take_out_enabled);
  // The switches field shows what is stored, unless the user is changing
  // it.
  if (!EqualWide(g.value, g.choice_about) ||
      SendMessageW(Control(IDC_SWITCHES), EM_GETMODIFY, 0, 0) == 0) {
    SetText(IDC_SWITCHES, SwitchesOf(g.value));
    SendMessageW(Control(IDC_SWITCHES), EM_SETMODIFY, FALSE, 0);
  }
  const int kSwitches[] = {IDC_SWITCHES_LABEL, IDC_SWITCHES,
                           IDC_STORE_SWITCHES};
  for (int id : kSwitches)
    Enable(Control(id), g.view.switches);
  ShowSignIn();
  SetText(IDC_STATUS, g.status);
}

// Reads the state and puts it in the controls.
void ReadState() {
  FindState();
  ShowState();
}

// Reads the state and shows it, laid out, the focus where keys work, and
// the selected row's details.
void Refresh() {
  ReadState();
  Fit(Asked(), false);
  KeepFocus();
  ShowSelected();
}

// --- The steps.

// Keeps what the last step said, as laid out, for the places' details.
void KeepLastStep() {
  Copy(g.last_step, sizeof g.last_step / sizeof g.last_step[0], g_said);
}

// Keeps what the window says of the last step's run.
void KeepVerdict() { Copy(g.last_verdict, kVerdictRoom, g_said); }

const char* StepName(bool install) {
  return install ? "Put in place" : "Take out";
}

// Appends |code| as Windows shows an exit code: a status code, from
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

const UINT_PTR kRunTimer = 1;
const UINT kRunPoll = 50;  // milliseconds

void StartStep(bool install) {
  if (g.run.going)
    return;
  for (int i = 0; i < kMostPlaces; ++i)
    g.outcome_known[i] = false;
  EditorSetting setting;
  ReadEditorSetting(&setting);
  const bool editor = setting.read == kSettingRead &&
                      setting.type == kTypeText && setting.text[0] != L'\0';
  const RunAsked asked = {install,          g.checker,
                          g.launcher,       g.administrator,
                          g.sign_in_wanted, editor ? setting.text : NULL};
  DWORD error = 0;
  RunStart start = StartRun(&g.run, g.window, asked, &error);
  BeginSaying();
  Begin(kParagraph, kOutput);
  switch (start) {
    case kRunStarted:
      AppendText(install ? "Putting the launcher in place..."
                         : "Taking the launcher out...");
      break;
    case kPipeNotMade:
      AppendText("The step's pipe could not be made (Windows error ");
      AppendNumber(error);
      AppendText("), so ");
      AppendText(StepName(install));
      AppendText(" was not taken.");
      break;
    case kPromptDeclined:
      AppendText(StepName(install));
      AppendText(
          " was not taken: the prompt for administrator rights was declined.");
      break;
    case kCheckerNotStarted:
      AppendText("zarvo-check.exe could not be started (Windows error ");
      AppendNumber(error);
      AppendText("), so nothing was changed.");
      break;
  }
  EndLine();
  KeepLastStep();
  g.last_verdict[0] = L'\0';
  // The focus leaves the buttons that the step disables.
  SetFocus(Control(IDC_ROWS));
  g.status[0] = L'\0';
  g.status_life = kUntilRead;
  Refresh();
  Select(ROW_PLACES);
  Announce(IDC_DETAILS);
  if (start == kRunStarted)
    SetTimer(g.window, kRunTimer, kRunPoll, NULL);
}

// Once the run ended: what it said, each letter of it as it is shown, and
// what the window says of the run, which is always kept whole.
void FinishStep() {
  KillTimer(g.window, kRunTimer);
  const bool impostor = g.run.impostor;
  const bool install = g.run.install;
  const bool cut = g.run.cut;
  const wchar_t* text = reinterpret_cast<const wchar_t*>(g.run.bytes);
  int letters = g.run.length / static_cast<int>(sizeof(wchar_t));
  BeginSaying();
  g_said_room = kSaidSize - kVerdictRoom;
  int at = 0;
  RunLine line;
  int outcomes = 0;
  while (!impostor && ReadRunLine(text, letters, &at, &line)) {
    if (!line.is_outcome) {
      LayShown(line.piece, line.said, line.said_length);
    } else if (CountOutcome(g.outcome_known, g.place_count, line.place)) {
      g.outcomes[line.place] = line.outcome;
      ++outcomes;
    }
  }
  const DWORD code = EndRun(&g.run);
  const bool said_cut = g_said_cut;
  KeepLastStep();
  // What follows is the window's own, kept apart, and whole.
  BeginSaying();
  if (cut && !said_cut)
    Say("(The step said more than this window holds.)");
  const RunVerdict verdict = JudgeRun(code, impostor, outcomes, g.place_count);
  if (verdict == kRunImpostor) {
    Say("Another program connected to the step's pipe before "
        "zarvo-check.exe: what it wrote is not shown, and what the step did "
        "can't be told. Notepad's places are shown above as they are now.");
  } else if (verdict == kRunCutShort) {
    Begin(kParagraph, kOutput);
    AppendText("zarvo-check.exe ended with exit code ");
    AppendExitCode(code);
    AppendText(", so what it did can't be told. Press ");
    AppendText(StepName(install));
    AppendText(
        " again: it cleans up after a run that was cut short. Notepad's "
        "places are shown above as they are now.");
    EndLine();
  } else if (verdict == kRunSaidTooLittle) {
    Begin(kParagraph, kOutput);
    AppendText("zarvo-check.exe ended with exit code ");
    AppendExitCode(code);
    AppendText(
        " and did not say what it did in each place, so the step may not "
        "have been taken. Notepad's places are shown above as they are "
        "now.");
    EndLine();
  }
  KeepVerdict();
  const bool done = RunDone(verdict, code);
  // Uninstalled as Installed apps asked: the window's own files are gone,
  // so there is nothing left for it to show but what the run said.
  if (g.uninstall && done) {
    BeginSaying();
    Said(g.last_step);
    if (g.last_verdict[0] != L'\0') {
      if (g.last_step[0] != L'\0')
        Said(L"\r\n");
      Said(g.last_verdict);
    }
    MessageBoxW(g.window, g_said, L"Zarvo Launcher",
                MB_OK | MB_ICONINFORMATION);
    EndDialog(g.window, 0);
    return;
  }
  Refresh();
  // The focus on the step's row, whose details say what it did.
  SetFocus(Control(IDC_ROWS));
  Select(ROW_PLACES);
  Announce(IDC_DETAILS);
}

void PollStep() {
  switch (PollRun(&g.run)) {
    case kRunGoing:
      return;
    case kRunEnded:
      FinishStep();
      return;
    case kRunLong:
      break;
  }
  BeginSaying();
  Begin(kParagraph, kOutput);
  AppendText(StepName(g.run.install));
  AppendText(
      " is still going after 20 seconds: another run may hold Notepad's "
      "places, for up to a minute, or Windows' prompt may wait behind "
      "another window. You may close this window: the step goes on by "
      "itself, and ");
  AppendText(StepName(g.run.install));
  AppendText(" says what the places hold when pressed again.");
  EndLine();
  Copy(g.status, sizeof g.status / sizeof g.status[0], g_said);
  g.status_life = kUntilRunEnds;
  ShowStatus();
}

// What Take out asks first, and, in its own words, Installed apps'
// Uninstall.
const wchar_t kTakeOutQuestion[] =
    L"Take out takes the launcher out of Notepad's places for every user of "
    L"this PC, and removes Zarvo Launcher: its files, its entry in "
    L"Installed apps, its shortcut in the Start menu and the check at "
    L"sign-in. Notepad then opens nothing until Windows' own Notepad is "
    L"added back in Settings > System > Optional features. Each user's "
    L"editor stays set.\r\n\r\nTake Zarvo Launcher out?";
const wchar_t kUninstallQuestion[] =
    L"Uninstalling Zarvo Launcher takes the launcher out of Notepad's "
    L"places for every user of this PC, and removes its files, its entry "
    L"in Installed apps, its shortcut in the Start menu and the check at "
    L"sign-in. Notepad then opens nothing until Windows' own Notepad is "
    L"added back in Settings > System > Optional features. Each user's "
    L"editor stays set.\r\n\r\nUninstall Zarvo Launcher?";

void AskToTakeOut() {
  if (MessageBoxW(g.window, g.uninstall ? kUninstallQuestion : kTakeOutQuestion,
                  L"Zarvo Launcher",
                  MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
    StartStep(false);
  else if (g.uninstall)
    EndDialog(g.window, 0);
}

// --- The editor.

// Keeps what was said of the last choice, of the value it speaks of, and
// shows it. The switches field shows what was |stored|; what was typed and
// not stored stays there, to be mended.
void KeepChoice(bool stored) {
  Copy(g.choice, sizeof g.choice / sizeof g.choice[0], g_said);
  EditorSetting setting;
  ReadEditorSetting(&setting);
  Copy(g.choice_about, kEditorValueSize,
       setting.read == kSettingRead ? setting.text : L"");
  if (stored)
    SendMessageW(Control(IDC_SWITCHES), EM_SETMODIFY, FALSE, 0);
  Refresh();
  Select(ROW_EDITOR);
  Announce(IDC_DETAILS);
}

// Judges |path| with |switches| as set-editor.cmd judges it, and stores it
// where it checks out; says either.
void StoreEditor(const wchar_t* path, const wchar_t* switches) {
  wchar_t full[PathLimit];
  wchar_t value[kEditorValueSize];
  const char* refusal =
      JudgeEditorValue(path, switches, g.launcher, full, value);
  BeginSaying();
  bool stored = false;
  if (refusal != NULL) {
    SayEditorRefusal("Not stored: ", full[0] != L'\0' ? full : path, refusal);
  } else if (StoreEditorSetting(value)) {
    Say("Stored in HKCU\\Software\\Zarvo, ZarvoPath: ", value);
    stored = true;
  } else {
    SayEditorRefusal("Not stored: ", value, "the value could not be written");
  }
  KeepChoice(stored);
}

// The editor: chosen with the Open dialog, where programs live, and stored
// with the switches shown.
wchar_t g_chosen[32768];

void ChooseEditor() {
  OPENFILENAMEW open = {};
  open.lStructSize = sizeof open;
  open.hwndOwner = g.window;
  open.lpstrFilter = L"Programs (*.exe)\0*.exe\0";
  g_chosen[0] = L'\0';
  open.lpstrFile = g_chosen;
  open.nMaxFile = sizeof g_chosen / sizeof g_chosen[0];
  open.lpstrTitle = L"Choose the editor's program";
  // Program Files: on 64-bit Windows the folder of 64-bit programs, where
  // most editors are, which Windows names to a 32-bit program only by
  // ProgramW6432; else the one Windows gives.
  wchar_t programs[MAX_PATH];
  DWORD length = GetEnvironmentVariableW(L"ProgramW6432", programs, MAX_PATH);
  if ((length > 0 && length < MAX_PATH) ||
      SHGetFolderPathW(NULL, CSIDL_PROGRAM_FILES, NULL, SHGFP_TYPE_CURRENT,
                       programs) == S_OK)
    open.lpstrInitialDir = programs;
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
      KeepChoice(false);
    }
    return;
  }
  wchar_t switches[kEditorValueSize];
  GetWindowTextW(Control(IDC_SWITCHES), switches, kEditorValueSize);
  StoreEditor(g_chosen, switches);
}

// Stores the switches behind the editor that is set.
void StoreSwitches() {
  wchar_t program[kEditorValueSize];
  const wchar_t* value = g.value;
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
  GetWindowTextW(Control(IDC_SWITCHES), switches, kEditorValueSize);
  StoreEditor(program, switches);
}

// --- The other steps.

// Opens the page of Settings that |uri| names, for |row|, and says so.
void OpenSettings(int row, const wchar_t* uri, const char* page) {
  HINSTANCE opened =
      ShellExecuteW(g.window, L"open", uri, NULL, NULL, SW_SHOWNORMAL);
  bool done = reinterpret_cast<INT_PTR>(opened) > 32;
  BeginSaying();
  Begin(kParagraph, kOutput);
  AppendText(done ? "Opened Settings: " : "Settings could not be opened: ");
  AppendText(page);
  AppendText(".");
  EndLine();
  Copy(g.status, sizeof g.status / sizeof g.status[0], g_said);
  g.status_life = done ? kUntilRowGoes : kUntilRead;
  g.status_row = row;
  Copy(g.status_sentence, kSentenceSize, g.view.rows[row].sentence);
  ShowStatus();
}

void CopyCommands() {
  bool copied = false;
  if (g.commands[0] != L'\0' && OpenClipboard(g.window)) {
    EmptyClipboard();
    SIZE_T size = (lstrlenW(g.commands) + 1) * sizeof g.commands[0];
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    void* target = memory == NULL ? NULL : GlobalLock(memory);
    if (target != NULL) {
      CopyMemory(target, g.commands, size);
      GlobalUnlock(memory);
      copied = SetClipboardData(CF_UNICODETEXT, memory) != NULL;
    }
    if (!copied && memory != NULL)
      GlobalFree(memory);
    CloseClipboard();
  }
  if (!copied)
    SayOnStatus("The command could not be copied.", kUntilRead);
  else if (g.view.commands > 1)
    SayOnStatus(
        "Copied. Paste them into a Command Prompt opened as "
        "administrator.",
        kUntilCommandsGo);
  else
    SayOnStatus(
        "Copied. Paste it into a Command Prompt opened as "
        "administrator.",
        kUntilCommandsGo);
}

// The user turns the check at sign-in on or off: for this user, at once,
// where the release is installed; else as the default that Put in place
// sets for every user.
void ToggleSignIn() {
  bool wanted = SendMessageW(Control(IDC_SIGN_IN), BM_GETCHECK, 0, 0) ==
                BST_CHECKED;
  if (Installed()) {
    if (ChooseSignInCheck(wanted) != kNoError)
      SayOnStatus(wanted ? "The check at sign-in could not be set."
                         : "The check at sign-in could not be taken away.",
                  kUntilRead);
  } else {
    g.sign_in_wanted = wanted;
  }
  ShowSignIn();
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

// Whether the press now handled began before what the window offers last
// changed: a click whose button went down as it activated the window and
// the state read then changed, or a key pressed before a step ended. The
// time of a press is its input's, as Windows stamped it, on the clock of
// GetTickCount; a press that another program makes, as a screen reader
// does, is of now.
bool PressedBeforeChange() {
  DWORD pressed = g.pressing ? g.pressed_at : GetMessageTime();
  return g.changed && static_cast<LONG>(pressed - g.changed_at) <= 0;
}

// The procedure of the buttons' class, which the step buttons hand on to.
// They are subclassed by their window procedure, not by SetWindowSubclass,
// which looks up a window property at every message a button is sent.
WNDPROC g_button_procedure = NULL;

// Each step's button: when its press began, by the mouse or the space
// bar, and when the press comes to its end.
LRESULT CALLBACK StepButton(HWND button, UINT message, WPARAM w_param,
                            LPARAM l_param) {
  const bool first_space = message == WM_KEYDOWN && w_param == VK_SPACE &&
                           (l_param & (1 << 30)) == 0;
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || first_space)
    g.pressed_at = InSendMessage() ? GetTickCount() : GetMessageTime();
  if (message == WM_LBUTTONUP || (message == WM_KEYUP && w_param == VK_SPACE)) {
    g.pressing = true;
    LRESULT result = CallWindowProcW(g_button_procedure, button, message,
                                     w_param, l_param);
    g.pressing = false;
    return result;
  }
  return CallWindowProcW(g_button_procedure, button, message, w_param,
                         l_param);
}

void Command(int id, int notification) {
  if (id == IDC_ROWS) {
    if (notification == LBN_SELCHANGE) {
      int index = static_cast<int>(
          SendMessageW(Control(IDC_ROWS), LB_GETCURSEL, 0, 0));
      if (index >= 0 && index < g.count)
        Select(g.items[index]);
    } else if (notification == LBN_SETFOCUS) {
      SetDefault();
    }
    return;
  }
  if (id == IDC_SWITCHES) {
    if (notification == EN_SETFOCUS || notification == EN_KILLFOCUS)
      SetDefault();
    return;
  }
  if (notification != BN_CLICKED)
    return;
  if (id == IDCANCEL) {
    // A run goes on by itself: install and uninstall are safe to leave.
    EndDialog(g.window, 0);
    return;
  }
  if (id == IDC_SIGN_IN) {
    ToggleSignIn();
    return;
  }
  // A button pressed by Enter or a click that the window's state no longer
  // offers does nothing.
  HWND button = Control(id);
  if (button == NULL || !IsWindowVisible(button) || !IsWindowEnabled(button) ||
      PressedBeforeChange())
    return;
  if (id >= IDC_ROW_BUTTON && id < IDC_ROW_BUTTON + ROW_COUNT)
    Select(id - IDC_ROW_BUTTON);
  for (const auto& settings : kSettingsPages) {
    if (id == IDC_ROW_BUTTON + settings.row) {
      OpenSettings(settings.row, settings.uri, settings.page);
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
      StartStep(true);
      break;
    case IDC_TAKE_OUT:
      AskToTakeOut();
      break;
    case IDC_ROW_BUTTON + ROW_DEBUGGER:
      CopyCommands();
      break;
  }
}

const UINT kAskToUninstall = WM_APP + 1;
const UINT kKeepRoadsSeen = WM_APP + 2;
const UINT kShown = WM_APP + 3;

// The row of what the check at sign-in found: |finding| at |place|.
int RowOfFinding(SignInFinding finding, int place) {
  if (finding == kPlaceTakenBack)
    return ROW_PLACES;
  if (place < 0)
    return ROW_TEXT_FILES;
  Road road;
  FindRoad(g.places[place].path, &road);
  return road.kind == kRoadToTheApp     ? ROW_ALIAS
         : road.kind == kRoadToDebugger ? ROW_DEBUGGER
                                        : ROW_UNTOLD;
}

INT_PTR CALLBACK SetupDialog(HWND window, UINT message, WPARAM w_param,
                             LPARAM l_param) {
  switch (message) {
    case WM_INITDIALOG: {
      g.window = window;
      FindControls(window);
      HINSTANCE instance = GetModuleHandleW(NULL);
      const int kSizes[] = {ICON_BIG, ICON_SMALL};
      for (int size : kSizes) {
        int pixels =
            GetSystemMetrics(size == ICON_BIG ? SM_CXICON : SM_CXSMICON);
        HANDLE icon = LoadImageW(instance, L"IDI_ICON1", IMAGE_ICON, pixels,
                                 pixels, LR_DEFAULTCOLOR);
        SendMessageW(window, WM_SETICON, size, reinterpret_cast<LPARAM>(icon));
      }
      if (!g.administrator) {
        SendMessageW(Control(IDC_ROW_BUTTON + ROW_PLACES), BCM_SETSHIELD, 0,
                     TRUE);
        SendMessageW(Control(IDC_TAKE_OUT), BCM_SETSHIELD, 0, TRUE);
      }
      // What waits until the window is shown: the first message it takes
      // then, before any of the user's input.
      PostMessageW(window, kShown, 0, 0);
      // The details hold all that is said, the last step's included.
      SendMessageW(Control(IDC_DETAILS), EM_SETLIMITTEXT, kSaidSize, 0);
      const int kStepButtons[] = {IDC_ROW_BUTTON + ROW_EDITOR,
                                  IDC_ROW_BUTTON + ROW_PLACES,
                                  IDC_ROW_BUTTON + ROW_ALIAS,
                                  IDC_ROW_BUTTON + ROW_DEBUGGER,
                                  IDC_ROW_BUTTON + ROW_TEXT_FILES,
                                  IDC_ROW_BUTTON + ROW_FEATURE,
                                  IDC_STORE_SWITCHES,
                                  IDC_TAKE_OUT};
      // All are of one class, so of one procedure.
      for (int id : kStepButtons) {
        WNDPROC was = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            Control(id), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StepButton)));
        if (was != NULL)
          g_button_procedure = was;
      }
      g.status_life = kUntilRead;
      // Found once, at opening; where the thread could not be started, here.
      if (g.finding != NULL) {
        WaitForSingleObject(g.finding, INFINITE);
        CloseHandle(g.finding);
        g.finding = NULL;
        ShowState();
      } else {
        CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
        ReadState();
      }
      Fit(Asked(), true);
      // What the check at sign-in found; else the first row that asks for
      // a step, where one does.
      for (int row = ROW_COUNT - 1; row >= 0; --row) {
        if (g.view.rows[row].shown && g.view.rows[row].state != kAllWell)
          g.selected = row;
      }
      if (g.opening_row >= 0 && g.view.rows[g.opening_row].shown)
        g.selected = g.opening_row;
      // The focus on the rows, whatever the dialog gave it first.
      SetFocus(Control(IDC_ROWS));
      ShowSelected();
      // What this user saw is what the check at sign-in compares with,
      // kept once the window is shown.
      if (Installed())
        PostMessageW(window, kKeepRoadsSeen, 0, 0);
      if (g.uninstall)
        PostMessageW(window, kAskToUninstall, 0, 0);
      return FALSE;
    }
    case kAskToUninstall:
      AskToTakeOut();
      return TRUE;
    case kKeepRoadsSeen:
      KeepRoadsSeen(g.launcher, g.places, g.place_count);
      return TRUE;
    case kShown:
      // COM for what the steps open and start (nothing at opening needs
      // it), and the live regions' marks, needed only once something
      // changes.
      CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
      MarkLiveRegions();
      return TRUE;
    case WM_ACTIVATE:
      // Back from Settings, or from anywhere: what may have changed shows.
      // The activations of its opening read nothing more.
      if (LOWORD(w_param) == WA_INACTIVE)
        g.left = true;
      else if (g.left && !g.run.going)
        Refresh();
      if (LOWORD(w_param) != WA_INACTIVE)
        g.left = false;
      return FALSE;
    case WM_MEASUREITEM: {
      // Each row's height is set as the window is laid out.
      MEASUREITEMSTRUCT* measure =
          reinterpret_cast<MEASUREITEMSTRUCT*>(l_param);
      measure->itemHeight = 24;
      return TRUE;
    }
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* draw =
          reinterpret_cast<const DRAWITEMSTRUCT*>(l_param);
      if (draw->CtlID != IDC_ROWS || draw->itemID == static_cast<UINT>(-1) ||
          draw->itemData >= ROW_COUNT)
        return FALSE;
      DrawRow(*draw, g.view.rows[draw->itemData]);
      return TRUE;
    }
    case WM_GETMINMAXINFO: {
      if (g.window == NULL)
        return FALSE;
      MINMAXINFO* least = reinterpret_cast<MINMAXINFO*>(l_param);
      SIZE size = LeastWindowSize(Asked());
      least->ptMinTrackSize.x = size.cx;
      least->ptMinTrackSize.y = size.cy;
      return TRUE;
    }
    case WM_SIZE:
      if (g.window != NULL && w_param != SIZE_MINIMIZED)
        LayOut(Asked(), LOWORD(l_param), HIWORD(l_param));
      return FALSE;
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<const RECT*>(l_param);
      SetWindowPos(window, NULL, suggested->left, suggested->top,
                   suggested->right - suggested->left,
                   suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      Fit(Asked(), false);
      return TRUE;
    }
    case WM_TIMER:
      if (w_param == kRunTimer && g.run.going)
        PollStep();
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
    Complain(
        "zarvo-setup: use /install /quiet, and /editor \"PATH\" behind "
        "it for the editor of every user who sets none.");
    return kWrongUse;
  }
  if (g.place_count == 0) {
    Complain(
        "Notepad's places can't be found: Windows does not tell its "
        "folder, or gives a path too long to hold them. Nothing was "
        "changed.");
    return kAppRefused;
  }
  static wchar_t editor[kEditorValueSize];
  wchar_t full[PathLimit];
  if (argc == 5) {
    const char* refusal =
        JudgeEditorValue(argv[4], L"", g.launcher, full, editor);
    if (refusal != NULL) {
      BeginErrorLine();
      AppendText("zarvo-setup: ");
      AppendPath(full[0] != L'\0' ? full : argv[4]);
      AppendText(": ");
      AppendText(refusal);
      AppendText(
          ", so it is no editor for users who set none. Nothing was "
          "changed.");
      EndLine();
      return kAppRefused;
    }
  }
  const InstallAsked asked = {g.launcher, g.places, g.place_count,
                              kQuietFace, true,     argc == 5 ? editor : NULL};
  return InstallApp(asked, NULL);
}

}  // namespace

extern "C" __attribute__((noreturn)) void SetupStartup() {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  g.administrator = IsUserAnAdmin() != FALSE;
  g.sign_in_wanted = true;
  g.opening_row = -1;
  g.selected = ROW_EDITOR;
  g.status_row = -1;
  g.run.pipe = INVALID_HANDLE_VALUE;
  if (!BesideThisProgram(L"notepad.exe", g.launcher) ||
      !BesideThisProgram(L"zarvo-check.exe", g.checker)) {
    MessageBoxW(NULL,
                L"zarvo-setup.exe lies in a folder whose path is too long: "
                L"unpack the release's zip into a folder with a shorter "
                L"path.",
                L"Zarvo Launcher", MB_OK | MB_ICONERROR);
    ExitProcess(1);
  }
  g.place_count = FindPlaces(g.places);
  if (FindHome(g.home) == kNoError) {
    int length = 0;
    AppendWithin(g.home_setup, kHomePathSize, &length, g.home);
    AppendWithin(g.home_setup, kHomePathSize, &length, L"\\zarvo-setup.exe");
  } else {
    g.home[0] = L'\0';
  }
  // zarvo-setup.exe /uninstall, from Installed apps, asks and uninstalls;
  // /uninstall /quiet, from a package manager, does it with no window and
  // says by its exit code; /install /quiet installs so; /peruser, Windows'
  // set-up of each user at sign-in, hands the user the machine's default
  // editor; /signin, at the user's sign-in, opens the window only where
  // Windows took Notepad's starts back.
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const wchar_t* first = argv != NULL && argc >= 2 ? argv[1] : L"";
  g.uninstall = EqualWide(first, L"/uninstall");
  if (g.uninstall && argc == 3 && EqualWide(argv[2], L"/quiet")) {
    g_quiet = true;
    ExitProcess(g.place_count == 0
                    ? 1
                    : ScriptExitCode(UninstallApp(g.places, g.place_count, NULL,
                                                  kQuietFace)));
  }
  if (EqualWide(first, L"/install"))
    ExitProcess(QuietInstall(argc, argv));
  if (EqualWide(first, L"/peruser") && argc == 2) {
    SetUpThisUser(g.launcher);
    ExitProcess(0);
  }
  if (EqualWide(first, L"/signin") && argc == 2) {
    int place = 0;
    if (!SignInCheckWanted())
      ExitProcess(0);
    SignInFinding finding =
        CheckAtSignIn(g.launcher, g.places, g.place_count, &place);
    if (finding == kAllAsItWas) {
      KeepRoadsSeen(g.launcher, g.places, g.place_count);
      ExitProcess(0);
    }
    g.opening_row = RowOfFinding(finding, place);
  }
  g.finding = CreateThread(NULL, 0, FindAtOpening, NULL, 0, NULL);
  DialogBoxParamW(GetModuleHandleW(NULL), MAKEINTRESOURCEW(IDD_SETUP), NULL,
                  SetupDialog, 0);
  ExitProcess(0);
}
