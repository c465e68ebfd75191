#include "release/core/line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "release/fakes/line_record.h"

namespace {

using Lines = std::vector<std::string>;

// A line longer than a part of it is said whole, to the output it was
// begun for, and the next line begins anew.
TEST(LineTest, ALineOfAnyLengthIsSaidWhole) {
  LineRecord& lines = ResetLineRecord();
  const std::wstring path = L"C:\\" + std::wstring(2999, L'x');
  BeginErrorLine();
  AppendText("install: ");
  AppendPath(path.c_str());
  AppendNumber(4294967295ul);
  EndLine();
  Say("next");
  EXPECT_EQ(Lines{"install: " + Narrow(path) + "4294967295"}, lines.errors);
  EXPECT_EQ(Lines{"next"}, lines.output);
}

// Each part of a line converts on its own: a pair of UTF-16 surrogates,
// one letter, is never split between two parts, wherever it falls.
TEST(LineTest, NoPartEndsInHalfALetter) {
  for (int before = 1020; before <= 1024; ++before) {
    LineRecord& lines = ResetLineRecord();
    const std::wstring line = std::wstring(before, L'x') + L"\xD83D\xDCDD" +
                              std::wstring(2000, L'y') + L"\xD83D\xDCDD";
    Say("", line.c_str());
    std::wstring joined;
    for (const std::wstring& part : lines.parts) {
      joined += part;
      if (part.empty())
        continue;
      EXPECT_FALSE(part.back() >= 0xD800 && part.back() <= 0xDBFF) << before;
      EXPECT_FALSE(part.front() >= 0xDC00 && part.front() <= 0xDFFF) << before;
    }
    EXPECT_EQ(line, joined) << before;
  }
}

// A control character in a value read from outside is shown, so that it
// neither ends the line nor passes for a line of the tool's own.
TEST(LineTest, ControlCharactersAreShown) {
  LineRecord& lines = ResetLineRecord();
  Say("", L"a\r\nNote: b\t\x7F\x1B");
  EXPECT_EQ(Lines{"a<U+000D><U+000A>Note: b<U+0009><U+007F><U+001B>"},
            lines.output);
}

// Each piece goes to its sink with what it is: a console lays them out as
// lines, a detail and what goes on with it indented, on the stream that the
// line they are wrapped in was begun on, whatever the line before it was.
TEST(LineTest, EachPieceIsHandedOnWithItsKind) {
  LineRecord& lines = ResetLineRecord();
  Say("Notepad's places:");
  SayDetail("", L"C:\\Windows\\notepad.exe", ": nothing");
  BeginErrorLine();
  AppendText("install: it failed,");
  WrapText("and more of why.");
  EndLine();
  Say("Note: a note.");
  Begin(kDetail, kOutput);
  AppendText("What to do,");
  WrapText("on a second line.");
  EndLine();
  Begin(kCommand, kOutput);
  AppendText("reg delete x");
  EndLine();
  Begin(kDetail, kErrorOutput);
  AppendText("a place that failed");
  EndLine();
  const struct {
    PieceKind kind;
    bool error;
    bool indented;
  } kPieces[] = {{kParagraph, false, false}, {kDetail, false, true},
                 {kParagraph, true, false},  {kGoesOn, true, false},
                 {kParagraph, false, false}, {kDetail, false, true},
                 {kGoesOn, false, true},     {kCommand, false, false},
                 {kDetail, true, true}};
  ASSERT_EQ(sizeof kPieces / sizeof kPieces[0], lines.pieces.size());
  for (size_t i = 0; i < lines.pieces.size(); ++i) {
    EXPECT_EQ(kPieces[i].kind, lines.pieces[i].kind) << i;
    EXPECT_EQ(kPieces[i].error, lines.pieces[i].error) << i;
    EXPECT_EQ(kPieces[i].indented, lines.pieces[i].indented) << i;
  }
  EXPECT_EQ((Lines{"Notepad's places:", "  C:\\Windows\\notepad.exe: nothing",
                   "Note: a note.", "  What to do,", "  on a second line.",
                   "reg delete x"}),
            lines.output);
  EXPECT_EQ((Lines{"install: it failed,", "and more of why.",
                   "  a place that failed"}),
            lines.errors);
}

// A line appended to before it is begun is a slip that the tests catch:
// every line says its kind and stream where it begins.
TEST(LineTest, ALineAppendedToUnbegunIsCounted) {
  ResetLineRecord();
  const int before = UnbegunLines();
  AppendText("said unbegun");
  EndLine();
  EXPECT_EQ(before + 1, UnbegunLines());
  // Counted once: the record's check begins from here.
  GetLineRecord();
  ResetLineRecordAfterSlip();
}

}  // namespace
