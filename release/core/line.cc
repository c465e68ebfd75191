#include "release/core/line.h"

namespace {

// A part of the line: when it is full, it is written, and the line goes on.
const int kPartSize = 1024;
wchar_t g_part[kPartSize];
int g_part_length = 0;
bool g_error = false;

void WritePart(bool line_ends) {
  g_part[g_part_length] = L'\0';
  WriteLinePart(g_error, g_part, line_ends);
  g_part_length = 0;
}

// Appends |letter|; a pair of UTF-16 surrogates stays in one part, so that
// each part converts on its own.
void AppendLetter(wchar_t letter) {
  const int room = letter >= 0xD800 && letter <= 0xDBFF ? 2 : 1;
  if (g_part_length + room > kPartSize - 1)
    WritePart(false);
  g_part[g_part_length++] = letter;
}

void WriteLineOf(bool error, const char* before, const wchar_t* path,
                 const char* after) {
  if (error)
    BeginErrorLine();
  AppendText(before);
  AppendPath(path);
  AppendText(after);
  EndLine();
}

}  // namespace

void BeginErrorLine() { g_error = true; }

void AppendText(const char* text) {
  for (; *text != '\0'; ++text)
    AppendLetter(static_cast<wchar_t>(*text));
}

void AppendPath(const wchar_t* path) {
  for (; *path != L'\0'; ++path) {
    if (*path >= 0x20 && *path != 0x7F) {
      AppendLetter(*path);
      continue;
    }
    char code[] = "<U+0000>";
    for (int digit = 0; digit < 4; ++digit)
      code[6 - digit] = "0123456789ABCDEF"[(*path >> (4 * digit)) & 0xF];
    AppendText(code);
  }
}

void AppendNumber(unsigned long number) {
  char digits[16];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  while (count > 0)
    AppendLetter(static_cast<wchar_t>(digits[--count]));
}

void EndLine() {
  WritePart(true);
  g_error = false;
}

void Say(const char* before, const wchar_t* path, const char* after) {
  WriteLineOf(false, before, path, after);
}

void Complain(const char* before, const wchar_t* path, const char* after) {
  WriteLineOf(true, before, path, after);
}
