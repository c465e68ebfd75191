/*
 * Checks which road FindRoad finds for each place, and the exact lines that the status view and
 * install's notes make of it, against a registry, files and line output held in memory.
 * ResetPlaces and ResetFakeRegistry give a test its starting state, a Write function or the test
 * itself fills in the registry, and SayAll collects both texts. That state is shared between
 * tests, so each one resets it before writing to it. The table of cases serves twice: once for its
 * expected roads, and once with each read failing in turn.
 */
#include "release/core/roads.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "release/core/road_words.h"
#include "release/fakes/files_fake.h"
#include "release/fakes/line_record.h"
#include "release/fakes/registry_fake.h"

namespace {

using Lines = std::vector<std::string>;

const wchar_t kLauncher[] = L"C:\\Downloads\\zarvo\\notepad.exe";
const char kThis[] = "launcher 1.0.0.1";
// The order matters: WriteAsWindows11 names its subkeys after these indexes, so subkey "1" is
// System32's, and the status view lists the places in the same order after its heading, so
// System32's line is status[2].
const wchar_t* const kFolders[] = {L"C:\\Windows", L"C:\\Windows\\System32",
                                   L"C:\\Windows\\SysWOW64"};
const std::wstring kKey = kStartOptionsKey;
// This is made from kKey when the program starts, so it has to stay below it: such variables of
// one file are set up in the order they are defined.
const std::string kNarrowKey = Narrow(kKey);
const wchar_t kPackage[] = L"Microsoft.WindowsNotepad_8wekyb3d8bbwe";
const char kEveryPlace[] =
    "C:\\Windows\\notepad.exe, C:\\Windows\\System32\\notepad.exe and "
    "C:\\Windows\\SysWOW64\\notepad.exe";
// The expected advice is split where the output breaks its lines, with the two blanks that a
// detail line starts with. A change to the wording or the wrapping in road_words.cc has to be made
// here too.
const Lines kAppAdvice = {
    "  To reach the launcher, turn off Notepad in Settings > Apps >",
    "  Advanced app settings > App execution aliases, or uninstall the",
    "  Notepad app in Settings > Apps > Installed apps."};
const Lines kRegeditAdvice = {
    "  To reach the launcher, remove that value, as administrator, in",
    "  Registry Editor (regedit): its key's name has characters that a",
    "  Command Prompt would change, so no command is given for it."};
const char kRemoveAdvice[] =
    "  To reach the launcher, remove that value, as administrator:";

// Joins expected lines, so that a test can put a shared advice between its own notes. The left
// side is taken by value, so constants such as kAppAdvice are left unchanged.
Lines operator+(Lines lines, const Lines& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

Place g_places[kMostPlaces];

// The launcher beside the scripts and in each place.
void ResetPlaces() {
  // The files are cleared before any is made, and SetPlace fills in a place's path before a file
  // is made at it. The registry is not touched here: a test resets that itself.
  ResetFakeFileSystem();
  ResetLineRecord();
  MakeFakeFile(kLauncher, kThis);
  for (int i = 0; i < kMostPlaces; ++i) {
    EXPECT_TRUE(SetPlace(&g_places[i], kFolders[i]));
    MakeFakeFile(g_places[i].path, kThis);
  }
}

// The subkey that Windows 11's Notepad app writes for the place in
// |folder|.
std::pair<std::wstring, std::map<std::wstring, FakeValue>> AppFilter(
    const std::wstring& name, const std::wstring& folder) {
  // The redirect in this subkey takes effect only while UseFilter is on in the key itself and the
  // alias is on, so a case can turn the road back to the file by changing either one.
  return {name,
          {{L"FilterFullPath", FakeText(folder + L"\\notepad.exe")},
           {L"AppExecutionAliasRedirect", FakeNumber(1)},
           {L"AppExecutionAliasRedirectPackages", FakeText(kPackage)}}};
}

// The key as Windows 11 writes it, its alias on.
void WriteAsWindows11(FakeRegistry& registry) {
  // Cases call this first and then change single values. Done the other way round, their UseFilter
  // or alias would be overwritten here.
  registry.key_exists = true;
  registry.values[L"UseFilter"] = FakeNumber(1);
  for (int i = 0; i < kMostPlaces; ++i)
    registry.subkeys.push_back(AppFilter(std::to_wstring(i), kFolders[i]));
  registry.alias = kAliasOn;
}

// Windows 11's keys with a Debugger in the subkey of System32's place.
void WriteADebuggerForSystem32(FakeRegistry& registry,
                               const std::wstring& command) {
  WriteAsWindows11(registry);
  // The subkey keeps its redirect to the app beside the Debugger. FindRoad looks at the Debugger
  // first, so System32's road is the Debugger's while the other two places still go to the app.
  registry.subkeys[1].second[L"Debugger"] = FakeText(command);
}

// Another tool's filter first, whose FilterFullPath is 615 characters
// long, with its own Debugger; then the subkey that names System32's place.
void WriteALongFilterFirst(FakeRegistry& registry) {
  // The two Debuggers differ so that a mix-up shows: C:\WRONG.exe would turn up if the first
  // filter were taken for the place's, for instance by comparing only part of its path.
  registry.key_exists = true;
  registry.values[L"UseFilter"] = FakeNumber(1);
  registry.subkeys.push_back(
      {L"0",
       {{L"FilterFullPath",
         FakeText(L"C:\\" + std::wstring(608, L'x') + L"\\n.exe")},
        {L"Debugger", FakeText(L"C:\\WRONG.exe")}}});
  registry.subkeys.push_back(
      {L"1",
       {{L"FilterFullPath", FakeText(L"C:\\Windows\\System32\\notepad.exe")},
        {L"Debugger", FakeText(L"C:\\right.exe")}}});
}

// A Debugger for every start, of |length| characters.
std::wstring ADebuggerOf(int length) {
  // The folder takes 9 characters and the ending 4, so 600 gives 587 letters between them.
  // |length| must be at least 13, as a smaller one would make the count of letters negative.
  return L"C:\\Tools\\" + std::wstring(length - 13, L'd') + L".exe";
}

// |write| is run on a registry that has just been reset, and |roads| has the expected kind for
// each place in the order of kFolders. The last three fields are compared only where a road leads
// to a Debugger, so the other cases leave them at their defaults.
struct RoadCase {
  const char* name;
  std::function<void(FakeRegistry&)> write;
  RoadKind roads[kMostPlaces];
  std::wstring subkey = L"";  // of the first road to a Debugger
  std::wstring debugger = L"";
  int debugger_length = 0;
};

// Other tools' Debugger, and the shapes found in the wild.
const RoadCase kRoadCases[] = {
    {"no key",
     [](FakeRegistry&) {},
     {kRoadToTheFile, kRoadToTheFile, kRoadToTheFile}},
    {"Windows 11's keys, the alias on",
     WriteAsWindows11,
     {kRoadToTheApp, kRoadToTheApp, kRoadToTheApp}},
    {"Windows 11's keys, the alias off",
     [](FakeRegistry& registry) {
       WriteAsWindows11(registry);
       registry.alias = kAliasOff;
     },
     {kRoadToTheFile, kRoadToTheFile, kRoadToTheFile}},
    {"Windows 11's keys, the alias unknown",
     [](FakeRegistry& registry) {
       WriteAsWindows11(registry);
       registry.alias = kAliasUnknown;
     },
     {kRoadUnknown, kRoadUnknown, kRoadUnknown}},
    {"UseFilter 0: the subkeys are not looked at",
     [](FakeRegistry& registry) {
       WriteAsWindows11(registry);
       // With the filter off FindRoad reads the key itself, which has neither a Debugger nor a
       // redirect, so the road leads to the file although the alias is on and each subkey has a
       // redirect.
       registry.values[L"UseFilter"] = FakeNumber(0);
     },
     {kRoadToTheFile, kRoadToTheFile, kRoadToTheFile}},
    {"a Debugger for every start",
     [](FakeRegistry& registry) {
       registry.key_exists = true;
       registry.values[L"Debugger"] = FakeText(L"C:\\Tools\\other.exe -z");
     },
     {kRoadToDebugger, kRoadToDebugger, kRoadToDebugger},
     L"",
     L"C:\\Tools\\other.exe -z",
     21},
    // A subkey that names the place decides, not the key itself.
    {"a Debugger in one subkey, beside Windows 11's",
     [](FakeRegistry& registry) {
       // The two places beside System32 show that nothing falls back to the key: their subkeys
       // name them but have no Debugger, and the key's every.exe is still not used for them.
       WriteADebuggerForSystem32(registry, L"C:\\Tools\\other.exe");
       registry.values[L"Debugger"] = FakeText(L"C:\\Tools\\every.exe");
     },
     {kRoadToTheApp, kRoadToDebugger, kRoadToTheApp},
     L"1",
     L"C:\\Tools\\other.exe",
     18},
    {"a filter naming another path: the key itself decides",
     [](FakeRegistry& registry) {
       registry.key_exists = true;
       registry.values[L"UseFilter"] = FakeNumber(1);
       registry.values[L"Debugger"] = FakeText(L"C:\\Tools\\every.exe");
       // No place is C:\Tools\notepad.exe, so FindFilter reaches the end of the subkeys and leaves
       // the name empty. That counts as an answer, not as a failed read, and the key's own
       // Debugger then applies.
       registry.subkeys.push_back(AppFilter(L"0", L"C:\\Tools"));
     },
     {kRoadToDebugger, kRoadToDebugger, kRoadToDebugger},
     L"",
     L"C:\\Tools\\every.exe",
     18},
    {"odd letters and slashes, a UseFilter of text, names of any kind",
     [](FakeRegistry& registry) {
       registry.key_exists = true;
       registry.values[L"UseFilter"] = FakeText(L"1");
       // The first subkey has no FilterFullPath at all. It must be passed over, neither matching a
       // place nor making the road unknown, for the search to reach the second one.
       registry.subkeys.push_back(
           {L"no path", {{L"AppExecutionAliasRedirect", FakeNumber(1)}}});
       registry.subkeys.push_back(AppFilter(L"Zarvo", L"c:/WINDOWS/system32"));
       registry.subkeys.back().second[L"FilterFullPath"] =
           FakeText(L"c:/WINDOWS/system32/NOTEPAD.exe");
       registry.subkeys.back().second[L"AppExecutionAliasRedirect"] =
           FakeText(L"1");
       registry.alias = kAliasOn;
     },
     {kRoadToTheFile, kRoadToTheApp, kRoadToTheFile}},
    {"a UseFilter of text with blanks before its digit",
     [](FakeRegistry& registry) {
       WriteAsWindows11(registry);
       // The key's own Debugger tells the two outcomes apart: if the blank made UseFilter count as
       // off, all three roads would lead to every.exe and not to the app.
       registry.values[L"UseFilter"] = FakeText(L" 1");
       registry.values[L"Debugger"] = FakeText(L"C:\\Tools\\every.exe");
     },
     {kRoadToTheApp, kRoadToTheApp, kRoadToTheApp}},
    {"a UseFilter of text that is 0, and a QWORD redirect",
     [](FakeRegistry& registry) {
       WriteAsWindows11(registry);
       registry.values[L"UseFilter"] = FakeText(L"0");
       // The redirect is put on the key itself because a UseFilter of "0" turns the subkeys off.
       // Its number has only zeros in the low 32 bits, so cutting it to a DWORD would make it 0
       // and lead to the file.
       registry.values[L"AppExecutionAliasRedirect"] =
           FakeNumber(0x100000000ull);
     },
     {kRoadToTheApp, kRoadToTheApp, kRoadToTheApp}},
    {"an empty Debugger, and a UseFilter of another type",
     [](FakeRegistry& registry) {
       WriteAsWindows11(registry);
       // A value of another type counts as off, not as unreadable, so the key itself decides. Its
       // Debugger is a text of length 0, which starts nothing, and with no redirect there the file
       // is left.
       registry.values[L"UseFilter"] = {kValueOther, 0, L""};
       registry.values[L"Debugger"] = FakeText(L"");
     },
     {kRoadToTheFile, kRoadToTheFile, kRoadToTheFile}},
    {"a key that can't be read",
     [](FakeRegistry& registry) {
       WriteAsWindows11(registry);
       registry.unreadable = true;
     },
     {kRoadUnknown, kRoadUnknown, kRoadUnknown}},
    // Read whole, the long path names no place, and the next subkey decides.
    {"a FilterFullPath of 615 characters before the one naming the place",
     WriteALongFilterFirst,
     {kRoadToTheFile, kRoadToDebugger, kRoadToTheFile},
     L"1",
     L"C:\\right.exe",
     12},
    {"a FilterFullPath longer than a command line: can't be told",
     [](FakeRegistry& registry) {
       WriteAsWindows11(registry);
       // One character more than can be read whole makes the value unreadable. It is in the first
       // subkey, which the search asks about for each place, so no road can be told, not even for
       // the places that later subkeys name.
       registry.subkeys[0].second[L"FilterFullPath"] =
           FakeText(std::wstring(kLongestText + 1, L'x'));
     },
     {kRoadUnknown, kRoadUnknown, kRoadUnknown}},
    {"a Debugger of 600 characters, kept to what is shown",
     [](FakeRegistry& registry) {
       registry.key_exists = true;
       registry.values[L"Debugger"] = FakeText(ADebuggerOf(600));
     },
     {kRoadToDebugger, kRoadToDebugger, kRoadToDebugger},
     L"",
     ADebuggerOf(600).substr(0, kShownTextSize - 1),
     600},
    {"a Debugger with a NUL in it, read up to the NUL",
     [](FakeRegistry& registry) {
       registry.key_exists = true;
       // The length is given because building the string from the literal alone would stop at the
       // first NUL. 8 characters, the NUL and 8 more make 17, of which the first 8 are expected
       // back.
       registry.values[L"Debugger"] =
           FakeText(std::wstring(L"C:\\a.exe\0C:\\b.exe", 17));
     },
     {kRoadToDebugger, kRoadToDebugger, kRoadToDebugger},
     L"",
     L"C:\\a.exe",
     8},
    // One value that can't be read, of a subkey: its place's road can't be
    // told, nor can those of the places after it in the subkeys' order.
    {"a subkey's FilterFullPath that can't be read",
     [](FakeRegistry& registry) {
       WriteAsWindows11(registry);
       registry.subkeys[1].second[L"FilterFullPath"] = FakeUnreadable();
     },
     {kRoadToTheApp, kRoadUnknown, kRoadUnknown}},
    {"a subkey's AppExecutionAliasRedirect that can't be read",
     [](FakeRegistry& registry) {
       WriteAsWindows11(registry);
       // The subkey's FilterFullPath can still be read, and the first two places are matched by
       // subkeys before it, so only the third place, which this subkey names, loses its road.
       registry.subkeys[2].second[L"AppExecutionAliasRedirect"] =
           FakeUnreadable();
     },
     {kRoadToTheApp, kRoadToTheApp, kRoadUnknown}},
    {"a UseFilter that can't be read",
     [](FakeRegistry& registry) {
       WriteAsWindows11(registry);
       registry.values[L"UseFilter"] = FakeUnreadable();
     },
     {kRoadUnknown, kRoadUnknown, kRoadUnknown}},
    {"a Debugger that can't be read",
     [](FakeRegistry& registry) {
       registry.key_exists = true;
       registry.values[L"Debugger"] = FakeUnreadable();
     },
     {kRoadUnknown, kRoadUnknown, kRoadUnknown}},
};

TEST(RoadTest, FindsWhatWindowsStartsInEachPlace) {
  for (const RoadCase& c : kRoadCases) {
    ResetPlaces();
    FakeRegistry& registry = ResetFakeRegistry();
    c.write(registry);
    bool debugger_seen = false;
    for (int i = 0; i < kMostPlaces; ++i) {
      Road road;
      FindRoad(g_places[i].path, &road);
      EXPECT_EQ(c.roads[i], road.kind) << c.name << ", place " << i;
      // The subkey, the command and its length are compared for the first Debugger's road only, as
      // a case has room for one set of them. The kind is checked for each place.
      if (road.kind == kRoadToDebugger && !debugger_seen) {
        debugger_seen = true;
        EXPECT_EQ(c.subkey, road.subkey) << c.name;
        EXPECT_EQ(c.debugger, road.debugger) << c.name;
        EXPECT_EQ(c.debugger_length, road.debugger_length) << c.name;
      }
    }
  }
}

// Any one read on the way to a place's road that fails, whatever it reads,
// leaves that road one that can't be told: never the file, the app or a
// Debugger that an unread value might have changed.
TEST(RoadTest, AnyReadThatFailsLeavesTheRoadUntold) {
  for (const RoadCase& c : kRoadCases) {
    for (int place = 0; place < kMostPlaces; ++place) {
      ResetPlaces();
      FakeRegistry& registry = ResetFakeRegistry();
      c.write(registry);
      Road road;
      FindRoad(g_places[place].path, &road);
      // A first run without failures shows how many reads the road takes, and the count is kept
      // before the registry is reset. With no filter, for instance, FindRoad asks for UseFilter,
      // Debugger and AppExecutionAliasRedirect. The reads before the failing one go as they did in
      // the first run, so each number up to |reads| is reached.
      const int reads = static_cast<int>(registry.reads.size());
      for (int failing = 1; failing <= reads; ++failing) {
        // The case is written again for each failing read, as the reset takes its values away, and
        // |failing_read| is set after that. It counts from 1, while the list of reads counts from
        // 0.
        FakeRegistry& again = ResetFakeRegistry();
        c.write(again);
        again.failing_read = failing;
        FindRoad(g_places[place].path, &road);
        EXPECT_EQ(kRoadUnknown, road.kind)
            << c.name << ", place " << place << ", " << again.reads[failing - 1]
            << " failing";
      }
    }
  }
}

// What the status view says, and then what install's notes say.
struct Said {
  Lines status;
  Lines notes;
};

Said SayAll() {
  LineRecord& lines = GetLineRecord();
  // Both views write to the same output, so it is cleared before each, and the status lines are
  // copied out before the second clearing. The errors are checked for both at once: neither view
  // may write one. ResetPlaces and the registry's set-up have to come first.
  lines.output.clear();
  SayPlacesAndRoads(g_places, kMostPlaces, kLauncher);
  Said said{lines.output, {}};
  lines.output.clear();
  WarnOfBypasses(g_places, kMostPlaces, kLauncher);
  said.notes = lines.output;
  EXPECT_EQ(Lines{}, lines.errors);
  return said;
}

TEST(RoadTest, AllIsWellWhenTheLauncherIsReachedEverywhere) {
  ResetPlaces();
  FakeRegistry& registry = ResetFakeRegistry();
  WriteAsWindows11(registry);
  registry.alias = kAliasOff;
  registry.opener = kOpenerProgram;
  // The opener is one of the places, where ResetPlaces has put this launcher's own bytes. Its kind
  // is told by what the file holds, so it reads "this launcher" although its path is not
  // kLauncher.
  registry.opener_name = L"C:\\Windows\\System32\\notepad.exe";
  const Said said = SayAll();
  EXPECT_EQ((Lines{"Where Windows looks for notepad.exe:",
                   "  C:\\Windows\\notepad.exe: this launcher",
                   "  C:\\Windows\\System32\\notepad.exe: this launcher",
                   "  C:\\Windows\\SysWOW64\\notepad.exe: this launcher",
                   "A .txt file opens with: this launcher, "
                   "C:\\Windows\\System32\\notepad.exe"}),
            said.status);
  EXPECT_EQ(Lines{}, said.notes);
}

// One note for each road, naming every place it takes, and one advice.
TEST(RoadTest, SaysEachRoadThatBypassesTheLauncherOnceAndTheWayRound) {
  ResetPlaces();
  FakeRegistry& registry = ResetFakeRegistry();
  WriteAsWindows11(registry);
  // The third subkey gets a Debugger beside its redirect, which makes two roads out of three
  // places: the app's for the first two, named together with " and ", and the Debugger's for the
  // last.
  registry.subkeys[2].second[L"Debugger"] = FakeText(L"C:\\Tools\\other.exe");
  registry.opener = kOpenerApp;
  registry.opener_name = L"Notepad";
  const Said said = SayAll();
  EXPECT_EQ(
      (Lines{"Where Windows looks for notepad.exe:",
             "  C:\\Windows\\notepad.exe: this launcher; but Windows starts "
             "the Notepad app in its place",
             "  C:\\Windows\\System32\\notepad.exe: this launcher; but "
             "Windows starts the Notepad app in its place",
             "  C:\\Windows\\SysWOW64\\notepad.exe: this launcher; but "
             "Windows starts C:\\Tools\\other.exe in its place, the Debugger "
             "of " +
                 kNarrowKey + "\\2",
             "A .txt file opens with: the app Notepad"}),
      said.status);
  // The notes come in the order of the first place each road takes, and the one on .txt files
  // comes last. The whole list is compared, so a second note on the app's road would fail the
  // test.
  EXPECT_EQ(
      (Lines{"Note: Windows starts the Notepad app in place of "
             "C:\\Windows\\notepad.exe and C:\\Windows\\System32\\notepad.exe, "
             "not the launcher."} +
       kAppAdvice +
       Lines{"Note: Windows starts C:\\Tools\\other.exe in place of "
             "C:\\Windows\\SysWOW64\\notepad.exe: the Debugger value that "
             "another program left in " +
                 kNarrowKey + "\\2.",
             kRemoveAdvice,
             "reg delete \"" + kNarrowKey + "\\2\" /v Debugger /reg:64 /f",
             "Note: a .txt file opens with the app Notepad, not through the "
             "launcher.",
             "  To open .txt files in your editor, choose your editor itself "
             "as the",
             "  default app for .txt in Settings > Apps > Default apps."}),
      said.notes);
}

TEST(RoadTest, ADebuggerForEveryStartIsOneNote) {
  ResetPlaces();
  FakeRegistry& registry = ResetFakeRegistry();
  registry.key_exists = true;
  // No UseFilter is set, so each road has an empty subkey, and SameRoad takes the three for one.
  // The note names all the places, and the command names the key with no subkey after it.
  registry.values[L"Debugger"] = FakeText(L"C:\\Tools\\other.exe -z");
  EXPECT_EQ((Lines{std::string("Note: Windows starts C:\\Tools\\other.exe -z "
                               "in place of ") +
                       kEveryPlace +
                       ": the Debugger value that another program left in " +
                       kNarrowKey + ".",
                   kRemoveAdvice,
                   "reg delete \"" + kNarrowKey + "\" /v Debugger /reg:64 /f"}),
            SayAll().notes);
}

// The layout: a long filter of another tool first. Both views name
// the Debugger of the subkey that names the place, and its command removes
// that one.
TEST(RoadTest, ALongFilterOfAnotherToolIsPassedOver) {
  ResetPlaces();
  WriteALongFilterFirst(ResetFakeRegistry());
  const Said said = SayAll();
  // status[0] is the heading, so index 2 is System32's line. The subkey in it must be "1", the one
  // that names the place, although subkey "0" comes first and has a Debugger too.
  EXPECT_EQ(
      "  C:\\Windows\\System32\\notepad.exe: this launcher; but Windows "
      "starts C:\\right.exe in its place, the Debugger of " +
          kNarrowKey + "\\1",
      said.status[2]);
  EXPECT_EQ(
      (Lines{"Note: Windows starts C:\\right.exe in place of "
             "C:\\Windows\\System32\\notepad.exe: the Debugger value "
             "that another program left in " +
                 kNarrowKey + "\\1.",
             kRemoveAdvice,
             "reg delete \"" + kNarrowKey + "\\1\" /v Debugger /reg:64 /f"}),
      said.notes);
}

// Shown cut short, and marked so, the same in both.
TEST(RoadTest, ADebuggerTooLongToShowIsMarkedCutShort) {
  ResetPlaces();
  FakeRegistry& registry = ResetFakeRegistry();
  WriteADebuggerForSystem32(registry, ADebuggerOf(600));
  // 511 is kShownTextSize less the NUL. The length after the mark is the command's own, so a
  // reader can tell how much is left out.
  const std::string shown = Narrow(ADebuggerOf(600).substr(0, 511)) +
                            "... (cut short: 600 characters in all)";
  const Said said = SayAll();
  EXPECT_EQ(
      "  C:\\Windows\\System32\\notepad.exe: this launcher; but Windows "
      "starts " +
          shown + " in its place, the Debugger of " + kNarrowKey + "\\1",
      said.status[2]);
  // The app's road is found first, at C:\Windows, and takes notes[0] with its advice in notes[1]
  // to notes[3]. The Debugger's note is therefore notes[4].
  EXPECT_EQ("Note: Windows starts " + shown +
                " in place of C:\\Windows\\System32\\notepad.exe: the "
                "Debugger value that another program left in " +
                kNarrowKey + "\\1.",
            said.notes[4]);
}

// The cut never leaves half of a pair of UTF-16 surrogates: an emoji that
// the 511th character would split is left out whole.
TEST(RoadTest, ACutDebuggerKeepsNoHalfOfALetter) {
  ResetPlaces();
  FakeRegistry& registry = ResetFakeRegistry();
  // The pair stands at indexes 510 and 511. Keeping 511 characters would end on its first half, so
  // KeepDebugger drops that too and keeps 510. The whole length is 510 + 2 + 100 = 612, which the
  // cut doesn't change.
  const std::wstring debugger =
      std::wstring(510, L'd') + L"\xD83D\xDCDD" + std::wstring(100, L'x');
  WriteADebuggerForSystem32(registry, debugger);
  Road road;
  FindRoad(g_places[1].path, &road);
  EXPECT_EQ(kRoadToDebugger, road.kind);
  EXPECT_EQ(debugger.substr(0, 510), std::wstring(road.debugger));
  EXPECT_EQ(612, road.debugger_length);
}

// Two tools' Debuggers, one for each of two places, are two roads and two
// notes, however alike they are.
TEST(RoadTest, TheDebuggersOfTwoSubkeysAreTwoRoads) {
  ResetPlaces();
  FakeRegistry& registry = ResetFakeRegistry();
  WriteAsWindows11(registry);
  registry.subkeys[1].second[L"Debugger"] = FakeText(L"C:\\Tools\\one.exe");
  registry.subkeys[2].second[L"Debugger"] = FakeText(L"C:\\Tools\\two.exe");
  // SameRoad compares the Debuggers' subkeys, not their commands, because each value has to be
  // removed by a command of its own. The app's note comes first and names only C:\Windows, the one
  // place left to it.
  const Lines notes = SayAll().notes;
  EXPECT_EQ(
      (Lines{"Note: Windows starts the Notepad app in place of "
             "C:\\Windows\\notepad.exe, not the launcher."} +
       kAppAdvice +
       Lines{"Note: Windows starts C:\\Tools\\one.exe in place of "
             "C:\\Windows\\System32\\notepad.exe: the Debugger value that "
             "another program left in " +
                 kNarrowKey + "\\1.",
             kRemoveAdvice,
             "reg delete \"" + kNarrowKey + "\\1\" /v Debugger /reg:64 /f",
             "Note: Windows starts C:\\Tools\\two.exe in place of "
             "C:\\Windows\\SysWOW64\\notepad.exe: the Debugger value "
             "that another program left in " +
                 kNarrowKey + "\\2.",
             kRemoveAdvice,
             "reg delete \"" + kNarrowKey + "\\2\" /v Debugger /reg:64 /f"}),
      notes);
}

// Longer than a part of a line: said whole, the command on its own line.
TEST(RoadTest, ALongSubkeyAndDebuggerGiveWholeLines) {
  ResetPlaces();
  FakeRegistry& registry = ResetFakeRegistry();
  // 255 characters are the most a key's name can have, and with the NUL they fill a buffer of
  // kKeyNameSize exactly. The command of 400 characters is below kShownTextSize, so it is shown
  // whole and without a mark.
  const std::wstring subkey(255, L'k');
  registry.key_exists = true;
  registry.values[L"UseFilter"] = FakeNumber(1);
  registry.subkeys.push_back(
      {subkey,
       {{L"FilterFullPath", FakeText(L"C:\\Windows\\notepad.exe")},
        {L"Debugger", FakeText(ADebuggerOf(400))}}});
  const std::string key = kNarrowKey + "\\" + Narrow(subkey);
  const Said said = SayAll();
  EXPECT_EQ("  C:\\Windows\\notepad.exe: this launcher; but Windows starts " +
                Narrow(ADebuggerOf(400)) + " in its place, the Debugger of " +
                key,
            said.status[1]);
  EXPECT_EQ((Lines{"Note: Windows starts " + Narrow(ADebuggerOf(400)) +
                       " in place of C:\\Windows\\notepad.exe: the Debugger "
                       "value that another program left in " +
                       key + ".",
                   kRemoveAdvice,
                   "reg delete \"" + key + "\" /v Debugger /reg:64 /f"}),
            said.notes);
}

// A key whose name cmd would change gets no command, but is named; a
// control character in a value is shown, never written as it is.
TEST(RoadTest, NoCommandIsGivenThatCmdWouldChange) {
  // |named| is the subkey as the output shows it: UTF-8 for letters beyond ASCII, and <U+000D> or
  // the like for a control character.
  const struct {
    std::wstring subkey;
    std::string named;
  } keys[] = {
      {L"%PATH%", "%PATH%"},
      {L"a\"b", "a\"b"},
      {L"a!b!", "a!b!"},
      {L"\x0420\x0435\x0434", "\xD0\xA0\xD0\xB5\xD0\xB4"},
      {L"line\r\nNote: all is well", "line<U+000D><U+000A>Note: all is well"}};
  for (const auto& k : keys) {
    ResetPlaces();
    FakeRegistry& registry = ResetFakeRegistry();
    registry.key_exists = true;
    registry.values[L"UseFilter"] = FakeNumber(1);
    // The Debugger has a line break followed by what looks like a command of its own. The expected
    // note keeps it all on one line, with the break shown as text, and the advice is the one for
    // Registry Editor, with no reg line.
    registry.subkeys.push_back(
        {k.subkey,
         {{L"FilterFullPath", FakeText(L"C:\\Windows\\notepad.exe")},
          {L"Debugger", FakeText(L"C:\\x.exe\r\nreg delete HKLM\\x /f")}}});
    EXPECT_EQ((Lines{"Note: Windows starts C:\\x.exe<U+000D><U+000A>reg "
                     "delete HKLM\\x /f in place of C:\\Windows\\notepad.exe: "
                     "the Debugger value that another program left in " +
                     kNarrowKey + "\\" + k.named + "."} +
               kRegeditAdvice),
              SayAll().notes)
        << k.named;
  }
}

TEST(RoadTest, TellsWhatCmdTakesAsItStandsBetweenQuotes) {
  EXPECT_TRUE(QuotesAsItStands(L"0"));
  // Between double quotes, signs such as &, | and > are plain text to the Command Prompt, so they
  // pass. The names below fail for one reason each, among them a tab, below the range of 0x20 to
  // 0x7E, and 0x7F, just past its end.
  EXPECT_TRUE(QuotesAsItStands(L"A & B (x) ^ | < > ; , = ' ` ~"));
  for (const wchar_t* name :
       {L"%PATH%", L"a\"b", L"a!", L"\t", L"\x7F", L"\x00E9", L"\x0420"})
    EXPECT_FALSE(QuotesAsItStands(name)) << Narrow(name);
}

// A case without |bytes| makes no file. The expected status is the last line of the view, as
// nothing about NoOpenWith follows it here, and the notes are compared whole: the registry has no
// start options, so only the .txt file can give one.
TEST(RoadTest, SaysWhatOpensATextFile) {
  const struct {
    const char* name;
    OpenerKind opener;
    std::wstring opener_name;
    std::string bytes;  // of the program, where it is one
    std::string status;
    Lines notes;
  } cases[] = {
      {"another program",
       kOpenerProgram,
       L"C:\\Program Files\\Ed\\ed.exe",
       "an editor",
       "A .txt file opens with: C:\\Program Files\\Ed\\ed.exe",
       {"Note: a .txt file opens with C:\\Program Files\\Ed\\ed.exe, not "
        "through the launcher.",
        "  If that is not your editor, choose your editor itself as the",
        "  default app for .txt in Settings > Apps > Default apps."}},
      // Through a launcher of any version all is well.
      {"a launcher of another version",
       kOpenerProgram,
       L"C:\\Old\\notepad.exe",
       "launcher 0.9.0.0",
       "A .txt file opens with: a launcher of another version, "
       "C:\\Old\\notepad.exe",
       {}},
      {"a program that is not there",
       kOpenerMissingProgram,
       L"C:\\Gone\\ed.exe",
       "",
       "A .txt file opens with: C:\\Gone\\ed.exe, which is not there",
       {"Note: a .txt file opens with C:\\Gone\\ed.exe, which is not there, "
        "not through the launcher.",
        "  To open .txt files in your editor, choose your editor itself as "
        "the",
        "  default app for .txt in Settings > Apps > Default apps."}},
      {"nothing",
       kOpenerNone,
       L"",
       "",
       "A .txt file opens with: nothing yet: Windows asks which app to use",
       {}},
      {"what can't be told",
       kOpenerUnknown,
       L"",
       "",
       "A .txt file opens with: what can't be told",
       {"Note: what opens a .txt file can't be told."}},
  };
  for (const auto& c : cases) {
    ResetPlaces();
    FakeRegistry& registry = ResetFakeRegistry();
    registry.opener = c.opener;
    registry.opener_name = c.opener_name;
    if (!c.bytes.empty())
      MakeFakeFile(c.opener_name, c.bytes);
    const Said said = SayAll();
    EXPECT_EQ(c.status, said.status.back()) << c.name;
    EXPECT_EQ(c.notes, said.notes) << c.name;
  }
}

TEST(RoadTest, TheStatusViewSaysWhereWindowsOffersNoNotepad) {
  for (NoOpenWithState state : {kNotOffered, kOfferUnknown}) {
    ResetPlaces();
    ResetFakeRegistry().no_open_with = state;
    const Said said = SayAll();
    // This line follows the one on the opener, so it is the last of the view. The notes stay empty
    // because TextFileRoadBypasses looks only at what opens the file, not at whether Notepad is
    // offered.
    EXPECT_EQ(state == kNotOffered
                  ? "Windows offers no Notepad among the apps to open a file "
                    "with: HKEY_CLASSES_ROOT\\Applications\\notepad.exe has "
                    "NoOpenWith."
                  : "Whether Windows offers Notepad among the apps to open a "
                    "file with can't be told.",
              said.status.back());
    EXPECT_EQ(Lines{}, said.notes);
  }
}

TEST(RoadTest, WhatCantBeToldIsSaidAndNothingIsWritten) {
  ResetPlaces();
  FakeRegistry& registry = ResetFakeRegistry();
  WriteAsWindows11(registry);
  registry.unreadable = true;
  const Said said = SayAll();
  EXPECT_EQ(
      "  C:\\Windows\\notepad.exe: this launcher; what Windows starts "
      "in its place can't be told",
      said.status[1]);
  // The first read, UseFilter, already fails for each place, and unknown roads count as one road,
  // so a single note names all three. It may say that the launcher is there because ResetPlaces
  // put this launcher in each of them.
  EXPECT_EQ(std::string("Note: what Windows starts in place of ") +
                kEveryPlace +
                " can't be told; the launcher is there all the same.",
            said.notes[0]);
  // The fake has no way to write; the files are as they were.
  for (const Place& place : g_places)
    EXPECT_EQ(kThis, FakeFileBytes(place.path));
}

}  // namespace
