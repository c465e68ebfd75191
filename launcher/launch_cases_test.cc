// The shared launch cases of testing/launch_cases.txt, each run through
// LauncherMain against the fake. The fake starts whatever WinExec is handed,
// so the cases with a file that is no program are Wine's alone.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "command/command.h"
#include "launcher/launcher.h"
#include "launcher/platform_fake.h"

namespace {

struct LaunchFile {
  std::string path;
  std::string kind;  // "program", "folder", "launcher", "copy" or "text"
};

struct LaunchCase {
  std::string name;
  std::string command_line;
  bool has_value;
  std::string value;
  std::vector<LaunchFile> files;
  std::vector<std::pair<std::string, std::string>> environment;
  std::string started;  // the command started, or "" for the message
  bool back;            // the message, as the program found leads back
};

// How gtest names a case in its output.
void PrintTo(const LaunchCase& c, std::ostream* out) { *out << c.name; }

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

std::string Text(const std::string& field) {
  if (field == "{empty}")
    return "";
  std::string text = field;
  for (size_t at = text.find("{tab}"); at != std::string::npos;
       at = text.find("{tab}", at + 1))
    text.replace(at, 5, "\t");
  return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

LaunchCase Parse(const std::string& line) {
  std::vector<std::string> fields = Split(line, " | ");
  if (fields.size() != 6)
    ADD_FAILURE() << "not a case: " << line;
  fields.resize(6);
  LaunchCase c;
  c.name = fields[0];
  c.command_line = Text(fields[1]);
  c.has_value = fields[2] != "{none}";
  c.value = c.has_value ? Text(fields[2]) : "";
  if (fields[3] != "-") {
    for (std::string entry : Split(fields[3], "; ")) {
      entry = Text(entry);
      size_t kind = entry.rfind('=');
      if (EndsWith(entry, "\\"))
        c.files.push_back({entry.substr(0, entry.size() - 1), "folder"});
      else if (kind != std::string::npos)
        c.files.push_back({entry.substr(0, kind), entry.substr(kind + 1)});
      else
        c.files.push_back({entry, "program"});
    }
  }
  if (fields[4] != "-") {
    for (const std::string& variable : Split(fields[4], "; ")) {
      size_t equals = variable.find('=');
      c.environment.push_back(
          {variable.substr(0, equals), variable.substr(equals + 1)});
    }
  }
  const std::string& outcome = fields[5];
  c.back = outcome == "back";
  if (outcome.compare(0, 7, "starts ") == 0) {
    c.started = Text(outcome.substr(7));
    if (EndsWith(c.started, ", then back")) {
      c.started.resize(c.started.size() - 11);
      c.back = true;
    }
  } else if (outcome != "box" && outcome != "back") {
    ADD_FAILURE() << "no outcome: " << line;
  }
  return c;
}

std::vector<LaunchCase> ReadLaunchCases() {
  std::vector<LaunchCase> cases;
  std::ifstream table(ZARVO_LAUNCH_CASES);
  std::string line;
  while (std::getline(table, line)) {
    if (!line.empty() && line[0] != '#')
      cases.push_back(Parse(line));
  }
  if (cases.empty())
    ADD_FAILURE() << "no cases in " << ZARVO_LAUNCH_CASES;
  return cases;
}

class LaunchCaseTest : public testing::TestWithParam<LaunchCase> {};

TEST_P(LaunchCaseTest, StartsWhatTheTableSays) {
  const LaunchCase& c = GetParam();
  FakePlatform& platform = ResetFakePlatform(c.value + '\0');
  platform.value_exists = c.has_value;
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

  // As the start-up does.
  std::string command_line = c.command_line;
  EXPECT_EQ(0,
            LauncherMain(NULL, NULL, ExtractArgumentTail(&command_line[0]), 1));
  std::vector<std::string> started;
  int messages = 0;
  bool own_file_looked_at = false;
  for (const std::string& call : platform.calls) {
    if (call.compare(0, 8, "WinExec(") == 0)
      started.push_back(call);
    messages += call.compare(0, 12, "MessageBoxA(") == 0;
    own_file_looked_at |= call.compare(0, 19, "GetModuleFileNameA(") == 0;
  }
  if (c.started.empty()) {
    EXPECT_EQ(std::vector<std::string>{}, started);
    EXPECT_EQ(1, messages);
    // Leading back is what the launcher finds on its own file.
    EXPECT_TRUE(own_file_looked_at || !c.back);
  } else {
    EXPECT_EQ(std::vector<std::string>{"WinExec(\"" + c.started + "\", 1)"},
              started);
    EXPECT_EQ(0, messages);
  }
}

std::string TestName(const testing::TestParamInfo<LaunchCase>& info) {
  std::string name;
  bool capital = true;
  for (char c : info.param.name) {
    if (isalnum(static_cast<unsigned char>(c))) {
      name += capital ? static_cast<char>(toupper(c)) : c;
      capital = false;
    } else {
      capital = true;
    }
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Table, LaunchCaseTest,
                         testing::ValuesIn(ReadLaunchCases()), TestName);

}  // namespace
