#include "command/command.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

// 32 characters with one blank in "Program Files", so unquoted its first head would be C:\Program.
// The path is also in the list of NamesListedFile, which makes it one that QuoteEditorPath puts in
// quotes.
const char kEditor[] = "C:\\Program Files\\Zarvo\\Zarvo.exe";

// One raw command line and the tail expected from it; |name| labels a failure.
struct TailCase {
  const char* name;
  const char* command_line;
  const char* tail;
};

// The cases pin where the program's name ends: at a blank or, when quoted, right behind the
// closing quote. In "notepad.exe\ta.txt" the scan for a blank runs to the end, so the tail is
// empty.
const TailCase kTailCases[] = {
    {"name alone", "notepad.exe", ""},
    {"name and blanks", "notepad.exe   ", ""},
    {"quoted name alone", "\"C:\\win dows\\notepad.exe\"", ""},
    {"quoted name and blanks", "\"C:\\windows\\notepad.exe\"  ", ""},
    {"empty line", "", ""},
    {"name and file", "notepad.exe a.txt", "a.txt"},
    {"several blanks are all skipped", "notepad.exe    a b.txt", "a b.txt"},
    {"blanks at the end stay", "notepad.exe a.txt  ", "a.txt  "},
    {"quoted name and file", "\"C:\\a b\\notepad.exe\" a.txt", "a.txt"},
    {"text right behind the quoted name", "\"notepad.exe\"a.txt", "a.txt"},
    {"unclosed quote is the whole line", "\"notepad.exe a.txt",
     "\"notepad.exe a.txt"},
    {"lone quote", "\"", "\""},
    {"tab does not end a name", "notepad.exe\ta.txt", ""},
    {"tab after a quoted name is kept", "\"notepad.exe\"\ta.txt", "\ta.txt"},
    {"tab before a quoted name is part of it", "\"\tnotepad.exe\" a.txt",
     "a.txt"},
    {"tab after the blanks is kept", "notepad.exe  \ta.txt", "\ta.txt"},
    {"quoted file", "notepad.exe \"a b.txt\"", "\"a b.txt\""},
    {"quote inside an unquoted name", "note\"pad.exe a.txt", "a.txt"},
    // UTF-8: no byte of a multi-byte letter is a blank or a double quote,
    // not even those that differ from one only in the top bit (Ġ is C4 A0,
    // Ģ is C4 A2).
    {"UTF-8 name and file", "Блокнот.exe Привет мир.txt", "Привет мир.txt"},
    {"UTF-8 letter before the closing quote", "\"C:\\日本語\\メモ\"メモ 1.txt",
     "メモ 1.txt"},
    {"UTF-8 look-alike of a blank", "notepadĠx  Ġa.txt", "Ġa.txt"},
    {"UTF-8 look-alike of a quote", "\"notepadĢx\" a.txt", "a.txt"},
};

TEST(ExtractArgumentTailTest, Table) {
  for (const TailCase& c : kTailCases) {
    // A fresh copy, because ExtractArgumentTail takes a pointer to writable characters and a
    // literal is constant.
    std::string line = c.command_line;
    // For the empty line, &line[0] is the string's own NUL, so the function still has a character
    // to read.
    char* tail = ExtractArgumentTail(&line[0]);
    EXPECT_STREQ(c.tail, tail) << c.name;
    // The tail is a position inside the line, never a copy.
    EXPECT_GE(tail, line.data()) << c.name;
    // Equality is allowed: an empty tail points at the NUL, which lies at line.size().
    EXPECT_LE(tail, line.data() + line.size()) << c.name;
  }
}

// An editor path, a raw command line and the command that the two must form. |path| is used as
// stored, without QuoteEditorPath in between.
struct CommandCase {
  const char* name;
  const char* path;
  const char* command_line;
  const char* command;
};

