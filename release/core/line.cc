#include "release/core/line.h"

namespace {

// A part of the piece: when it is full, it is written, and the piece goes
// on.
const int kPartSize = 1024;
wchar_t g_part[kPartSize];
int g_part_length = 0;
PieceKind g_kind = kParagraph;
bool g_error = false;
// Whether no part of the piece has been written yet.
bool g_begins = true;
// The last piece that was no piece going on: what one that goes on keeps.
Piece g_gone_on = {kParagraph, false, false};

void WritePart(bool ends) {
  Piece piece = {g_kind, g_error, g_kind == kDetail};
  if (g_kind == kGoesOn) {
    piece.error = g_gone_on.error;
    piece.indented = g_gone_on.indented;
  } else if (g_begins) {
    g_gone_on = piece;
  }
  g_part[g_part_length] = L'\0';
  WriteLinePart(piece, g_part, g_begins, ends);
  g_part_length = 0;
  g_begins = false;
}

// Appends |letter|; a pair of UTF-16 surrogates stays in one part, so that
// each part converts on its own.
void AppendLetter(wchar_t letter) {
  const int room = letter >= 0xD800 && letter <= 0xDBFF ? 2 : 1;
  if (g_part_length + room > kPartSize - 1)
    WritePart(false);
  g_part[g_part_length++] = letter;
}

void SayPiece(PieceKind kind, bool error, const char* before,
              const wchar_t* path, const char* after) {
  Begin(kind, error);
  AppendText(before);
  AppendPath(path);
  AppendText(after);
  EndLine();
}

}  // namespace

void Begin(PieceKind kind, bool error) {
  g_kind = kind;
  g_error = error;
}

void BeginErrorLine() { Begin(kParagraph, true); }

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
  g_begins = true;
  g_kind = kParagraph;
  g_error = false;
}

void Say(const char* before, const wchar_t* path, const char* after) {
  SayPiece(kParagraph, false, before, path, after);
}

void Complain(const char* before, const wchar_t* path, const char* after) {
  SayPiece(kParagraph, true, before, path, after);
}

void GoOn(const char* before, const wchar_t* path, const char* after) {
  SayPiece(kGoesOn, false, before, path, after);
}

void SayDetail(const char* before, const wchar_t* path, const char* after) {
  SayPiece(kDetail, false, before, path, after);
}
