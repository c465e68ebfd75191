#include "command/command.h"

#include "command/next_program_name.h"

// This code also runs without a C runtime, so it calls no library function.

size_t StringLength(const char* text) {
  size_t length = 0;
  while (text[length] != '\0')
    ++length;
  return length;
}

size_t BoundedLength(const char* buffer, size_t buffer_size) {
  size_t length = 0;
  while (length < buffer_size && buffer[length] != '\0')
    ++length;
  return length;
}

char* ExtractArgumentTail(char* command_line) {
  char* position = command_line;
  if (*position == '"') {
    ++position;
    while (*position != '\0' && *position != '"')
      ++position;
    // Without a closing quote there is no telling where the name ends, so
    // the whole line is passed on.
    if (*position == '\0')
      return command_line;
    ++position;
  } else {
    while (*position != '\0' && *position != ' ')
      ++position;
  }
  while (*position == ' ')
    ++position;
  return position;
}

namespace {

bool IsBlankOrTab(char character) {
  return character == ' ' || character == '\t';
}

char LowerAsciiLetter(char character) {
  return character >= 'A' && character <= 'Z'
             ? static_cast<char>(character - 'A' + 'a')
             : character;
}

}  // namespace

const char* FindFileInTail(const char* argument_tail, size_t* file_length) {
  *file_length = StringLength(argument_tail);
  if (argument_tail[0] != '/')
    return argument_tail;
  // Each letter is looked at only where the one before it is no NUL.
  char letter = LowerAsciiLetter(argument_tail[1]);
  size_t switch_length = 0;
  if ((letter == 'a' || letter == 'w' || letter == 'p') &&
      IsBlankOrTab(argument_tail[2]))
    switch_length = 2;
  else if (letter == 'p' && LowerAsciiLetter(argument_tail[2]) == 't' &&
           IsBlankOrTab(argument_tail[3]))
    switch_length = 3;
  else
    return argument_tail;
  const char* file = argument_tail + switch_length;
  while (IsBlankOrTab(*file))
    ++file;
  // A switch with nothing behind it names no file: the tail is passed on.
  if (*file == '\0')
    return argument_tail;
  size_t rest = *file_length - static_cast<size_t>(file - argument_tail);
  if (switch_length == 2) {
    *file_length = rest;
    return file;
  }
  size_t end = 0;
  if (file[0] == '"') {
    end = 1;
    while (end < rest && file[end] != '"')
      ++end;
    if (end < rest)
      ++end;  // the closing quote
  } else {
    while (end < rest && !IsBlankOrTab(file[end]))
      ++end;
  }
  *file_length = end;
  return file;
}

bool QuoteArgumentTail(const char* file, size_t file_length, char* quoted,
                       size_t quoted_size) {
  bool quote_in_front = file_length > 0 && file[0] != '"';
  bool quote_behind = file_length > 0 && file[file_length - 1] != '"';
  size_t quoted_length = file_length + quote_in_front + quote_behind;
  if (quoted_length >= quoted_size)
    return false;

  char* out = quoted;
  if (quote_in_front)
    *out++ = '"';
  for (size_t i = 0; i < file_length; ++i)
    *out++ = file[i];
  if (quote_behind)
    *out++ = '"';
  *out = '\0';
  return true;
}

bool NamesQuotedProgram(const char* command) { return command[0] == '"'; }

bool EndsProgramHead(char character) {
  return character == ' ' || character == '\t';
}



bool NextProgramName(const char* command, size_t* head_end, char* name,
                     size_t name_size) {
  return NextNameIn(command, head_end, name, name_size);
}

bool QuoteEditorPath(char* command, size_t command_size,
                     NamesFileFunction names_file) {
  size_t path_length = BoundedLength(command, command_size);
  if (path_length == command_size)
    return false;
  // A path that Windows takes whole as it stands needs no quotes, and one
  // that begins with a quote was quoted by whoever stored it. One that names
  // no file as a whole may carry options behind the program's name; it is
  // left to the platform.
  size_t head_end = 0;
  while (head_end < path_length && !EndsProgramHead(command[head_end]))
    ++head_end;
  if (head_end == path_length || NamesQuotedProgram(command) ||
      !names_file(command))
    return true;

  if (path_length + 2 >= command_size)
    return false;
  for (size_t i = path_length; i > 0; --i)
    command[i] = command[i - 1];
  command[0] = '"';
  command[path_length + 1] = '"';
  command[path_length + 2] = '\0';
  return true;
}

bool BuildEditorCommand(char* command, size_t command_size,
                        const char* argument_tail) {
  size_t path_length = BoundedLength(command, command_size);
  if (path_length == command_size)
    return false;
  if (*argument_tail == '\0')
    return true;

  // The quoted file goes in behind the blank first, so a file that does not
  // fit leaves the path as it was.
  size_t file_length;
  const char* file = FindFileInTail(argument_tail, &file_length);
  size_t blank_and_path = path_length + 1;
  if (blank_and_path >= command_size ||
      !QuoteArgumentTail(file, file_length, command + blank_and_path,
                         command_size - blank_and_path))
    return false;
  command[path_length] = ' ';
  return true;
}
