#include "release/places.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "release/files_fake.h"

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

// The fake, with the launcher beside the scripts and Notepad's places set;
// each place holds what |held| says ("" for nothing).
FakeFileSystem& ResetWith(const std::vector<std::string>& held) {
  FakeFileSystem& fake = ResetFakeFileSystem();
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

using Names = std::map<std::wstring, int>;

// Runs |run| once for each step that it takes when nothing fails, from
// |reset| each time, with that step failing; hands |check| the exit code,
// the names as they were before the run, and the step that failed.
void FailEachStepInTurn(
    const std::function<void()>& reset, const std::function<int()>& run,
    const std::function<void(int, const Names&, const std::string&)>& check) {
  reset();
  run();
  const int steps = GetFakeFileSystem().steps;
  for (int failing = 1; failing <= steps; ++failing) {
    reset();
    FakeFileSystem& fake = GetFakeFileSystem();
    fake.failing_step = failing;
    const Names before = fake.names;
    const int code = run();
    check(code, before, fake.calls[failing - 1]);
  }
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
    EXPECT_TRUE(Mentions(fake.errors, name.first))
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
            fake.output);
  EXPECT_EQ(Lines{}, fake.errors);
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
      fake.output);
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
            fake.output[1]);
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
       [](FakeFileSystem& fake) { fake.unreadable.insert(g_places[0].path); },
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
       [](FakeFileSystem& fake) { fake.unreadable.insert(kLauncher); },
       {kNotThisLauncher}},
      {"no launcher beside the scripts",
       {"", "", ""},
       [](FakeFileSystem& fake) { fake.names.erase(kLauncher); },
       {kNotThisLauncher}},
      {"a file in the way of the new launcher",
       {"", "", ""},
       [](FakeFileSystem&) { MakeFakeFile(g_places[2].fresh, kNotepad); },
       {"install: C:\\Windows\\SysWOW64\\notepad.zarvo-new is in the way: it "
        "is no launcher of this project. Move it, and run install.cmd again. "
        "Nothing was changed."}},
      {"another run that goes on",
       {"", "", ""},
       [](FakeFileSystem& fake) { fake.locked_elsewhere = true; },
       {"install: another install.cmd or uninstall.cmd is still running, so "
        "nothing was changed."}},
  };
  for (const auto& c : cases) {
    FakeFileSystem& fake = ResetWith(c.held);
    c.prepare(fake);
    const std::map<std::wstring, int> before = fake.names;
    EXPECT_EQ(1, Install()) << c.name;
    EXPECT_EQ(before, fake.names) << c.name;
    EXPECT_EQ(Lines{}, fake.output) << c.name;
    ASSERT_LE(c.errors.size(), fake.errors.size()) << c.name;
    EXPECT_EQ(c.errors,
              Lines(fake.errors.begin(), fake.errors.begin() + c.errors.size()))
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
            Lines(fake.output.begin(), fake.output.begin() + 2));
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
              fake.errors)
        << administrator;
  }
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
            // Only removing what was replaced, once all is in place, may
            // fail.
            EXPECT_NE(std::string::npos, failed.find("RemoveFile")) << failed;
            for (const Place& place : g_places)
              EXPECT_EQ(kThis, FakeFileBytes(place.path)) << failed;
            return;
          }
          EXPECT_EQ(1, code) << failed;
          ExpectNamesAsBefore(before, failed);
          EXPECT_TRUE(Mentions(fake.errors, "othing was changed")) << failed;
          EXPECT_EQ(Lines{}, fake.output) << failed;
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
        if (!Says(fake.errors,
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
            EXPECT_TRUE(Mentions(fake.errors, g_places[i].aside)) << failed;
          }
        }
        for (int i = 0; i < kMostPlaces; ++i)
          EXPECT_TRUE(Mentions(fake.errors, g_places[i].path)) << failed;
      });
  // Both renames of each replaced place's undo.
  EXPECT_EQ(4, undos_failed);
}

