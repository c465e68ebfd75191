#include "release/roads.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "release/files_fake.h"
#include "release/registry_fake.h"

namespace {

using Lines = std::vector<std::string>;

const wchar_t kLauncher[] = L"C:\\Downloads\\zarvo\\notepad.exe";
const char kThis[] = "launcher 1.0.0.1";
const wchar_t* const kFolders[] = {L"C:\\Windows", L"C:\\Windows\\System32",
                                   L"C:\\Windows\\SysWOW64"};
const std::wstring kKey = kStartOptionsKey;
const wchar_t kPackage[] = L"Microsoft.WindowsNotepad_8wekyb3d8bbwe";

// Empty until ResetPlaces fills them, so a test must call that before it asks for a road.
Place g_places[kMostPlaces];

// The launcher beside the scripts and in each place.
void ResetPlaces() {
  // Emptied first, since files of an earlier test, such as an opener's program, would otherwise
  // remain.
  ResetFakeFileSystem();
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
  // FindRoad uses the first two values: the path to match the place, and the redirect to send it
  // to the app. It never reads the packages.
  return {name,
          {{L"FilterFullPath", FakeText(folder + L"\\notepad.exe")},
           {L"AppExecutionAliasRedirect", FakeNumber(1)},
           {L"AppExecutionAliasRedirectPackages", FakeText(kPackage)}}};
}

// The key as Windows 11 writes it, its alias on.
void WriteAsWindows11(FakeRegistry& registry) {
  // Without this the fake answers each read as missing, whatever values are set.
  registry.key_exists = true;
  // Makes the subkeys count; with it off, FindRoad reads only the key itself.
  registry.values[L"UseFilter"] = FakeNumber(1);
  for (int i = 0; i < kMostPlaces; ++i)
    registry.subkeys.push_back(AppFilter(std::to_wstring(i), kFolders[i]));
  registry.alias = kAliasOn;
}

struct RoadCase {
  const char* name;
  std::function<void(FakeRegistry&)> write;
  RoadKind roads[kMostPlaces];
  std::wstring key = L"";  // of the first road to a Debugger
  std::wstring debugger = L"";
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
       // The redirect is still on, but without the alias it sends nobody anywhere, and the road
       // falls through to the file.
       registry.alias = kAliasOff;
     },
     {kRoadToTheFile, kRoadToTheFile, kRoadToTheFile}},
    {"Windows 11's keys, the alias unknown",
     [](FakeRegistry& registry) {
       WriteAsWindows11(registry);
       // The redirect depends on the alias here, so not knowing the one leaves the other open.
       registry.alias = kAliasUnknown;
     },
     {kRoadUnknown, kRoadUnknown, kRoadUnknown}},
    {"UseFilter 0: the subkeys are not looked at",
     [](FakeRegistry& registry) {
       WriteAsWindows11(registry);
       // The key itself has neither a Debugger nor a redirect, so the file is started although the
       // alias is on.
       registry.values[L"UseFilter"] = FakeNumber(0);
     },
     {kRoadToTheFile, kRoadToTheFile, kRoadToTheFile}},
    {"a Debugger for every start",
     [](FakeRegistry& registry) {
       registry.key_exists = true;
       // UseFilter is missing, which counts as off. The path has 18 characters and " -z" 3 more,
       // hence the 21 expected below.
       registry.values[L"Debugger"] = FakeText(L"C:\\Tools\\other.exe -z");
     },
     {kRoadToDebugger, kRoadToDebugger, kRoadToDebugger},
     kKey,
     L"C:\\Tools\\other.exe -z"},
    // A subkey that names the place decides, not the key itself.
    {"a Debugger in one subkey, beside Windows 11's",
     [](FakeRegistry& registry) {
       WriteAsWindows11(registry);
       registry.values[L"Debugger"] = FakeText(L"C:\\Tools\\every.exe");
       registry.subkeys[1].second[L"Debugger"] =
           FakeText(L"C:\\Tools\\other.exe");
     },
     {kRoadToTheApp, kRoadToDebugger, kRoadToTheApp},
     kKey + L"\\1",
     L"C:\\Tools\\other.exe"},
    {"a filter naming another path: the key itself decides",
     [](FakeRegistry& registry) {
       registry.key_exists = true;
       registry.values[L"UseFilter"] = FakeNumber(1);
       registry.values[L"Debugger"] = FakeText(L"C:\\Tools\\every.exe");
       // Names C:\Tools\notepad.exe, which is no place. The search runs to the end of the subkeys,
       // leaves the subkey empty, and the key's own Debugger applies.
       registry.subkeys.push_back(AppFilter(L"0", L"C:\\Tools"));
     },
     {kRoadToDebugger, kRoadToDebugger, kRoadToDebugger},
     kKey,
     L"C:\\Tools\\every.exe"},
    {"odd letters and slashes, a UseFilter of text, names of any kind",
     [](FakeRegistry& registry) {
       registry.key_exists = true;
       // A text that switches on, where Windows 11's keys above have a number.
       registry.values[L"UseFilter"] = FakeText(L"1");
       // Has no FilterFullPath, which is no failure: the search goes on to the next subkey.
       registry.subkeys.push_back(
           {L"no path", {{L"AppExecutionAliasRedirect", FakeNumber(1)}}});
       registry.subkeys.push_back(AppFilter(L"Zarvo", L"c:/WINDOWS/system32"));
       // Replaces the path that AppFilter built with one that differs from System32's place in
       // both case and slashes; SamePath folds both before it compares.
       registry.subkeys.back().second[L"FilterFullPath"] =
           FakeText(L"c:/WINDOWS/system32/NOTEPAD.exe");
       // The redirect is read by the same rule as UseFilter, so a text will do here too.
       registry.subkeys.back().second[L"AppExecutionAliasRedirect"] =
           FakeText(L"1");
       registry.alias = kAliasOn;
     },
     {kRoadToTheFile, kRoadToTheApp, kRoadToTheFile}},
    {"a UseFilter of text that is 0, and a QWORD redirect",
     [](FakeRegistry& registry) {
       WriteAsWindows11(registry);
       // Digits that are all 0 mean off, so the key's own redirect below decides, not the subkeys.
       registry.values[L"UseFilter"] = FakeText(L"0");
       // Its lower 32 bits are all 0, so a read cut to 32 bits would take the redirect for off and
       // expect the file.
       registry.values[L"AppExecutionAliasRedirect"] =
           FakeNumber(0x100000000ull);
     },
     {kRoadToTheApp, kRoadToTheApp, kRoadToTheApp}},
    {"an empty Debugger, and a UseFilter of another type",
     [](FakeRegistry& registry) {
       WriteAsWindows11(registry);
       // Neither a number nor a text, so it counts as off, unlike a value that can't be read.
       registry.values[L"UseFilter"] = {kValueOther, 0, L""};
       // An empty command is passed over as if there were none; with no redirect in the key
       // itself, the file is left.
       registry.values[L"Debugger"] = FakeText(L"");
     },
     {kRoadToTheFile, kRoadToTheFile, kRoadToTheFile}},
    {"a key that can't be read",
     [](FakeRegistry& registry) {
       WriteAsWindows11(registry);
       // Already the first read, that of UseFilter, fails, and no road is told from the rest.
       registry.unreadable = true;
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
      if (road.kind == kRoadToDebugger && !debugger_seen) {
        debugger_seen = true;
        EXPECT_EQ(c.key, road.key) << c.name;
        EXPECT_EQ(c.debugger, road.debugger) << c.name;
      }
    }
  }
}

