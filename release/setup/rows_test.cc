#include "release/setup/rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "release/fakes/line_record.h"

namespace {

// What the window finds where all is well: the editor set, the launcher in
// the three places, each road to its file, nothing opening .txt files yet,
// the checker and the launcher beside the window, the release installed.
RowsFound AllWell() {
  RowsFound found = {};
  found.editor = {kSettingRead, kTypeText, L"C:\\Tools\\ed.exe",
                  kAnotherProgram, false};
  found.places.count = kMostPlaces;
  for (int i = 0; i < kMostPlaces; ++i) {
    found.places.kinds[i] = kThisLauncher;
    found.places.roads[i].kind = kRoadToTheFile;
  }
  found.places.text_file.opener = kOpenerNone;
  found.places.checker = found.places.launcher = found.places.installed = true;
  return found;
}

// A row as a test reads it: its sentence, "-" for a row not shown; its
// state; and its button: "" none, "on" or "off".
struct Row {
  std::string sentence;
  RowState state;
  std::string button;
  bool operator==(const Row& other) const {
    return sentence == other.sentence && state == other.state &&
           button == other.button;
  }
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << "{" << row.sentence << ", " << row.state << ", "
             << row.button << "}";
}

Row Read(const RowsView& view, int row) {
  const RowView& shown = view.rows[row];
  if (!shown.shown)
    return {"-", kAllWell, ""};
  return {Narrow(shown.sentence), shown.state,
          !shown.button ? "" : shown.enabled ? "on" : "off"};
}

// Each case: what changes from all well, and the rows it shows, by row;
// rows not named are as all well shows them, or not shown where all well
// shows none.
TEST(RowsTest, EachRowSaysWhatIsThereAndOffersItsStep) {
  const Row kEditorWell = {"Files open in ed.exe.", kAllWell, "on"};
  const Row kEverywhere = {
      "The launcher is in all of Notepad's places, for every user of this "
      "PC.",
      kAllWell, ""};
  const Row kNothingElse = {"Nothing else takes Notepad's starts.", kAllWell,
                            ""};
  const struct {
    const char* name;
    std::function<void(RowsFound&)> change;
    std::map<int, Row> rows;
    std::string take_out;  // "" none, "on", "off"
  } cases[] = {
      {"all well",
       [](RowsFound&) {},
       {{ROW_EDITOR, kEditorWell},
        {ROW_PLACES, kEverywhere},
        {ROW_ALL_WELL, kNothingElse}},
       "on"},
      // The editor's row, for each value ZarvoPath may hold.
      {"no editor set, places free",
       [](RowsFound& found) {
         found.editor.read = kSettingMissing;
         found.editor.kind = kNoValue;
         for (FileKind& kind : found.places.kinds)
           kind = kNoFile;
         found.places.installed = false;
       },
       {{ROW_EDITOR, {"No editor is set for you yet.", kNeedsAStep, "on"}},
        {ROW_PLACES,
         {"The launcher is not in Notepad's places yet.", kNeedsAStep, "on"}},
        {ROW_FEATURE,
         {"Notepad opens nothing until the launcher is put in place, or "
          "Windows' Notepad is added back in Optional features.",
          kNeedsAStep, "on"}}},
       ""},
      {"an editor set before the launcher is anywhere",
       [](RowsFound& found) {
         for (FileKind& kind : found.places.kinds)
           kind = kNoFile;
       },
       {{ROW_EDITOR,
         {"Files will open in ed.exe once the launcher is in Notepad's "
          "places.",
          kAllWell, "on"}},
        {ROW_PLACES,
         {"The launcher is not in Notepad's places yet.", kNeedsAStep, "on"}},
        {ROW_FEATURE,
         {"Notepad opens nothing until the launcher is put in place, or "
          "Windows' Notepad is added back in Optional features.",
          kNeedsAStep, "on"}}},
       "on"},
      {"a number",
       [](RowsFound& found) {
         found.editor.type = kTypeNumber;
         found.editor.kind = kNoProgram;
       },
       {{ROW_EDITOR,
         {"The editor set is a number, not a program's path.", kNeedsAStep,
          "on"}}},
       "on"},
      {"empty",
       [](RowsFound& found) {
         found.editor.text = L"";
         found.editor.kind = kNoProgram;
       },
       {{ROW_EDITOR, {"The editor set is empty.", kNeedsAStep, "on"}}},
       "on"},
      {"a folder",
       [](RowsFound& found) {
         found.editor.text = L"C:\\zarvo";
         found.editor.kind = kNoProgram;
         found.editor.names_folder = true;
       },
       {{ROW_EDITOR,
         {"The editor set, zarvo, is a folder, not a program.", kNeedsAStep,
          "on"}}},
       "on"},
      {"a program that is not there, its switches behind it",
       [](RowsFound& found) {
         found.editor.text = L"\"C:\\Gone\\gone.exe\" -n";
         found.editor.kind = kNoProgram;
       },
       {{ROW_EDITOR,
         {"The editor set, gone.exe, is not there.", kNeedsAStep, "on"}}},
       "on"},
      {"a long name without blanks, and a mark that turns text around",
       [](RowsFound& found) {
         static const std::wstring value =
             L"C:\\" + std::wstring(200, L'x') + L"\x202E" L"exe.dab.exe";
         found.editor.text = value.c_str();
       },
       {{ROW_EDITOR,
         {"Files open in " + std::string(24, 'x') + "\xE2\x80\xA6" +
              std::string(11, 'x') + "<U+202E>exe.dab.exe.",
          kAllWell, "on"}}},
       "on"},
      {"this launcher",
       [](RowsFound& found) { found.editor.kind = kLauncherProgram; },
       {{ROW_EDITOR,
         {"The editor set is this launcher, which starts no editor.",
          kNeedsAStep, "on"}}},
       "on"},
      {"no program",
       [](RowsFound& found) { found.editor.kind = kNoProgramFile; },
       {{ROW_EDITOR,
         {"The editor set, ed.exe, is no program.", kNeedsAStep, "on"}}},
       "on"},
      {"the release's own window",
       [](RowsFound& found) { found.editor.kind = kReleaseProgram; },
       {{ROW_EDITOR,
         {"The editor set, ed.exe, is Zarvo Launcher's own, no editor.",
          kNeedsAStep, "on"}}},
       "on"},
      {"can't be told",
       [](RowsFound& found) { found.editor.kind = kUnknownProgram; },
       {{ROW_EDITOR,
         {"Whether the editor set starts can't be told: its file can't be "
          "read.",
          kCantBeTold, "on"}}},
       "on"},
      {"of another type",
       [](RowsFound& found) { found.editor.type = kTypeBinary; },
       {{ROW_EDITOR,
         {"The editor set is stored as other than text: choose it again.",
          kNeedsAStep, "on"}}},
       "on"},
      {"too long to read",
       [](RowsFound& found) { found.editor.read = kSettingTooLong; },
       {{ROW_EDITOR,
         {"The editor set is longer than any path: choose it again.",
          kNeedsAStep, "on"}}},
       "on"},
      // The places' row, and the Take out button.
      {"Windows' Notepad back in one place",
       [](RowsFound& found) { found.places.kinds[1] = kAnotherFile; },
       {{ROW_PLACES,
         {"Another program is in one of Notepad's places, the launcher in "
          "the others.",
          kNeedsAStep, "off"}},
        {ROW_FEATURE,
         {"Windows' own Notepad may be in one of its places: remove it in "
          "Optional features.",
          kNeedsAStep, "on"}},
        {ROW_EDITOR,
         {"Files will open in ed.exe once the launcher is in Notepad's "
          "places.",
          kAllWell, "on"}}},
       "on"},
      {"Windows' Notepad in every place",
       [](RowsFound& found) {
         for (FileKind& kind : found.places.kinds)
           kind = kAnotherFile;
         found.places.installed = false;
       },
       {{ROW_PLACES,
         {"Another program is in each of Notepad's places.", kNeedsAStep,
          "off"}},
        {ROW_FEATURE,
         {"Windows' own Notepad may be in each of its places: remove it in "
          "Optional features.",
          kNeedsAStep, "on"}},
        {ROW_EDITOR,
         {"Files will open in ed.exe once the launcher is in Notepad's "
          "places.",
          kAllWell, "on"}}},
       ""},
      {"a folder in two places",
       [](RowsFound& found) {
         found.places.kinds[0] = found.places.kinds[2] = kFolder;
       },
       {{ROW_PLACES,
         {"Folders are in two of Notepad's places.", kNeedsAStep, "off"}},
        {ROW_EDITOR,
         {"Files will open in ed.exe once the launcher is in Notepad's "
          "places.",
          kAllWell, "on"}}},
       "on"},
      {"a launcher of another version",
       [](RowsFound& found) { found.places.kinds[0] = kAnotherLauncher; },
       {{ROW_PLACES,
         {"A launcher of another version is in one of Notepad's places.",
          kNeedsAStep, "on"}},
        {ROW_EDITOR,
         {"Files will open in ed.exe once the launcher is in Notepad's "
          "places.",
          kAllWell, "on"}}},
       "on"},
      {"some places",
       [](RowsFound& found) { found.places.kinds[2] = kNoFile; },
       {{ROW_PLACES,
         {"The launcher is in two of Notepad's places, not all.",
          kNeedsAStep, "on"}},
        {ROW_EDITOR,
         {"Files will open in ed.exe once the launcher is in Notepad's "
          "places.",
          kAllWell, "on"}}},
       "on"},
      {"a place that can't be read",
       [](RowsFound& found) { found.places.kinds[0] = kUnknownFile; },
       {{ROW_PLACES,
         {"What one of Notepad's places holds can't be told: it can't be "
          "read.",
          kCantBeTold, "off"}},
        {ROW_EDITOR,
         {"Files will open in ed.exe once the launcher is in Notepad's "
          "places.",
          kAllWell, "on"}}},
       "off"},
      {"the places not found",
       [](RowsFound& found) { found.places.count = 0; },
       {{ROW_PLACES,
         {"Notepad's places can't be found: Windows does not tell its "
          "folder.",
          kCantBeTold, "off"}},
        {ROW_EDITOR,
         {"Files will open in ed.exe once the launcher is in Notepad's "
          "places.",
          kAllWell, "on"}}},
       "off"},
      {"without its checker",
       [](RowsFound& found) {
         found.places.kinds[2] = kNoFile;
         found.places.checker = false;
       },
       {{ROW_PLACES,
         {"zarvo-check.exe must be beside zarvo-setup.exe to change "
          "Notepad's places.",
          kNeedsAStep, "off"}},
        {ROW_EDITOR,
         {"Files will open in ed.exe once the launcher is in Notepad's "
          "places.",
          kAllWell, "on"}}},
       "off"},
      // Take out needs no launcher beside the window: only Put in place does.
      {"beside a broken launcher",
       [](RowsFound& found) {
         found.places.kinds[2] = kNoFile;
         found.places.launcher = false;
       },
       {{ROW_PLACES,
         {"The notepad.exe beside zarvo-setup.exe is not this launcher: "
          "unpack the release's zip again.",
          kNeedsAStep, "off"}},
        {ROW_EDITOR,
         {"Files will open in ed.exe once the launcher is in Notepad's "
          "places.",
          kAllWell, "on"}}},
       "on"},
      {"during a step",
       [](RowsFound& found) {
         found.places.kinds[2] = kNoFile;
         found.places.running = true;
       },
       {{ROW_PLACES,
         {"The launcher is in two of Notepad's places, not all.",
          kNeedsAStep, "off"}},
        {ROW_EDITOR,
         {"Files will open in ed.exe once the launcher is in Notepad's "
          "places.",
          kAllWell, "off"}}},
       "off"},
      // The roads.
      {"the Notepad app's alias",
       [](RowsFound& found) {
         for (Road& road : found.places.roads)
           road.kind = kRoadToTheApp;
       },
       {{ROW_ALIAS,
         {"Windows starts the Notepad app in place of the launcher.",
          kNeedsAStep, "on"}},
        {ROW_ALL_WELL, {"-", kAllWell, ""}}},
       "on"},
      {"two tools' Debuggers, one whose command cmd would change",
       [](RowsFound& found) {
         found.places.roads[0].kind = kRoadToDebugger;
         wcscpy(found.places.roads[0].subkey, L"1");
         found.places.roads[1].kind = kRoadToDebugger;
         wcscpy(found.places.roads[1].subkey, L"a!b!");
       },
       {{ROW_DEBUGGER,
         {"Other tools take Notepad's starts from the launcher.", kNeedsAStep,
          "on"}},
        {ROW_ALL_WELL, {"-", kAllWell, ""}}},
       "on"},
      {"a Debugger whose command cmd would change",
       [](RowsFound& found) {
         found.places.roads[0].kind = kRoadToDebugger;
         wcscpy(found.places.roads[0].subkey, L"%PATH%");
       },
       {{ROW_DEBUGGER,
         {"Another tool takes Notepad's starts from the launcher.",
          kNeedsAStep, "off"}},
        {ROW_ALL_WELL, {"-", kAllWell, ""}}},
       "on"},
      {"a road that can't be told",
       [](RowsFound& found) { found.places.roads[2].kind = kRoadUnknown; },
       {{ROW_UNTOLD,
         {"What Windows starts for one of Notepad's places can't be told: a "
          "setting that decides it can't be read.",
          kCantBeTold, ""}},
        {ROW_ALL_WELL, {"-", kAllWell, ""}}},
       "on"},
      {".txt files opened by another program",
       [](RowsFound& found) {
         found.places.text_file.opener = kOpenerProgram;
         wcscpy(found.places.text_file.name, L"C:\\Tools\\other.exe");
         found.places.text_file.program = kAnotherFile;
       },
       {{ROW_TEXT_FILES,
         {".txt files open with other.exe, not through the launcher.",
          kNeedsAStep, "on"}},
        {ROW_ALL_WELL, {"-", kAllWell, ""}}},
       "on"},
      {".txt files opened by a program that is not there",
       [](RowsFound& found) {
         found.places.text_file.opener = kOpenerMissingProgram;
         wcscpy(found.places.text_file.name, L"C:\\Gone\\gone.exe");
       },
       {{ROW_TEXT_FILES,
         {".txt files open with gone.exe, which is not there.", kNeedsAStep,
          "on"}},
        {ROW_ALL_WELL, {"-", kAllWell, ""}}},
       "on"},
      {".txt files opened by an app",
       [](RowsFound& found) {
         found.places.text_file.opener = kOpenerApp;
         wcscpy(found.places.text_file.name, L"Notepad");
       },
       {{ROW_TEXT_FILES,
         {".txt files open with the app Notepad, not through the launcher.",
          kNeedsAStep, "on"}},
        {ROW_ALL_WELL, {"-", kAllWell, ""}}},
       "on"},
      {"what opens .txt files can't be told",
       [](RowsFound& found) { found.places.text_file.opener = kOpenerUnknown; },
       {{ROW_TEXT_FILES,
         {"What opens .txt files can't be told: Windows does not say.",
          kCantBeTold, "on"}},
        {ROW_ALL_WELL, {"-", kAllWell, ""}}},
       "on"},
  };
  for (const auto& c : cases) {
    RowsFound found = AllWell();
    c.change(found);
    RowsView view;
    DecideRows(found, &view);
    const RowsView* well = nullptr;
    RowsFound all_well = AllWell();
    RowsView well_view;
    DecideRows(all_well, &well_view);
    well = &well_view;
    for (int row = 0; row < ROW_COUNT; ++row) {
      auto expected = c.rows.find(row);
      EXPECT_EQ(expected != c.rows.end() ? expected->second : Read(*well, row),
                Read(view, row))
          << c.name << ", row " << row;
    }
    EXPECT_EQ(c.take_out, !view.take_out             ? ""
                          : view.take_out_enabled ? "on"
                                                  : "off")
        << c.name;
  }
}

// A screen reader reads each row's state in words before its sentence.
TEST(RowsTest, ARowIsReadWithItsStateInWords) {
  RowsFound found = AllWell();
  found.places.kinds[2] = kNoFile;
  RowsView view;
  DecideRows(found, &view);
  wchar_t spoken[600];
  SpokeRow(view.rows[ROW_PLACES], spoken, 600);
  EXPECT_EQ("Needs a step: The launcher is in two of Notepad's places, not "
            "all.",
            Narrow(spoken));
  SpokeRow(view.rows[ROW_EDITOR], spoken, 600);
  EXPECT_EQ(
      "All is well: Files will open in ed.exe once the launcher is in "
      "Notepad's places.",
      Narrow(spoken));
}

}  // namespace
