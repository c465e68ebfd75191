#include "release/core/line.h"

#include "release/core/shown_text.h"

namespace {

// The line under way, from Begin to EndLine: the piece it is in now, its
// stream and indent, and the part of it not yet written: when it is full,
// it is written, and the piece goes on.
const int kPartSize = 1024;
wchar_t g_part[kPartSize];
int g_part_length = 0;
bool g_begun = false;
Piece g_piece = {kParagraph, false, false};
// Whether no part of the piece has been written yet.
bool g_begins = true;
int g_unbegun = 0;

void WritePart(bool ends) {
  g_part[g_part_length] = L'\0';
  WriteLinePart(g_piece, g_part, g_begins, ends);
  g_part_length = 0;
  g_begins = false;
}

// Appends |letter|; a pair of UTF-16 surrogates stays in one part, so that
// each part converts on its own.
void AppendLetter(wchar_t letter) {
  if (!g_begun) {
    ++g_unbegun;
    Begin(kParagraph, kOutput);
  }
  const int room = letter >= 0xD800 && letter <= 0xDBFF ? 2 : 1;
  if (g_part_length + room > kPartSize - 1)
    WritePart(false);
  g_part[g_part_length++] = letter;
}

void SayPiece(PieceKind kind, Stream stream, const char* before,
              const wchar_t* path, const char* after) {
  Begin(kind, stream);
  AppendText(before);
  AppendPath(path);
  AppendText(after);
  EndLine();
}

}  // namespace

void Begin(PieceKind kind, Stream stream) {
  g_piece = {kind, stream == kErrorOutput, kind == kDetail};
  g_begins = true;
  g_part_length = 0;
  g_begun = true;
}

void BeginErrorLine() { Begin(kParagraph, kErrorOutput); }

void Wrap() {
  if (!g_begun) {
    ++g_unbegun;
    Begin(kParagraph, kOutput);
  }
  WritePart(true);
  g_piece.kind = kGoesOn;
  g_begins = true;
}

void WrapText(const char* text) {
  Wrap();
  AppendText(text);
}

int UnbegunLines() { return g_unbegun; }

void AppendText(const char* text) {
  for (; *text != '\0'; ++text)
    AppendLetter(static_cast<wchar_t>(*text));
}

void AppendPath(const wchar_t* path) {
  int left = 0;
  while (path[left] != L'\0')
    ++left;
  while (left > 0) {
    wchar_t shown[kShownLetterSize];
    int shown_length = 0;
    int units = ShowLetter(path, left, shown, &shown_length);
    for (int i = 0; i < shown_length; ++i)
      AppendLetter(shown[i]);
    path += units;
    left -= units;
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
  if (!g_begun) {
    ++g_unbegun;
    Begin(kParagraph, kOutput);
  }
  WritePart(true);
  g_begun = false;
}

void Say(const char* before, const wchar_t* path, const char* after) {
  SayPiece(kParagraph, kOutput, before, path, after);
}

void Complain(const char* before, const wchar_t* path, const char* after) {
  SayPiece(kParagraph, kErrorOutput, before, path, after);
}

void SayDetail(const char* before, const wchar_t* path, const char* after) {
  SayPiece(kDetail, kOutput, before, path, after);
}
