#include "launcher/editor.h"

#include "command/command.h"

namespace {

const char kEditorPathValue[] = ZARVO_EDITOR_VALUE;

// Windows' own limit on a path, in the UTF-16 code units it converts a
// narrow path to: in UTF-8 a character takes one to four bytes, in a
// double-byte code page one or two, so no count of bytes gives it.
bool FitsPathLimit(const char* path) {
  int characters = MultiByteToWideChar(CP_ACP, 0, path, -1, NULL, 0);
  return characters > 0 && static_cast<size_t>(characters) <= PathLimit;
}

bool NamesFile(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

bool ReadEditorPath(RegQueryValueExAFunction query_value, HKEY key,
                    char* path) {
  DWORD size = EditorPathReadSize;
  if (query_value(key, kEditorPathValue, NULL, NULL,
                  reinterpret_cast<LPBYTE>(path), &size) != ERROR_SUCCESS)
    return false;
  // The stored bytes need not end with a NUL: end them where the read ended,
  // and refuse a value that fills the buffer without one.
  if (size < EditorPathReadSize)
    path[size] = '\0';
  else if (BoundedLength(path, EditorPathReadSize) == EditorPathReadSize)
    return false;
  return true;
}

bool FormEditorCommand(char* command, size_t command_size,
                       const char* argument_tail) {
  return QuoteEditorPath(command, command_size, NamesFile) &&
         BuildEditorCommand(command, command_size, argument_tail);
}

bool FindStartedProgram(const char* command, char* program,
                        size_t program_size) {
  char name[EditorPathReadSize];
  size_t head_end = 0;
  while (NextProgramName(command, &head_end, name, sizeof name)) {
    DWORD found = SearchPathA(NULL, name, ".exe", program_size, program, NULL);
    if (found == 0 || found >= program_size || !FitsPathLimit(program))
      continue;
    // As the start does, a file whose attributes can't be read is taken for
    // a program.
    DWORD attributes = GetFileAttributesA(program);
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      return true;
  }
  return false;
}
