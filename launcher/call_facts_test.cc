// The fake's Windows calls held to testing/call_facts.txt, as the emulator's
// are by call_facts_test.py.

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "launcher/platform_fake.h"

namespace {

// Each line of the table becomes one fact, and each fact one run of the parameterized test. A run
// sets up the fake afresh, makes the call the fact names and compares the answer with the table's
// result. Everything stays text from the table to the comparison, so Ask must spell its answers
// exactly as the table does. The fake's state is shared by the whole process, which is why
// SetUpTheWorld has to come before Ask.
struct CallFact {
  std::string fact;
  std::string argument;
  std::string result;
};

// gtest finds this by argument-dependent lookup, so it must stay in CallFact's namespace; a
// failure then shows the fact readably.
void PrintTo(const CallFact& fact, std::ostream* out) {
  *out << fact.fact << " | " << fact.argument << " | " << fact.result;
}

std::vector<CallFact> ReadCallFacts() {
  std::vector<CallFact> facts;
  std::ifstream table(ZARVO_CALL_FACTS);
  std::string line;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    size_t first = line.find(" | ");
    // When the first separator is missing, npos + 3 wraps to 2, a harmless start; the check below
    // refuses the line.
    size_t second = line.find(" | ", first + 3);
    if (first == std::string::npos || second == std::string::npos) {
      ADD_FAILURE() << "not a fact: " << line;
      continue;
    }
    // What Wine gives, where it differs, is Wine's test's alone.
    size_t wine = line.find(" | Wine: ", second + 3);
    // For "open key | abc | 2", first is 8 and second is 14: the argument is 3 characters from 11,
    // the result starts at 17.
    facts.push_back({line.substr(0, first),
                     line.substr(first + 3, second - first - 3),
                     line.substr(second + 3, wine == std::string::npos
                                                 ? std::string::npos
                                                 : wine - second - 3)});
  }
  // An empty table would make no tests, and so nothing that could fail.
  if (facts.empty())
    ADD_FAILURE() << "no facts in " << ZARVO_CALL_FACTS;
  return facts;
}

// |text| with each <XX> as the byte XX.
std::string Bytes(const std::string& text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    // "<E9>" becomes the one byte 0xE9; a '<' without a '>' three places on is copied as it
    // stands.
    if (text[i] == '<' && i + 3 < text.size() && text[i + 3] == '>') {
      bytes +=
          static_cast<char>(strtol(text.substr(i + 1, 2).c_str(), NULL, 16));
      i += 3;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

// The files and the setting that the table's facts are about.
void SetUpTheWorld() {
  FakePlatform& platform =
      ResetFakePlatform(std::string("C:\\Tools\\ed.exe") + '\0');
  platform.files["C:\\Tools\\ed.exe"] = FILE_ATTRIBUTE_ARCHIVE;
  platform.files["C:\\Tools.d\\ed.exe"] = FILE_ATTRIBUTE_ARCHIVE;
  platform.files["C:\\Tools\\Sub"] = FILE_ATTRIBUTE_DIRECTORY;
  // This file and the next reuse the launcher's index, so the index alone can't tell them from it.
  platform.files["D:\\ed.exe"] =
      FakeFile(FILE_ATTRIBUTE_ARCHIVE, kFakeLauncherIndex, 0xD15C);
  platform.files["C:\\Tools\\high.exe"] = FakeFile(
      FILE_ATTRIBUTE_ARCHIVE, kFakeLauncherIndex, FakeFile::kFakeVolume, 1);
  // Ten characters: with the NUL, a buffer needs 11 bytes.
  platform.environment["ZARVO_LAUNCHERS"] = "0000000004";
}

std::string Number(unsigned long number, const char* format = "%lu") {
  char text[32];
  snprintf(text, sizeof text, format, number);
  return text;
}

// What the fake gives for |fact|, as the table writes it.
std::string Ask(const CallFact& fact) {
  const char* argument = fact.argument.c_str();
  // The zeros end text that a call leaves without a NUL. Sizes taken from the table must stay
  // within this buffer.
  std::vector<char> buffer(780 + 1, '\0');
  if (fact.fact == "open key") {
    HKEY key = NULL;
    return Number(
        RegOpenKeyExA(HKEY_CURRENT_USER, argument, 0, KEY_QUERY_VALUE, &key));
  }
  if (fact.fact == "read value") {
    HKEY key = NULL;
    RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zarvo", 0, KEY_QUERY_VALUE,
                  &key);
    DWORD size = 780;
    return Number(RegQueryValueExA(key, argument, NULL, NULL,
                                   reinterpret_cast<LPBYTE>(&buffer[0]),
                                   &size));
  }
  if (fact.fact == "own name in") {
    DWORD result = GetModuleFileNameA(NULL, &buffer[0], atoi(argument));
    return Number(result) + " " + std::string(&buffer[0]);
  }
  if (fact.fact == "characters") {
    const std::string text = Bytes(fact.argument);
    // The length -1 makes the count include the NUL: "ab" gives 3.
    return Number(MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, NULL, 0));
  }
  if (fact.fact == "attributes") {
    DWORD attributes = GetFileAttributesA(argument);
    // INVALID_FILE_ATTRIBUTES has every bit set, the folder bit too, so it must be tested first.
    return attributes == INVALID_FILE_ATTRIBUTES          ? "none"
           : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? "folder"
                                                          : "file";
  }
  if (fact.fact == "search") {
    DWORD found = SearchPathA(NULL, argument, ".exe", 780, &buffer[0], NULL);
    // A result of 780 or more is the size needed, not a length written.
    return found == 0 || found >= 780 ? "none" : std::string(&buffer[0]);
  }
  if (fact.fact == "identity") {
    HANDLE file =
        CreateFileA(argument, FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
      return "none";
    BY_HANDLE_FILE_INFORMATION information;
    BOOL told = GetFileInformationByHandle(file, &information);
    // Closed before the result is looked at, so that a failure leaves no handle open.
    CloseHandle(file);
    if (!told)
      return "none";
    return Number(information.dwVolumeSerialNumber, "%lX") + " " +
           Number(information.nFileIndexHigh, "%lX") + " " +
           Number(information.nFileIndexLow, "%lX");
  }
  if (fact.fact == "environment") {
    return Number(
        GetEnvironmentVariableA("ZARVO_LAUNCHERS", &buffer[0], atoi(argument)));
  }
  ADD_FAILURE() << "no such fact: " << fact.fact;
  return "";
}

class CallFactTest : public testing::TestWithParam<CallFact> {};

TEST_P(CallFactTest, TheFakeGivesWhatWindowsGives) {
  SetUpTheWorld();
  EXPECT_EQ(GetParam().result, Ask(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Table, CallFactTest,
                         testing::ValuesIn(ReadCallFacts()));

}  // namespace
