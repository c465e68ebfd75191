// How forming the editor command grows with the tail: taking the tail off a
// raw command line and building the command from it should cost time in step
// with the tail's length, with no repeated scans of the growing buffer.

#include <benchmark/benchmark.h>
#include <string.h>

#include <string>

#include "command/command.h"

namespace {

const char kEditorPath[] = "C:\\Program Files\\Zarvo\\Zarvo.exe";

void BM_FormEditorCommand(benchmark::State& state) {
  const size_t tail_length = state.range(0);
  std::string tail;
  while (tail.size() < tail_length)
    tail += "my notes ";
  tail.resize(tail_length);
  std::string raw_command_line = "\"C:\\Windows\\notepad.exe\" " + tail;

  static char command[CommandLineBufferSize];
  memcpy(command, kEditorPath, sizeof kEditorPath);
  for (auto _ : state) {
    // Each round starts again from the bare path.
    command[sizeof kEditorPath - 1] = '\0';
    char* argument_tail = ExtractArgumentTail(&raw_command_line[0]);
    bool built = BuildEditorCommand(command, sizeof command, argument_tail);
    benchmark::DoNotOptimize(built);
    benchmark::ClobberMemory();
  }
  if (command[sizeof kEditorPath + tail_length + 1] != '"')
    state.SkipWithError("the command was not formed");
  state.SetComplexityN(tail_length);
  state.SetBytesProcessed(state.iterations() * tail_length);
}

BENCHMARK(BM_FormEditorCommand)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(32000)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
