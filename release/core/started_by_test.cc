#include "release/core/started_by.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ListedProcess Listed(unsigned long id, unsigned long parent,
                     const std::wstring& name, unsigned long long started) {
  ListedProcess process = {id, parent, {}, started};
  name.copy(process.name, 63);
  return process;
}

TEST(StartedByTest, OnlyExplorersCmdKeepsTheScriptsWindowOpen) {
  const struct {
    const char* name;
    std::vector<ListedProcess> processes;
    bool by_explorer;
  } cases[] = {
      {"a double-click",
       {Listed(1, 0, L"explorer.exe", 10), Listed(2, 1, L"cmd.exe", 20),
        Listed(3, 2, L"zarvo-check.exe", 30)},
       true},
      {"in other letters",
       {Listed(1, 0, L"EXPLORER.EXE", 10), Listed(2, 1, L"Cmd.exe", 20),
        Listed(3, 2, L"zarvo-check.exe", 30)},
       true},
      {"cmd /c install.cmd from a tool",
       {Listed(1, 0, L"deploy.exe", 10), Listed(2, 1, L"cmd.exe", 20),
        Listed(3, 2, L"zarvo-check.exe", 30)},
       false},
      {"typed at a prompt that Explorer opened",
       {Listed(1, 0, L"explorer.exe", 10), Listed(2, 1, L"cmd.exe", 20),
        Listed(4, 2, L"cmd.exe", 25), Listed(3, 4, L"zarvo-check.exe", 30)},
       false},
      {"its cmd's parent gone, its id Explorer's since",
       {Listed(1, 0, L"explorer.exe", 40), Listed(2, 1, L"cmd.exe", 20),
        Listed(3, 2, L"zarvo-check.exe", 30)},
       false},
      {"started by no cmd",
       {Listed(1, 0, L"explorer.exe", 10), Listed(3, 1, L"zarvo-check.exe", 30)},
       false},
      {"its parent not listed", {Listed(3, 2, L"zarvo-check.exe", 30)}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.by_explorer,
              ScriptStartedByExplorer(c.processes.data(),
                                      static_cast<int>(c.processes.size()), 3))
        << c.name;
  }
}

}  // namespace
