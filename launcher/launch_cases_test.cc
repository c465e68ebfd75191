// The shared launch cases of testing/launch_cases.txt, each run through
// LauncherMain against the fake, one launcher at a time: a case that starts
// another copy of the launcher runs that copy in turn. The fake starts
// whatever WinExec is handed, so the cases with a file that is no program
// are Wine's alone.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "command/command.h"
#include "launcher/launcher.h"
#include "launcher/platform_fake.h"

namespace {

// How a launcher sees the file system; see the table.
enum View { kEitherView, kWoW64, kNoWoW64 };

struct LaunchFile {
  std::string path;
  std::string kind;  // "program", "folder", "launcher", "copy" or "text"
};

struct LaunchCase {
  int line;
  std::string name;
  std::string launcher;  // the launcher's own file
  View view;
  std::string command_line;
  bool has_value;
  std::string value;
  std::vector<LaunchFile> files;
  std::vector<std::pair<std::string, std::string>> environment;
  std::string started;  // the command started, or "" for the message
  // The launcher that shows the message as the program found leads back to
  // its own file: this one, or the copy it started; "" for none.
  std::string back_at;
};

std::vector<std::string> Split(const std::string& text,
                               const std::string& separator) {
  std::vector<std::string> parts;
  size_t begin = 0;
  for (;;) {
    size_t end = text.find(separator, begin);
    parts.push_back(text.substr(begin, end - begin));
    if (end == std::string::npos)
      return parts;
    begin = end + separator.size();
  }
}

void ReplaceAll(std::string* text, const std::string& token,
                const std::string& by) {
  for (size_t at = text->find(token); at != std::string::npos;
       at = text->find(token, at + by.size()))
    text->replace(at, token.size(), by);
}

// A field's text, its tokens replaced.
std::string Text(const std::string& field) {
  if (field == "{empty}")
    return "";
  std::string text = field;
  ReplaceAll(&text, "{tab}", "\t");
  ReplaceAll(&text, "{blank}", " ");
  return text;
}

bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Reads the case on |line|, the table's line |number|, into |c|. Returns
// "" or, for a line that keeps no rule of the table's grammar, why not.
std::string ParseLaunchCase(const std::string& line, int number,
                            LaunchCase* c) {
  std::vector<std::string> fields = Split(line, " | ");
  if (fields.size() != 7)
    return std::to_string(fields.size()) + " fields, not 7";
  for (const std::string& field : fields) {
    if (field.empty() || field[0] == ' ' || field[field.size() - 1] == ' ')
      return "an empty field, or a blank at a field's end";
  }
  c->line = number;
  c->name = fields[0];
  c->launcher = kFakeLauncherPath;
  c->view = kEitherView;
  if (fields[1] != "-") {
    if (StartsWith(fields[1], "WoW64: ")) {
      c->view = kWoW64;
      c->launcher = Text(fields[1].substr(7));
    } else if (StartsWith(fields[1], "no WoW64: ")) {
      c->view = kNoWoW64;
      c->launcher = Text(fields[1].substr(10));
    } else {
      return "no launcher: -, WoW64: PATH or no WoW64: PATH";
    }
  }
  c->command_line = Text(fields[2]);
  c->has_value = fields[3] != "{none}";
  c->value = c->has_value ? Text(fields[3]) : "";
  if (fields[4] != "-") {
    for (std::string entry : Split(fields[4], "; ")) {
      entry = Text(entry);
      size_t kind = entry.rfind('=');
      if (EndsWith(entry, "\\")) {
        c->files.push_back({entry.substr(0, entry.size() - 1), "folder"});
      } else if (kind != std::string::npos) {
        std::string name = entry.substr(kind + 1);
        if (name != "launcher" && name != "copy" && name != "text")
          return "no such kind of file: " + name;
        c->files.push_back({entry.substr(0, kind), name});
      } else {
        c->files.push_back({entry, "program"});
      }
    }
  }
  if (fields[5] != "-") {
    for (const std::string& variable : Split(fields[5], "; ")) {
      size_t equals = variable.find('=');
      if (equals == std::string::npos)
        return "no NAME=VALUE: " + variable;
      c->environment.push_back(
          {variable.substr(0, equals), Text(variable.substr(equals + 1))});
    }
  }
  const std::string& outcome = fields[6];
  if (StartsWith(outcome, "starts ")) {
    c->started = Text(outcome.substr(7));
    size_t then = c->started.find(", then back at ");
    if (then != std::string::npos) {
      c->back_at = c->started.substr(then + 15);
      c->started.resize(then);
    }
  } else if (outcome == "back") {
    c->back_at = c->launcher;
  } else if (outcome != "box") {
    return "no outcome: starts COMMAND, box or back";
  }
  return "";
}

// Every case of |table|; a failure for each line that is no case.
std::vector<LaunchCase> ReadLaunchCases(const char* table) {
  std::vector<LaunchCase> cases;
  std::ifstream lines(table);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (line.empty() || line[0] == '#')
      continue;
    LaunchCase c;
    std::string why = ParseLaunchCase(line, number, &c);
    if (why.empty())
      cases.push_back(c);
    else
      ADD_FAILURE() << "launch_cases.txt line " << number << ": " << why << ": "
                    << line;
  }
  if (cases.empty())
    ADD_FAILURE() << "no cases in " << table;
  return cases;
}

