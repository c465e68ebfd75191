#include "release/core/arguments.h"

namespace {

bool Put(wchar_t* command, int size, int* length, wchar_t letter) {
  if (*length >= size - 1)
    return false;
  command[(*length)++] = letter;
  return true;
}

}  // namespace

bool AppendArgument(wchar_t* command, int size, int* length,
                    const wchar_t* text) {
  const int start = *length;
  bool fits = Put(command, size, length, L'"');
  for (const wchar_t* at = text; fits; ++at) {
    int backslashes = 0;
    while (*at == L'\\') {
      ++backslashes;
      ++at;
    }
    // In front of a double quote, or of the closing one, each backslash
    // is doubled; elsewhere they stand as they are.
    const bool before_quote = *at == L'"' || *at == L'\0';
    for (int i = 0; i < (before_quote ? 2 * backslashes : backslashes) && fits;
         ++i)
      fits = Put(command, size, length, L'\\');
    if (*at == L'\0')
      break;
    if (*at == L'"' && fits)
      fits = Put(command, size, length, L'\\');
    fits = fits && Put(command, size, length, *at);
  }
  fits = fits && Put(command, size, length, L'"');
  if (!fits)
    *length = start;
  command[*length] = L'\0';
  return fits;
}
