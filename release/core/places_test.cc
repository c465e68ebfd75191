#include "release/core/places.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "release/fakes/files_fake.h"
#include "release/fakes/line_record.h"

namespace {

using Lines = std::vector<std::string>;

Lines operator+(Lines lines, const Lines& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

const wchar_t kLauncher[] = L"C:\\Downloads\\zarvo\\notepad.exe";
const char kThis[] = "launcher 1.0.0.1";
const char kOlder[] = "launcher 0.9.0.0";
const char kNotepad[] = "Windows' Notepad";
const wchar_t* const kFolders[] = {L"C:\\Windows", L"C:\\Windows\\System32",
                                   L"C:\\Windows\\SysWOW64"};
// What a run says of the launcher that an earlier one left beside the first
// place.
const char kOldOneRemoved[] =
    "Removed C:\\Windows\\notepad.zarvo-old, a launcher that an earlier run "
    "left there.";
// Another name of a file in a place, outside the places: Windows keeps its
// own files' data under such names too.
const wchar_t kOutside[] = L"C:\\Windows\\WinSxS\\notepad.exe";

Place g_places[kMostPlaces];
// What the runs say.
LineRecord& lines = GetLineRecord();

// The fake, with the launcher beside the scripts and Notepad's places set;
// each place holds what |held| says ("" for nothing).
FakeFileSystem& ResetWith(const std::vector<std::string>& held) {
  FakeFileSystem& fake = ResetFakeFileSystem();
  ResetLineRecord();
  MakeFakeFile(kLauncher, kThis);
  for (int i = 0; i < kMostPlaces; ++i) {
    EXPECT_TRUE(SetPlace(&g_places[i], kFolders[i]));
    if (!held[i].empty())
      MakeFakeFile(g_places[i].path, held[i]);
  }
  return fake;
}

// Gives the first two places one file, and a name outside the places.
void LinkFirstTwoPlaces(FakeFileSystem& fake) {
  fake.names[g_places[1].path] = fake.names[g_places[0].path];
  fake.names[kOutside] = fake.names[g_places[0].path];
}

int Install() { return InstallLauncher(kLauncher, g_places, kMostPlaces); }
int Uninstall() { return UninstallLauncher(g_places, kMostPlaces); }

bool Says(const Lines& lines, const std::string& line) {
  for (const std::string& said : lines) {
    if (said == line)
      return true;
  }
  return false;
}

bool Mentions(const Lines& lines, const std::string& text) {
  for (const std::string& said : lines) {
    if (said.find(text) != std::string::npos)
      return true;
  }
  return false;
}

bool Mentions(const Lines& lines, const std::wstring& path) {
  return Mentions(lines, Narrow(path));
}

// Whether a run says that it left Notepad's places as they were.
bool SaysNothingChanged(const Lines& errors) {
  return Mentions(errors, "othing was changed") ||
         Mentions(errors, "places were not changed");
}

// Whether the step |failed| may fail with the run still doing all it was
// asked: removing what it took out once all is in place, or looking at a
// name beside a place that it does not need, which it then leaves.
bool MayFailUnfelt(const std::string& failed) {
  return failed.find("RemoveIdentifiedFile(") != std::string::npos ||
         ((failed.find("ClassifyFile(") != std::string::npos ||
           failed.find("IdentifyFile(") != std::string::npos) &&
          failed.find(".zarvo-") != std::string::npos);
}

// The number of the step of |run|, from |reset|, that is |call|.
int StepOf(const std::function<void()>& reset, const std::function<int()>& run,
           const std::string& call) {
  int step = FindStep(reset, run, call);
  if (step == 0)
    ADD_FAILURE() << "no step " << call;
  return step;
}

// Whether every name that led to a file before still leads to it, and any
// new name is a new copy of the launcher left beside a place, named in what
// the run said.
void ExpectNamesAsBefore(const Names& before, const std::string& context) {
  const FakeFileSystem& fake = GetFakeFileSystem();
  for (const auto& name : before) {
    auto now = fake.names.find(name.first);
    EXPECT_TRUE(now != fake.names.end() && now->second == name.second)
        << Narrow(name.first) << " changed; " << context;
  }
  for (const auto& name : fake.names) {
    if (before.count(name.first) != 0)
      continue;
    EXPECT_EQ(kThis, fake.files[name.second]) << context;
    EXPECT_TRUE(Mentions(lines.errors, name.first))
        << Narrow(name.first) << " left unsaid; " << context;
  }
}

TEST(InstallTest, FillsFreePlaces) {
  FakeFileSystem& fake = ResetWith({"", "", ""});
  EXPECT_EQ(0, Install());
  EXPECT_EQ((Lines{"Zarvo Launcher is in Notepad's places:",
                   "  C:\\Windows\\notepad.exe: this launcher, put there now",
                   "  C:\\Windows\\System32\\notepad.exe: this launcher, put "
                   "there now",
                   "  C:\\Windows\\SysWOW64\\notepad.exe: this launcher, put "
                   "there now"}),
            lines.output);
  EXPECT_EQ(Lines{}, lines.errors);
  for (const Place& place : g_places)
    EXPECT_EQ(kThis, FakeFileBytes(place.path));
  // The launcher beside the scripts, and a place each: no leftovers.
  EXPECT_EQ(4u, fake.names.size());
  EXPECT_FALSE(fake.locked);
}

// The older launcher is renamed aside and removed, never written through:
// the other names of its file, in a place or not, keep its bytes.
TEST(InstallTest, ReplacesALauncherOfAnotherVersionByRenames) {
  FakeFileSystem& fake = ResetWith({kOlder, kOlder, ""});
  LinkFirstTwoPlaces(fake);
  const int older = fake.names[g_places[0].path];
  EXPECT_EQ(0, Install());
  EXPECT_EQ(
      (Lines{"Zarvo Launcher is in Notepad's places:",
             "  C:\\Windows\\notepad.exe: this launcher, in place of one of "
             "another version",
             "  C:\\Windows\\System32\\notepad.exe: this launcher, in place of "
             "one of another version",
             "  C:\\Windows\\SysWOW64\\notepad.exe: this launcher, put there "
             "now"}),
      lines.output);
  for (const Place& place : g_places)
    EXPECT_EQ(kThis, FakeFileBytes(place.path));
  EXPECT_EQ(older, fake.names[kOutside]);
  EXPECT_EQ(kOlder, fake.files[older]);
  EXPECT_EQ(5u, fake.names.size());
}

TEST(InstallTest, ASecondRunChangesNothing) {
  FakeFileSystem& fake = ResetWith({kThis, kThis, kThis});
  const std::map<std::wstring, int> before = fake.names;
  EXPECT_EQ(0, Install());
  EXPECT_EQ(before, fake.names);
  for (const std::string& call : fake.calls) {
    EXPECT_EQ(std::string::npos, call.find("Copy")) << call;
    EXPECT_EQ(std::string::npos, call.find("Rename")) << call;
    EXPECT_EQ(std::string::npos, call.find("Remove")) << call;
  }
  EXPECT_EQ("  C:\\Windows\\notepad.exe: this launcher, as it was",
            lines.output[1]);
}

TEST(InstallTest, RefusesAndChangesNothing) {
  const std::string kNotThisLauncher =
      "install: C:\\Downloads\\zarvo\\notepad.exe is not this project's "
      "launcher, or can't be read: unpack the release's zip again. Nothing "
      "was changed.";
  const struct {
    const char* name;
    std::vector<std::string> held;
    std::function<void(FakeFileSystem&)> prepare;
    Lines errors;  // the first lines said
  } cases[] = {
      {"Windows' own Notepad in a place",
       {"", kNotepad, kOlder},
       [](FakeFileSystem&) {},  // as it is
       {"install: C:\\Windows\\System32\\notepad.exe holds another program, "
        "such as Windows' own",
        "Notepad, which install.cmd never replaces.",
        "install: nothing was changed."}},
      {"a place that can't be read",
       {kOlder, "", ""},
       [](FakeFileSystem&) { MakeUnreadable(g_places[0].path); },
       {"install: C:\\Windows\\notepad.exe: what it holds can't be told.",
        "install: nothing was changed."}},
      // Taken for this launcher, it would be put in every place.
      {"another program beside the scripts",
       {kOlder, "", ""},
       [](FakeFileSystem& fake) {
         fake.files[fake.names[kLauncher]] = kNotepad;
       },
       {kNotThisLauncher}},
      {"a broken file beside the scripts",
       {"", "", ""},
       [](FakeFileSystem&) { MakeUnreadable(kLauncher); },
       {kNotThisLauncher}},
      {"no launcher beside the scripts",
       {"", "", ""},
       [](FakeFileSystem& fake) { fake.names.erase(kLauncher); },
       {kNotThisLauncher}},
      // Found only after a launcher left beside another place, which must
      // not be removed by a run that stops.
      {"a file in the way of the new launcher",
       {"", "", ""},
       [](FakeFileSystem&) {
         MakeFakeFile(g_places[0].aside, kOlder);
         MakeFakeFile(g_places[2].fresh, kNotepad);
       },
       {"install: C:\\Windows\\SysWOW64\\notepad.zarvo-new is in the way: it "
        "is no launcher of this project. Move it, and run install.cmd again. "
        "Nothing was changed."}},
      {"another run that goes on",
       {"", "", ""},
       [](FakeFileSystem& fake) { fake.locked_elsewhere = true; },
       {"install: another install.cmd or uninstall.cmd is still running, so "
        "nothing was changed."}},
      {"a lock that can't be made",
       {"", "", ""},
       [](FakeFileSystem& fake) { fake.lock_fails = true; },
       {"install: the lock that keeps its runs apart could not be made "
        "(Windows error 5), so nothing was changed."}},
      {"a folder in a place",
       {"", "", ""},
       [](FakeFileSystem& fake) { fake.folders.insert(g_places[1].path); },
       {"install: C:\\Windows\\System32\\notepad.exe is a folder, which "
        "install.cmd never replaces.",
        "install: nothing was changed."}},
      {"a file that can't be read where the new launcher goes",
       {kThis, "", kThis},
       [](FakeFileSystem&) {
         MakeFakeFile(g_places[1].fresh, kThis);
         MakeUnreadable(g_places[1].fresh);
       },
       {"install: C:\\Windows\\System32\\notepad.zarvo-new can't be read, "
        "and this run needs its name: close the program that holds it, or "
        "restart Windows, and run install.cmd again. Notepad's places were "
        "not changed."}},
  };
  for (const auto& c : cases) {
    FakeFileSystem& fake = ResetWith(c.held);
    c.prepare(fake);
    const std::map<std::wstring, int> before = fake.names;
    EXPECT_EQ(1, Install()) << c.name;
    EXPECT_EQ(before, fake.names) << c.name;
    EXPECT_EQ(Lines{}, lines.output) << c.name;
    ASSERT_LE(c.errors.size(), lines.errors.size()) << c.name;
    EXPECT_EQ(c.errors, Lines(lines.errors.begin(),
                              lines.errors.begin() + c.errors.size()))
        << c.name;
    EXPECT_FALSE(fake.locked) << c.name;
  }
}

TEST(InstallTest, RemovesLaunchersThatAnEarlierRunLeftAndSaysSo) {
  FakeFileSystem& fake = ResetWith({kOlder, "", kThis});
  MakeFakeFile(g_places[0].aside, kOlder);
  MakeFakeFile(g_places[1].fresh, kThis);
  EXPECT_EQ(0, Install());
  EXPECT_EQ((Lines{kOldOneRemoved,
                   "Removed C:\\Windows\\System32\\notepad.zarvo-new, a "
                   "launcher that an earlier run left there."}),
            Lines(lines.output.begin(), lines.output.begin() + 2));
  for (const Place& place : g_places)
    EXPECT_EQ(kThis, FakeFileBytes(place.path));
  EXPECT_EQ(4u, fake.names.size());
}

// A place that can't be written, with and without administrator rights.
TEST(InstallTest, NamesThePlaceThatCannotBeWrittenAndWhy) {
  for (bool administrator : {false, true}) {
    FakeFileSystem& fake = ResetWith({"", kOlder, ""});
    fake.runs_as_administrator = administrator;
    fake.unwritable_folders.insert(kFolders[2]);
    const std::map<std::wstring, int> before = fake.names;
    EXPECT_EQ(1, Install());
    EXPECT_EQ(before, fake.names);
    const Lines why =
        administrator
            ? Lines{"The file may be in use, or the disk full (Windows error "
                    "5)."}
            : Lines{"Windows' folders need administrator rights: right-click "
                    "install.cmd",
                    "and choose \"Run as administrator\", or run it from a "
                    "Command Prompt",
                    "opened as administrator."};
    EXPECT_EQ(Lines{"install: C:\\Windows\\SysWOW64\\notepad.exe could not be "
                    "written, so nothing was changed."} +
                  why,
              lines.errors)
        << administrator;
  }
}

// Why a step failed, by Windows' error, as the run says it.
TEST(InstallTest, SaysWhyAStepFailed) {
  const struct {
    FileErrorCode error;
    std::string why;
  } cases[] = {
      {32,
       "Another program holds the file open (Windows error 32): close it, "
       "and run install.cmd again."},
      {33,
       "Another program holds the file open (Windows error 33): close it, "
       "and run install.cmd again."},
      {112, "The disk is full (Windows error 112)."},
      {5, "The file may be in use, or the disk full (Windows error 5)."},
      {1450, "The file may be in use, or the disk full (Windows error 1450)."},
  };
  const auto reset = [] { ResetWith({kOlder, "", ""}); };
  reset();
  const int rename = StepOf(reset, Install,
                            "RenameFile(" + Narrow(g_places[0].path) + ", " +
                                Narrow(g_places[0].aside) + ")");
  for (const auto& c : cases) {
    reset();
    FakeFileSystem& fake = GetFakeFileSystem();
    fake.failing_step = rename;
    fake.failing_error = c.error;
    EXPECT_EQ(1, Install());
    EXPECT_EQ((Lines{"install: C:\\Windows\\notepad.exe could not be renamed "
                     "aside, so nothing was changed.",
                     c.why}),
              lines.errors);
  }
}

// What a run says in the set-up window's words: of the window's steps,
// never of the scripts' (install: in front, "run install.cmd again",
// "right-click"), whichever step fails, whatever blocks it.
TEST(WindowFaceTest, ARunSpeaksTheWindowsWords) {
  const auto console_words = [](const Lines& said) {
    for (const std::string& line : said) {
      for (const char* word :
           {"install: ", "uninstall: ", "run install", "run uninstall",
            "install.cmd never", "right-click", "install.cmd again"}) {
        if (line.find(word) != std::string::npos)
          return line;
      }
    }
    return std::string();
  };
  for (bool install : {true, false}) {
    const auto run = [install] {
      return install
                 ? InstallLauncher(kLauncher, g_places, kMostPlaces, NULL,
                                   kWindowFace)
                 : UninstallLauncher(g_places, kMostPlaces, NULL, kWindowFace);
    };
    FailEachStepInTurn(
        [install] {
          ResetWith(install ? std::vector<std::string>{kOlder, "", ""}
                            : std::vector<std::string>{kThis, kOlder, ""});
          GetFakeFileSystem().runs_as_administrator = false;
        },
        run,
        [&](int, const Names&, const std::string& failed) {
          EXPECT_EQ("", console_words(lines.errors)) << failed;
          EXPECT_EQ("", console_words(lines.output)) << failed;
        });
  }
  ResetWith({kNotepad, "", ""});
  EXPECT_EQ(
      1, InstallLauncher(kLauncher, g_places, kMostPlaces, NULL, kWindowFace));
  EXPECT_EQ((Lines{"C:\\Windows\\notepad.exe holds another program, such as "
                   "Windows' own",
                   "Notepad, which Put in place never replaces.",
                   "Nothing was changed.",
                   "On Windows 10 version 2004 and later, and on Windows 11, "
                   "remove",
                   "Notepad in Settings > System > Optional features (Settings "
                   ">",
                   "Apps > Optional features before Windows 11 version 24H2), "
                   "which",
                   "frees its places, and press Put in place again. On older "
                   "Windows,",
                   "follow \"Putting notepad.exe in place by hand\" in "
                   "README.txt."}),
            lines.errors);
  FakeFileSystem& fake = ResetWith({kOlder, "", ""});
  fake.locked_elsewhere = true;
  EXPECT_EQ(1, UninstallLauncher(g_places, kMostPlaces, NULL, kWindowFace));
  EXPECT_EQ(Lines{"Another Put in place or Take out, or install.cmd or "
                  "uninstall.cmd, is still running, so nothing was changed."},
            lines.errors);
  ResetWith({"", "", ""});
  GetFakeFileSystem().unwritable_folders.insert(kFolders[1]);
  GetFakeFileSystem().runs_as_administrator = false;
  EXPECT_EQ(
      1, InstallLauncher(kLauncher, g_places, kMostPlaces, NULL, kWindowFace));
  EXPECT_EQ(
      "Windows' folders need administrator rights, which this step did "
      "not have: press Put in place again, and allow it at Windows' "
      "prompt.",
      lines.errors.back());
}

// As a launcher copied in by hand may be: renamed and removed all the same,
// and the launcher put in its place is not read-only.
TEST(InstallTest, AReadOnlyLauncherIsReplacedAndRemoved) {
  FakeFileSystem& fake = ResetWith({kOlder, kThis, ""});
  fake.read_only.insert(fake.names[g_places[0].path]);
  fake.read_only.insert(fake.names[g_places[1].path]);
  EXPECT_EQ(0, Install());
  EXPECT_EQ(0u, fake.read_only.count(fake.names[g_places[0].path]));
  EXPECT_EQ(4u, fake.names.size());
  EXPECT_EQ(0, Uninstall());
  EXPECT_EQ(Lines{}, lines.errors);
  EXPECT_EQ(0u, fake.names.count(g_places[1].path));
  EXPECT_EQ(1u, fake.names.size());
}

// The starts that each step is made to fail in: free places, launchers of
// another version, one file in two places and outside them, and a place
// already in order.
const std::vector<std::string> kInstallStarts[] = {{"", "", ""},
                                                   {kOlder, kOlder, kOlder},
                                                   {kOlder, kOlder, ""},
                                                   {"", kThis, kOlder}};

void ResetInstallStart(int start) {
  FakeFileSystem& fake = ResetWith(kInstallStarts[start]);
  if (start == 2)
    LinkFirstTwoPlaces(fake);
}

TEST(InstallTest, EachStepThatFailsLeavesEveryPlaceAsItWas) {
  for (int start = 0; start < 4; ++start) {
    FailEachStepInTurn(
        [&] { ResetInstallStart(start); }, Install,
        [&](int code, const Names& before, const std::string& step) {
          const FakeFileSystem& fake = GetFakeFileSystem();
          const std::string failed =
              "start " + std::to_string(start) + ", " + step;
          EXPECT_FALSE(fake.locked) << failed;
          if (code == 0) {
            // Only removing what was replaced, once all is in place, and
            // looking at a name the run does not need, may fail.
            EXPECT_TRUE(MayFailUnfelt(failed)) << failed;
            for (const Place& place : g_places)
              EXPECT_EQ(kThis, FakeFileBytes(place.path)) << failed;
            return;
          }
          EXPECT_EQ(1, code) << failed;
          ExpectNamesAsBefore(before, failed);
          EXPECT_TRUE(SaysNothingChanged(lines.errors)) << failed;
          EXPECT_EQ(Lines{}, lines.output) << failed;
        });
  }
}

// The last place can't be written, and then each step fails in turn,
// those of the undo among them. Where the undo can't be finished, the older
// launcher is kept and named, and what each place holds is said.
TEST(InstallTest, AnUndoThatFailsKeepsTheOlderLauncherAndSaysWhere) {
  const auto reset = [] {
    FakeFileSystem& fake = ResetWith({kOlder, kOlder, ""});
    LinkFirstTwoPlaces(fake);
    fake.unwritable_folders.insert(kFolders[2]);
  };
  int undos_failed = 0;
  FailEachStepInTurn(
      reset, Install,
      [&](int code, const Names& before, const std::string& failed) {
        FakeFileSystem& fake = GetFakeFileSystem();
        const int older = before.at(kOutside);
        EXPECT_EQ(1, code) << failed;
        EXPECT_EQ(older, fake.names[kOutside]) << failed;
        if (!Says(lines.errors,
                  "install: C:\\Windows\\SysWOW64\\notepad.exe could "
                  "not be written, and this run could not undo all "
                  "it did. Each place holds:")) {
          ExpectNamesAsBefore(before, failed);
          return;
        }
        ++undos_failed;
        // The older launcher is in its place, or kept beside it and named.
        for (int i = 0; i < 2; ++i) {
          const bool in_place = fake.names.count(g_places[i].path) != 0 &&
                                fake.names[g_places[i].path] == older;
          const bool kept = fake.names.count(g_places[i].aside) != 0 &&
                            fake.names[g_places[i].aside] == older;
          EXPECT_TRUE(in_place || kept) << i << ", " << failed;
          if (kept) {
            EXPECT_TRUE(Mentions(lines.errors, g_places[i].aside)) << failed;
          }
        }
        for (int i = 0; i < kMostPlaces; ++i)
          EXPECT_TRUE(Mentions(lines.errors, g_places[i].path)) << failed;
      });
  // Both renames of each replaced place's undo.
  EXPECT_EQ(4, undos_failed);
}

// A program opens a place's new launcher as soon as it is there, without
// sharing, while a later place can't be written: the run can't take it out
// again, and says so rather than that nothing was changed, and what it
// kept; the places before it are undone all the same. Once the program is
// gone, the next run removes the older launcher kept.
TEST(InstallTest, ANewLauncherHeldOpenDuringTheUndo) {
  const char kNothingInTheOthers[] =
      "  C:\\Windows\\SysWOW64\\notepad.exe: nothing";
  const struct {
    const char* name;
    std::vector<std::string> held;
    int held_place;
    Lines each_place;
  } cases[] = {
      {"a free place",
       {"", "", ""},
       0,
       {"  C:\\Windows\\notepad.exe: this launcher",
        "  C:\\Windows\\System32\\notepad.exe: nothing", kNothingInTheOthers}},
      {"a launcher of another version",
       {kOlder, "", ""},
       0,
       {"  C:\\Windows\\notepad.exe: this launcher; the launcher it held "
        "is kept as C:\\Windows\\notepad.zarvo-old",
        "  C:\\Windows\\System32\\notepad.exe: nothing", kNothingInTheOthers}},
      {"the second place, the first undone",
       {kOlder, kOlder, ""},
       1,
       {"  C:\\Windows\\notepad.exe: a launcher of another version",
        "  C:\\Windows\\System32\\notepad.exe: this launcher; the launcher "
        "it held is kept as C:\\Windows\\System32\\notepad.zarvo-old",
        kNothingInTheOthers}},
  };
  for (const auto& c : cases) {
    FakeFileSystem& fake = ResetWith(c.held);
    const Place& held = g_places[c.held_place];
    fake.held_once_renamed_to = held.path;
    fake.unwritable_folders.insert(kFolders[2]);
    const Names before = fake.names;
    EXPECT_EQ(1, Install()) << c.name;
    EXPECT_EQ(kThis, FakeFileBytes(held.path)) << c.name;
    EXPECT_EQ(Lines{"install: C:\\Windows\\SysWOW64\\notepad.exe could not be "
                    "written, and this run could not undo all it did. Each "
                    "place holds:"} +
                  c.each_place +
                  Lines{"The file may be in use, or the disk full (Windows "
                        "error 5)."},
              lines.errors)
        << c.name;
    // The places before it are as they were.
    for (int i = 0; i < c.held_place; ++i) {
      EXPECT_EQ(before.at(g_places[i].path), fake.names[g_places[i].path])
          << c.name;
      EXPECT_EQ(0u, fake.names.count(g_places[i].fresh)) << c.name;
      EXPECT_EQ(0u, fake.names.count(g_places[i].aside)) << c.name;
    }
    if (c.held[c.held_place] != kOlder)
      continue;
    EXPECT_EQ(before.at(held.path), fake.names[held.aside]) << c.name;
    fake.held.clear();
    fake.unwritable_folders.clear();
    lines.errors.clear();
    lines.output.clear();
    EXPECT_EQ(0, Install()) << c.name;
    EXPECT_EQ("Removed " + Narrow(held.aside) +
                  ", a launcher that an earlier run left there.",
              lines.output[0])
        << c.name;
    EXPECT_EQ(0u, fake.names.count(held.aside)) << c.name;
  }
}

// A place whose launcher can't be put back in the undo, while another place
// holds a leftover copy of the launcher that a run before this one left:
// only what this run wrote is said to be its new copy.
TEST(InstallTest, OnlyTheCopiesThisRunWroteAreSaidToBeLeft) {
  FakeFileSystem& fake = ResetWith({kThis, kOlder, ""});
  fake.running.insert(MakeFakeFile(g_places[0].fresh, kThis));
  fake.held_once_renamed_to = g_places[1].path;
  fake.unwritable_folders.insert(kFolders[2]);
  EXPECT_EQ(1, Install());
  EXPECT_EQ(
      (Lines{"install: C:\\Windows\\SysWOW64\\notepad.exe could not be "
             "written, and this run could not undo all it did. Each place "
             "holds:",
             "  C:\\Windows\\notepad.exe: this launcher",
             "  C:\\Windows\\System32\\notepad.exe: this launcher; the "
             "launcher it held is kept as "
             "C:\\Windows\\System32\\notepad.zarvo-old",
             "  C:\\Windows\\SysWOW64\\notepad.exe: nothing",
             "The file may be in use, or the disk full (Windows error 5)."}),
      lines.errors);
  EXPECT_EQ(kThis, FakeFileBytes(g_places[0].fresh));
}

// A copy that reads back other than the launcher, as from a failing disk:
// no place gets it, and the older launcher stays.
TEST(InstallTest, ACopyThatReadsBackWrongIsPutNowhere) {
  FakeFileSystem& fake = ResetWith({kOlder, "", ""});
  fake.copies_come_out_as = "launcher, but broken";
  const Names before = fake.names;
  EXPECT_EQ(1, Install());
  EXPECT_EQ(before, fake.names);
  EXPECT_EQ((Lines{"install: C:\\Windows\\notepad.exe could not be written, "
                   "so nothing was changed.",
                   "The new file did not read back as the launcher: the disk "
                   "may be failing."}),
            lines.errors);
}

// An undo that can't remove the new copy it made names it, for the next
// run to remove.
TEST(InstallTest, AnUndoThatLeavesANewCopyNamesIt) {
  const auto reset = [] {
    ResetWith({"", "", ""});
    GetFakeFileSystem().unwritable_folders.insert(kFolders[2]);
  };
  const int removal =
      StepOf(reset, Install,
             "RemoveIdentifiedFile(C:\\Windows\\System32\\notepad.zarvo-new)");
  reset();
  FakeFileSystem& fake = GetFakeFileSystem();
  fake.failing_step = removal;
  EXPECT_EQ(1, Install());
  ASSERT_LE(2u, lines.errors.size());
  EXPECT_EQ((Lines{"install: C:\\Windows\\System32\\notepad.zarvo-new, a new "
                   "copy of the launcher, is left; the next run removes it.",
                   "install: C:\\Windows\\SysWOW64\\notepad.exe could not be "
                   "written, so nothing was changed."}),
            Lines(lines.errors.begin(), lines.errors.begin() + 2));
  EXPECT_EQ(0u, fake.names.count(g_places[1].path));
  EXPECT_EQ(kThis, FakeFileBytes(g_places[1].fresh));
}

// Windows puts its Notepad back in a place just before the run renames what
// it judged to be a launcher there: the run renames it back, undoes the
// rest, and removes nothing. Where the Notepad can't be renamed back, as a
// program holds it from then on, the run says where it is, and not that
// nothing was changed.
TEST(ChangedPlaceTest, APlaceChangedAfterTheLookIsPutBackAndTheRunStops) {
  const struct {
    const char* name;
    bool install;
    std::vector<std::string> held;
    int place;  // the one that changes
    bool renamed_back;
    Lines errors;
  } cases[] = {
      {"install, the first place",
       true,
       {kOlder, kOlder, ""},
       0,
       true,
       {"install: C:\\Windows\\notepad.exe no longer held a launcher of this "
        "project, so nothing was changed."}},
      {"install, the second place",
       true,
       {kOlder, kOlder, ""},
       1,
       true,
       {"install: C:\\Windows\\System32\\notepad.exe no longer held a "
        "launcher of this project, so nothing was changed."}},
      {"uninstall",
       false,
       {kThis, kOlder, kThis},
       1,
       true,
       {"uninstall: C:\\Windows\\System32\\notepad.exe no longer held a "
        "launcher of this project, so nothing was changed."}},
      {"install, not renamed back",
       true,
       {kOlder, kOlder, ""},
       1,
       false,
       {"install: C:\\Windows\\System32\\notepad.exe no longer held a "
        "launcher of this project, and this run could not undo all it did. "
        "Each place holds:",
        "  C:\\Windows\\notepad.exe: a launcher of another version",
        "  C:\\Windows\\System32\\notepad.exe: nothing; the file it held is "
        "kept as C:\\Windows\\System32\\notepad.zarvo-old",
        "  C:\\Windows\\SysWOW64\\notepad.exe: nothing"}},
      {"uninstall, not renamed back",
       false,
       {kThis, kOlder, kThis},
       1,
       false,
       {"uninstall: C:\\Windows\\System32\\notepad.exe no longer held a "
        "launcher of this project, and this run could not undo all it did. "
        "Each place holds:",
        "  C:\\Windows\\notepad.exe: a launcher",
        "  C:\\Windows\\System32\\notepad.exe: nothing; the file it held is "
        "kept as C:\\Windows\\System32\\notepad.zarvo-old",
        "  C:\\Windows\\SysWOW64\\notepad.exe: a launcher"}},
  };
  for (const auto& c : cases) {
    const std::function<int()> run = c.install ? Install : Uninstall;
    const auto reset = [&] { ResetWith(c.held); };
    reset();  // sets the places' names
    const Place& changed = g_places[c.place];
    const int rename = StepOf(reset, run,
                              "RenameFile(" + Narrow(changed.path) + ", " +
                                  Narrow(changed.aside) + ")");
    reset();
    FakeFileSystem& fake = GetFakeFileSystem();
    fake.changing_step = rename;
    fake.changed_name = changed.path;
    fake.changed_bytes = kNotepad;
    if (!c.renamed_back)
      fake.held_once_renamed_to = changed.aside;
    EXPECT_EQ(1, run()) << c.name;
    EXPECT_EQ(kNotepad,
              FakeFileBytes(c.renamed_back ? changed.path : changed.aside))
        << c.name;
    for (int i = 0; i < kMostPlaces; ++i) {
      if (i != c.place) {
        EXPECT_EQ(c.held[i], FakeFileBytes(g_places[i].path)) << c.name;
        EXPECT_EQ(0u, fake.names.count(g_places[i].aside)) << c.name;
      }
      EXPECT_EQ(0u, fake.names.count(g_places[i].fresh)) << c.name;
    }
    EXPECT_EQ(
        c.errors + Lines{"Another program changed it while this run "
                         "went on, such as Windows putting its Notepad "
                         "back. Run " +
                         std::string(c.install ? "install" : "uninstall") +
                         ".cmd again to see what it holds now."},
        lines.errors)
        << c.name;
    EXPECT_FALSE(SaysNothingChanged(lines.errors) && !c.renamed_back) << c.name;
    EXPECT_EQ(Lines{}, lines.output) << c.name;
  }
}

// Another program puts a file at the name beside a place, where the run put
// what it took out, after the run checked that: the run removes only what
// it checked, leaves that file, and names it.
TEST(ChangedPlaceTest, AFileThatTookTheNameOfWhatWasTakenOutIsLeft) {
  const struct {
    const char* name;
    bool install;
    std::vector<std::string> held;
    std::string said;
  } cases[] = {
      {"install",
       true,
       {kOlder, "", ""},
       "  C:\\Windows\\notepad.zarvo-old no longer holds the launcher it "
       "replaced: another program put a file there meanwhile, which is left "
       "as it is."},
      {"uninstall",
       false,
       {kThis, "", ""},
       "  C:\\Windows\\notepad.zarvo-old no longer holds the launcher taken "
       "out: another program put a file there meanwhile, which is left as it "
       "is."},
  };
  for (const auto& c : cases) {
    const std::function<int()> run = c.install ? Install : Uninstall;
    const auto reset = [&] { ResetWith(c.held); };
    reset();
    // Right after the check of what was renamed aside, and before any
    // step that follows it.
    const int checked =
        StepOf(reset, run, "IdentifyFile(" + Narrow(g_places[0].aside) + ")");
    reset();
    FakeFileSystem& fake = GetFakeFileSystem();
    fake.changing_step = checked + 1;
    fake.changed_name = g_places[0].aside;
    fake.changed_bytes = "another program's file";
    EXPECT_EQ(0, run()) << c.name;
    EXPECT_EQ("another program's file", FakeFileBytes(g_places[0].aside))
        << c.name;
    EXPECT_TRUE(Says(lines.output, c.said)) << c.name;
    EXPECT_EQ(Lines{}, lines.errors) << c.name;
  }
}

// The same for a leftover of an earlier run, found at the start: left and
// named, and the run stops where it needs the name.
TEST(ChangedPlaceTest, ALeftoverReplacedWhileTheRunLooksIsLeft) {
  for (bool needed : {false, true}) {
    const auto reset = [&] {
      ResetWith({needed ? kOlder : kThis, kThis, kThis});
      MakeFakeFile(g_places[0].aside, kOlder);
    };
    reset();
    const int removal =
        StepOf(reset, Install,
               "RemoveIdentifiedFile(" + Narrow(g_places[0].aside) + ")");
    reset();
    FakeFileSystem& fake = GetFakeFileSystem();
    fake.changing_step = removal;
    fake.changed_name = g_places[0].aside;
    fake.changed_bytes = "another program's file";
    EXPECT_EQ(needed ? 1 : 0, Install()) << needed;
    EXPECT_EQ("another program's file", FakeFileBytes(g_places[0].aside));
    EXPECT_EQ(
        "C:\\Windows\\notepad.zarvo-old, left by an earlier run, was "
        "replaced while this run looked at it: what is there now is "
        "left as it is.",
        lines.output[0]);
    EXPECT_EQ(needed ? Lines{"install: C:\\Windows\\notepad.zarvo-old changed "
                             "while this run looked at it, and this run needs "
                             "its name: run install.cmd again. Notepad's "
                             "places were not changed."}
                     : Lines{},
              lines.errors);
  }
}

// A leftover launcher that still runs, or a file beside a place that can't
// be read, is named and left; it stops only a run that needs its name.
TEST(InstallTest, ALeftoverInUseIsLeftUnlessTheRunNeedsItsName) {
  FakeFileSystem& fake = ResetWith({kThis, kThis, kThis});
  fake.running.insert(MakeFakeFile(g_places[0].aside, kOlder));
  MakeFakeFile(g_places[2].fresh, kThis);
  MakeUnreadable(g_places[2].fresh);
  EXPECT_EQ(0, Install());
  EXPECT_EQ((Lines{"C:\\Windows\\notepad.zarvo-old, left by an earlier run, "
                   "could not be removed yet (Windows error 5), perhaps as it "
                   "runs: it is left for a later run.",
                   "C:\\Windows\\SysWOW64\\notepad.zarvo-new can't be read, "
                   "perhaps as a program holds it: what it is can't be told, "
                   "and it is left as it is.",
                   "Zarvo Launcher is in Notepad's places:"}),
            Lines(lines.output.begin(), lines.output.begin() + 3));
  EXPECT_EQ(Lines{}, lines.errors);
  EXPECT_EQ(kOlder, FakeFileBytes(g_places[0].aside));

  // The first place holds a launcher of another version again, which needs
  // the name aside.
  MakeFakeFile(g_places[0].path, kOlder);
  lines.output.clear();
  const Names before = fake.names;
  EXPECT_EQ(1, Install());
  EXPECT_EQ(before, fake.names);
  EXPECT_EQ(Lines{"install: C:\\Windows\\notepad.zarvo-old is still in use, "
                  "and this run needs its name: close the program that holds "
                  "it, or restart Windows, and run install.cmd again. "
                  "Notepad's places were not changed."},
            lines.errors);
}

// What a copy cut short just as it was made leaves: an empty file.
TEST(InstallTest, AnEmptyFileLeftBesideAPlaceIsRemoved) {
  FakeFileSystem& fake = ResetWith({"", "", ""});
  MakeFakeFile(g_places[1].fresh, "");
  ASSERT_EQ(0, Install());
  EXPECT_EQ(
      "Removed C:\\Windows\\System32\\notepad.zarvo-new, an empty file "
      "that a run cut short left there.",
      lines.output[0]);
  EXPECT_EQ(4u, fake.names.size());
}

// What each run hands back of each place, beside what it says: what the
// place held when judged and at the end, and where the run stopped.
TEST(OutcomeTest, EachPlaceIsHandedBack) {
  struct Expected {
    FileKind before, after;
    bool failed;
    FileErrorCode error;
  };
  // A leftover beside SysWOW64's place that runs, and can't be removed
  // yet: an earlier step of the run fails, unfelt, with Windows' error 5.
  const auto leftover_in_use = [](FakeFileSystem& fake) {
    fake.running.insert(MakeFakeFile(g_places[2].fresh, kOlder));
  };
  const struct {
    const char* name;
    bool install;
    std::vector<std::string> held;
    std::function<void(FakeFileSystem&)> prepare;
    int code;
    Expected places[kMostPlaces];
    // Where not "": before this step, Windows' Notepad takes the first
    // place.
    std::string changed_before;
  } cases[] = {
      {"install, all put in place",
       true,
       {kOlder, "", kThis},
       [](FakeFileSystem&) {},
       0,
       {{kAnotherLauncher, kThisLauncher, false, 0},
        {kNoFile, kThisLauncher, false, 0},
        {kThisLauncher, kThisLauncher, false, 0}},
       ""},
      {"install, the last place can't be written",
       true,
       {kOlder, "", ""},
       [](FakeFileSystem& fake) {
         fake.unwritable_folders.insert(kFolders[2]);
       },
       1,
       {{kAnotherLauncher, kAnotherLauncher, false, 0},
        {kNoFile, kNoFile, false, 0},
        {kNoFile, kNoFile, true, 5}},
       ""},
      {"uninstall, a launcher held open",
       false,
       {kThis, kOlder, kThis},
       [](FakeFileSystem& fake) {
         fake.held.insert(fake.names[g_places[1].path]);
       },
       1,
       {{kAnotherLauncher, kAnotherLauncher, false, 0},
        {kAnotherLauncher, kAnotherLauncher, true, 32},
        {kAnotherLauncher, kAnotherLauncher, false, 0}},
       ""},
      {"install, another run going on: nothing judged",
       true,
       {kOlder, "", ""},
       [](FakeFileSystem& fake) { fake.locked_elsewhere = true; },
       1,
       {{kAnotherLauncher, kAnotherLauncher, false, 0},
        {kNoFile, kNoFile, false, 0},
        {kNoFile, kNoFile, false, 0}},
       ""},
      // Where no call failed, no Windows error is handed back, whatever an
      // earlier step met.
      {"install, a copy that reads back wrong",
       true,
       {kOlder, "", kThis},
       [&](FakeFileSystem& fake) {
         leftover_in_use(fake);
         fake.copies_come_out_as = "launcher, but broken";
       },
       1,
       {{kAnotherLauncher, kAnotherLauncher, true, 0},
        {kNoFile, kNoFile, false, 0},
        {kThisLauncher, kThisLauncher, false, 0}},
       ""},
      {"install, a place that changed after the look",
       true,
       {kOlder, "", kThis},
       leftover_in_use,
       1,
       {{kAnotherLauncher, kAnotherFile, true, 0},
        {kNoFile, kNoFile, false, 0},
        {kThisLauncher, kThisLauncher, false, 0}},
       "RenameFile(C:\\Windows\\notepad.exe, C:\\Windows\\notepad.zarvo-old)"},
      {"uninstall, a place that changed after the look",
       false,
       {kThis, "", kThis},
       leftover_in_use,
       1,
       {{kAnotherLauncher, kAnotherFile, true, 0},
        {kNoFile, kNoFile, false, 0},
        {kAnotherLauncher, kAnotherLauncher, false, 0}},
       "RenameFile(C:\\Windows\\notepad.exe, C:\\Windows\\notepad.zarvo-old)"},
  };
  for (const auto& c : cases) {
    const auto reset = [&] { c.prepare(ResetWith(c.held)); };
    const std::function<int()> run = c.install ? Install : Uninstall;
    const int changing =
        c.changed_before.empty() ? 0 : StepOf(reset, run, c.changed_before);
    reset();
    FakeFileSystem& fake = GetFakeFileSystem();
    if (changing != 0) {
      fake.changing_step = changing;
      fake.changed_name = g_places[0].path;
      fake.changed_bytes = kNotepad;
    }
    PlaceOutcome outcomes[kMostPlaces];
    const int code =
        c.install ? InstallLauncher(kLauncher, g_places, kMostPlaces, outcomes)
                  : UninstallLauncher(g_places, kMostPlaces, outcomes);
    EXPECT_EQ(c.code, code) << c.name;
    for (int i = 0; i < kMostPlaces; ++i) {
      const Expected& expected = c.places[i];
      EXPECT_EQ(expected.before, outcomes[i].before) << c.name << ", " << i;
      EXPECT_EQ(expected.after, outcomes[i].after) << c.name << ", " << i;
      EXPECT_EQ(expected.failed, outcomes[i].failed) << c.name << ", " << i;
      EXPECT_EQ(expected.error, outcomes[i].error) << c.name << ", " << i;
    }
  }
}

// Each run ended before each of its steps in turn, as a killed process
// ends, a copy under way leaving nothing or an empty file; then a run of
// either kind: it does all it is asked, and no file that is not a launcher
// loses a name, nor does the name outside the places change.
TEST(StoppedRunTest, TheNextRunPutsEveryPlaceInOrder) {
  struct Start {
    std::vector<std::string> held;
    bool linked;        // the first two places one file, named outside too
    bool installs_too;  // not for Windows' Notepad, which install refuses
  };
  const Start starts[] = {{{"", "", ""}, false, true},
                          {{kOlder, kOlder, ""}, true, true},
                          {{kThis, kOlder, kThis}, false, true},
                          {{kThis, "", kNotepad}, false, false}};
  const std::function<int()> runs[] = {Install, Uninstall};
  for (const Start& start : starts) {
    const auto reset = [&] {
      FakeFileSystem& fake = ResetWith(start.held);
      if (start.linked)
        LinkFirstTwoPlaces(fake);
    };
    for (int first = 0; first < 2; ++first) {
      if (first == 0 && !start.installs_too)
        continue;
      reset();
      runs[first]();
      const int steps = GetFakeFileSystem().steps;
      for (int second = 0; second < 2; ++second) {
        if (second == 0 && !start.installs_too)
          continue;
        for (bool empty_copy : {false, true}) {
          for (int stop = 1; stop <= steps + 1; ++stop) {
            reset();
            FakeFileSystem& fake = GetFakeFileSystem();
            const Names before = fake.names;
            fake.stopping_step = stop;
            fake.stopped_copy_leaves_an_empty_file = empty_copy;
            try {
              runs[first]();
            } catch (const FakeRunStopped&) {
            }
            const std::string context =
                std::string(first == 0 ? "install" : "uninstall") +
                " stopped at step " + std::to_string(stop) +
                (empty_copy ? ", an empty copy left" : "") + ", then " +
                (second == 0 ? "install" : "uninstall") + "; held " +
                start.held[0] + "|" + start.held[1] + "|" + start.held[2];
            fake.stopping_step = 0;
            lines.errors.clear();
            EXPECT_EQ(0, runs[second]()) << context;
            EXPECT_EQ(Lines{}, lines.errors) << context;
            EXPECT_FALSE(fake.locked) << context;
            for (const auto& name : before) {
              const std::string& bytes = fake.files[name.second];
              bool in_place = false;
              for (const Place& place : g_places)
                in_place |= name.first == place.path;
              if (bytes.compare(0, 8, "launcher") != 0 || !in_place) {
                EXPECT_EQ(name.second, fake.names[name.first])
                    << Narrow(name.first) << "; " << context;
              }
            }
            for (int i = 0; i < kMostPlaces; ++i) {
              const std::string held = FakeFileBytes(g_places[i].path);
              if (second == 0)
                EXPECT_EQ(kThis, held) << i << "; " << context;
              else
                EXPECT_EQ(start.held[i] == kNotepad ? kNotepad : "", held)
                    << i << "; " << context;
              EXPECT_EQ(0u, fake.names.count(g_places[i].fresh)) << context;
              EXPECT_EQ(0u, fake.names.count(g_places[i].aside)) << context;
            }
          }
        }
      }
    }
  }
}

TEST(UninstallTest, RemovesLaunchersOfAnyVersionAndNothingElse) {
  FakeFileSystem& fake = ResetWith({kThis, kOlder, kNotepad});
  const int notepad = fake.names[g_places[2].path];
  fake.names[kOutside] = fake.names[g_places[1].path];
  EXPECT_EQ(0, Uninstall());
  EXPECT_EQ((Lines{"Notepad's places:",
                   "  C:\\Windows\\notepad.exe: nothing; the launcher was "
                   "removed",
                   "  C:\\Windows\\System32\\notepad.exe: nothing; the "
                   "launcher was removed",
                   "  C:\\Windows\\SysWOW64\\notepad.exe: left as it is: "
                   "another program"}),
            Lines(lines.output.begin(), lines.output.begin() + 4));
  EXPECT_EQ(Lines{}, lines.errors);
  EXPECT_EQ(0u, fake.names.count(g_places[0].path));
  EXPECT_EQ(0u, fake.names.count(g_places[1].path));
  EXPECT_EQ(notepad, fake.names[g_places[2].path]);
  EXPECT_EQ(kOlder, FakeFileBytes(kOutside));
  // Without the launcher beside the scripts, which it does not need.
  EXPECT_EQ(3u, fake.names.size());
}

TEST(UninstallTest, ALauncherThatRunsIsTakenOutAndLeftForTheNextRun) {
  FakeFileSystem& fake = ResetWith({kThis, "", ""});
  fake.running.insert(fake.names[g_places[0].path]);
  EXPECT_EQ(0, Uninstall());
  EXPECT_EQ(0u, fake.names.count(g_places[0].path));
  EXPECT_TRUE(Says(lines.output,
                   "  The launcher taken out is in use, and left as "
                   "C:\\Windows\\notepad.zarvo-old; the next run removes it."));
  fake.running.clear();
  lines.output.clear();
  EXPECT_EQ(0, Uninstall());
  EXPECT_EQ(kOldOneRemoved, lines.output[0]);
}

// The launcher taken out of the first place still runs, as notepad.zarvo-old,
// when the places get a launcher again and lose it once more.
TEST(UninstallTest, ALeftoverThatRunsStopsNeitherInstallNorUninstall) {
  FakeFileSystem& fake = ResetWith({kThis, kThis, ""});
  fake.running.insert(fake.names[g_places[0].path]);
  EXPECT_EQ(0, Uninstall());
  EXPECT_EQ(0, Install());
  for (const Place& place : g_places)
    EXPECT_EQ(kThis, FakeFileBytes(place.path));
  lines.output.clear();
  EXPECT_EQ(0, Uninstall());
  EXPECT_EQ(Lines{}, lines.errors);
  // Taken out by the other name beside the place, which is then removed.
  for (const Place& place : g_places) {
    EXPECT_EQ(0u, fake.names.count(place.path));
    EXPECT_EQ(0u, fake.names.count(place.fresh));
  }
  EXPECT_EQ(kThis, FakeFileBytes(g_places[0].aside));
  EXPECT_TRUE(Says(lines.output,
                   "C:\\Windows\\notepad.zarvo-old, left by an earlier run, "
                   "could not be removed yet (Windows error 5), perhaps as it "
                   "runs: it is left for a later run."));
  EXPECT_FALSE(
      Mentions(lines.output, "Removed C:\\Windows\\notepad.zarvo-old"));
}

TEST(UninstallTest, LeavesAFolderInAPlace) {
  FakeFileSystem& fake = ResetWith({kThis, "", ""});
  fake.folders.insert(g_places[2].path);
  ASSERT_EQ(0, Uninstall());
  EXPECT_EQ("  C:\\Windows\\SysWOW64\\notepad.exe: left as it is: a folder",
            lines.output[3]);
}

TEST(UninstallTest, RefusesAndChangesNothing) {
  const struct {
    const char* name;
    std::function<void(FakeFileSystem&)> prepare;
    Lines errors;
  } cases[] = {
      {"a place that can't be read",
       [](FakeFileSystem&) { MakeUnreadable(g_places[1].path); },
       {"uninstall: C:\\Windows\\System32\\notepad.exe: what it holds can't "
        "be told.",
        "uninstall: nothing was changed."}},
      {"a launcher held open without sharing",
       [](FakeFileSystem& fake) {
         fake.held.insert(fake.names[g_places[2].path]);
       },
       {"uninstall: C:\\Windows\\SysWOW64\\notepad.exe could not be removed, "
        "so nothing was changed.",
        "Another program holds the file open (Windows error 32): close it, "
        "and run uninstall.cmd again."}},
      {"a folder that can't be written, without administrator rights",
       [](FakeFileSystem& fake) {
         fake.unwritable_folders.insert(kFolders[1]);
         fake.runs_as_administrator = false;
       },
       {"uninstall: C:\\Windows\\System32\\notepad.exe could not be removed, "
        "so nothing was changed.",
        "Windows' folders need administrator rights: right-click "
        "uninstall.cmd",
        "and choose \"Run as administrator\", or run it from a Command Prompt",
        "opened as administrator."}},
      {"another run that goes on",
       [](FakeFileSystem& fake) { fake.locked_elsewhere = true; },
       {"uninstall: another install.cmd or uninstall.cmd is still running, so "
        "nothing was changed."}},
      {"a lock that can't be made",
       [](FakeFileSystem& fake) { fake.lock_fails = true; },
       {"uninstall: the lock that keeps its runs apart could not be made "
        "(Windows error 5), so nothing was changed."}},
  };
  for (const auto& c : cases) {
    FakeFileSystem& fake = ResetWith({kThis, kOlder, kThis});
    c.prepare(fake);
    const std::map<std::wstring, int> before = fake.names;
    EXPECT_EQ(1, Uninstall()) << c.name;
    EXPECT_EQ(before, fake.names) << c.name;
    EXPECT_EQ(c.errors, lines.errors) << c.name;
    EXPECT_EQ(Lines{}, lines.output) << c.name;
  }
}

TEST(UninstallTest, EachStepThatFailsLeavesEveryPlaceAsItWasOrSaysWhere) {
  const auto reset = [] {
    FakeFileSystem& fake = ResetWith({kThis, kOlder, kThis});
    fake.names[kOutside] = fake.names[g_places[1].path];
  };
  FailEachStepInTurn(
      reset, Uninstall,
      [](int code, const Names& before, const std::string& failed) {
        const FakeFileSystem& fake = GetFakeFileSystem();
        EXPECT_EQ(kOlder, FakeFileBytes(kOutside)) << failed;
        if (code == 0) {
          EXPECT_TRUE(MayFailUnfelt(failed)) << failed;
          for (const Place& place : g_places)
            EXPECT_EQ(0u, fake.names.count(place.path)) << failed;
          return;
        }
        EXPECT_EQ(1, code) << failed;
        ExpectNamesAsBefore(before, failed);
        EXPECT_TRUE(SaysNothingChanged(lines.errors)) << failed;
      });

  // The last place held, then each step fails, the undo's among them: a
  // launcher that can't be put back is named where it is.
  const auto reset_held = [&] {
    reset();
    FakeFileSystem& fake = GetFakeFileSystem();
    fake.held.insert(fake.names[g_places[2].path]);
  };
  int undos_failed = 0;
  FailEachStepInTurn(
      reset_held, Uninstall,
      [&](int code, const Names& before, const std::string& failed) {
        FakeFileSystem& fake = GetFakeFileSystem();
        EXPECT_EQ(1, code) << failed;
        if (lines.errors.size() < 2 ||
            lines.errors[0].find("could not undo") == std::string::npos) {
          ExpectNamesAsBefore(before, failed);
          return;
        }
        ++undos_failed;
        for (int i = 0; i < 2; ++i) {
          if (fake.names.count(g_places[i].path) == 0) {
            EXPECT_EQ(before.at(g_places[i].path),
                      fake.names[g_places[i].aside])
                << failed;
            EXPECT_TRUE(Mentions(lines.errors, g_places[i].aside)) << failed;
          }
        }
      });
  EXPECT_EQ(2, undos_failed);
}

}  // namespace
