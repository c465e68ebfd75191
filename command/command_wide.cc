// command.h's calls for commands in UTF-16.

#include "command/command.h"
#include "command/next_program_name.h"

// This code also runs without a C runtime, so it calls no library function.

bool NamesQuotedProgram(const wchar_t* command) { return command[0] == L'"'; }

bool EndsProgramHead(wchar_t character) {
  return character == L' ' || character == L'\t';
}

bool NextProgramName(const wchar_t* command, size_t* head_end, wchar_t* name,
                     size_t name_size) {
  return NextNameIn(command, head_end, name, name_size);
}