// Each case in each view it holds for.
struct LaunchCaseInView {
  LaunchCase c;
  bool wow64;
};

// How gtest names a case in its output.
void PrintTo(const LaunchCaseInView& c, std::ostream* out) {
  *out << c.c.name << (c.wow64 ? " on WoW64" : " without WoW64");
}

std::vector<LaunchCaseInView> LaunchCasesInEachView() {
  std::vector<LaunchCaseInView> cases;
  for (const LaunchCase& c : ReadLaunchCases(ZARVO_LAUNCH_CASES)) {
    if (c.view != kNoWoW64)
      cases.push_back({c, true});
    if (c.view != kWoW64)
      cases.push_back({c, false});
  }
  return cases;
}

TEST(LaunchCaseTableTest, RefusesEachMalformedLineByItsNumber) {
  std::ifstream lines(ZARVO_MALFORMED_LAUNCH_CASES);
  std::string line;
  int refused = 0;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (line.empty() || line[0] == '#')
      continue;
    LaunchCase c;
    EXPECT_NE("", ParseLaunchCase(line, number, &c))
        << "line " << number << " taken for a case: " << line;
    ++refused;
  }
  EXPECT_LT(0, refused);
}

// The folder of the file |path|.
std::string FolderOf(const std::string& path) {
  return path.substr(0, path.rfind('\\'));
}

// The identity of the file |path| reaches, as the fake tells it with WoW64's
// redirection as |redirected| says; "" for none.
std::string IdentityOf(const std::string& path, bool redirected) {
  void* redirection = NULL;
  if (!redirected)
    Wow64DisableWow64FsRedirection(&redirection);
  std::string identity;
  HANDLE file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, 0, NULL,
                            OPEN_EXISTING, 0, NULL);
  BY_HANDLE_FILE_INFORMATION information;
  if (file != INVALID_HANDLE_VALUE &&
      GetFileInformationByHandle(file, &information))
    identity = std::to_string(information.dwVolumeSerialNumber) + ":" +
               std::to_string(information.nFileIndexLow);
  if (file != INVALID_HANDLE_VALUE)
    CloseHandle(file);
  if (!redirected)
    Wow64RevertWow64FsRedirection(redirection);
  return identity;
}

