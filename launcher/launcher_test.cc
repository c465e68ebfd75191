#include "launcher/launcher.h"

#include <gtest/gtest.h>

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

std::string Started(const std::string& command) {
  return "WinExec(\"" + command + "\", 1)";
}

// The count of the path's characters.
std::string Counted(const std::string& path) {
  return "MultiByteToWideChar(0, 0, \"" + path + "\", -1, NULL, 0)";
}

std::string Searched(const std::string& name) {
  return "SearchPathA(NULL, \"" + name + "\", \".exe\", 780, pointer, NULL)";
}

// Read-only access to the attributes, every sharing mode, OPEN_EXISTING.
std::string Opened(const std::string& path) {
  return "CreateFileA(\"" + path + "\", 128, 7, NULL, 3, 0, NULL)";
}

Calls operator+(Calls calls, const Calls& more) {
  calls.insert(calls.end(), more.begin(), more.end());
  return calls;
}

// The file at |path| opened and identified.
Calls Identified(const std::string& path) {
  return {Opened(path), "GetFileInformationByHandle(file, pointer)",
          "CloseHandle(file)"};
}

// The launcher's own file, identified after the program the path names was.
const Calls kOwnFileIdentified =
    Calls{"GetModuleFileNameA(NULL, pointer, 780)"} +
    Identified(kFakeLauncherPath);

// The key opened and the value read, its characters counted and the program
// it names looked for as |name|; when it is |found|, that file and the
// launcher's own are identified.
Calls ReadAndLookedUp(const std::string& path, const std::string& name,
                      const std::string& found = "") {
  Calls calls = {kOpen, kQuery, Counted(path), Searched(name)};
  if (!found.empty())
    calls = calls + Identified(found) + kOwnFileIdentified;
  return calls;
}

// The same for a path that names no program.
Calls ReadAndLookedUp(const std::string& path) {
  return ReadAndLookedUp(path, path);
}

const Calls kMessageRoad = {kLoadUser32, kMessage, kClose};

// Runs LauncherMain as the start-up does, on a copy of |argument_tail|.
int RunLauncher(const std::string& argument_tail, int show_state = 1) {
  std::string tail = argument_tail;
  return LauncherMain(reinterpret_cast<HINSTANCE>(0x400000), NULL, &tail[0],
                      show_state);
}

TEST(LauncherMainTest, StartsTheEditorWithTheQuotedTail) {
  ResetFakePlatform(std::string("C:\\Zarvo\\Zarvo.exe\0", 18));
  EXPECT_EQ(0, RunLauncher("C:\\my notes.txt"));
  const Calls expected =
      ReadAndLookedUp("C:\\Zarvo\\Zarvo.exe") +
      Calls{Started("C:\\Zarvo\\Zarvo.exe \"C:\\my notes.txt\""), kClose};
  EXPECT_EQ(expected, GetFakePlatform().calls);
}

