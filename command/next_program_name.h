#ifndef ZARVO_COMMAND_NEXT_PROGRAM_NAME_H_
#define ZARVO_COMMAND_NEXT_PROGRAM_NAME_H_

#include "command/command.h"

/// NextProgramName's rule, for letters of either kind: Windows takes a
/// program's name alike from a command in the code page and in UTF-16.
/// command.cc gives it for the one, command_wide.cc for the other, apart,
/// so that a program that reads no UTF-16 command links none of it.

template <typename Letter>
inline bool NextNameIn(const Letter* command, size_t* head_end, Letter* name,
                       size_t name_size) {
  size_t length = 0;
  while (command[length] != 0)
    ++length;
  // Behind the end: every name has been tried.
  if (*head_end > length)
    return false;
  size_t begin = 0;
  size_t end = *head_end;
  size_t next = length + 1;
  if (NamesQuotedProgram(command)) {
    if (end > 0)
      return false;
    begin = 1;
    end = 1;
    while (command[end] != 0 && command[end] != '"')
      ++end;
  } else {
    while (end < length && !EndsProgramHead(command[end]))
      ++end;
    next = end + 1;
  }
  while (end > begin && command[end - 1] == ' ')
    --end;
  if (end - begin >= name_size)
    return false;
  for (size_t i = begin; i < end; ++i)
    name[i - begin] = command[i];
  name[end - begin] = 0;
  *head_end = next;
  return true;
}

#endif  // ZARVO_COMMAND_NEXT_PROGRAM_NAME_H_