const CommandCase kCommandCases[] = {
    // Empty tail: the path alone, not even a blank behind it.
    {"no argument", kEditor, "notepad.exe", kEditor},
    {"no argument, blanks behind the name", kEditor, "notepad.exe   ", kEditor},
    {"quoted name, no argument", kEditor, "\"C:\\windows\\notepad.exe\" ",
     kEditor},
    {"tab behind an unquoted name", kEditor, "notepad.exe\ta.txt", kEditor},
    // Neither end quoted: quotes on both sides.
    {"plain file", "C:\\z.exe", "notepad.exe a.txt", "C:\\z.exe \"a.txt\""},
    {"blanks in the file name", "C:\\z.exe", "notepad.exe C:\\my docs\\a b.txt",
     "C:\\z.exe \"C:\\my docs\\a b.txt\""},
    {"one character", "C:\\z.exe", "notepad.exe x", "C:\\z.exe \"x\""},
    {"blanks at the end stay inside", "C:\\z.exe", "notepad.exe a.txt  ",
     "C:\\z.exe \"a.txt  \""},
    {"tab behind a quoted name", "C:\\z.exe", "\"notepad.exe\"\ta.txt",
     "C:\\z.exe \"\ta.txt\""},
    {"inner quotes are kept", "C:\\z.exe", "notepad.exe a\"b",
     "C:\\z.exe \"a\"b\""},
    {"UTF-8 letters at both ends", "C:\\z.exe", "notepad.exe Ģ Привет 📝",
     "C:\\z.exe \"Ģ Привет 📝\""},
    {"UTF-8 look-alike of a closing quote", "C:\\z.exe", "notepad.exe \"aĢ",
     "C:\\z.exe \"aĢ\""},
    // Quoted at both ends: unchanged.
    {"quoted file", "C:\\z.exe", "notepad.exe \"a b.txt\"",
     "C:\\z.exe \"a b.txt\""},
    {"quoted UTF-8 file", "C:\\z.exe", "notepad.exe \"C:\\日本語\\メモ 1.txt\"",
     "C:\\z.exe \"C:\\日本語\\メモ 1.txt\""},
    {"several quoted files", "C:\\z.exe", "notepad.exe \"a.txt\" \"b.txt\"",
     "C:\\z.exe \"a.txt\" \"b.txt\""},
    {"two quotes", "C:\\z.exe", "notepad.exe \"\"", "C:\\z.exe \"\""},
    // Quoted in front only: a quote appended.
    {"opening quote only", "C:\\z.exe", "notepad.exe \"a b.txt",
     "C:\\z.exe \"a b.txt\""},
    {"unclosed quote around the name", "C:\\z.exe", "\"notepad.exe a.txt",
     "C:\\z.exe \"notepad.exe a.txt\""},
    // Quoted behind only: a quote put in front.
    {"closing quote only", "C:\\z.exe", "notepad.exe a b.txt\"",
     "C:\\z.exe \"a b.txt\""},
    // A lone double quote passes as it is.
    {"lone quote", "C:\\z.exe", "notepad.exe \"", "C:\\z.exe \""},
    {"lone quote as the whole line", "C:\\z.exe", "\"", "C:\\z.exe \""},
    // The path is used as read.
    {"path with blanks is not quoted", "C:\\Program Files\\z.exe",
     "notepad.exe a", "C:\\Program Files\\z.exe \"a\""},
    {"empty path", "", "notepad.exe a", " \"a\""},
    {"UTF-8 path", "C:\\Редактор\\z.exe", "notepad.exe a",
     "C:\\Редактор\\z.exe \"a\""},
    {"variables are not expanded", "%ProgramFiles%\\z.exe", "notepad.exe a",
     "%ProgramFiles%\\z.exe \"a\""},
    // Notepad's switches in front of the file are not handed on.
    {"the shell's Print", "C:\\z.exe", "notepad.exe /p C:\\my docs\\a.txt",
     "C:\\z.exe \"C:\\my docs\\a.txt\""},
    {"the shell's Print-to", "C:\\z.exe",
     "\"C:\\Windows\\notepad.exe\" /pt \"C:\\a b.txt\" \"HP\" \"w\" \"p\"",
     "C:\\z.exe \"C:\\a b.txt\""},
    {"a switch alone", "C:\\z.exe", "notepad.exe /p", "C:\\z.exe \"/p\""},
};