std::string AskedAbout(const std::string& path) {
  return "GetFileAttributesA(\"" + path + "\")";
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

TEST(LauncherMainTest, QuotesAStoredPathWithBlanksOnlyWhenItNamesAFile) {
  const std::string editor = "C:\\Tools\\My Editor\\rec.exe";
  const std::string tab_editor = "C:\\Tools\\My\tEditor\\rec.exe";
  const std::string folder = "C:\\Tools\\My Editor";
  // As many characters as a path may have, three bytes each but for the
  // blank: quoted, it fills 770 bytes of a command buffer far larger.
  const std::string longest_editor =
      PathOfUnits(259, "\xE6\x97\xA5", 1, " \\z.exe");
  const struct {
    const char* name;
    std::string value;
    Calls looked_up;                 // what the program's lookup asks
    std::vector<std::string> asked;  // what the file system is asked about
    std::string started;
  } cases[] = {
      {"blanks, names a file",
       editor,
       ReadAndLookedUp(editor, editor, editor),
       {editor},
       "\"" + editor + "\" \"a.txt\""},
      {"a tab, names a file",
       tab_editor,
       ReadAndLookedUp(tab_editor, tab_editor, tab_editor),
       {tab_editor},
       "\"" + tab_editor + "\" \"a.txt\""},
      {"the most characters, with a blank, names a file",
       longest_editor,
       ReadAndLookedUp(longest_editor, longest_editor, longest_editor),
       {longest_editor},
       "\"" + longest_editor + "\" \"a.txt\""},
      {"blanks, names a folder",
       folder,
       ReadAndLookedUp(folder) + Calls{Opened(folder)},
       {folder},
       folder + " \"a.txt\""},
      {"blanks, names nothing",
       "C:\\Tools\\No Editor\\rec.exe",
       ReadAndLookedUp("C:\\Tools\\No Editor\\rec.exe"),
       {"C:\\Tools\\No Editor\\rec.exe"},
       "C:\\Tools\\No Editor\\rec.exe \"a.txt\""},
      {"an option behind the path",
       "C:\\Tools\\rec.exe -n",
       ReadAndLookedUp("C:\\Tools\\rec.exe -n"),
       {"C:\\Tools\\rec.exe -n"},
       "C:\\Tools\\rec.exe -n \"a.txt\""},
      {"quoted by the user",
       "\"" + editor + "\"",
       ReadAndLookedUp("\"" + editor + "\"", editor, editor),
       {},
       "\"" + editor + "\" \"a.txt\""},
      {"no blank",
       "C:\\Tools\\rec.exe",
       ReadAndLookedUp("C:\\Tools\\rec.exe", "C:\\Tools\\rec.exe",
                       "C:\\Tools\\rec.exe"),
       {},
       "C:\\Tools\\rec.exe \"a.txt\""},
  };
  for (const auto& c : cases) {
    FakePlatform& platform = ResetFakePlatform(c.value + '\0');
    platform.files[editor] = FILE_ATTRIBUTE_ARCHIVE;
    platform.files[tab_editor] = FILE_ATTRIBUTE_ARCHIVE;
    platform.files[longest_editor] = FILE_ATTRIBUTE_ARCHIVE;
    platform.files["C:\\Tools\\rec.exe"] = FILE_ATTRIBUTE_ARCHIVE;
    platform.files[folder] = FILE_ATTRIBUTE_DIRECTORY;
    EXPECT_EQ(0, RunLauncher("a.txt")) << c.name;
    Calls expected = c.looked_up;
    for (const std::string& path : c.asked)
      expected.push_back(AskedAbout(path));
    expected.push_back(Started(c.started));
    expected.push_back(kClose);
    EXPECT_EQ(expected, platform.calls) << c.name;
  }
}

TEST(LauncherMainTest, StartsNothingFromAPathBackToTheLauncherItself) {
  const std::string own = kFakeLauncherPath;
  const std::string link = "C:\\Links\\editor.exe";
  const std::string copy = "C:\\Copy\\notepad.exe";
  const std::string other_notepad = "C:\\Tools\\notepad.exe";
  const std::string other_volume = "D:\\ed.exe";
  const std::string message;  // started: none
  const struct {
    const char* name;
    std::string value;
    std::string name_looked_up;
    std::string found;  // the file the lookup finds, if any
    std::string started;
  } cases[] = {
      {"its own path", own, own, own, message},
      {"quoted", "\"" + own + "\"", own, own, message},
      {"without .exe", "C:\\zarvo\\notepad", "C:\\zarvo\\notepad", own,
       message},
      {"a hard link to it", link, link, link, message},
      {"its name, found in its own folder first", "notepad.exe", "notepad.exe",
       own, message},
      {"its name without .exe", "notepad", "notepad", own, message},
      // Other files: the editor starts. A copy of the launcher then finds
      // itself, one start later.
      {"another copy of it", copy, copy, copy, copy + " \"a.txt\""},
      {"an editor that carries the name notepad.exe", other_notepad,
       other_notepad, other_notepad, other_notepad + " \"a.txt\""},
      {"a name found elsewhere", "ed.exe", "ed.exe",
       "C:\\Windows\\System32\\ed.exe", "ed.exe \"a.txt\""},
      {"a file of another volume with the launcher's index", other_volume,
       other_volume, other_volume, other_volume + " \"a.txt\""},
      // The start, not this check, finds the program of such a value.
      {"an option behind its path", own + " -n", own + " -n", "",
       own + " -n \"a.txt\""},
  };
  for (const auto& c : cases) {
    FakePlatform& platform = ResetFakePlatform(c.value + '\0');
    platform.files[link] = FakeFile(FILE_ATTRIBUTE_ARCHIVE, kFakeLauncherIndex);
    platform.files[copy] = FILE_ATTRIBUTE_ARCHIVE;
    platform.files[other_notepad] = FILE_ATTRIBUTE_ARCHIVE;
    platform.files[other_volume] =
        FakeFile(FILE_ATTRIBUTE_ARCHIVE, kFakeLauncherIndex, 0xD15C);
    platform.files["C:\\Windows\\System32\\ed.exe"] = FILE_ATTRIBUTE_ARCHIVE;
    EXPECT_EQ(0, RunLauncher("a.txt")) << c.name;
    Calls expected = ReadAndLookedUp(c.value, c.name_looked_up, c.found);
    if (c.started.empty()) {
      expected = expected + kMessageRoad;
    } else {
      // A path with a blank is quoted if it names a file as a whole.
      if (c.value.find(' ') != std::string::npos)
        expected.push_back(AskedAbout(c.value));
      expected = expected + Calls{Started(c.started), kClose};
    }
    EXPECT_EQ(expected, platform.calls) << c.name;
  }
}

TEST(LauncherMainTest, StartsTheEditorWhenItsOwnFileCannotBeIdentified) {
  // A hard link to the launcher, whose own path no longer opens: with
  // nothing to compare, the editor is started.
  const std::string link = "C:\\Links\\editor.exe";
  FakePlatform& platform = ResetFakePlatform(link + '\0');
  platform.files[link] = FakeFile(FILE_ATTRIBUTE_ARCHIVE, kFakeLauncherIndex);
  platform.files.erase(kFakeLauncherPath);
  EXPECT_EQ(0, RunLauncher("a.txt"));
  const Calls expected =
      ReadAndLookedUp(link, link, "") + Identified(link) +
      Calls{"GetModuleFileNameA(NULL, pointer, 780)", Opened(kFakeLauncherPath),
            Started(link + " \"a.txt\""), kClose};
  EXPECT_EQ(expected, platform.calls);
}

TEST(LauncherMainTest, StartsTheEditorAloneWithoutATail) {
  ResetFakePlatform(std::string("C:\\z.exe\0", 9));
  EXPECT_EQ(0, RunLauncher(""));
  const Calls expected =
      ReadAndLookedUp("C:\\z.exe") + Calls{Started("C:\\z.exe"), kClose};
  EXPECT_EQ(expected, GetFakePlatform().calls);
}

TEST(LauncherMainTest, StartsTheEditorShownNormallyWhateverItsOwnShowState) {
  for (int show_state : {0, 1, 2, 3, 6, 7}) {
    ResetFakePlatform(std::string("C:\\z.exe\0", 9));
    EXPECT_EQ(0, RunLauncher("a", show_state));
    EXPECT_EQ(Started("C:\\z.exe \"a\""), GetFakePlatform().calls[4])
        << show_state;
  }
}

TEST(LauncherMainTest, MissingValueShowsTheMessageThenClosesTheKey) {
  ResetFakePlatform("").value_exists = false;
  EXPECT_EQ(0, RunLauncher("a.txt"));
  EXPECT_EQ((Calls{kOpen, kQuery, kLoadUser32, kMessage, kClose}),
            GetFakePlatform().calls);
}

TEST(LauncherMainTest, MissingKeyShowsTheMessageAndClosesNothing) {
  ResetFakePlatform("").key_exists = false;
  EXPECT_EQ(0, RunLauncher("a.txt"));
  EXPECT_EQ((Calls{kOpen, kQueryWithoutKey, kLoadUser32, kMessage}),
            GetFakePlatform().calls);
}

TEST(LauncherMainTest, FindsTheRegistryInAdvapi32WhereKernel32LacksIt) {
  ResetFakePlatform(std::string("C:\\z.exe\0", 9)).registry_in_kernel32 = false;
  EXPECT_EQ(0, RunLauncher("a"));
  const Calls expected = Calls{"LoadLibraryA(\"advapi32.dll\")"} +
                         ReadAndLookedUp("C:\\z.exe") +
                         Calls{Started("C:\\z.exe \"a\""), kClose};
  EXPECT_EQ(expected, GetFakePlatform().calls);
}

TEST(LauncherMainTest, WithoutTheRegistryCallsAnywhereShowsTheMessage) {
  FakePlatform& platform = ResetFakePlatform(std::string("C:\\z.exe\0", 9));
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
  const Calls started =
      ReadAndLookedUp("C:\\z.exe") + Calls{Started("C:\\z.exe \"a.txt\"")};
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
    ResetFakePlatform(std::string("C:\\z.exe\0", 9)).win_exec_result = c.result;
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
  const std::string tails[] = {std::string(CommandLineBufferSize - 11, 'a'),
                               Repeat("\xE6\x97\xA5", 22000)};
  for (const std::string& tail : tails) {
    ResetFakePlatform(std::string("C:\\z.exe\0", 9));
    EXPECT_EQ(0, RunLauncher(tail));
    EXPECT_EQ(ReadAndLookedUp("C:\\z.exe") + kMessageRoad,
              GetFakePlatform().calls)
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
    const Calls read =
        ReadAndLookedUp(editor, editor, editor) + Calls{AskedAbout(editor)};
    const Calls expected =
        tail_length == longest
            ? read +
                  Calls{Started("\"" + editor + "\" \"" + tail + "\""), kClose}
            : read + kMessageRoad;
    EXPECT_EQ(expected, platform.calls) << tail_length;
  }
}

TEST(LauncherMainTest, LongTailsReachTheEditorWhole) {
  // Near the platform's limit of 32,767 characters, and near that of 65,534
  // bytes in UTF-8, where a CJK letter takes three.
  const std::string tails[] = {std::string(32000, 'a'),
                               Repeat("\xE6\x97\xA5", 21800)};
  for (const std::string& tail : tails) {
    ResetFakePlatform(std::string("C:\\z.exe\0", 9));
    EXPECT_EQ(0, RunLauncher(tail));
    const Calls expected = ReadAndLookedUp("C:\\z.exe") +
                           Calls{Started("C:\\z.exe \"" + tail + "\""), kClose};
    EXPECT_EQ(expected, GetFakePlatform().calls) << tail.size() << " bytes";
  }
}

struct ValueCase {
  const char* name;
  std::string value;  // as stored, NULs included
  std::string path;   // the path the launcher reads, or "" when it reads none
  bool started;       // whether the editor starts, or the message is shown
  unsigned ansi_code_page = 65001;
};

TEST(LauncherMainTest, ReadsPathsOfUpTo259Characters) {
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
  const ValueCase cases[] = {
      {"ASCII, 259 characters", ascii259 + '\0', ascii259, true},
      {"ASCII, 260 characters", ascii260 + '\0', ascii260, false},
      {"ASCII, 259 characters without a NUL", ascii259, ascii259, true},
      {"ASCII, 260 characters without a NUL", ascii260, ascii260, false},
      {"Cyrillic, 259 characters", cyrillic259 + '\0', cyrillic259, true},
      {"Cyrillic, 260 characters", cyrillic260 + '\0', cyrillic260, false},
      {"CJK, 259 characters (777 bytes)", cjk259 + '\0', cjk259, true},
      {"CJK, 260 characters", cjk260 + '\0', cjk260, false},
      {"CJK, 259 characters without a NUL", cjk259, cjk259, true},
      {"emoji, 259 characters", emoji259 + '\0', emoji259, true},
      {"emoji, 260 characters", emoji260 + '\0', emoji260, false},
      {"double-byte code page, 259 characters", dbcs259 + '\0', dbcs259, true,
       936},
      {"double-byte code page, 260 characters", dbcs260 + '\0', dbcs260, false,
       936},
      // The same bytes in UTF-8 are 391 letters, 9 of them broken.
      {"double-byte path read in UTF-8", dbcs259 + '\0', dbcs259, false},
      // Too long for the buffer: not even read whole.
      {"779 bytes", bytes779 + '\0', bytes779, false},
      {"780 bytes without a NUL", bytes779 + 'e', "", false},
      {"781 bytes", bytes779 + "e\0", "", false},
  };
  for (const ValueCase& c : cases) {
    ResetFakePlatform(c.value).ansi_code_page = c.ansi_code_page;
    EXPECT_EQ(0, RunLauncher("a")) << c.name;
    Calls expected = {kOpen, kQuery};
    if (!c.path.empty())
      expected.push_back(Counted(c.path));
    if (c.started)
      expected = expected +
                 Calls{Searched(c.path), Started(c.path + " \"a\""), kClose};
    else
      expected = expected + kMessageRoad;
    EXPECT_EQ(expected, GetFakePlatform().calls) << c.name;
  }
}

TEST(LauncherMainTest, ValuesOfOtherShapes) {
  const struct {
    const char* name;
    std::string value;  // as stored, NULs included
    std::string path;   // the path read
    bool asked;         // whether the file system is asked about the path
  } cases[] = {
      {"short without a NUL", "C:\\z.exe", "C:\\z.exe", false},
      {"NUL inside ends the path", std::string("C:\\z.exe\0junk\0", 14),
       "C:\\z.exe", false},
      // Names no program: whether it starts is the platform's to decide.
      {"empty value", std::string("\0", 1), "", false},
      {"empty value without a NUL", "", "", false},
      // With blanks, and naming no file here, so used as stored.
      {"blanks and a tab", std::string(" \t \0", 4), " \t ", true},
      {"blanks before a path", std::string("  C:\\z.exe\0", 11), "  C:\\z.exe",
       true},
      {"blanks behind a path", std::string("C:\\z.exe  \0", 11), "C:\\z.exe  ",
       true},
  };
  for (const auto& c : cases) {
    ResetFakePlatform(c.value);
    EXPECT_EQ(0, RunLauncher("a")) << c.name;
    Calls expected = ReadAndLookedUp(c.path);
    if (c.asked)
      expected.push_back(AskedAbout(c.path));
    expected = expected + Calls{Started(c.path + " \"a\""), kClose};
    EXPECT_EQ(expected, GetFakePlatform().calls) << c.name;
  }
}

}  // namespace
