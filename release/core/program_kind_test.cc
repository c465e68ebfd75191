/*
 * Runs the decisions of program_kind.h on made-up answers, so no file or registry key is touched.
 * The started program is judged from a good set of facts that each case spoils in its own way. The
 * open command is resolved against a table, which a callback reads through a global that each test
 * fills before its calls. Most cases pin the order of the checks or the edge of a buffer.
 */
#include "release/core/program_kind.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// What Windows tells of a program that is another program, an editor:
// found, a file, read, "MZ".
StartedProgramFacts AnEditor() {
  // The braces clear the rest, so |release| and |batch| are false and a case sets them only where
  // it needs them.
  StartedProgramFacts facts = {};
  facts.formed = facts.found = facts.converted = true;
  facts.file = kAnotherFile;
  facts.readable = true;
  facts.head_length = 2;
  facts.head[0] = 'M';
  facts.head[1] = 'Z';
  return facts;
}

// Where a case changes two facts, the second would lead to another kind if it were asked first, or
// if the first were left out.
TEST(ProgramKindTest, TheStartedProgramIsJudgedInItsOrder) {
  const struct {
    const char* name;
    void (*change)(StartedProgramFacts&);
    EditorKind kind;
  } cases[] = {
      {"an editor", [](StartedProgramFacts&) {}, kAnotherProgram},
      {"no command formed",
       [](StartedProgramFacts& facts) {
         // With |found| false as well, asking it first would give kNoProgram: the value must be
         // judged before the search.
         facts.formed = false;
         facts.found = false;
       },
       kNoValue},
      {"no name finds a file",
       [](StartedProgramFacts& facts) { facts.found = false; }, kNoProgram},
      {"a name that does not convert",
       [](StartedProgramFacts& facts) { facts.converted = false; },
       kUnknownProgram},
      {"this launcher",
       [](StartedProgramFacts& facts) { facts.file = kThisLauncher; },
       kLauncherProgram},
      {"another launcher, even of the release's",
       [](StartedProgramFacts& facts) {
         // Both facts hold here, and the launcher must win over kReleaseProgram.
         facts.file = kAnotherLauncher;
         facts.release = true;
       },
       kLauncherProgram},
      {"the release's own window",
       [](StartedProgramFacts& facts) { facts.release = true; },
       kReleaseProgram},
      {"a batch file, without MZ",
       [](StartedProgramFacts& facts) {
         // The head is now "@Z", which would give kNoProgramFile if the ending were not asked
         // first.
         facts.batch = true;
         facts.head[0] = '@';
       },
       kAnotherProgram},
      {"a batch file that can't be read",
       [](StartedProgramFacts& facts) {
         // If |readable| were asked before |batch|, this would be kUnknownProgram.
         facts.batch = true;
         facts.readable = false;
       },
       kAnotherProgram},
      {"a file that can't be read",
       [](StartedProgramFacts& facts) { facts.readable = false; },
       kUnknownProgram},
      {"a file of one byte",
       [](StartedProgramFacts& facts) { facts.head_length = 1; },
       kNoProgramFile},
      {"an empty file",
       [](StartedProgramFacts& facts) { facts.head_length = 0; },
       kNoProgramFile},
      {"ZM",
       [](StartedProgramFacts& facts) {
         // Both letters are there but swapped, so each must be compared at its own place.
         facts.head[0] = 'Z';
         facts.head[1] = 'M';
       },
       kNoProgramFile},
      {"a folder", [](StartedProgramFacts& facts) { facts.file = kFolder; },
       kNoProgramFile},
      {"gone since it was found",
       [](StartedProgramFacts& facts) { facts.file = kNoFile; }, kNoProgram},
      {"a file that can't be told",
       [](StartedProgramFacts& facts) { facts.file = kUnknownFile; },
       kUnknownProgram},
  };
  for (const auto& c : cases) {
    // Made anew for each case, so that no change carries over to the next. The cases of one byte
    // and of none change |head_length| alone: "MZ" still stands in |head|, and only the count
    // keeps it from being taken as read.
    StartedProgramFacts facts = AnEditor();
    c.change(facts);
    EXPECT_EQ(c.kind, KindOfStartedProgram(facts)) << c.name;
  }
}

