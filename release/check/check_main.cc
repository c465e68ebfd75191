// zarvo-check.exe: the release's scripts' helper. It tells them what a file
// is, and what the launcher would start, by exit code alone, or in words;
// and it puts the launcher in Notepad's places and takes it out again, for
// install.cmd and uninstall.cmd, saying what it did. Windows' version API tells
// a launcher of this project, of any version, by the names in its version
// block; the bytes tell this very launcher.
//
//   zarvo-check.exe file FILE LAUNCHER
//     0  no file at FILE
//     1  LAUNCHER's bytes: this launcher
//     2  another launcher of this project: the names of LAUNCHER's version
//        block, other bytes
//     3  any other file
//     4  can't tell: FILE can't be read, or LAUNCHER is no launcher
//     5  a folder
//
//   zarvo-check.exe editor LAUNCHER
//     reads ZarvoPath as the launcher does and finds the program that the
//     launcher would start from it, as the launcher finds it, but with this
//     program's folder in the place of the launcher's own:
//     0  another program
//     1  a launcher of this project, which shows its message in the end
//     2  no value that the launcher can read
//     3  no program: no name in the value finds a file
//     4  a file that is no program
//     5  can't tell
//     6  another program of this project's release, such as
//        zarvo-setup.exe: no editor
//
//   zarvo-check.exe path PATH LAUNCHER
//     the same for PATH, as if it were stored as ZarvoPath.
//
//   zarvo-check.exe describe LAUNCHER
//     says, for set-editor.cmd's status view, what ZarvoPath holds, and
//     what the launcher does with it, as editor finds it. 0.
//
//   zarvo-check.exe judge LAUNCHER PATH [SWITCHES]
//     whether set-editor.cmd may store PATH, made full against the current
//     folder: an existing .exe of at most 259 characters, the most that
//     Windows starts a program from, from which the launcher would start
//     another program; with SWITCHES behind it, in double quotes, which
//     must be printable, hold no double quote and end in no backslash, so
//     that reg.exe takes them as they are, and leave a value that the
//     launcher reads whole.
//     0  it may
//     1  it may not, and the output says why
//
//   zarvo-check.exe store LAUNCHER PATH SWITCHES
//     judges PATH with SWITCHES as judge does, and where they may be
//     stored, stores them as ZarvoPath, PATH made full and in double
//     quotes, a blank and SWITCHES, and says what it stored; where not, says
//     why on the error output.
//     0  stored
//     1  not stored
//
//   zarvo-check.exe install LAUNCHER [PIPE [signin|nosignin [EDITOR]]]
//     installs the release whose launcher LAUNCHER is, its other files
//     beside it, as one step (app.h), for every user of the PC: LAUNCHER,
//     which must be this launcher, in Notepad's places (places.h), the
//     release's files in its home under Program Files, its entry in
//     Installed apps, its shortcut in the Start menu, and the machine's
//     defaults: the editor EDITOR (a value as ZarvoPath holds it), or this
//     user's ZarvoPath where it is not given, for users who set none, and
//     the check at sign-in, on unless nosignin. 0 when all is done, else 1.
//     Once it is, says each road into a place that still bypasses the
//     launcher, and when no editor is set.
//
//   zarvo-check.exe uninstall [PIPE]
//     uninstalls the release, as one step: takes a launcher of this
//     project out of each place, then removes the release's shortcut, its
//     files and home, the check at sign-in, and its entry; 0 when all is
//     done, else 1.
//
//   With PIPE, the set-up window's pipe (run_pipe.h), install and uninstall
//   say what they say there, and each place's outcome.
//
//   zarvo-check.exe places LAUNCHER
//     says what each of Notepad's places holds, told apart from LAUNCHER,
//     and, where Windows starts something else when a program asks for it
//     (the Notepad app, or another program's Debugger), what; then what
//     opens a .txt file (roads.h). Only reads; 0.
//
//   zarvo-check.exe admin
//     0  this program runs with administrator rights
//     1  it doesn't
//
//   zarvo-check.exe explorer
//     for a script that runs it, whether Explorer started the script (a
//     double-click, a drop), whose window then closes at its end unread:
//     0  it did: the script waits for a key before it ends
//     1  another program started it: the script never waits
//
//   Notepad's places and FILE mean what they mean to a 64-bit program:
//   System32 is the real one, whatever the caller's own view of it. A path
//   in the value, or PATH, means what it means to the launcher of the
//   same build.
//
//   Any other use ends with 9.
//
// It links no C runtime, as the launcher doesn't.

// clang-format off
#include "launcher/platform.h"  // <windows.h>, which the others need first
#include <shellapi.h>
// clang-format on

#include "command/command.h"
#include "release/check/console_sink.h"
#include "release/core/app.h"
#include "release/core/editor_words.h"
#include "release/core/files.h"
#include "release/core/line.h"
#include "release/core/places.h"
#include "release/core/road_words.h"
#include "release/core/started_by.h"
#include "release/core/wide.h"