// A program opens the first place's new launcher as soon as it is there,
// without sharing, while a later place can't be written.
TEST(InstallTest, ANewLauncherHeldOpenDuringTheUndo) {
  FakeFileSystem& fake = ResetWith({kOlder, "", ""});
  fake.held_once_renamed_to = g_places[0].path;
  fake.unwritable_folders.insert(kFolders[2]);
  const int older = fake.names[g_places[0].path];
  EXPECT_EQ(1, Install());
  EXPECT_EQ(older, fake.names[g_places[0].aside]);
  EXPECT_EQ(
      (Lines{"install: C:\\Windows\\SysWOW64\\notepad.exe could not be "
             "written, and this run could not undo all it did. Each place "
             "holds:",
             "  C:\\Windows\\notepad.exe: this launcher; the launcher it held "
             "is kept as C:\\Windows\\notepad.zarvo-old",
             "  C:\\Windows\\System32\\notepad.exe: nothing",
             "  C:\\Windows\\SysWOW64\\notepad.exe: nothing",
             "The file may be in use, or the disk full (Windows error 5)."}),
      fake.errors);

  // Once the program is gone, the next run finds the older launcher, and
  // removes it.
  fake.held.clear();
  fake.unwritable_folders.clear();
  fake.errors.clear();
  EXPECT_EQ(0, Install());
  EXPECT_EQ(kOldOneRemoved, fake.output[0]);
  EXPECT_EQ(0u, fake.names.count(g_places[0].aside));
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
            Lines(fake.output.begin(), fake.output.begin() + 4));
  EXPECT_EQ(Lines{}, fake.errors);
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
  EXPECT_TRUE(Says(fake.output,
                   "  The launcher taken out is in use, and left as "
                   "C:\\Windows\\notepad.zarvo-old; the next run removes it."));
  fake.running.clear();
  fake.output.clear();
  EXPECT_EQ(0, Uninstall());
  EXPECT_EQ(kOldOneRemoved, fake.output[0]);
}

TEST(UninstallTest, RefusesAndChangesNothing) {
  const struct {
    const char* name;
    std::function<void(FakeFileSystem&)> prepare;
    Lines errors;
  } cases[] = {
      {"a place that can't be read",
       [](FakeFileSystem& fake) { fake.unreadable.insert(g_places[1].path); },
       {"uninstall: C:\\Windows\\System32\\notepad.exe: what it holds can't "
        "be told.",
        "uninstall: nothing was changed."}},
      {"a launcher held open without sharing",
       [](FakeFileSystem& fake) {
         fake.held.insert(fake.names[g_places[2].path]);
       },
       {"uninstall: C:\\Windows\\SysWOW64\\notepad.exe could not be removed, "
        "so nothing was changed.",
        "The file may be in use, or the disk full (Windows error 32)."}},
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
  };
  for (const auto& c : cases) {
    FakeFileSystem& fake = ResetWith({kThis, kOlder, kThis});
    c.prepare(fake);
    const std::map<std::wstring, int> before = fake.names;
    EXPECT_EQ(1, Uninstall()) << c.name;
    EXPECT_EQ(before, fake.names) << c.name;
    EXPECT_EQ(c.errors, fake.errors) << c.name;
    EXPECT_EQ(Lines{}, fake.output) << c.name;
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
          EXPECT_NE(std::string::npos, failed.find("RemoveFile")) << failed;
          for (const Place& place : g_places)
            EXPECT_EQ(0u, fake.names.count(place.path)) << failed;
          return;
        }
        EXPECT_EQ(1, code) << failed;
        ExpectNamesAsBefore(before, failed);
        EXPECT_TRUE(Mentions(fake.errors, "othing was changed")) << failed;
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
        if (fake.errors.size() < 2 ||
            fake.errors[0].find("could not undo") == std::string::npos) {
          ExpectNamesAsBefore(before, failed);
          return;
        }
        ++undos_failed;
        for (int i = 0; i < 2; ++i) {
          if (fake.names.count(g_places[i].path) == 0) {
            EXPECT_EQ(before.at(g_places[i].path),
                      fake.names[g_places[i].aside])
                << failed;
            EXPECT_TRUE(Mentions(fake.errors, g_places[i].aside)) << failed;
          }
        }
      });
  EXPECT_EQ(2, undos_failed);
}

}  // namespace
