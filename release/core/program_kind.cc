/*
 * Decides from facts handed in and makes no Windows call of its own. One path runs a filled
 * StartedProgramFacts through checks in a fixed order, where the first that applies settles the
 * kind. The other puts the names of an open command to the caller's callback, one after another,
 * until one finds a program. The test for a batch ending stands apart: the judging reads
 * |facts.batch| and does not call it.
 */
#include "release/core/program_kind.h"

#include "command/command.h"

namespace {

wchar_t Lower(wchar_t letter) {
  return letter >= L'A' && letter <= L'Z' ? letter - L'A' + L'a' : letter;
}

// Only |text| is folded, so |end| must be in lower case: L"ed.CMD" matches L".cmd", but nothing
// would match L".CMD".
bool EndsWith(const wchar_t* text, int length, const wchar_t* end) {
  int end_length = 0;
  while (end[end_length] != L'\0')
    ++end_length;
  if (length < end_length)
    return false;
  for (int i = 0; i < end_length; ++i) {
    if (Lower(text[length - end_length + i]) != end[i])
      return false;
  }
  return true;
}

}  // namespace

EditorKind KindOfStartedProgram(const StartedProgramFacts& facts) {
  if (!facts.formed)
    return kNoValue;
  if (!facts.found)
    return kNoProgram;
  if (!facts.converted)
    return kUnknownProgram;
  switch (facts.file) {
    case kThisLauncher:
    case kAnotherLauncher:
      return kLauncherProgram;
    case kAnotherFile:
      if (facts.release)
        return kReleaseProgram;
      // Asked before the first bytes: a batch file has no "MZ", and one that can't be read is
      // still run by cmd.
      if (facts.batch)
        return kAnotherProgram;
      if (!facts.readable)
        return kUnknownProgram;
      return facts.head_length == 2 && facts.head[0] == 'M' &&
                     facts.head[1] == 'Z'
                 ? kAnotherProgram
                 : kNoProgramFile;
    case kFolder:
      return kNoProgramFile;
    case kNoFile:
      return kNoProgram;
    default:
      return kUnknownProgram;
  }
}

bool NamesBatchFile(const wchar_t* path) {
  int length = 0;
  while (path[length] != L'\0')
    ++length;
  return EndsWith(path, length, L".bat") || EndsWith(path, length, L".cmd");
}

OpenerKind ProgramOfOpenCommand(const wchar_t* command,
                                ProgramThereFunction there, wchar_t* name,
                                int size) {
  // The first name, kept for where no name finds a program.
  size_t head_end = 0;
  if (size <= 0 ||
      !NextProgramName(command, &head_end, name, static_cast<size_t>(size))) {
    if (size > 0)
      name[0] = L'\0';
    return kOpenerUnknown;
  }
  const OpenerKind first = there(name);
  if (first == kOpenerProgram)
    return first;
  // One buffer for all calls, so two must not overlap. |name| keeps the first name until a later
  // one is taken.
  static wchar_t next[kOpenerNameSize];
  while (NextProgramName(command, &head_end, next, kOpenerNameSize)) {
    if (there(next) == kOpenerProgram) {
      int length = 0;
      while (next[length] != L'\0')
        ++length;
      // The NUL needs room too: with |size| 8, a name of 18 letters is given up, and the first
      // name stays with its own answer.
      if (length >= size)
        break;
      for (int i = 0; i <= length; ++i)
        name[i] = next[i];
      return kOpenerProgram;
    }
  }
  return first;
}