namespace {

const int kWrongUse = 9;

// Says, for a run whose words begin |prefix|, why Notepad's places can't
// be found.
void SayPlacesNotFound(const char* prefix) {
  BeginErrorLine();
  AppendText(prefix);
  AppendText(
      "Notepad's places can't be found: Windows does not tell its folder, or "
      "gives a path too long to hold them. Nothing was changed.");
  EndLine();
}

int Check(int argc, wchar_t** argv) {
  if (argc == 4 && EqualWide(argv[1], L"file"))
    return ClassifyFile(argv[2], argv[3]);
  bool install = argc >= 3 && argc <= 6 && EqualWide(argv[1], L"install");
  if (install ||
      ((argc == 2 || argc == 3) && EqualWide(argv[1], L"uninstall"))) {
    // Started by the set-up window, it says its lines there, in the
    // window's words.
    int pipe = install ? 3 : 2;
    Face face = argc > pipe ? kWindowFace : kScriptFace;
    // The check at sign-in, as the window was told.
    bool sign_in = true;
    if (install && argc >= 5) {
      sign_in = EqualWide(argv[4], L"signin");
      if (!sign_in && !EqualWide(argv[4], L"nosignin"))
        return kWrongUse;
    }
    if (face == kWindowFace && !SayToPipe(argv[pipe]))
      return kWrongUse;
    Place places[kMostPlaces];
    int count = FindPlaces(places);
    if (count == 0) {
      SayPlacesNotFound(face == kWindowFace ? ""
                        : install           ? "install: "
                                            : "uninstall: ");
      return 1;
    }
    PlaceOutcome outcomes[kMostPlaces];
    if (!install) {
      int code = ScriptExitCode(UninstallApp(places, count, outcomes, face));
      SendOutcomes(outcomes, count);
      return code;
    }
    // The editor for users who set none: the one given, or this user's.
    static wchar_t editor[kEditorValueSize];
    const wchar_t* default_editor = NULL;
    if (argc == 6) {
      default_editor = argv[5];
    } else {
      EditorSetting setting;
      ReadEditorSetting(&setting);
      if (setting.read == kSettingRead && setting.type == kTypeText)
        default_editor = setting.text;
    }
    if (default_editor != NULL &&
        JudgeStoredValue(default_editor, argv[2], editor) != NULL)
      default_editor = NULL;
    const InstallAsked asked = {argv[2], places, count, face, sign_in,
                                default_editor != NULL ? editor : NULL};
    int code = ScriptExitCode(InstallApp(asked, outcomes));
    SendOutcomes(outcomes, count);
    // The window shows the roads, and the editor, in rows of their own.
    if (code != 0 || face == kWindowFace)
      return code;
    WarnOfBypasses(places, count, argv[2]);
    if (!EditorValueIsSet()) {
      Say("");
      Begin(kParagraph, kOutput);
      AppendText(
          "No editor is set for you yet: run set-editor.cmd with the "
          "editor's");
      WrapText(".exe, or drop the .exe onto it, before you open a file.");
      EndLine();
    }
    return 0;
  }
  if (argc == 3 && EqualWide(argv[1], L"places")) {
    Place places[kMostPlaces];
    int count = FindPlaces(places);
    if (count == 0)
      Say("What Notepad's places hold can't be told: Windows does not tell "
          "its folder, or gives a path too long to hold them.");
    else
      SayPlacesAndRoads(places, count, argv[2]);
    return 0;
  }
  if (argc == 2 && EqualWide(argv[1], L"admin"))
    return RunsAsAdministrator() ? 0 : 1;
  if (argc == 2 && EqualWide(argv[1], L"explorer"))
    return ThisScriptStartedByExplorer() ? 0 : 1;
  if (argc == 3 && EqualWide(argv[1], L"describe")) {
    SayEditorSetting(argv[2],
                     "Set it with: set-editor.cmd "
                     "\"C:\\path\\to\\editor.exe\"");
    return 0;
  }
  if ((argc == 4 || argc == 5) && EqualWide(argv[1], L"judge")) {
    wchar_t full[PathLimit];
    wchar_t value[kEditorValueSize];
    const char* refusal = JudgeEditorValue(argv[3], argc == 5 ? argv[4] : L"",
                                           argv[2], full, value);
    if (refusal == NULL)
      return 0;
    SayEditorRefusal("set-editor: ", full[0] != L'\0' ? full : argv[3],
                     refusal);
    return 1;
  }
  if (argc == 5 && EqualWide(argv[1], L"store")) {
    wchar_t full[PathLimit];
    wchar_t value[kEditorValueSize];
    const char* refusal =
        JudgeEditorValue(argv[3], argv[4], argv[2], full, value);
    if (refusal == NULL && StoreEditorSetting(value)) {
      Say("Stored in HKCU\\Software\\Zarvo, ZarvoPath: ", value);
      return 0;
    }
    SayEditorRefusal(
        "set-editor: ", full[0] != L'\0' ? full : argv[3],
        refusal != NULL ? refusal : "the value could not be written");
    return 1;
  }
  if (argc == 3 && EqualWide(argv[1], L"editor"))
    return ClassifyEditor(argv[2]);
  if (argc == 4 && EqualWide(argv[1], L"path"))
    return ClassifyPath(argv[2], argv[3]);
  return kWrongUse;
}

}  // namespace

extern "C" __attribute__((noreturn)) void CheckStartup() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  ExitProcess(argv == NULL ? kWrongUse : Check(argc, argv));
}
