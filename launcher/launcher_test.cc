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
    "RegQueryValueExA(key, \"ZarvoPath\", NULL, NULL, pointer, 260)";
const char kQueryWithoutKey[] =
    "RegQueryValueExA(NULL, \"ZarvoPath\", NULL, NULL, pointer, 260)";
const char kLoadUser32[] = "LoadLibraryA(\"user32.dll\")";
const char kMessage[] =
    "MessageBoxA(NULL, \"Couldn't find Zarvo.exe! Try to find this file and "
    "run it.\", \"Error\", 0)";
const char kClose[] = "RegCloseKey(key)";

std::string Started(const std::string& command) {
  return "WinExec(\"" + command + "\", 1)";
}

// Runs LauncherMain as the start-up does, on a copy of |argument_tail|.
int RunLauncher(const std::string& argument_tail, int show_state = 1) {
  std::string tail = argument_tail;
  return LauncherMain(reinterpret_cast<HINSTANCE>(0x400000), NULL, &tail[0],
                      show_state);
}

TEST(LauncherMainTest, StartsTheEditorWithTheQuotedTail) {
  ResetFakePlatform(std::string("C:\\Zarvo\\Zarvo.exe\0", 18));
  EXPECT_EQ(0, RunLauncher("C:\\my notes.txt"));
  EXPECT_EQ(
      (Calls{kOpen, kQuery,
             Started("C:\\Zarvo\\Zarvo.exe \"C:\\my notes.txt\""), kClose}),
      GetFakePlatform().calls);
}

std::string AskedAbout(const std::string& path) {
  return "GetFileAttributesA(\"" + path + "\")";
}

TEST(LauncherMainTest, QuotesAStoredPathWithBlanksOnlyWhenItNamesAFile) {
  const std::string editor = "C:\\Tools\\My Editor\\rec.exe";
  const std::string tab_editor = "C:\\Tools\\My\tEditor\\rec.exe";
  const std::string folder = "C:\\Tools\\My Editor";
  const struct {
    const char* name;
    std::string value;
    std::vector<std::string> asked;  // what the file system is asked about
    std::string started;
  } cases[] = {
      {"blanks, names a file",
       editor,
       {editor},
       "\"" + editor + "\" \"a.txt\""},
      {"a tab, names a file",
       tab_editor,
       {tab_editor},
       "\"" + tab_editor + "\" \"a.txt\""},
      {"blanks, names a folder", folder, {folder}, folder + " \"a.txt\""},
      {"blanks, names nothing",
       "C:\\Tools\\No Editor\\rec.exe",
       {"C:\\Tools\\No Editor\\rec.exe"},
       "C:\\Tools\\No Editor\\rec.exe \"a.txt\""},
      {"an option behind the path",
       "C:\\Tools\\rec.exe -n",
       {"C:\\Tools\\rec.exe -n"},
       "C:\\Tools\\rec.exe -n \"a.txt\""},
      {"quoted by the user",
       "\"" + editor + "\"",
       {},
       "\"" + editor + "\" \"a.txt\""},
      {"no blank", "C:\\Tools\\rec.exe", {}, "C:\\Tools\\rec.exe \"a.txt\""},
  };
  for (const auto& c : cases) {
    FakePlatform& platform = ResetFakePlatform(c.value + '\0');
    platform.files[editor] = FILE_ATTRIBUTE_ARCHIVE;
    platform.files[tab_editor] = FILE_ATTRIBUTE_ARCHIVE;
    platform.files["C:\\Tools\\rec.exe"] = FILE_ATTRIBUTE_ARCHIVE;
    platform.files[folder] = FILE_ATTRIBUTE_DIRECTORY;
    EXPECT_EQ(0, RunLauncher("a.txt")) << c.name;
    Calls expected = {kOpen, kQuery};
    for (const std::string& path : c.asked)
      expected.push_back(AskedAbout(path));
    expected.push_back(Started(c.started));
    expected.push_back(kClose);
    EXPECT_EQ(expected, platform.calls) << c.name;
  }
}

TEST(LauncherMainTest, StartsTheEditorAloneWithoutATail) {
  ResetFakePlatform(std::string("C:\\z.exe\0", 9));
  EXPECT_EQ(0, RunLauncher(""));
  EXPECT_EQ((Calls{kOpen, kQuery, Started("C:\\z.exe"), kClose}),
            GetFakePlatform().calls);
}