// Runs the launcher at |own_path| with |command_line| as the start-up does;
// gives the commands it started and the count of its messages.
std::pair<std::vector<std::string>, int> RunLauncher(
    const std::string& own_path, std::string command_line) {
  FakePlatform& platform = GetFakePlatform();
  platform.own_path = own_path;
  // The start looks in the launcher's own folder first.
  platform.search_folders = {FolderOf(own_path), "C:\\Windows\\System32",
                             "C:\\Windows"};
  platform.calls.clear();
  EXPECT_EQ(0,
            LauncherMain(NULL, NULL, ExtractArgumentTail(&command_line[0]), 1));
  std::vector<std::string> started;
  int messages = 0;
  for (const std::string& call : platform.calls) {
    if (StartsWith(call, "WinExec("))
      started.push_back(call);
    messages += StartsWith(call, "MessageBoxA(");
  }
  return {started, messages};
}

class LaunchCaseTest : public testing::TestWithParam<LaunchCaseInView> {};

TEST_P(LaunchCaseTest, StartsWhatTheTableSays) {
  const LaunchCase& c = GetParam().c;
  FakePlatform& platform = ResetFakePlatform(c.value + '\0');
  platform.wow64 = GetParam().wow64;
  platform.value_exists = c.has_value;
  // The launcher's own file where the case puts it; C:\zarvo's launcher
  // then is another copy.
  platform.files[kFakeLauncherPath] = FakeFile();
  platform.files[c.launcher] =
      FakeFile(FILE_ATTRIBUTE_ARCHIVE, kFakeLauncherIndex);
  for (const LaunchFile& file : c.files) {
    if (file.kind == "text")
      GTEST_SKIP() << "the fake starts any file";
    if (file.kind == "folder")
      platform.files[file.path] = FILE_ATTRIBUTE_DIRECTORY;
    else if (file.kind == "launcher")
      platform.files[file.path] =
          FakeFile(FILE_ATTRIBUTE_ARCHIVE, kFakeLauncherIndex);
    else
      platform.files[file.path] = FILE_ATTRIBUTE_ARCHIVE;
  }
  for (const auto& variable : c.environment)
    platform.environment[variable.first] = variable.second;

  auto run = RunLauncher(c.launcher, c.command_line);
  bool own_file_looked_at = false;
  for (const std::string& call : platform.calls)
    own_file_looked_at |= StartsWith(call, "GetModuleFileNameA(");
  if (c.started.empty()) {
    EXPECT_EQ(std::vector<std::string>{}, run.first);
    EXPECT_EQ(1, run.second);
    // Leading back is what the launcher finds on its own file.
    EXPECT_TRUE(own_file_looked_at || c.back_at.empty());
    return;
  }
  EXPECT_EQ(std::vector<std::string>{"WinExec(\"" + c.started + "\", 1)"},
            run.first);
  EXPECT_EQ(0, run.second);
  if (c.back_at.empty())
    return;

  // The program started is the copy of the launcher that names its own file
  // |back_at|: the file it reaches in the first launcher's view, which the
  // second sees with the redirection off. That copy, started in turn with
  // the count handed on, finds itself.
  std::string program = c.started.substr(0, c.started.find(' '));
  EXPECT_NE("", IdentityOf(program, true));
  EXPECT_EQ(IdentityOf(program, true), IdentityOf(c.back_at, false));
  EXPECT_EQ("1", platform.environment["ZARVO_LAUNCHERS"]);
  auto second = RunLauncher(c.back_at, c.started);
  EXPECT_EQ(std::vector<std::string>{}, second.first);
  EXPECT_EQ(1, second.second);
}

std::string TestName(const testing::TestParamInfo<LaunchCaseInView>& info) {
  std::string name;
  bool capital = true;
  for (char c : info.param.c.name) {
    if (isalnum(static_cast<unsigned char>(c))) {
      name += capital ? static_cast<char>(toupper(c)) : c;
      capital = false;
    } else {
      capital = true;
    }
  }
  return name + (info.param.wow64 ? "OnWoW64" : "WithoutWoW64");
}

INSTANTIATE_TEST_SUITE_P(Table, LaunchCaseTest,
                         testing::ValuesIn(LaunchCasesInEachView()), TestName);

}  // namespace
