#include "release/core/app.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "release/fakes/editor_setting_fake.h"
#include "release/fakes/files_fake.h"
#include "release/fakes/line_record.h"
#include "release/fakes/registry_fake.h"

namespace {

using Lines = std::vector<std::string>;

const wchar_t kRelease[] = L"C:\\Downloads\\zarvo";
const wchar_t kLauncher[] = L"C:\\Downloads\\zarvo\\notepad.exe";
const wchar_t kHome[] = L"C:\\Program Files (x86)\\Zarvo Launcher";
const wchar_t* const kFolders[] = {L"C:\\Windows", L"C:\\Windows\\System32",
                                   L"C:\\Windows\\SysWOW64"};
const char kNotepad[] = "Windows' Notepad";

// The release's files by name, of a version: "1.0.0.1" is this one.
std::map<std::wstring, std::string> ReleaseFiles(const std::string& version) {
  return {{L"zarvo-setup.exe", "release " + version + " setup"},
          {L"zarvo-check.exe", "release " + version + " check"},
          {L"notepad.exe", "launcher " + version},
          {L"README.txt", "README " + version}};
}

const std::string kThis = "launcher 1.0.0.1";
const std::string kOlder = "launcher 0.9.0.0";

Place g_places[kMostPlaces];
LineRecord& lines = GetLineRecord();

std::wstring InHome(const std::wstring& name) {
  return std::wstring(kHome) + L"\\" + name;
}

// A machine with this release unpacked in kRelease, each place holding
// what |held| says ("" for nothing), and its home holding the release
// files of |home_version|, where not "".
FakeFileSystem& ResetMachine(const std::vector<std::string>& held,
                             const std::string& home_version = "") {
  FakeFileSystem& fake = ResetFakeFileSystem();
  ResetLineRecord();
  ResetFakeRegistry();
  fake.folders.insert(kRelease);
  for (const auto& file : ReleaseFiles("1.0.0.1"))
    MakeFakeFile(std::wstring(kRelease) + L"\\" + file.first, file.second);
  for (int i = 0; i < kMostPlaces; ++i) {
    EXPECT_TRUE(SetPlace(&g_places[i], kFolders[i]));
    if (!held[i].empty())
      MakeFakeFile(g_places[i].path, held[i]);
  }
  if (!home_version.empty()) {
    fake.folders.insert(kHome);
    for (const auto& file : ReleaseFiles(home_version))
      MakeFakeFile(InHome(file.first), file.second);
  }
  return fake;
}

int Install() {
  const InstallAsked asked = {kLauncher, g_places, kMostPlaces, kScriptFace,
                              true, NULL};
  return ScriptExitCode(InstallApp(asked, NULL));
}

int Uninstall() {
  return ScriptExitCode(UninstallApp(g_places, kMostPlaces, NULL, kScriptFace));
}

const std::wstring kShortcut =
    L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Zarvo "
    L"Launcher.lnk";

// The entry's values, by name, as text; numbers in decimal.
std::map<std::wstring, std::wstring> Entry() {
  std::map<std::wstring, std::wstring> entry;
  const FakeFileSystem& fake = GetFakeFileSystem();
  auto key = fake.keys.find(kEntryKey);
  if (key == fake.keys.end())
    return entry;
  for (const auto& value : key->second) {
    std::wstring text = FakeValueText(kEntryKey, value.first);
    if (text.compare(0, 8, L"(number ") == 0)
      text = text.substr(8, text.size() - 9);
    entry[value.first] = text;
  }
  return entry;
}

bool EntryExists() {
  return GetFakeFileSystem().keys.count(kEntryKey) != 0;
}

// Where the Start menu's shortcut leads, or "" for none.
std::wstring ShortcutTarget() {
  std::string bytes = FakeFileBytes(kShortcut);
  if (bytes.compare(0, 9, "shortcut\n") != 0)
    return L"";
  std::string target = bytes.substr(9, bytes.find('\n', 9) - 9);
  return std::wstring(target.begin(), target.end());
}

// The command of the check at sign-in, or "" for none.
std::wstring SignIn() {
  std::wstring command = FakeValueText(kMachineRunKey, L"Zarvo Launcher");
  return command == L"(none)" ? L"" : command;
}

// What the machine holds, but for what a run records of itself.
struct Machine {
  std::map<std::wstring, std::string> files;
  std::set<std::wstring> folders;
  std::map<int, std::map<std::wstring, FakeData>> keys;
  bool operator==(const Machine& other) const {
    if (files != other.files || folders != other.folders ||
        keys.size() != other.keys.size())
      return false;
    for (const auto& key : keys) {
      auto found = other.keys.find(key.first);
      if (found == other.keys.end() ||
          found->second.size() != key.second.size())
        return false;
      for (const auto& value : key.second) {
        auto other_value = found->second.find(value.first);
        if (other_value == found->second.end() ||
            other_value->second.type != value.second.type ||
            other_value->second.data != value.second.data)
          return false;
      }
    }
    return true;
  }
};

Machine Now() {
  const FakeFileSystem& fake = GetFakeFileSystem();
  Machine machine{{}, fake.folders, fake.keys};
  for (const auto& name : fake.names)
    machine.files[name.first] = fake.files[name.second];
  return machine;
}

std::string Describe(const Machine& machine) {
  std::string said;
  for (const auto& file : machine.files)
    said += Narrow(file.first) + "=" + file.second + "; ";
  for (const auto& key : machine.keys) {
    for (const auto& value : key.second)
      said += Narrow(AppKeyPath(static_cast<AppKey>(key.first))) + ", " +
              Narrow(value.first) + "=" +
              Narrow(FakeValueText(static_cast<AppKey>(key.first),
                                   value.first)) +
              "; ";
  }
  return said;
}

const std::wstring kSetup = InHome(L"zarvo-setup.exe");
const std::wstring kSignIn = L"\"" + kSetup + L"\" /signin";

// Checks that the machine holds this release installed: the launcher in
// every place, its files in its home, its entry, its shortcut and, where
// |sign_in|, the check at sign-in; and nothing left beside any of them
// but what |context| names as a removal that failed.
void ExpectInstalled(const std::string& context, bool sign_in = true) {
  const FakeFileSystem& fake = GetFakeFileSystem();
  for (const Place& place : g_places)
    EXPECT_EQ(kThis, FakeFileBytes(place.path)) << context;
  for (const auto& file : ReleaseFiles("1.0.0.1"))
    EXPECT_EQ(file.second, FakeFileBytes(InHome(file.first))) << context;
  // Nothing left beside a file, but what a removal that failed left for
  // Windows to remove when it next starts.
  for (const auto& name : fake.names) {
    bool at_restart = false;
    for (const std::wstring& removed : fake.at_restart)
      at_restart |= removed == name.first;
    if (!at_restart && context.find("RemoveIdentifiedFile(" +
                                    Narrow(name.first) + ")") ==
                           std::string::npos) {
      EXPECT_EQ(std::wstring::npos, name.first.find(L".zarvo-"))
          << Narrow(name.first) << "; " << context;
    }
  }
  ASSERT_TRUE(EntryExists()) << context;
  EXPECT_EQ(L"1.0.0.1", Entry()[L"DisplayVersion"]) << context;
  EXPECT_EQ(kHome, Entry()[L"InstallLocation"]) << context;
  EXPECT_EQ(L"\"" + kSetup + L"\" /uninstall /quiet",
            Entry()[L"QuietUninstallString"])
      << context;
  EXPECT_EQ(kSetup, ShortcutTarget()) << context;
  EXPECT_EQ(kSignIn, SignIn()) << context;
  EXPECT_EQ(sign_in ? L"(number 1)" : L"(number 0)",
            FakeValueText(kMachineKey, L"SignInCheck"))
      << context;
}

// Checks that nothing of the release is left installed: no launcher in a
// place, no file in its home but one that Windows removes at restart, no
// entry, shortcut or check at sign-in.
void ExpectUninstalled(const std::string& context) {
  const FakeFileSystem& fake = GetFakeFileSystem();
  for (const Place& place : g_places)
    EXPECT_NE(0u, FakeFileBytes(place.path).compare(0, 8, "launcher"))
        << context;
  const std::wstring inside = std::wstring(kHome) + L"\\";
  for (const auto& name : fake.names) {
    if (name.first.compare(0, inside.size(), inside) != 0)
      continue;
    bool at_restart = false;
    for (const std::wstring& removed : fake.at_restart)
      at_restart |= removed == name.first;
    EXPECT_TRUE(at_restart) << Narrow(name.first) << "; " << context;
  }
  EXPECT_FALSE(EntryExists()) << context;
  EXPECT_EQ(L"", ShortcutTarget()) << context;
  EXPECT_EQ(L"", SignIn()) << context;
  for (AppKey key : {kMachineKey, kPerUserKey, kTextNewKey})
    EXPECT_FALSE(FakeAppKeyHasValues(key)) << AppKeyPath(key) << context;
}

TEST(AppTest, InstallsEverythingAndUninstallPutsItAllBack) {
  FakeFileSystem& fake = ResetMachine({"", "", ""});
  EXPECT_EQ(0, Install());
  ExpectInstalled("install");
  EXPECT_EQ(L"Zarvo Launcher", Entry()[L"DisplayName"]);
  EXPECT_EQ(L"\"" + kSetup + L"\" /uninstall", Entry()[L"UninstallString"]);
  EXPECT_EQ(L"\"" + kSetup + L"\"", Entry()[L"ModifyPath"]);
  EXPECT_EQ(kSetup + L",0", Entry()[L"DisplayIcon"]);
  EXPECT_EQ(L"1", Entry()[L"NoRepair"]);
  EXPECT_EQ(L"Zarvo Project", Entry()[L"Publisher"]);
  EXPECT_EQ(L"1", Entry()[L"EstimatedSize"]);
  // Each road to its file, .txt files opened by nothing yet, as this user
  // saw them.
  EXPECT_EQ(L"FFFF", FakeValueText(kUserKey, L"Roads"));
  EXPECT_EQ((Lines{"Zarvo Launcher is in Notepad's places:",
                   "  C:\\Windows\\notepad.exe: this launcher, put there now",
                   "  C:\\Windows\\System32\\notepad.exe: this launcher, put "
                   "there now",
                   "  C:\\Windows\\SysWOW64\\notepad.exe: this launcher, put "
                   "there now",
                   "Its set-up window, zarvo-check.exe and README.txt are in "
                   "C:\\Program Files (x86)\\Zarvo Launcher, and Zarvo "
                   "Launcher is listed in Installed apps and in the Start "
                   "menu."}),
            lines.output);
  EXPECT_EQ(Lines{}, lines.errors);

  ResetLineRecord();
  EXPECT_EQ(0, Uninstall());
  ExpectUninstalled("uninstall");
  EXPECT_EQ(0u, fake.folders.count(kHome));
  EXPECT_EQ(std::vector<std::wstring>{}, fake.at_restart);
  EXPECT_EQ(
      "Zarvo Launcher is removed: its files, its entry in Installed apps, "
      "its shortcut in the Start menu and the check at sign-in. Each user's "
      "editor stays set.",
      lines.output[4]);
  EXPECT_EQ(Lines{}, lines.errors);
}

// Run again from its home, where all is in place: nothing is written.
TEST(AppTest, FromItsHomeItChangesNothing) {
  FakeFileSystem& fake = ResetMachine({"", "", ""});
  ASSERT_EQ(0, Install());
  const Machine before = Now();
  fake.calls.clear();
  const std::wstring launcher = InHome(L"notepad.exe");
  const InstallAsked asked = {launcher.c_str(), g_places, kMostPlaces,
                              kScriptFace, true, NULL};
  EXPECT_EQ(kAppDone, InstallApp(asked, NULL));
  EXPECT_EQ(before, Now());
  for (const std::string& call : fake.calls) {
    for (const char* change :
         {"CopyToNewFile", "RenameFile", "Remove", "WriteAppValue",
          "WriteShortcut", "LinkFile", "RenameOver", "MakeFolder"})
      EXPECT_EQ(std::string::npos, call.find(change)) << call;
  }
}

// An older release's files and launcher give way, as one step; its files
// are removed, and the entry's version follows.
TEST(AppTest, AnOlderReleaseIsReplaced) {
  FakeFileSystem& fake = ResetMachine({kOlder, kOlder, ""}, "0.9.0.0");
  fake.keys[kEntryKey][L"DisplayVersion"] = FakeTextData(L"0.9.0.0");
  EXPECT_EQ(0, Install());
  ExpectInstalled("upgrade");
  EXPECT_EQ(Lines{}, lines.errors);
}

// A newer release stays, and the run says so, changing nothing.
TEST(AppTest, ANewerReleaseIsKeptAndSaid) {
  FakeFileSystem& fake =
      ResetMachine({"launcher 1.1.0.0", "launcher 1.1.0.0", ""}, "1.1.0.0");
  fake.keys[kEntryKey][L"DisplayName"] = FakeTextData(L"Zarvo Launcher");
  fake.keys[kEntryKey][L"DisplayVersion"] = FakeTextData(L"1.1.0.0");
  fake.keys[kEntryKey][L"InstallLocation"] = FakeTextData(kHome);
  const Machine before = Now();
  EXPECT_EQ(1, Install());
  EXPECT_EQ(before, Now()) << Describe(Now());
  EXPECT_EQ(Lines{"install: Zarvo Launcher 1.1.0.0, newer than this "
                  "release, 1.0.0.1, is installed in C:\\Program Files "
                  "(x86)\\Zarvo Launcher: this release does not replace it. "
                  "Use its own set-up window, or remove it in Settings > "
                  "Apps > Installed apps first. Nothing was changed."},
            lines.errors);
}

// The home's names hold what the release never replaces (another
// program's file, a folder where the home would be), what it can't tell to
// be the release's, or what an earlier run left that can't be removed: the
// run stops before any step.
TEST(AppTest, AHomeItCantJudgeWhollyStopsTheRun) {
  const struct {
    const char* name;
    std::function<void(FakeFileSystem&)> make;
    std::string said;
  } cases[] = {
      {"another program's file",
       [](FakeFileSystem& fake) {
         fake.folders.insert(kHome);
         MakeFakeFile(InHome(L"zarvo-check.exe"), "another program");
       },
       "install: C:\\Program Files (x86)\\Zarvo Launcher\\zarvo-check.exe is "
       "no file of this release's, which it never replaces. Nothing was "
       "changed."},
      {"a file in the home's place",
       [](FakeFileSystem&) { MakeFakeFile(kHome, "another program"); },
       "install: C:\\Program Files (x86)\\Zarvo Launcher is in the way: it is "
       "no folder. Move it, and run install.cmd again. Nothing was "
       "changed."},
      {"the release's own file missing",
       [](FakeFileSystem& fake) {
         fake.names.erase(std::wstring(kRelease) + L"\\zarvo-setup.exe");
       },
       "install: C:\\Downloads\\zarvo\\zarvo-setup.exe is missing: unpack "
       "the release's zip again. Nothing was changed."},
      {"a README.txt with none of the release's programs beside it",
       [](FakeFileSystem& fake) {
         fake.folders.insert(kHome);
         MakeFakeFile(InHome(L"README.txt"), "another program's notes");
       },
       "install: C:\\Program Files (x86)\\Zarvo Launcher\\README.txt is no "
       "file of this release's, which it never replaces. Nothing was "
       "changed."},
      {"a file of the release's name that can't be read",
       [](FakeFileSystem& fake) {
         fake.folders.insert(kHome);
         fake.unreadable.insert(
             MakeFakeFile(InHome(L"zarvo-check.exe"), "release 0.9.0.0 check"));
       },
       "install: C:\\Program Files (x86)\\Zarvo Launcher\\zarvo-check.exe: "
       "what it holds can't be told. Nothing was changed."},
      {"a leftover of an earlier run held open",
       [](FakeFileSystem& fake) {
         fake.folders.insert(kHome);
         for (const auto& file : ReleaseFiles("0.9.0.0"))
           MakeFakeFile(InHome(file.first), file.second);
         fake.held.insert(MakeFakeFile(InHome(L"zarvo-check.zarvo-old"),
                                       "release 0.9.0.0 check"));
       },
       "install: C:\\Program Files (x86)\\Zarvo "
       "Launcher\\zarvo-check.zarvo-old, left by an earlier run, can't be "
       "removed yet (Windows error 32): close the program that holds it, or "
       "restart Windows, and run install.cmd again. Nothing was changed."},
  };
  for (const auto& c : cases) {
    FakeFileSystem& fake = ResetMachine({"", "", ""});
    c.make(fake);
    const Machine before = Now();
    EXPECT_EQ(1, Install()) << c.name;
    EXPECT_EQ(before, Now()) << c.name << ": " << Describe(Now());
    EXPECT_EQ(Lines{c.said}, lines.errors) << c.name;
  }
}

// Another program puts a file of its own at the home's README.txt after
// the run judged the home, before the run gives that name aside: the file
// is left as it is, and the run stops and puts back what it did.
TEST(AppTest, AHomeFileReplacedAfterTheLookIsLeftAndTheRunStops) {
  const auto reset = [] { ResetMachine({kOlder, "", ""}, "0.9.0.0"); };
  reset();
  const std::wstring readme = InHome(L"README.txt");
  const int aside = FindStep(reset, Install,
                             "LinkFile(" + Narrow(readme) + ", " +
                                 Narrow(InHome(L"README.zarvo-old")) + ")");
  ASSERT_NE(0, aside);
  reset();
  FakeFileSystem& fake = GetFakeFileSystem();
  fake.changing_step = aside;
  fake.changed_name = readme;
  fake.changed_bytes = "another program's notes";
  EXPECT_EQ(1, Install());
  EXPECT_EQ("another program's notes", FakeFileBytes(readme));
  for (const auto& file : ReleaseFiles("0.9.0.0")) {
    if (file.first != L"README.txt")
      EXPECT_EQ(file.second, FakeFileBytes(InHome(file.first)))
          << Narrow(file.first);
  }
  EXPECT_EQ(kOlder, FakeFileBytes(g_places[0].path));
  EXPECT_FALSE(EntryExists());
}

// Launchers put in place before the release was an app: uninstall takes
// them out, and says nothing of an app that was never there.
TEST(AppTest, UninstallSaysNothingOfAnAppNeverInstalled) {
  ResetMachine({kThis, kOlder, ""});
  EXPECT_EQ(0, Uninstall());
  ExpectUninstalled("uninstall");
  for (const std::string& line : lines.output)
    EXPECT_EQ(std::string::npos, line.find("Zarvo Launcher is removed"))
        << line;
  EXPECT_EQ(Lines{}, lines.errors);
}

// Uninstall leaves a file of another program in the home, and the home
// with it, and removes all that is the release's.
TEST(AppTest, UninstallLeavesAnotherProgramsFile) {
  FakeFileSystem& fake = ResetMachine({"", "", ""});
  ASSERT_EQ(0, Install());
  fake.names.erase(InHome(L"zarvo-check.exe"));
  MakeFakeFile(InHome(L"zarvo-check.exe"), "another program");
  ResetLineRecord();
  EXPECT_EQ(0, Uninstall());
  EXPECT_EQ("another program", FakeFileBytes(InHome(L"zarvo-check.exe")));
  for (const wchar_t* name :
       {L"zarvo-setup.exe", L"notepad.exe", L"README.txt"})
    EXPECT_EQ(0u, fake.names.count(InHome(name))) << Narrow(name);
  EXPECT_EQ(1u, fake.folders.count(kHome));
  EXPECT_FALSE(EntryExists());
  EXPECT_EQ((Lines{"  C:\\Program Files (x86)\\Zarvo Launcher\\zarvo-check.exe "
                   "is no file of this release's, and is left as it is.",
                   "  C:\\Program Files (x86)\\Zarvo Launcher holds files of "
                   "other programs, and is left as it is."}),
            Lines(lines.output.begin() + 5, lines.output.begin() + 7));
  EXPECT_EQ(Lines{}, lines.errors);
}

// Each step failing in turn, of install from nothing and over an older
// release, and of uninstall: a run either does all it is asked, or leaves
// the machine as it was; an uninstall that can't finish keeps the entry,
// and the next finishes.
// The Windows error that the fake's failing step gives, which no real step
// of its gives: every number a run says is the one of the call that
// failed.
const FileErrorCode kFailingError = 4321;

void ExpectOnlyTheFailingError(const std::string& context) {
  const std::regex number("Windows error ([0-9]+)");
  for (const Lines* said : {&lines.output, &lines.errors}) {
    for (const std::string& line : *said) {
      for (std::sregex_iterator found(line.begin(), line.end(), number), end;
           found != end; ++found)
        EXPECT_EQ(std::to_string(kFailingError), (*found)[1].str())
            << line << "; " << context;
    }
  }
}

TEST(AppTest, EachStepThatFailsLeavesAllAsItWasOrDone) {
  const struct {
    const char* name;
    std::vector<std::string> held;
    std::string home;
  } starts[] = {{"nothing", {"", "", ""}, ""},
                {"an older release", {kOlder, kOlder, kOlder}, "0.9.0.0"}};
  for (const auto& start : starts) {
    Machine before;
    FailEachStepInTurn(
        [&] {
          ResetMachine(start.held, start.home).failing_error = kFailingError;
          before = Now();
        },
        Install,
        [&](int code, const Names&, const std::string& failed) {
          const std::string context =
              std::string("install over ") + start.name + ", " + failed;
          ExpectOnlyTheFailingError(context);
          // A step that changes something says its own error.
          for (const char* change :
               {"WriteAppValue", "WriteShortcut", "LinkFile", "RenameOver",
                "MakeFolder", "CopyToNewFile"}) {
            if (code != 0 && failed.find(change) == 0) {
              bool said = false;
              for (const std::string& line : lines.errors)
                said |= line.find("(Windows error 4321)") != std::string::npos;
              EXPECT_TRUE(said) << context;
            }
          }
          if (code == 0) {
            ExpectInstalled(context,
                            failed.find("SetSignInCheck") == std::string::npos);
          } else {
            EXPECT_EQ(before, Now()) << context << ": " << Describe(Now());
            EXPECT_TRUE(!lines.errors.empty()) << context;
          }
        });
  }
  FailEachStepInTurn(
      [] {
        ResetMachine({"", "", ""});
        ASSERT_EQ(0, Install());
        ResetLineRecord();
        GetFakeFileSystem().steps = 0;
        GetFakeFileSystem().calls.clear();
        GetFakeFileSystem().failing_error = kFailingError;
      },
      Uninstall,
      [](int code, const Names&, const std::string& failed) {
        FakeFileSystem& fake = GetFakeFileSystem();
        ExpectOnlyTheFailingError("uninstall, " + failed);
        if (code != 0) {
          EXPECT_TRUE(EntryExists()) << failed;
          EXPECT_TRUE(!lines.errors.empty()) << failed;
          fake.failing_step = 0;
          EXPECT_EQ(0, Uninstall()) << failed;
        }
        ExpectUninstalled("uninstall, " + failed);
      });
}

// Windows restarts, and carries out what was left for it: each file named
// removed, and a folder where it is empty; what ran then runs no more.
void Restart() {
  FakeFileSystem& fake = GetFakeFileSystem();
  for (const std::wstring& path : fake.at_restart) {
    if (fake.names.erase(path) != 0 || fake.folders.count(path) == 0)
      continue;
    bool empty = true;
    for (const auto& name : fake.names)
      empty = empty && name.first.compare(0, path.size() + 1, path + L"\\") != 0;
    if (empty)
      fake.folders.erase(path);
  }
  fake.at_restart.clear();
  fake.running.clear();
}

// Where Installed apps lists the app, its Uninstall runs: the program its
// UninstallString names is the release's, and takes the app out.
int UninstallAsInstalledAppsDoes() {
  if (Entry().count(L"DisplayName") == 0)
    return Uninstall();
  const std::wstring command = Entry()[L"UninstallString"];
  const std::wstring program = command.substr(1, command.find(L'"', 1) - 1);
  EXPECT_EQ(L"\"" + program + L"\" /uninstall", command);
  EXPECT_TRUE(IsReleaseProgram(program.c_str())) << Narrow(program);
  return Uninstall();
}

// A run ended before each of its steps, as a killed process ends, a copy
// or a shortcut under way leaving nothing or an empty file; then install,
// uninstall, or the entry's own Uninstall where Installed apps lists it: it
// does all it is asked.
TEST(AppTest, AKilledRunIsCompletedByTheNext) {
  const std::function<int()> runs[] = {Install, Uninstall,
                                       UninstallAsInstalledAppsDoes};
  for (int first = 0; first < 2; ++first) {
    const auto reset = [first] {
      ResetMachine({"", "", ""});
      if (first == 1) {
        ASSERT_EQ(0, Install());
        GetFakeFileSystem().steps = 0;
      }
    };
    reset();
    runs[first]();
    const int steps = GetFakeFileSystem().steps;
    for (int second = 0; second < 3; ++second) {
      for (bool empty_copy : {false, true}) {
        for (int stop = 1; stop <= steps + 1; ++stop) {
          reset();
          FakeFileSystem& fake = GetFakeFileSystem();
          fake.stopping_step = fake.steps + stop;
          fake.stopped_copy_leaves_an_empty_file = empty_copy;
          try {
            runs[first]();
          } catch (const FakeRunStopped&) {
          }
          fake.stopping_step = 0;
          const std::string context =
              std::string(first == 0 ? "install" : "uninstall") +
              " stopped at step " + std::to_string(stop) +
              (empty_copy ? ", an empty copy left" : "") + ", then " +
              (second == 0   ? "install"
               : second == 1 ? "uninstall"
                             : "Installed apps' Uninstall");
          ResetLineRecord();
          EXPECT_EQ(0, runs[second]()) << context;
          EXPECT_EQ(Lines{}, lines.errors) << context;
          EXPECT_FALSE(fake.locked) << context;
          if (second == 0)
            ExpectInstalled(context);
          else
            ExpectUninstalled(context);
          // Nothing left for the restart names what the run put there.
          Restart();
          if (second == 0)
            ExpectInstalled(context + ", then a restart");
          else
            ExpectUninstalled(context + ", then a restart");
        }
      }
    }
  }
}

// Windows removes a file that runs, and then the home, when it restarts:
// all else is gone, the entry last.
TEST(AppTest, AFileThatRunsIsRemovedWhenWindowsRestarts) {
  FakeFileSystem& fake = ResetMachine({"", "", ""});
  ASSERT_EQ(0, Install());
  fake.running.insert(fake.names[kSetup]);
  ResetLineRecord();
  EXPECT_EQ(0, Uninstall());
  ExpectUninstalled("uninstall");
  // Under a name that no install writes, so that what a later install puts
  // at the program's own name stays.
  EXPECT_EQ((std::vector<std::wstring>{InHome(L"zarvo-setup.zarvo-gone-1"),
                                       kHome}),
            fake.at_restart);
  EXPECT_EQ(
      "  C:\\Program Files (x86)\\Zarvo Launcher\\zarvo-setup.exe runs "
      "now, and Windows removes it when it next starts.",
      lines.output[5]);
}

// A place it can't restore: named, and the entry stays, so that the user
// can try again.
TEST(AppTest, APlaceThatCantBeRestoredKeepsTheEntry) {
  FakeFileSystem& fake = ResetMachine({"", "", ""});
  ASSERT_EQ(0, Install());
  const Machine installed = Now();
  fake.held.insert(fake.names[g_places[1].path]);
  ResetLineRecord();
  EXPECT_EQ(1, Uninstall());
  EXPECT_EQ(installed, Now());
  EXPECT_EQ(
      "uninstall: C:\\Windows\\System32\\notepad.exe could not be "
      "removed, so nothing was changed.",
      lines.errors[0]);
}

// The check at sign-in: quiet where all is as it was, else what changed.
TEST(AppTest, TheCheckAtSignInFindsWhatChanged) {
  const struct {
    const char* name;
    std::function<void()> before;  // the state the launcher is put in place in
    std::function<void()> after;   // what changes then
    SignInFinding finding;
    int place;
  } cases[] = {
      {"all as it was", [] {}, [] {}, kAllAsItWas, 0},
      {"Windows' Notepad back in a place", [] {},
       [] {
         FakeFileSystem& fake = GetFakeFileSystem();
         fake.names.erase(g_places[1].path);
         MakeFakeFile(g_places[1].path, kNotepad);
       },
       kPlaceTakenBack, 1},
      {"the Notepad app's alias turned on", [] {},
       [] {
         FakeRegistry& registry = GetFakeRegistry();
         registry.key_exists = true;
         registry.values[L"AppExecutionAliasRedirect"] = FakeNumber(1);
         registry.alias = kAliasOn;
       },
       kRoadAppeared, 0},
      {"a .txt file opened by the Notepad app", [] {},
       [] {
         FakeRegistry& registry = GetFakeRegistry();
         registry.opener = kOpenerApp;
         registry.opener_name = L"Notepad";
       },
       kRoadAppeared, -1},
      {"a Debugger there when put in place",
       [] {
         FakeRegistry& registry = GetFakeRegistry();
         registry.key_exists = true;
         registry.values[L"Debugger"] = FakeText(L"C:\\Tools\\other.exe");
       },
       [] {}, kAllAsItWas, 0},
  };
  for (const auto& c : cases) {
    ResetMachine({"", "", ""});
    c.before();
    ASSERT_EQ(0, Install()) << c.name;
    c.after();
    int place = 0;
    EXPECT_EQ(c.finding, CheckAtSignIn(InHome(L"notepad.exe").c_str(), g_places,
                                       kMostPlaces, &place))
        << c.name;
    if (c.finding != kAllAsItWas) {
      EXPECT_EQ(c.place, place) << c.name;
    }
  }
}

// The orders users take: installed, uninstalled while its window runs (as
// Installed apps' Uninstall runs it), installed again before Windows
// restarts, and restarted; or upgraded over what an uninstall left for the
// restart. The app stays whole, and its Uninstall runs.
TEST(AppOrderTest, InstalledAgainBeforeARestartStaysWhole) {
  for (bool older : {false, true}) {
    const std::string context = older ? "an older release, then this one"
                                      : "this release, twice";
    FakeFileSystem& fake = ResetMachine({"", "", ""}, older ? "0.9.0.0" : "");
    fake.keys[kEntryKey][L"InstallLocation"] = FakeTextData(kHome);
    if (!older)
      ASSERT_EQ(0, Install()) << context;
    fake.running.insert(fake.names[kSetup]);
    ASSERT_EQ(0, Uninstall()) << context;
    ExpectUninstalled(context);
    ASSERT_EQ(0, Install()) << context;
    ExpectInstalled(context);
    Restart();
    ExpectInstalled(context + ", then a restart");
    EXPECT_EQ(0, UninstallAsInstalledAppsDoes()) << context;
    ExpectUninstalled(context + ", then Installed apps' Uninstall");
  }
}

// A newer release is kept in whatever state a killed run left it, and the
// run says how to take it out as far as what is there offers.
TEST(AppTest, ANewerReleaseIsKeptInEveryStateItIsIn) {
  const struct {
    const char* name;
    std::vector<std::wstring> files;  // of the newer release in the home
    bool entry;
    std::string way;
  } cases[] = {
      {"its window gone, its entry there",
       {L"zarvo-check.exe", L"notepad.exe"},
       true,
       "Remove it in Settings > Apps > Installed apps first."},
      {"its window there, no entry",
       {L"zarvo-setup.exe"},
       false,
       "Use its own set-up window, C:\\Program Files (x86)\\Zarvo "
       "Launcher\\zarvo-setup.exe, first."},
      {"its checker alone",
       {L"zarvo-check.exe"},
       false,
       "Take it out with its own release's uninstall.cmd first."},
  };
  for (const auto& c : cases) {
    FakeFileSystem& fake = ResetMachine({"launcher 1.1.0.0", "", ""});
    fake.folders.insert(kHome);
    for (const std::wstring& name : c.files)
      MakeFakeFile(InHome(name), ReleaseFiles("1.1.0.0")[name]);
    if (c.entry) {
      fake.keys[kEntryKey][L"DisplayName"] = FakeTextData(L"Zarvo Launcher");
      fake.keys[kEntryKey][L"DisplayVersion"] = FakeTextData(L"1.1.0.0");
      fake.keys[kEntryKey][L"InstallLocation"] = FakeTextData(kHome);
    }
    const Machine before = Now();
    EXPECT_EQ(1, Install()) << c.name;
    EXPECT_EQ(before, Now()) << c.name << ": " << Describe(Now());
    ASSERT_EQ(1u, lines.errors.size()) << c.name;
    EXPECT_EQ("install: Zarvo Launcher 1.1.0.0, newer than this release, "
              "1.0.0.1, is installed in C:\\Program Files (x86)\\Zarvo "
              "Launcher: this release does not replace it. " +
                  c.way + " Nothing was changed.",
              lines.errors[0])
        << c.name;
  }
}

// Another program's shortcut, entry or value of the app's names: an install
// that would need to replace one refuses, changing nothing; one that fails
// later leaves each as it was; uninstall, where the app was never
// installed, leaves them all and says nothing of a removal.
TEST(AppTest, AnotherProgramsThingsOfTheSameNameAreLeftExactly) {
  const std::string kOtherShortcut = FakeShortcutBytes(
      L"C:\\Other\\other.exe", L"", L"C:\\Other", L"Another program");
  const auto others = [&](FakeFileSystem& fake, bool shortcut, bool entry) {
    if (shortcut)
      MakeFakeFile(kShortcut, kOtherShortcut);
    if (entry) {
      fake.keys[kEntryKey][L"DisplayName"] = FakeTextData(L"Other App");
      fake.keys[kEntryKey][L"InstallLocation"] = FakeTextData(L"C:\\Other");
      fake.keys[kEntryKey][L"UninstallString"] =
          FakeTextData(L"C:\\Other\\uninstall.exe");
    }
    fake.keys[kMachineRunKey][L"Zarvo Launcher"] =
        FakeTextData(L"C:\\Other\\other.exe /run");
  };
  // A refusal, for the shortcut and for the entry.
  for (bool shortcut : {true, false}) {
    FakeFileSystem& fake = ResetMachine({"", "", ""});
    others(fake, shortcut, !shortcut);
    const Machine before = Now();
    EXPECT_EQ(1, Install()) << shortcut;
    EXPECT_EQ(before, Now()) << shortcut << ": " << Describe(Now());
    ASSERT_EQ(1u, lines.errors.size()) << shortcut;
    EXPECT_NE(std::string::npos,
              lines.errors[0].find(shortcut ? "is another program's shortcut"
                                            : "is another program's entry"))
        << lines.errors[0];
  }
  // An entry whose InstallLocation is no text, though its bytes spell the
  // home: Windows reads no folder from it, so the entry is another's.
  {
    FakeFileSystem& fake = ResetMachine({"", "", ""});
    others(fake, false, true);
    FakeData location = FakeTextData(kHome);
    location.type = 3;  // REG_BINARY
    fake.keys[kEntryKey][L"InstallLocation"] = location;
    const Machine before = Now();
    EXPECT_EQ(1, Install());
    EXPECT_EQ(before, Now()) << Describe(Now());
  }
  // Its Run value alone: installed without the check at sign-in, which is
  // said; with a place that fails, all as it was.
  {
    FakeFileSystem& fake = ResetMachine({"", "", ""});
    others(fake, false, false);
    const Machine before = Now();
    fake.unwritable_folders.insert(kFolders[2]);
    EXPECT_EQ(1, Install());
    EXPECT_EQ(before, Now()) << Describe(Now());
    fake.unwritable_folders.clear();
    ResetLineRecord();
    EXPECT_EQ(0, Install());
    EXPECT_EQ(L"C:\\Other\\other.exe /run", SignIn());
    bool said = false;
    for (const std::string& line : lines.output)
      said |= line.find("The check at sign-in is not set: another "
                        "program's value") != std::string::npos;
    EXPECT_TRUE(said);
    ResetLineRecord();
    EXPECT_EQ(0, Uninstall());
    EXPECT_EQ(L"C:\\Other\\other.exe /run", SignIn());
  }
  // uninstall.cmd where the app was never installed.
  {
    FakeFileSystem& fake = ResetMachine({"", "", ""});
    others(fake, true, true);
    const Machine before = Now();
    EXPECT_EQ(0, Uninstall());
    EXPECT_EQ(before, Now()) << Describe(Now());
    for (const std::string& line : lines.output)
      EXPECT_EQ(std::string::npos, line.find("Zarvo Launcher is removed"))
          << line;
  }
}

// What a user or a tool changed of the app's entry and shortcut is put
// right by the next install.
TEST(AppTest, ADamagedEntryOrShortcutIsRewritten) {
  FakeFileSystem& fake = ResetMachine({"", "", ""});
  ASSERT_EQ(0, Install());
  fake.keys[kEntryKey][L"UninstallString"] = FakeTextData(L"C:\\elsewhere.exe");
  fake.keys[kEntryKey].erase(L"QuietUninstallString");
  fake.keys[kEntryKey][L"DisplayVersion"] = FakeTextData(L"0.1.0.0");
  fake.names.erase(kShortcut);
  MakeFakeFile(kShortcut,
               FakeShortcutBytes(kSetup, L"/uninstall /quiet", kHome,
                                 L"Sets up Zarvo Launcher: the editor, "
                                 L"Notepad's places, and what else takes "
                                 L"their starts."));
  ResetLineRecord();
  EXPECT_EQ(0, Install());
  ExpectInstalled("damaged");
  EXPECT_EQ(L"\"" + kSetup + L"\" /uninstall", Entry()[L"UninstallString"]);
  EXPECT_EQ(FakeShortcutBytes(kSetup, L"", kHome,
                              L"Sets up Zarvo Launcher: the editor, "
                              L"Notepad's places, and what else takes their "
                              L"starts."),
            FakeFileBytes(kShortcut));
  EXPECT_EQ(Lines{}, lines.errors);
}

// The check at sign-in reads what it wrote, whether the roads are four
// letters (64-bit Windows, three places) or three (32-bit Windows, two);
// silent where nothing changed, and a road that comes back after it was
// gone is reported.
TEST(AppTest, TheCheckAtSignInReadsWhatItWroteAndSeesARoadComeBack) {
  for (int count : {kMostPlaces, kMostPlaces - 1}) {
    ResetMachine({"", "", ""});
    FakeRegistry& registry = GetFakeRegistry();
    registry.key_exists = true;
    registry.values[L"AppExecutionAliasRedirect"] = FakeNumber(1);
    registry.alias = kAliasOn;
    const InstallAsked asked = {kLauncher, g_places, count, kScriptFace,
                                true, NULL};
    ASSERT_EQ(kAppDone, InstallApp(asked, NULL));
    EXPECT_EQ(std::wstring(count, L'A') + L"F",
              FakeValueText(kUserKey, L"Roads"));
    const std::wstring home_launcher = InHome(L"notepad.exe");
    int place = 0;
    EXPECT_EQ(kAllAsItWas, CheckAtSignIn(home_launcher.c_str(), g_places,
                                         count, &place))
        << count;
    // The alias turned off, as README.txt's steps say: seen so at the next
    // sign-in, and kept.
    registry.alias = kAliasOff;
    EXPECT_EQ(kAllAsItWas, CheckAtSignIn(home_launcher.c_str(), g_places,
                                         count, &place));
    EXPECT_TRUE(KeepRoadsSeen(home_launcher.c_str(), g_places, count));
    // And on again, as the Store's updates turn it on.
    registry.alias = kAliasOn;
    EXPECT_EQ(kRoadAppeared, CheckAtSignIn(home_launcher.c_str(), g_places,
                                           count, &place))
        << count;
    EXPECT_EQ(0, place);
  }
}

// Every user: the editor of the user who put the launcher in place is the
// machine's default, which each user who set none gets once at sign-in; a
// value a user set stays theirs; an editor gone since is handed to no one.
// The check at sign-in runs as each user chose, or as the machine's
// default says. Uninstall takes the machine's records away.
TEST(EveryUserTest, EachUserGetsTheDefaultEditorAndKeepsTheirOwn) {
  FakeFileSystem& fake = ResetMachine({"", "", ""});
  FakeEditorSetting& setting = ResetFakeEditorSetting();
  setting.paths[L"C:\\Tools\\ed.exe"] = kPathFile;
  setting.programs[L"C:\\Tools\\ed.exe"] = kAnotherProgram;
  const wchar_t kEditor[] = L"C:\\Tools\\ed.exe";
  const InstallAsked asked = {kLauncher, g_places, kMostPlaces, kScriptFace,
                              false, kEditor};
  ASSERT_EQ(kAppDone, InstallApp(asked, NULL));
  EXPECT_EQ(kEditor, FakeValueText(kMachineKey, L"DefaultEditor"));
  EXPECT_EQ(L"\"" + kSetup + L"\" /peruser",
            FakeValueText(kPerUserKey, L"StubPath"));
  const std::wstring launcher = InHome(L"notepad.exe");
  // A user who set none.
  EXPECT_TRUE(SetUpThisUser(launcher.c_str()));
  EXPECT_EQ(kEditor, setting.stored_text);
  // One who set their own.
  setting.text = L"C:\\Mine\\mine.exe";
  setting.stored_text.clear();
  EXPECT_FALSE(SetUpThisUser(launcher.c_str()));
  EXPECT_EQ(L"", setting.stored_text);
  // The editor gone since: handed to no one.
  setting.read = kSettingMissing;
  setting.paths.clear();
  EXPECT_FALSE(SetUpThisUser(launcher.c_str()));
  EXPECT_EQ(L"", setting.stored_text);
  // The machine's default for the check at sign-in, off here, and a user's
  // own choice over it.
  EXPECT_FALSE(SignInCheckWanted());
  EXPECT_EQ(kNoError, ChooseSignInCheck(true));
  EXPECT_TRUE(SignInCheckWanted());
  ResetLineRecord();
  EXPECT_EQ(0, Uninstall());
  ExpectUninstalled("every user");
  EXPECT_EQ(0u, fake.keys.count(kMachineKey));
  EXPECT_EQ(0u, fake.keys.count(kPerUserKey));
}

// "New > Text Document": added where .txt has no ShellNew, an empty new
// file named by notepad.exe's string 470, and taken out by Take out alone;
// one that was there is left, and so is the added one where Windows'
// Notepad is back in a place, whose entry it then is.
TEST(AppTest, NewTextDocumentIsAddedWhereMissingAndTakenOutAlone) {
  const std::wstring kItemName = L"@%SystemRoot%\\system32\\notepad.exe,-470";
  {
    FakeFileSystem& fake = ResetMachine({"", "", ""});
    ASSERT_EQ(0, Install());
    EXPECT_EQ(L"", FakeValueText(kTextNewKey, L"NullFile"));
    EXPECT_EQ(kItemName, FakeValueText(kTextNewKey, L"ItemName"));
    EXPECT_EQ(kRegExpandText, fake.keys[kTextNewKey][L"ItemName"].type);
    EXPECT_EQ(0, Uninstall());
    EXPECT_EQ(0u, fake.keys.count(kTextNewKey));
  }
  {
    ResetMachine({"", "", ""});
    GetFakeRegistry().text_new = true;
    ASSERT_EQ(0, Install());
    EXPECT_FALSE(FakeAppKeyHasValues(kTextNewKey));
    EXPECT_EQ(L"(none)", FakeValueText(kMachineKey, L"TextDocument"));
  }
  {
    FakeFileSystem& fake = ResetMachine({"", "", ""});
    ASSERT_EQ(0, Install());
    fake.names.erase(g_places[1].path);
    MakeFakeFile(g_places[1].path, kNotepad);
    EXPECT_EQ(0, Uninstall());
    EXPECT_EQ(kItemName, FakeValueText(kTextNewKey, L"ItemName"));
  }
}

}  // namespace
