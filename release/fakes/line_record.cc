#include "release/fakes/line_record.h"

#include <gtest/gtest.h>

#include "release/core/line.h"

namespace {

LineRecord g_record;
int g_unbegun = 0;

}  // namespace

LineRecord& ResetLineRecord() {
  // Every line that the code under test said was begun with its kind and
  // stream.
  EXPECT_EQ(g_unbegun, UnbegunLines()) << "lines appended to unbegun";
  g_unbegun = UnbegunLines();
  g_record = LineRecord();
  return g_record;
}

LineRecord& ResetLineRecordAfterSlip() {
  g_unbegun = UnbegunLines();
  g_record = LineRecord();
  return g_record;
}

LineRecord& GetLineRecord() { return g_record; }

std::string Narrow(const std::wstring& text) {
  std::string utf8;
  for (wchar_t letter : text) {
    unsigned long code = static_cast<unsigned long>(letter);
    if (code < 0x80) {
      utf8 += static_cast<char>(code);
    } else if (code < 0x800) {
      utf8 += static_cast<char>(0xC0 | (code >> 6));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      utf8 += static_cast<char>(0xE0 | (code >> 12));
      utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return utf8;
}

void WriteLinePart(const Piece& piece, const wchar_t* part, bool begins, bool) {
  std::vector<std::string>& lines =
      piece.error ? g_record.errors : g_record.output;
  g_record.parts.push_back(part);
  g_record.pieces.push_back(piece);
  if (begins)
    lines.push_back(Narrow(ConsoleLead(piece)));
  lines.back() += Narrow(part);
}
