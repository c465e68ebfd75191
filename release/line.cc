/*
 * Builds one line in a static buffer that the functions here share, so text appended before Say or
 * Complain becomes the start of the line they write.
 */
#include "release/line.h"

#include "release/files.h"

namespace {

const int kLineSize = 1024;
wchar_t g_line[kLineSize];
int g_line_length = 0;

void WriteLineOf(bool error, const char* before, const wchar_t* path,
                 const char* after) {
  AppendText(before);
  AppendPath(path);
  AppendText(after);
  EndLine(error);
}

}  // namespace

void AppendText(const char* text) {
  // Stops at 1023 characters, which keeps the last element for the terminator.
  while (*text != '\0' && g_line_length < kLineSize - 1)
    g_line[g_line_length++] = static_cast<wchar_t>(*text++);
  g_line[g_line_length] = L'\0';
}

void AppendPath(const wchar_t* path) {
  while (*path != L'\0' && g_line_length < kLineSize - 1)
    g_line[g_line_length++] = *path++;
  g_line[g_line_length] = L'\0';
}

void AppendNumber(unsigned long number) {
  char digits[16];
  int count = 0;
  // Digits come lowest first, 120 as 0, 2, 1, so they are appended from the back; testing at the
  // end gives 0 its one digit.
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  char text[2] = {0, 0};
  while (count > 0) {
    text[0] = digits[--count];
    AppendText(text);
  }
}

void EndLine(bool error) {
  if (error)
    WriteError(g_line);
  else
    WriteOutput(g_line);
  g_line_length = 0;
  // Without this, an EndLine with nothing appended would write the old line again.
  g_line[0] = L'\0';
}

void Say(const char* before, const wchar_t* path, const char* after) {
  WriteLineOf(false, before, path, after);
}

void Complain(const char* before, const wchar_t* path, const char* after) {
  WriteLineOf(true, before, path, after);
}