TEST(LauncherMainTest, StartsTheEditorShownNormallyWhateverItsOwnShowState) {
  for (int show_state : {0, 1, 2, 3, 6, 7}) {
    ResetFakePlatform(std::string("C:\\z.exe\0", 9));
    EXPECT_EQ(0, RunLauncher("a", show_state));
    EXPECT_EQ(Started("C:\\z.exe \"a\""), GetFakePlatform().calls[2])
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
  EXPECT_EQ((Calls{"LoadLibraryA(\"advapi32.dll\")", kOpen, kQuery,
                   Started("C:\\z.exe \"a\""), kClose}),
            GetFakePlatform().calls);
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
  const std::string started = Started("C:\\z.exe \"a.txt\"");
  const Calls message = {kOpen, kQuery, started, kLoadUser32, kMessage, kClose};
  const Calls no_message = {kOpen, kQuery, started, kClose};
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
    EXPECT_EQ((Calls{kOpen, kQuery, kLoadUser32, kMessage, kClose}),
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
    const Calls expected =
        tail_length == longest
            ? Calls{kOpen, kQuery, AskedAbout(editor),
                    Started("\"" + editor + "\" \"" + tail + "\""), kClose}
            : Calls{kOpen,       kQuery,   AskedAbout(editor),
                    kLoadUser32, kMessage, kClose};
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
    EXPECT_EQ(
        (Calls{kOpen, kQuery, Started("C:\\z.exe \"" + tail + "\""), kClose}),
        GetFakePlatform().calls)
        << tail.size() << " bytes";
  }
}

struct ValueCase {
  const char* name;
  std::string value;         // as stored, NULs included
  const char* started;       // the command started, or NULL for the message
  const char* asked = NULL;  // the path the file system is asked about
};

// A path of |length| characters ending in "z.exe".
std::string PathOfLength(size_t length) {
  return "C:\\" + std::string(length - 8, 'd') + "z.exe";
}

TEST(LauncherMainTest, ValuesOfEveryLength) {
  const std::string path258 = PathOfLength(258);
  const std::string path259 = PathOfLength(259);
  const std::string path260 = PathOfLength(260);
  const std::string started258 = path258 + " \"a\"";
  const std::string started259 = path259 + " \"a\"";
  const ValueCase cases[] = {
      {"259 bytes with the NUL", path258 + '\0', started258.c_str()},
      {"260 bytes with the NUL", path259 + '\0', started259.c_str()},
      {"261 bytes with the NUL", path260 + '\0', NULL},
      {"259 bytes without a NUL", path259, started259.c_str()},
      {"260 bytes without a NUL", path260, NULL},
      {"short without a NUL", "C:\\z.exe", "C:\\z.exe \"a\""},
      {"NUL inside ends the path", std::string("C:\\z.exe\0junk\0", 14),
       "C:\\z.exe \"a\""},
      // Names no program: whether it starts is the platform's to decide.
      {"empty value", std::string("\0", 1), " \"a\""},
      {"empty value without a NUL", "", " \"a\""},
      // With blanks, and naming no file here, so used as stored.
      {"blanks and a tab", std::string(" \t \0", 4), " \t  \"a\"", " \t "},
      {"blanks before a path", std::string("  C:\\z.exe\0", 11),
       "  C:\\z.exe \"a\"", "  C:\\z.exe"},
      {"blanks behind a path", std::string("C:\\z.exe  \0", 11),
       "C:\\z.exe   \"a\"", "C:\\z.exe  "},
  };
  // Only the message loads USER32; starting the editor never does.
  const Calls message_road = {kOpen, kQuery, kLoadUser32, kMessage, kClose};
  for (const ValueCase& c : cases) {
    ResetFakePlatform(c.value);
    EXPECT_EQ(0, RunLauncher("a")) << c.name;
    Calls expected = message_road;
    if (c.started && c.asked)
      expected = {kOpen, kQuery, AskedAbout(c.asked), Started(c.started),
                  kClose};
    else if (c.started)
      expected = {kOpen, kQuery, Started(c.started), kClose};
    EXPECT_EQ(expected, GetFakePlatform().calls) << c.name;
  }
}

}  // namespace