// Notepad's switches in front of the file: the file alone reaches the
// editor. Anything else is the tail, whole.
TEST(FindFileInTailTest, Table) {
  const struct {
    const char* name;
    const char* tail;
    std::string file;
  } cases[] = {
      {"print", "/p C:\\my files\\a.txt", "C:\\my files\\a.txt"},
      {"print, in capitals", "/P C:\\a.txt", "C:\\a.txt"},
      {"ANSI", "/a a.txt", "a.txt"},
      {"Unicode, a tab behind", "/W\ta b.txt", "a b.txt"},
      {"blanks and tabs behind the switch", "/p \t  a.txt  ", "a.txt  "},
      {"a quoted file", "/p \"a b.txt\"", "\"a b.txt\""},
      {"print to",
       "/pt \"C:\\my files\\a.txt\" \"HP 4\" \"winspool\" \"USB001\"",
       "\"C:\\my files\\a.txt\""},
      {"print to, in other letters", "/pT C:\\a.txt \"HP 4\"", "C:\\a.txt"},
      {"print to, a tab behind the file", "/PT a.txt\tHP", "a.txt"},
      {"print to, the file alone", "/pt a.txt", "a.txt"},
      {"print to, a quote never closed", "/pt \"C:\\a b.txt HP",
       "\"C:\\a b.txt HP"},
      {"print to, a quote alone", "/pt \"", "\""},
      // Passed on as they are.
      {"no switch", "a.txt /p", "a.txt /p"},
      {"a switch with nothing behind it", "/p", "/p"},
      {"a switch with blanks behind it", "/p   ", "/p   "},
      {"print to with a tab behind it", "/pt\t", "/pt\t"},
      {"a longer word", "/px a.txt", "/px a.txt"},
      {"a word beginning with pt", "/ptx a.txt", "/ptx a.txt"},
      {"a dash", "-p a.txt", "-p a.txt"},
      {"a switch of another program", "/n a.txt", "/n a.txt"},
      {"a slash alone", "/ a.txt", "/ a.txt"},
      {"a blank in front", " /p a.txt", " /p a.txt"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    size_t length = 0;
    const char* file = FindFileInTail(c.tail, &length);
    EXPECT_EQ(c.file, std::string(file, length)) << c.name;
    // A position inside the tail.
    EXPECT_GE(file, c.tail) << c.name;
    EXPECT_LE(file + length, c.tail + strlen(c.tail)) << c.name;
  }
}

TEST(BuildEditorCommandTest, Table) {
  for (const CommandCase& c : kCommandCases) {
    std::string line = c.command_line;
    char command[PathLimit];
    // BuildEditorCommand works in place: it finds the path's end by its NUL and appends there, so
    // the path has to be in the buffer first.
    strcpy(command, c.path);
    // The tail points into |line|, which therefore has to outlive this call.
    EXPECT_TRUE(BuildEditorCommand(command, sizeof command,
                                   ExtractArgumentTail(&line[0])))
        << c.name;
    EXPECT_STREQ(c.command, command) << c.name;
  }
}

// Fills a buffer exactly the size of the result, with a guard byte behind it
// that must survive.
TEST(BuildEditorCommandTest, LongTailsReachTheCommandWhole) {
  // The lengths start just around PathLimit, 260, since that limit is for paths and must not cut a
  // tail short.
  for (size_t length : {259u, 260u, 300u, 5000u, 32000u}) {
    std::string tail(length, 'a');
    // The blank in the middle shows that the tail goes in as one quoted name and is not split.
    tail[length / 2] = ' ';
    std::string expected = std::string(kEditor) + " \"" + tail + "\"";

    // Two bytes more than the text: one for the NUL and one for the guard.
    std::vector<char> command(expected.size() + 2, '#');
    strcpy(command.data(), kEditor);
    // The size passed leaves the guard byte out, so the result and its NUL have exactly the room
    // they need.
    ASSERT_TRUE(
        BuildEditorCommand(command.data(), command.size() - 1, tail.c_str()))
        << length;
    EXPECT_EQ(expected, command.data()) << length;
    EXPECT_EQ('#', command.back()) << length;
  }
}

TEST(BuildEditorCommandTest, LongestTailThatFitsTheCommandLineLimit) {
  std::vector<char> command(CommandLineBufferSize);
  strcpy(command.data(), kEditor);
  // Path, blank, two quotes and the NUL take the rest.
  std::string tail(CommandLineBufferSize - strlen(kEditor) - 4, 'a');
  // With a path of 32 characters the tail has 65535 - 32 - 4 = 65499, and the command 32 + 1 + 2 +
  // 65499 = 65534, which leaves one byte for the NUL.
  ASSERT_TRUE(BuildEditorCommand(command.data(), command.size(), tail.c_str()));
  EXPECT_EQ(CommandLineBufferSize - 1, strlen(command.data()));
  // The last character in front of the NUL is the closing quote, so the tail was not cut.
  EXPECT_EQ('"', command[CommandLineBufferSize - 2]);
}

// A path and a tail whose command is too long for |buffer_size|. The tail is a std::string because
// most of the long ones are built at run time.
struct RefusedCase {
  const char* name;
  size_t buffer_size;
  const char* path;
  std::string tail;
};

// A buffer of |buffer_size| bytes holding |path|, with guard bytes behind it.
std::vector<char> GuardedBuffer(size_t buffer_size, const char* path) {
  // The 16 extra bytes lie past the size the code under test is told. They also keep a small
  // overrun inside the allocation, where it can be seen.
  std::vector<char> buffer(buffer_size + 16, '#');
  strcpy(buffer.data(), path);
  return buffer;
}

// Checks that |buffer| holds |expected| and that no byte behind its NUL, up
// to the end of the guard bytes, was written.
void ExpectHoldsOnly(const char* expected, const std::vector<char>& buffer,
                     const std::string& label) {
  // The text is compared first, as its length decides where the untouched bytes begin.
  EXPECT_STREQ(expected, buffer.data()) << label;
  // This covers the unused bytes within the stated size as well as the guard bytes, so a refused
  // call that wrote part of a tail is noticed too.
  for (size_t i = strlen(expected) + 1; i < buffer.size(); ++i)
    ASSERT_EQ('#', buffer[i]) << label << " wrote byte " << i;
}

TEST(BuildEditorCommandTest, RefusesWhatDoesNotFitAndLeavesThePath) {
  // Each size hits a particular check. With 10 bytes, the 8 of the path and the blank leave 1 for
  // a quoted tail that needs 4; with 9, nothing is left behind the blank and the tail is not even
  // tried.
  const RefusedCase cases[] = {
      // 9 bytes of path and blank, 2 of quotes, 1 NUL.
      {"one byte short", 9 + 100 + 2, "C:\\z.exe", std::string(100, 'a')},
      {"quoted at both ends, one byte short", 9 + 100, "C:\\z.exe",
       "\"" + std::string(98, 'a') + "\""},
      {"only the blank fits", 10, "C:\\z.exe", "a"},
      {"path fills the buffer", 9, "C:\\z.exe", "a"},
      {"past the command-line limit", CommandLineBufferSize, "C:\\z.exe",
       std::string(CommandLineBufferSize, 'a')},
  };
  for (const RefusedCase& c : cases) {
    std::vector<char> command = GuardedBuffer(c.buffer_size, c.path);
    EXPECT_FALSE(
        BuildEditorCommand(command.data(), c.buffer_size, c.tail.c_str()))
        << c.name;
    // The blank is written last, after the tail has fitted, so after a refusal the path must still
    // end at its own NUL.
    ExpectHoldsOnly(c.path, command, c.name);
  }
}

TEST(BuildEditorCommandTest, RefusesAPathWithoutNul) {
  char command[8];
  memset(command, 'p', sizeof command);
  EXPECT_FALSE(BuildEditorCommand(command, sizeof command, "a"));
  // An empty tail adds nothing, yet the call fails as well, because the search for the NUL comes
  // before the look at the tail.
  EXPECT_FALSE(BuildEditorCommand(command, sizeof command, ""));
  // Compared by size, since the buffer has no NUL to stop at.
  EXPECT_EQ(std::string(8, 'p'), std::string(command, sizeof command));
}

// The file system of the tests: these files, and nothing else. Remembers what
// it was asked.
std::vector<std::string> g_asked;

// Stands in for the file system as the NamesFileFunction given to QuoteEditorPath. Names are
// compared byte for byte, so case and every blank count.
bool NamesListedFile(const char* path) {
  static const char* const kFiles[] = {
      kEditor,
      "C:\\Ed\\ed.exe",
      "C:\\Tab\tDir\\ed.exe",
      "C:\\Редактор Zarvo\\ed.exe",
  };
  // Recorded before the lookup, so a path that names nothing is remembered as well.
  g_asked.push_back(path);
  for (const char* file : kFiles) {
    if (strcmp(file, path) == 0)
      return true;
  }
  return false;
}

// A stored editor path and a tail, with the command expected after quoting the path and then
// appending the tail.
struct EditorPathCase {
  const char* name;
  const char* path;
  const char* tail;
  const char* command;
  bool asked;  // whether the file system was asked about the path
};

const EditorPathCase kEditorPathCases[] = {
    {"no blank", "C:\\Ed\\ed.exe", "a.txt", "C:\\Ed\\ed.exe \"a.txt\"", false},
    {"blanks, names a file", kEditor, "a.txt",
     "\"C:\\Program Files\\Zarvo\\Zarvo.exe\" \"a.txt\"", true},
    {"blanks, names a file, no tail", kEditor, "",
     "\"C:\\Program Files\\Zarvo\\Zarvo.exe\"", true},
    {"a tab, names a file", "C:\\Tab\tDir\\ed.exe", "a.txt",
     "\"C:\\Tab\tDir\\ed.exe\" \"a.txt\"", true},
    {"blanks and UTF-8, names a file", "C:\\Редактор Zarvo\\ed.exe", "a.txt",
     "\"C:\\Редактор Zarvo\\ed.exe\" \"a.txt\"", true},
    // Left to the platform, as stored.
    {"blanks, names nothing", "C:\\My Tools\\ed.exe", "a.txt",
     "C:\\My Tools\\ed.exe \"a.txt\"", true},
    {"an option behind the path", "C:\\Ed\\ed.exe -n", "a.txt",
     "C:\\Ed\\ed.exe -n \"a.txt\"", true},
    {"quoted by the user", "\"C:\\Program Files\\Zarvo\\Zarvo.exe\"", "a.txt",
     "\"C:\\Program Files\\Zarvo\\Zarvo.exe\" \"a.txt\"", false},
    {"quoted, with an option", "\"C:\\Program Files\\Zarvo\\Zarvo.exe\" -n",
     "a.txt", "\"C:\\Program Files\\Zarvo\\Zarvo.exe\" -n \"a.txt\"", false},
    {"empty path", "", "a.txt", " \"a.txt\"", false},
};

TEST(QuoteEditorPathTest, Table) {
  for (const EditorPathCase& c : kEditorPathCases) {
    char command[PathLimit];
    strcpy(command, c.path);
    // The record is shared by the whole program, so questions from earlier cases would be counted
    // here.
    g_asked.clear();
    // Quoting has to come before the tail is appended: afterwards the buffer holds path and tail
    // together, which would be taken for one file name.
    EXPECT_TRUE(QuoteEditorPath(command, sizeof command, NamesListedFile))
        << c.name;
    EXPECT_TRUE(BuildEditorCommand(command, sizeof command, c.tail)) << c.name;
    EXPECT_STREQ(c.command, command) << c.name;
    // At most one question, and with the path as it stood before the quotes went in.
    const std::vector<std::string> asked =
        c.asked ? std::vector<std::string>{c.path} : std::vector<std::string>{};
    EXPECT_EQ(asked, g_asked) << c.name;
  }
}

// The two quotes count against the buffer: first the quoted path alone, then
// the whole command.
TEST(QuoteEditorPathTest, QuotesAreCountedAtTheBuffersLimit) {
  const size_t path_length = strlen(kEditor);
  // For the path of 32 characters the sizes are 39, 38, 35, 34 and 33. The quoted path needs 34 +
  // 1 bytes and the whole command 38 + 1, so each success stands next to a size one byte too small
  // for it.
  const struct {
    size_t buffer_size;
    bool quoted;
    bool built;
    const char* command;
  } cases[] = {
      // Quoted path, blank, "a" quoted, NUL.
      {path_length + 2 + 4 + 1, true, true,
       "\"C:\\Program Files\\Zarvo\\Zarvo.exe\" \"a\""},
      {path_length + 2 + 4, true, false,
       "\"C:\\Program Files\\Zarvo\\Zarvo.exe\""},
      {path_length + 2 + 1, true, false,
       "\"C:\\Program Files\\Zarvo\\Zarvo.exe\""},
      {path_length + 2, false, false, kEditor},
      {path_length + 1, false, false, kEditor},
  };
  for (const auto& c : cases) {
    std::vector<char> command = GuardedBuffer(c.buffer_size, kEditor);
    EXPECT_EQ(c.quoted,
              QuoteEditorPath(command.data(), c.buffer_size, NamesListedFile))
        << c.buffer_size;
    // A refused path is not built on; the check below then expects it bare.
    if (c.quoted) {
      EXPECT_EQ(c.built, BuildEditorCommand(command.data(), c.buffer_size, "a"))
          << c.buffer_size;
    }
    // After a refused build this expects the quoted path alone: quoting that succeeded is not
    // undone.
    ExpectHoldsOnly(c.command, command, std::to_string(c.buffer_size));
  }
}

TEST(QuoteEditorPathTest, RefusesAPathWithoutNul) {
  char command[8];
  // Blanks would make this path a candidate for quotes, so the empty record below shows that the
  // missing NUL is found before the file system is asked.
  memset(command, ' ', sizeof command);
  g_asked.clear();
  EXPECT_FALSE(QuoteEditorPath(command, sizeof command, NamesListedFile));
  EXPECT_TRUE(g_asked.empty());
  EXPECT_EQ(std::string(8, ' '), std::string(command, sizeof command));
}

// Every name NextProgramName gives for |command|, in turn, into a buffer of
// |name_size| letters; the same of the command's letters as UTF-16 units,
// one for each byte, which the rule must give alike.
std::vector<std::string> ProgramNames(const char* command,
                                      size_t name_size = 780) {
  std::vector<std::string> names;
  std::vector<char> name(name_size);
  size_t head_end = 0;
  while (NextProgramName(command, &head_end, name.data(), name.size()))
    names.push_back(name.data());
  std::wstring wide;
  for (const char* letter = command; *letter != '\0'; ++letter)
    wide += static_cast<wchar_t>(static_cast<unsigned char>(*letter));
  std::vector<std::string> wide_names;
  std::vector<wchar_t> wide_name(name_size);
  head_end = 0;
  while (NextProgramName(wide.c_str(), &head_end, wide_name.data(),
                         wide_name.size())) {
    std::string narrowed;
    for (const wchar_t* letter = wide_name.data(); *letter != L'\0'; ++letter)
      narrowed += static_cast<char>(*letter);
    wide_names.push_back(narrowed);
  }
  EXPECT_EQ(names, wide_names) << command;
  return names;
}

TEST(NextProgramNameTest, Table) {
  using Names = std::vector<std::string>;
  // In the case of two blanks, ed is followed by blanks at 2 and 3. The first head ends at 2 and
  // the second at 3, where dropping its blank gives ed again, and the third is the whole command.
  // Repeated and empty names are therefore expected.
  const struct {
    const char* name;
    const char* command;
    Names names;
  } cases[] = {
      {"no blank", "C:\\Ed\\ed.exe", {"C:\\Ed\\ed.exe"}},
      {"a tail",
       "C:\\Ed\\ed.exe \"a.txt\"",
       {"C:\\Ed\\ed.exe", "C:\\Ed\\ed.exe \"a.txt\""}},
      {"blanks and tabs each end a head",
       "C:\\My Tools\\Ed\tDir\\ed.exe \"a b\"",
       {"C:\\My", "C:\\My Tools\\Ed", "C:\\My Tools\\Ed\tDir\\ed.exe",
        "C:\\My Tools\\Ed\tDir\\ed.exe \"a",
        "C:\\My Tools\\Ed\tDir\\ed.exe \"a b\""}},
      {"an option behind",
       "C:\\Ed\\ed.exe -n \"a\"",
       {"C:\\Ed\\ed.exe", "C:\\Ed\\ed.exe -n", "C:\\Ed\\ed.exe -n \"a\""}},
      // Blanks at the end of a name are dropped, as Windows drops them.
      {"two blanks", "ed  \"a\"", {"ed", "ed", "ed  \"a\""}},
      {"a blank and a tab", "ed \t\"a\"", {"ed", "ed", "ed \t\"a\""}},
      {"a tab and a blank", "ed\t \"a\"", {"ed", "ed\t", "ed\t \"a\""}},
      {"a blank in front", " ed", {"", " ed"}},
      {"blanks alone", "  ", {"", "", ""}},
      {"empty", "", {""}},
      // Quoted: the one name between the quotes, whatever follows.
      {"quoted", "\"C:\\My Ed\\ed.exe\" \"a.txt\"", {"C:\\My Ed\\ed.exe"}},
      {"quoted, text right behind", "\"C:\\Ed\\ed.exe\"x", {"C:\\Ed\\ed.exe"}},
      {"quoted, a blank inside at the end",
       "\"C:\\Ed\\ed.exe  \" \"a\"",
       {"C:\\Ed\\ed.exe"}},
      {"quoted, a tab inside at the end",
       "\"C:\\Ed\\ed.exe\t\"",
       {"C:\\Ed\\ed.exe\t"}},
      {"an unclosed quote", "\"C:\\My Ed\\ed.exe", {"C:\\My Ed\\ed.exe"}},
      // The closing quote is the tail's opening one.
      {"an unclosed quote and a tail",
       "\"C:\\Ed\\ed.exe \"a.txt\"",
       {"C:\\Ed\\ed.exe"}},
      {"two quotes", "\"\" \"a\"", {""}},
      {"a lone quote", "\"", {""}},
      {"UTF-8",
       "C:\\Мой редактор\\ed.exe \"日本.txt\"",
       {"C:\\Мой", "C:\\Мой редактор\\ed.exe",
        "C:\\Мой редактор\\ed.exe \"日本.txt\""}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.names, ProgramNames(c.command)) << c.name;
}

TEST(NextProgramNameTest, StopsAtTheFirstNameThatDoesNotFit) {
  // A name needs one byte more than its length: abc fits 4 but not 3. In the case with 8 bytes
  // both heads give abc, and the whole command, 8 characters long, is refused for want of its NUL.
  const struct {
    const char* command;
    size_t name_size;
    std::vector<std::string> names;
  } cases[] = {
      {"abc def", 4, {"abc"}},
      {"abc def", 3, {}},
      {"abc  def", 8, {"abc", "abc"}},
      {"\"abc\" def", 4, {"abc"}},
      {"\"abcd\"", 4, {}},
      // Blanks dropped at the end make room.
      {"\"abc   \"", 4, {"abc"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.names, ProgramNames(c.command, c.name_size))
        << c.command << " " << c.name_size;
  }
  // Nothing is written when it does not fit.
  char name[3] = {'#', '#', '#'};
  size_t head_end = 0;
  EXPECT_FALSE(NextProgramName("abc", &head_end, name, sizeof name));
  // A refused call leaves the position where it was, as it moves on only once a name has been
  // written.
  EXPECT_EQ(0u, head_end);
  EXPECT_EQ(std::string("###"), std::string(name, 3));
}

TEST(QuoteArgumentTailTest, QuotedTailFillsItsBufferExactly) {
  char quoted[6];
  EXPECT_TRUE(QuoteArgumentTail("abc", 3, quoted, sizeof quoted));
  EXPECT_STREQ("\"abc\"", quoted);
  memset(quoted, '#', sizeof quoted);
  EXPECT_FALSE(QuoteArgumentTail("abcd", 4, quoted, sizeof quoted));
  EXPECT_EQ(std::string(6, '#'), std::string(quoted, sizeof quoted));
}

}  // namespace
