#include "launcher/launcher.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "command/command.h"
#include "launcher/platform_fake.h"

namespace {

using Calls = std::vector<std::string>;

const char kOpen[] =
    "RegOpenKeyExA(HKEY_CURRENT_USER, \"Software\\Zarvo\", 0, 1)";
const char kQuery[] =
    "RegQueryValueExA(key, \"ZarvoPath\", NULL, NULL, pointer, 780)";
const char kQueryWithoutKey[] =
    "RegQueryValueExA(NULL, \"ZarvoPath\", NULL, NULL, pointer, 780)";
const char kLoadUser32[] = "LoadLibraryA(\"user32.dll\")";
const char kMessage[] =
    "MessageBoxA(NULL, \"Couldn't find Zarvo.exe! Try to find this file and "
    "run it.\", \"Error\", 0)";
const char kClose[] = "RegCloseKey(key)";
const char kCount[] = "ZARVO_LAUNCHERS";
const char kEditor[] = "C:\\Zarvo\\Zarvo.exe";

Calls operator+(Calls calls, const Calls& more) {
  calls.insert(calls.end(), more.begin(), more.end());
  return calls;
}

const Calls kRead = {kOpen, kQuery};
const Calls kMessageRoad = {kLoadUser32, kMessage, kClose};

std::string Searched(const std::string& name) {
  return "SearchPathA(NULL, \"" + name + "\", \".exe\", 780, pointer, NULL)";
}

// The count of the found program's characters.
std::string Counted(const std::string& path) {
  return "MultiByteToWideChar(0, 0, \"" + path + "\", -1, NULL, 0)";
}

// Read-only access to the attributes, every sharing mode, OPEN_EXISTING.
std::string Opened(const std::string& path) {
  return "CreateFileA(\"" + path + "\", 128, 7, NULL, 3, 0, NULL)";
}

std::string AskedAbout(const std::string& path) {
  return "GetFileAttributesA(\"" + path + "\")";
}

// The file at |path| opened and identified.
Calls Identified(const std::string& path) {
  return {Opened(path), "GetFileInformationByHandle(file, pointer)",
          "CloseHandle(file)"};
}

const char kOwnPath[] = "GetModuleFileNameA(NULL, pointer, 780)";
const char kRedirectionOff[] = "Wow64DisableWow64FsRedirection(pointer)";
const char kRedirectionOn[] = "Wow64RevertWow64FsRedirection(the old value)";

// The launcher's own file identified at |path|, with WoW64's redirection
// off.
Calls OwnFileIdentified(const std::string& path = kFakeLauncherPath) {
  return Calls{kOwnPath, kRedirectionOff} + Identified(path) +
         Calls{kRedirectionOn};
}

const Calls kOwnFileIdentified = OwnFileIdentified();

// The program |name| looked for and found at |path|, its characters
// counted, asked whether it is a folder.
Calls FoundProgram(const std::string& name, const std::string& path) {
  return {Searched(name), Counted(path), AskedAbout(path)};
}

// The same, and the program and the launcher's own file identified.
Calls Found(const std::string& name, const std::string& path) {
  return FoundProgram(name, path) + Identified(path) + kOwnFileIdentified;
}

Calls Found(const std::string& path) { return Found(path, path); }

// The count of launchers before this one read, and |handed_on| handed on.
Calls HandedOn(const std::string& handed_on = "1") {
  return {
      "GetEnvironmentVariableA(\"ZARVO_LAUNCHERS\", pointer, 10)",
      "SetEnvironmentVariableA(\"ZARVO_LAUNCHERS\", \"" + handed_on + "\")"};
}

std::string Started(const std::string& command) {
  return "WinExec(\"" + command + "\", 1)";
}

// The count handed on, |command| started and the key closed.
Calls StartedRoad(const std::string& command) {
  return HandedOn() + Calls{Started(command), kClose};
}

// Runs LauncherMain as the start-up does, on a copy of |argument_tail|.
int RunLauncher(const std::string& argument_tail, int show_state = 1) {
  std::string tail = argument_tail;
  return LauncherMain(reinterpret_cast<HINSTANCE>(0x400000), NULL, &tail[0],
                      show_state);
}

// The fake with ZarvoPath holding |value| and ending with a NUL, and the
// editor's file.
FakePlatform& ResetWithEditor(const std::string& value = kEditor) {
  FakePlatform& platform = ResetFakePlatform(value + '\0');
  platform.files[kEditor] = FILE_ATTRIBUTE_ARCHIVE;
  return platform;
}

TEST(LauncherMainTest, StartsTheEditorWithTheQuotedTail) {
  ResetWithEditor();
  EXPECT_EQ(0, RunLauncher("C:\\my notes.txt"));
  EXPECT_EQ(kRead + Found(kEditor) +
                StartedRoad("C:\\Zarvo\\Zarvo.exe \"C:\\my notes.txt\""),
            GetFakePlatform().calls);
}

// A path of |units| UTF-16 code units: "C:\", |letter| (of |letter_units|
// units) as often as fits, ASCII letters for the rest, then |end|.
std::string PathOfUnits(size_t units, const std::string& letter,
                        size_t letter_units = 1,
                        const std::string& end = "\\z.exe") {
  std::string path = "C:\\";
  size_t middle = units - path.size() - end.size();
  for (size_t i = 0; i < middle / letter_units; ++i)
    path += letter;
  path += std::string(middle % letter_units, 'd');
  return path + end;
}

// A case of a stored value: what LauncherMain asks between reading it and
// starting the editor or showing the message, and the command it starts, or
// "" for the message.
struct StartCase {
  const char* name;
  std::string value;
  Calls looked_up;
  std::string started;
};

// Runs each case against a fake that |prepare| sets up with ZarvoPath
// holding the case's value, and checks every call.
template <size_t count, typename Prepare>
void ExpectStarts(const StartCase (&cases)[count], Prepare prepare) {
  for (const StartCase& c : cases) {
    FakePlatform& platform = ResetFakePlatform(c.value + '\0');
    prepare(platform);
    EXPECT_EQ(0, RunLauncher("a.txt")) << c.name;
    const Calls ending =
        c.started.empty() ? kMessageRoad : StartedRoad(c.started);
    EXPECT_EQ(kRead + c.looked_up + ending, platform.calls) << c.name;
  }
}

TEST(LauncherMainTest, QuotesAStoredPathWithBlanksOnlyWhenItNamesAFile) {
  const std::string editor = "C:\\Tools\\My Editor\\rec.exe";
  const std::string tab_editor = "C:\\Tools\\My\tEditor\\rec.exe";
  const std::string folder = "C:\\Tools\\My Editor";
  const std::string plain = "C:\\Tools\\rec.exe";
  // As many characters as a path may have, three bytes each but for the
  // blank: quoted, it fills 770 bytes of a command buffer far larger.
  const std::string longest = PathOfUnits(259, "\xE6\x97\xA5", 1, " \\z.exe");
  const std::string nothing = "C:\\Tools\\No Editor\\rec.exe";
  const StartCase cases[] = {
      {"blanks, names a file", editor,
       Calls{AskedAbout(editor)} + Found(editor),
       "\"" + editor + "\" \"a.txt\""},
      {"a tab, names a file", tab_editor,
       Calls{AskedAbout(tab_editor)} + Found(tab_editor),
       "\"" + tab_editor + "\" \"a.txt\""},
      {"the most characters, with a blank, names a file", longest,
       Calls{AskedAbout(longest)} + Found(longest),
       "\"" + longest + "\" \"a.txt\""},
      // Each head in turn, as the start tries them: the folder is passed
      // over, and no program is found.
      {"blanks, names a folder",
       folder,
       {AskedAbout(folder), Searched("C:\\Tools\\My"), Searched(folder),
        Counted(folder), AskedAbout(folder), Searched(folder + " \"a.txt\"")},
       ""},
      {"blanks, names nothing",
       nothing,
       {AskedAbout(nothing), Searched("C:\\Tools\\No"), Searched(nothing),
        Searched(nothing + " \"a.txt\"")},
       ""},
      {"an option behind the path", plain + " -n",
       Calls{AskedAbout(plain + " -n")} + Found(plain),
       plain + " -n \"a.txt\""},
      {"quoted by the user", "\"" + editor + "\"", Found(editor),
       "\"" + editor + "\" \"a.txt\""},
      {"no blank", plain, Found(plain), plain + " \"a.txt\""},
  };
  ExpectStarts(cases, [&](FakePlatform& platform) {
    for (const std::string& file : {editor, tab_editor, longest, plain})
      platform.files[file] = FILE_ATTRIBUTE_ARCHIVE;
    platform.files[folder] = FILE_ATTRIBUTE_DIRECTORY;
  });
}

// The program a command starts, as the start finds it: the first head that
// names a file, with ".exe" added where it has none.
TEST(LauncherMainTest, StartsWhatTheFirstHeadThatNamesAProgramFinds) {
  const std::string planted = "C:\\Tools\\My.exe";
  const std::string missing = "C:\\Tools\\My Editor\\none.exe";
  const std::string long_program = PathOfUnits(260, "d");
  const std::string unreadable = "C:\\Tools\\unreadable.exe";
  const StartCase cases[] = {
      // A path that names nothing leaves the start to the heads, as Windows
      // does: "C:\Tools\My" finds C:\Tools\My.exe.
      {"a head completed with .exe", missing,
       Calls{AskedAbout(missing)} + Found("C:\\Tools\\My", planted),
       missing + " \"a.txt\""},
      // Found, but longer than a path Windows starts: passed over.
      {"a program of 260 characters",
       long_program,
       {Searched(long_program), Counted(long_program),
        Searched(long_program + " \"a.txt\"")},
       ""},
      {"no program at all",
       "C:\\none.exe",
       {Searched("C:\\none.exe"), Searched("C:\\none.exe \"a.txt\"")},
       ""},
      {"an empty path", "", {Searched(""), Searched(" \"a.txt\"")}, ""},
      // As the start does, a file whose attributes can't be read is taken
      // for a program.
      {"a file whose attributes can't be read", unreadable, Found(unreadable),
       unreadable + " \"a.txt\""},
  };
  ExpectStarts(cases, [&](FakePlatform& platform) {
    platform.files[planted] = FILE_ATTRIBUTE_ARCHIVE;
    platform.files[long_program] = FILE_ATTRIBUTE_ARCHIVE;
    platform.files[unreadable].attributes_unreadable = true;
  });
}

// testing/launch_cases.txt has the ways back to the launcher, each run
// here too; these are the calls of two of them, and what only the fake can
// make: files of another volume, and indexes that differ in their high half.
TEST(LauncherMainTest, StartsNothingThatLeadsBackToTheLauncherItself) {
  const std::string own = kFakeLauncherPath;
  const std::string other_volume = "D:\\ed.exe";
  const std::string other_high_index = "C:\\Tools\\high.exe";
  const std::string elsewhere = "C:\\Windows\\System32\\ed.exe";
  const std::string message;  // started: none
  const StartCase cases[] = {
      {"its own path", own, Found(own), message},
      // What the start runs, not the stored value, is looked at.
      {"a head that the start completes to it", "C:\\zarvo\\notepad x",
       Calls{AskedAbout("C:\\zarvo\\notepad x")} +
           Found("C:\\zarvo\\notepad", own),
       message},
      {"a name found elsewhere", "ed.exe", Found("ed.exe", elsewhere),
       "ed.exe \"a.txt\""},
      {"a file of another volume with the launcher's index", other_volume,
       Found(other_volume), other_volume + " \"a.txt\""},
      {"a file whose index differs from the launcher's in its high half",
       other_high_index, Found(other_high_index),
       other_high_index + " \"a.txt\""},
  };
  ExpectStarts(cases, [&](FakePlatform& platform) {
    platform.files[other_volume] =
        FakeFile(FILE_ATTRIBUTE_ARCHIVE, kFakeLauncherIndex, 0xD15C);
    platform.files[other_high_index] = FakeFile(
        FILE_ATTRIBUTE_ARCHIVE, kFakeLauncherIndex, FakeFile::kFakeVolume, 1);
    // Which the 32-bit launcher finds through WoW64's redirection.
    platform.files["C:\\Windows\\SysWOW64\\ed.exe"] = FILE_ATTRIBUTE_ARCHIVE;
  });
}

// The 32-bit launcher in the real System32 on 64-bit Windows, started from
// there by a 64-bit program, while SysWOW64 holds another program: Windows
// names the launcher's file by System32's path, which in the launcher's own
// view leads to SysWOW64. It looks at its own file with the redirection off,
// and at the program as the start will find it, with the redirection on.
TEST(LauncherMainTest, KnowsItsOwnFileInTheRealSystem32) {
  const std::string system32 = "C:\\Windows\\System32\\notepad.exe";
  const std::string syswow64 = "C:\\Windows\\SysWOW64\\notepad.exe";
  const Calls own_file_off = OwnFileIdentified(system32);
  // Where there is no redirection to turn off, or no call to do it with.
  const Calls own_file_failing =
      Calls{kOwnPath, kRedirectionOff} + Identified(system32);
  const Calls own_file_no_calls = Calls{kOwnPath} + Identified(system32);
  const struct {
    const char* name;
    bool wow64;
    bool redirection_calls_exist;
    std::string value;
    Calls own_file;
    bool started;
  } cases[] = {
      {"SysWOW64's program", true, true, syswow64, own_file_off, true},
      {"System32's path, which reaches SysWOW64's program", true, true,
       system32, own_file_off, true},
      {"its own path on 32-bit Windows", false, true, system32,
       own_file_failing, false},
      {"its own path on Windows without the calls", false, false, system32,
       own_file_no_calls, false},
  };
  for (const auto& c : cases) {
    FakePlatform& platform = ResetFakePlatform(c.value + '\0');
    platform.wow64 = c.wow64;
    platform.redirection_calls_exist = c.redirection_calls_exist;
    platform.files.erase(kFakeLauncherPath);
    platform.own_path = system32;
    platform.files[system32] =
        FakeFile(FILE_ATTRIBUTE_ARCHIVE, kFakeLauncherIndex);
    platform.files[syswow64] = FILE_ATTRIBUTE_ARCHIVE;
    EXPECT_EQ(0, RunLauncher("a.txt")) << c.name;
    const Calls looked_up =
        FoundProgram(c.value, c.value) + Identified(c.value) + c.own_file;
    const Calls ending =
        c.started ? StartedRoad(c.value + " \"a.txt\"") : kMessageRoad;
    EXPECT_EQ(kRead + looked_up + ending, platform.calls) << c.name;
  }
}

// What can't be identified is taken for another file than the launcher's:
// the editor is started.
TEST(LauncherMainTest, StartsTheEditorWhenAFileCannotBeIdentified) {
  const std::string link = "C:\\Links\\editor.exe";
  const Calls link_opened = FoundProgram(link, link) + Identified(link);
  const struct {
    const char* name;
    void (*unidentified)(FakePlatform& platform);
    Calls looked_up;
  } cases[] = {
      // A hard link to the launcher, whose own path no longer opens.
      {"its own file",
       [](FakePlatform& platform) { platform.files.erase(kFakeLauncherPath); },
       link_opened + Calls{kOwnPath, kRedirectionOff, Opened(kFakeLauncherPath),
                           kRedirectionOn}},
      // Without the check the junk left in both would be alike.
      {"the information of an opened file",
       [](FakePlatform& platform) { platform.file_information_fails = true; },
       link_opened},
      // Files that have no index, on one volume, as Wine gives them where
      // no drive letter leads.
      {"an index of 0",
       [](FakePlatform& platform) {
         for (const char* path : {kFakeLauncherPath, "C:\\Links\\editor.exe"}) {
           platform.files[path].index = 0;
           platform.files[path].no_index = true;
         }
       },
       link_opened},
  };
  for (const auto& c : cases) {
    FakePlatform& platform = ResetFakePlatform(link + '\0');
    platform.files[link] = FakeFile(FILE_ATTRIBUTE_ARCHIVE, kFakeLauncherIndex);
    c.unidentified(platform);
    EXPECT_EQ(0, RunLauncher("a.txt")) << c.name;
    EXPECT_EQ(kRead + c.looked_up + StartedRoad(link + " \"a.txt\""),
              platform.calls)
        << c.name;
  }
}

TEST(LauncherMainTest, HandsOnTheCountOfLaunchersAndStopsAtTheFifth) {
  const struct {
    const char* name;
    const char* before;     // the count in the environment, or NULL for none
    const char* handed_on;  // the count handed on, or NULL for the message
  } cases[] = {
      {"the first", NULL, "1"},
      {"after none", "0", "1"},
      {"the second", "1", "2"},
      {"the fourth", "3", "4"},
      {"the fifth", "4", NULL},
      {"after many", "17", NULL},
      {"twelve, whose digits add up to less than four", "12", NULL},
      {"after nine digits", "999999999", NULL},
      {"leading zeros", "0003", "4"},
      // Text that is no count is taken as none.
      {"empty", "", "1"},
      {"a letter", "x", "1"},
      {"a digit and a letter", "4x", "1"},
      {"a sign", "-4", "1"},
      {"a blank in front", " 4", "1"},
      {"more than nine digits", "0000000004", "1"},
  };
  for (const auto& c : cases) {
    FakePlatform& platform = ResetWithEditor();
    if (c.before != NULL)
      platform.environment[kCount] = c.before;
    EXPECT_EQ(0, RunLauncher("a.txt")) << c.name;
    Calls expected = kRead + Found(kEditor);
    if (c.handed_on == NULL) {
      expected = expected + Calls{HandedOn()[0]} + kMessageRoad;
      EXPECT_EQ(c.before, platform.environment[kCount]) << c.name;
    } else {
      expected = expected + HandedOn(c.handed_on) +
                 Calls{Started(std::string(kEditor) + " \"a.txt\""), kClose};
      EXPECT_EQ(c.handed_on, platform.environment[kCount]) << c.name;
    }
    EXPECT_EQ(expected, platform.calls) << c.name;
  }
}

TEST(LauncherMainTest, StartsTheEditorAloneWithoutATail) {
  ResetWithEditor();
  EXPECT_EQ(0, RunLauncher(""));
  EXPECT_EQ(kRead + Found(kEditor) + StartedRoad(kEditor),
            GetFakePlatform().calls);
}

TEST(LauncherMainTest, StartsTheEditorShownNormallyWhateverItsOwnShowState) {
  for (int show_state : {0, 1, 2, 3, 6, 7}) {
    ResetWithEditor();
    EXPECT_EQ(0, RunLauncher("a", show_state));
    EXPECT_EQ(Started(std::string(kEditor) + " \"a\""),
              GetFakePlatform().calls.end()[-2])
        << show_state;
  }
}

TEST(LauncherMainTest, MissingValueShowsTheMessageThenClosesTheKey) {
  ResetFakePlatform("").value_exists = false;
  EXPECT_EQ(0, RunLauncher("a.txt"));
  EXPECT_EQ(kRead + kMessageRoad, GetFakePlatform().calls);
}

TEST(LauncherMainTest, MissingKeyShowsTheMessageAndClosesNothing) {
  ResetFakePlatform("").key_exists = false;
  EXPECT_EQ(0, RunLauncher("a.txt"));
  EXPECT_EQ((Calls{kOpen, kQueryWithoutKey, kLoadUser32, kMessage}),
            GetFakePlatform().calls);
}

TEST(LauncherMainTest, FindsTheRegistryInAdvapi32WhereKernel32LacksIt) {
  ResetWithEditor().registry_in_kernel32 = false;
  EXPECT_EQ(0, RunLauncher("a"));
  EXPECT_EQ(Calls{"LoadLibraryA(\"advapi32.dll\")"} + kRead + Found(kEditor) +
                StartedRoad(std::string(kEditor) + " \"a\""),
            GetFakePlatform().calls);
}

TEST(LauncherMainTest, WithoutTheRegistryCallsAnywhereShowsTheMessage) {
  FakePlatform& platform = ResetWithEditor();
  platform.registry_in_kernel32 = false;
  platform.registry_in_advapi32 = false;
  EXPECT_EQ(0, RunLauncher("a"));
  EXPECT_EQ((Calls{"LoadLibraryA(\"advapi32.dll\")", kLoadUser32, kMessage}),
            platform.calls);
}

TEST(LauncherMainTest, WithoutUser32TheMessageIsSkippedAndTheKeyStillClosed) {
  ResetFakePlatform("").value_exists = false;
  GetFakePlatform().user32_loads = false;
  EXPECT_EQ(0, RunLauncher("a.txt"));
  EXPECT_EQ((Calls{kOpen, kQuery, kLoadUser32, kClose}),
            GetFakePlatform().calls);
}

TEST(LauncherMainTest, EditorThatDoesNotStartShowsTheMessageThenClosesTheKey) {
  const Calls started = kRead + Found(kEditor) + HandedOn() +
                        Calls{Started(std::string(kEditor) + " \"a.txt\"")};
  const Calls message = started + kMessageRoad;
  const Calls no_message = started + Calls{kClose};
  // WinExec's failures (out of memory, file or path not found, a file that
  // is no program) and results that mean started.
  const struct {
    unsigned result;
    const Calls& calls;
  } cases[] = {
      {0, message},     {2, message},
      {3, message},     {11, message},
      {31, message},    {32, no_message},
      {33, no_message}, {0xffffffff, no_message},
  };
  for (const auto& c : cases) {
    ResetWithEditor().win_exec_result = c.result;
    EXPECT_EQ(0, RunLauncher("a.txt")) << c.result;
    EXPECT_EQ(c.calls, GetFakePlatform().calls) << c.result;
  }
}

// A string of |count| copies of |text|.
std::string Repeat(const std::string& text, size_t count) {
  std::string repeated;
  for (size_t i = 0; i < count; ++i)
    repeated += text;
  return repeated;
}

TEST(LauncherMainTest, CommandTooLongToStartWholeShowsTheMessage) {
  // With the path, the blank, two quotes and the NUL, one byte more than the
  // buffer holds; and a CJK name of 66,000 bytes.
  const std::string tails[] = {
      std::string(CommandLineBufferSize - strlen(kEditor) - 3, 'a'),
      Repeat("\xE6\x97\xA5", 22000)};
  for (const std::string& tail : tails) {
    ResetWithEditor();
    EXPECT_EQ(0, RunLauncher(tail));
    EXPECT_EQ(kRead + kMessageRoad, GetFakePlatform().calls)
        << tail.size() << " bytes";
  }
}

TEST(LauncherMainTest, QuotesAroundThePathCountAgainstTheCommandsLimit) {
  const std::string editor = "C:\\My Editor\\z.exe";
  // The quoted path, the blank, the tail's quotes and the NUL take the rest.
  const size_t longest = CommandLineBufferSize - (editor.size() + 2) - 4;
  for (size_t tail_length : {longest, longest + 1}) {
    FakePlatform& platform = ResetFakePlatform(editor + '\0');
    platform.files[editor] = FILE_ATTRIBUTE_ARCHIVE;
    const std::string tail(tail_length, 'a');
    EXPECT_EQ(0, RunLauncher(tail));
    const Calls expected =
        tail_length == longest
            ? kRead + Calls{AskedAbout(editor)} + Found(editor) +
                  StartedRoad("\"" + editor + "\" \"" + tail + "\"")
            : kRead + Calls{AskedAbout(editor)} + kMessageRoad;
    EXPECT_EQ(expected, platform.calls) << tail_length;
  }
}

TEST(LauncherMainTest, LongTailsReachTheEditorWhole) {
  // Near the platform's limit of 32,767 characters, and near that of 65,534
  // bytes in UTF-8, where a CJK letter takes three.
  const std::string tails[] = {std::string(32000, 'a'),
                               Repeat("\xE6\x97\xA5", 21800)};
  for (const std::string& tail : tails) {
    ResetWithEditor();
    EXPECT_EQ(0, RunLauncher(tail));
    EXPECT_EQ(kRead + Found(kEditor) +
                  StartedRoad(std::string(kEditor) + " \"" + tail + "\""),
              GetFakePlatform().calls)
        << tail.size() << " bytes";
  }
}

TEST(LauncherMainTest, StartsProgramsOfUpTo259Characters) {
  const std::string ascii259 = PathOfUnits(259, "d");
  const std::string ascii260 = PathOfUnits(260, "d");
  // 2, 3 and 4 bytes a letter in UTF-8; the last one, outside the Basic
  // Multilingual Plane, counts as two characters.
  const std::string cyrillic259 = PathOfUnits(259, "\xD0\x96");
  const std::string cyrillic260 = PathOfUnits(260, "\xD0\x96");
  const std::string cjk259 = PathOfUnits(259, "\xE6\x97\xA5");
  const std::string cjk260 = PathOfUnits(260, "\xE6\x97\xA5");
  const std::string emoji259 = PathOfUnits(259, "\xF0\x9F\x93\x9D", 2);
  const std::string emoji260 = PathOfUnits(260, "\xF0\x9F\x93\x9D", 2);
  // Two bytes a letter in a double-byte code page (936: E6 97 is one letter).
  const std::string dbcs259 = PathOfUnits(259, "\xE6\x97");
  const std::string dbcs260 = PathOfUnits(260, "\xE6\x97");
  // 779 bytes: the longest a read leaves room to end, 780 the buffer.
  const std::string bytes779 = "C:\\" + Repeat("\xE6\x97\xA5", 257) + "z.exe";
  const struct {
    const char* name;
    std::string value;    // as stored, NULs included
    std::string program;  // the file the value names, or "" when none is read
    bool started;
    unsigned ansi_code_page;
  } cases[] = {
      {"ASCII, 259 characters", ascii259 + '\0', ascii259, true, 65001},
      {"ASCII, 260 characters", ascii260 + '\0', ascii260, false, 65001},
      {"ASCII, 259 characters without a NUL", ascii259, ascii259, true, 65001},
      {"ASCII, 260 characters without a NUL", ascii260, ascii260, false, 65001},
      {"Cyrillic, 259 characters", cyrillic259 + '\0', cyrillic259, true,
       65001},
      {"Cyrillic, 260 characters", cyrillic260 + '\0', cyrillic260, false,
       65001},
      {"CJK, 259 characters (777 bytes)", cjk259 + '\0', cjk259, true, 65001},
      {"CJK, 260 characters", cjk260 + '\0', cjk260, false, 65001},
      {"CJK, 259 characters without a NUL", cjk259, cjk259, true, 65001},
      {"emoji, 259 characters", emoji259 + '\0', emoji259, true, 65001},
      {"emoji, 260 characters", emoji260 + '\0', emoji260, false, 65001},
      {"double-byte code page, 259 characters", dbcs259 + '\0', dbcs259, true,
       936},
      {"double-byte code page, 260 characters", dbcs260 + '\0', dbcs260, false,
       936},
      // The same bytes in UTF-8: each pair a broken letter, one character.
      {"double-byte path read in UTF-8", dbcs259 + '\0', dbcs259, true, 65001},
      {"double-byte path of 260 read in UTF-8", dbcs260 + '\0', dbcs260, false,
       65001},
      {"779 bytes", bytes779 + '\0', bytes779, false, 65001},
      // Too long for the buffer: not even read whole.
      {"780 bytes without a NUL", bytes779 + 'e', "", false, 65001},
      // Its first word names a file: still not read.
      {"780 bytes without a NUL, a program at their head",
       std::string(kEditor) + " " +
           std::string(EditorPathReadSize - strlen(kEditor) - 1, 'x'),
       "", false, 65001},
      {"781 bytes", bytes779 + "e\0", "", false, 65001},
  };
  for (const auto& c : cases) {
    FakePlatform& platform = ResetFakePlatform(c.value);
    platform.ansi_code_page = c.ansi_code_page;
    platform.files[kEditor] = FILE_ATTRIBUTE_ARCHIVE;
    if (!c.program.empty())
      platform.files[c.program] = FILE_ATTRIBUTE_ARCHIVE;
    EXPECT_EQ(0, RunLauncher("a")) << c.name;
    Calls expected = kRead;
    if (c.started)
      expected =
          expected + Found(c.program) + StartedRoad(c.program + " \"a\"");
    else if (!c.program.empty()) {
      // Found and passed over; the whole command is the next name, unless
      // it is longer than any path read.
      expected = expected + Calls{Searched(c.program), Counted(c.program)};
      const std::string whole = c.program + " \"a\"";
      if (whole.size() < EditorPathReadSize)
        expected.push_back(Searched(whole));
      expected = expected + kMessageRoad;
    } else {
      expected = expected + kMessageRoad;
    }
    EXPECT_EQ(expected, platform.calls) << c.name;
  }
}

// The limit is on the program's path: not on the quotes around it, nor on
// blanks behind it or what follows it.
TEST(LauncherMainTest,
     QuotesAndBlanksAroundAProgramOf259CharactersAreNotCounted) {
  const std::string path = PathOfUnits(259, "\xE6\x97\xA5");
  const std::string quoted = "\"" + path + "\"";
  const StartCase cases[] = {
      {"quoted", quoted, Found(path), quoted + " \"a.txt\""},
      {"a blank behind", path + " ",
       Calls{AskedAbout(path + " ")} + Found(path), path + "  \"a.txt\""},
      {"quoted, an option behind", quoted + " -n", Found(path),
       quoted + " -n \"a.txt\""},
  };
  ExpectStarts(cases, [&](FakePlatform& platform) {
    platform.files[path] = FILE_ATTRIBUTE_ARCHIVE;
  });
}

TEST(LauncherMainTest, ValuesOfOtherShapes) {
  const StartCase cases[] = {
      {"short without a NUL", std::string(kEditor), Found(kEditor),
       std::string(kEditor) + " \"a.txt\""},
      {"NUL inside ends the path", std::string(kEditor) + '\0' + "junk",
       Found(kEditor), std::string(kEditor) + " \"a.txt\""},
      {"blanks and a tab",
       " \t ",
       {AskedAbout(" \t "), Searched(""), Searched(""), Searched(" \t"),
        Searched(" \t"), Searched(" \t  \"a.txt\"")},
       ""},
      {"blanks before a path",
       std::string("  ") + kEditor,
       {AskedAbout(std::string("  ") + kEditor), Searched(""), Searched(""),
        Searched(std::string("  ") + kEditor),
        Searched(std::string("  ") + kEditor + " \"a.txt\"")},
       ""},
      {"blanks behind a path", std::string(kEditor) + "  ",
       Calls{AskedAbout(std::string(kEditor) + "  ")} + Found(kEditor),
       std::string(kEditor) + "   \"a.txt\""},
  };
  for (const StartCase& c : cases) {
    // Stored exactly as given: without a NUL of its own.
    FakePlatform& platform = ResetFakePlatform(c.value);
    platform.files[kEditor] = FILE_ATTRIBUTE_ARCHIVE;
    EXPECT_EQ(0, RunLauncher("a.txt")) << c.name;
    const Calls ending =
        c.started.empty() ? kMessageRoad : StartedRoad(c.started);
    EXPECT_EQ(kRead + c.looked_up + ending, platform.calls) << c.name;
  }
}

}  // namespace