Lines Output() { return GetFakeFileSystem().output; }

TEST(RoadTest, AllIsWellWhenTheLauncherIsReachedEverywhere) {
  ResetPlaces();
  FakeRegistry& registry = ResetFakeRegistry();
  WriteAsWindows11(registry);
  registry.alias = kAliasOff;
  registry.opener = kOpenerProgram;
  registry.opener_name = L"C:\\Windows\\System32\\notepad.exe";
  SayPlacesAndRoads(g_places, kMostPlaces, kLauncher);
  EXPECT_EQ((Lines{"Where Windows looks for notepad.exe:",
                   "  C:\\Windows\\notepad.exe: this launcher",
                   "  C:\\Windows\\System32\\notepad.exe: this launcher",
                   "  C:\\Windows\\SysWOW64\\notepad.exe: this launcher",
                   "A .txt file opens with: this launcher, "
                   "C:\\Windows\\System32\\notepad.exe"}),
            Output());
  GetFakeFileSystem().output.clear();
  WarnOfRoadsAround(g_places, kMostPlaces, kLauncher);
  EXPECT_EQ(Lines{}, Output());
  EXPECT_EQ(Lines{}, GetFakeFileSystem().errors);
}

TEST(RoadTest, SaysEachRoadThatBypassesTheLauncherAndTheWayRound) {
  ResetPlaces();
  FakeRegistry& registry = ResetFakeRegistry();
  WriteAsWindows11(registry);
  registry.subkeys[2].second[L"Debugger"] = FakeText(L"C:\\Tools\\other.exe");
  registry.opener = kOpenerApp;
  registry.opener_name = L"Notepad";
  SayPlacesAndRoads(g_places, kMostPlaces, kLauncher);
  EXPECT_EQ(
      (Lines{"Where Windows looks for notepad.exe:",
             "  C:\\Windows\\notepad.exe: this launcher; but Windows starts "
             "the Notepad app in its place",
             "  C:\\Windows\\System32\\notepad.exe: this launcher; but "
             "Windows starts the Notepad app in its place",
             "  C:\\Windows\\SysWOW64\\notepad.exe: this launcher; but "
             "Windows starts C:\\Tools\\other.exe in its place, the Debugger "
             "of " +
                 Narrow(kKey) + "\\2",
             "A .txt file opens with: the app Notepad"}),
      Output());
  GetFakeFileSystem().output.clear();
  WarnOfRoadsAround(g_places, kMostPlaces, kLauncher);
  EXPECT_EQ(
      (Lines{"Note: Windows starts the Notepad app in place of "
             "C:\\Windows\\notepad.exe, not the launcher.",
             "Note: Windows starts the Notepad app in place of "
             "C:\\Windows\\System32\\notepad.exe, not the launcher.",
             "Note: Windows starts C:\\Tools\\other.exe in place of "
             "C:\\Windows\\SysWOW64\\notepad.exe, the Debugger value that "
             "another program left in " +
                 Narrow(kKey) +
                 "\\2. To reach the "
                 "launcher, remove it, as administrator: reg delete \"" +
                 Narrow(kKey) + "\\2\" /v Debugger /reg:64 /f",
             "  To reach the launcher, turn off Notepad in Settings > Apps >",
             "  Advanced app settings > App execution aliases, or uninstall "
             "the",
             "  Notepad app in Settings > Apps > Installed apps.",
             "Note: a .txt file opens with the app Notepad, not through the "
             "launcher.",
             "  To open .txt files in your editor, choose it (or Notepad) as "
             "the",
             "  default app for .txt in Settings > Apps > Default apps."}),
      Output());
}