// The edges are the lengths: L"bat" has three letters, fewer than the ending, and must be turned
// down before any letter before its start is read; L".cmd" is the ending and nothing else, and
// counts. In L"ed.bat.exe" only the last ending matters.
TEST(ProgramKindTest, ABatchFileIsToldByItsExtensionInAnyCase) {
  const struct {
    const wchar_t* path;
    bool batch;
  } cases[] = {
      {L"C:\\Tools\\ed.bat", true},
      {L"C:\\Tools\\ed.CMD", true},
      {L"C:\\Tools\\ed.Bat", true},
      {L"C:\\Tools\\ed.exe", false},
      {L"C:\\Tools\\ed.bat.exe", false},
      {L"bat", false},
      {L".cmd", true},
      {L"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.batch, NamesBatchFile(c.path)) << c.path;
}

// What the file system holds for ProgramOfOpenCommand: each name's answer.
std::map<std::wstring, OpenerKind> g_there;

// ProgramThereFunction is a plain function pointer with no room for context, so the table is
// reached through |g_there|. A name not listed counts as missing, which lets an empty table stand
// for a disk without the program.
OpenerKind ThereInTheTable(const wchar_t* path) {
  auto found = g_there.find(path);
  return found == g_there.end() ? kOpenerMissingProgram : found->second;
}

// Unquoted, L"C:\\My Tools\\ed.exe %1" gives L"C:\\My" first. It wins if it is there, even when
// the longer name is there too; if none is there, it is still the name given back.
TEST(ProgramKindTest, TheOpenCommandsProgramIsTheFirstNameThatFindsOne) {
  const struct {
    const char* name;
    const wchar_t* command;
    std::map<std::wstring, OpenerKind> there;
    OpenerKind kind;
    const wchar_t* program;
  } cases[] = {
      {"quoted, there",
       L"\"C:\\My Tools\\ed.exe\" \"%1\"",
       {{L"C:\\My Tools\\ed.exe", kOpenerProgram}},
       kOpenerProgram,
       L"C:\\My Tools\\ed.exe"},
      {"quoted, missing",
       L"\"C:\\My Tools\\ed.exe\" \"%1\"",
       {},
       kOpenerMissingProgram,
       L"C:\\My Tools\\ed.exe"},
      {"quoted, can't be told",
       L"\"C:\\My Tools\\ed.exe\" \"%1\"",
       {{L"C:\\My Tools\\ed.exe", kOpenerUnknown}},
       kOpenerUnknown,
       L"C:\\My Tools\\ed.exe"},
      // Windows tries each head in turn: the second one is the program.
      {"unquoted with a blank, the longer head there",
       L"C:\\My Tools\\ed.exe %1",
       {{L"C:\\My Tools\\ed.exe", kOpenerProgram}},
       kOpenerProgram,
       L"C:\\My Tools\\ed.exe"},
      {"unquoted with a blank, the first head there",
       L"C:\\My Tools\\ed.exe %1",
       {{L"C:\\My", kOpenerProgram}, {L"C:\\My Tools\\ed.exe", kOpenerProgram}},
       kOpenerProgram,
       L"C:\\My"},
      {"unquoted with a blank, none there",
       L"C:\\My Tools\\ed.exe %1",
       {},
       kOpenerMissingProgram,
       L"C:\\My"},
      {"unquoted, no blank",
       L"C:\\Tools\\ed.exe",
       {},
       kOpenerMissingProgram,
       L"C:\\Tools\\ed.exe"},
  };
  for (const auto& c : cases) {
    // Replaced whole, so no answer of the case before is left.
    g_there = c.there;
    // No case expects "#", so a call that left |name| untouched would fail the comparison below.
    wchar_t name[kOpenerNameSize] = L"#";
    EXPECT_EQ(c.kind, ProgramOfOpenCommand(c.command, ThereInTheTable, name,
                                           kOpenerNameSize))
        << c.name;
    EXPECT_EQ(std::wstring(c.program), name) << c.name;
  }
}

TEST(ProgramKindTest, AnOpenCommandWhoseNameDoesNotFitNamesNone) {
  g_there = {{L"C:\\My Tools\\ed.exe", kOpenerProgram}};
  // Room for seven letters and a NUL: L"C:\\My" has 5 letters and fits, L"C:\\My Tools\\ed.exe"
  // has 18 and does not.
  wchar_t name[8] = L"#";
  // The first name fits; the one that finds the program does not.
  EXPECT_EQ(kOpenerMissingProgram,
            ProgramOfOpenCommand(L"C:\\My Tools\\ed.exe %1", ThereInTheTable,
                                 name, 8));
  EXPECT_EQ(std::wstring(L"C:\\My"), name);
  // Quoted, the long name is the first one, so the call ends before the table is asked, though the
  // table lists a program there.
  EXPECT_EQ(kOpenerUnknown, ProgramOfOpenCommand(L"\"C:\\My Tools\\ed.exe\"",
                                                 ThereInTheTable, name, 8));
  // |name| still held L"C:\\My" from the call before, so this shows that the failing call clears
  // it.
  EXPECT_EQ(std::wstring(L""), name);
}

}  // namespace