TEST(RoadTest, NamesAnotherProgramThatOpensATextFile) {
  ResetPlaces();
  FakeRegistry& registry = ResetFakeRegistry();
  registry.opener = kOpenerProgram;
  registry.opener_name = L"C:\\Program Files\\Ed\\ed.exe";
  MakeFakeFile(registry.opener_name, "an editor");
  WarnOfRoadsAround(g_places, kMostPlaces, kLauncher);
  EXPECT_EQ(
      (Lines{"Note: a .txt file opens with C:\\Program Files\\Ed\\ed.exe, "
             "not through the launcher.",
             "  If that is not your editor, choose your editor (or "
             "Notepad) as the",
             "  default app for .txt in Settings > Apps > Default "
             "apps."}),
      Output());
}

TEST(RoadTest, WhatCantBeToldIsSaidAndNothingIsWritten) {
  ResetPlaces();
  FakeRegistry& registry = ResetFakeRegistry();
  WriteAsWindows11(registry);
  registry.unreadable = true;
  SayPlacesAndRoads(g_places, kMostPlaces, kLauncher);
  EXPECT_EQ(
      "  C:\\Windows\\notepad.exe: this launcher; what Windows starts "
      "in its place can't be told",
      Output()[1]);
  GetFakeFileSystem().output.clear();
  WarnOfRoadsAround(g_places, kMostPlaces, kLauncher);
  EXPECT_EQ(
      "Note: what Windows starts in place of C:\\Windows\\notepad.exe "
      "can't be told; the launcher is there all the same.",
      Output()[0]);
  // The fake has no way to write; the files are as they were.
  for (const Place& place : g_places)
    EXPECT_EQ(kThis, FakeFileBytes(place.path));
}

}  // namespace
