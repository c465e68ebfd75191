#include "release/core/run_pipe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the writer wrote, as the pipe carries it.
std::wstring g_pipe;

void WriteToPipe(const wchar_t* text, int length) {
  g_pipe.append(text, length);
}

// A piece as the window reads it.
struct ReadPiece {
  PieceKind kind;
  bool error;
  bool indented;
  std::wstring said;
  bool operator==(const ReadPiece& other) const {
    return kind == other.kind && error == other.error &&
           indented == other.indented && said == other.said;
  }
};

// The pieces said and the outcomes, as the window reads them.
struct Read {
  std::vector<ReadPiece> said;
  std::vector<std::pair<int, PlaceOutcome>> outcomes;
};

Read ReadAll(const std::wstring& text) {
  Read read;
  int at = 0;
  RunLine line;
  while (ReadRunLine(text.data(), static_cast<int>(text.size()), &at, &line)) {
    if (line.is_outcome)
      read.outcomes.push_back({line.place, line.outcome});
    else
      read.said.push_back({line.piece.kind, line.piece.error,
                           line.piece.indented,
                           std::wstring(line.said, line.said_length)});
  }
  return read;
}

// A piece said in several parts, an empty one, pieces of each kind, on
// either output, and an outcome of each place, with the last kind of file
// and the largest error: read back as they were written.
TEST(RunPipeTest, WhatARunWritesIsReadBackWhole) {
  g_pipe.clear();
  const std::wstring long_part(1023, L'x');
  const Piece complaint = {kParagraph, true, false};
  WriteRunPart(WriteToPipe, complaint, L"C:\\Windows\\notepad.exe ", true,
               false);
  WriteRunPart(WriteToPipe, complaint, long_part.c_str(), false, false);
  WriteRunPart(WriteToPipe, complaint, L"\xD83D\xDE00 end.", false, true);
  WriteRunPart(WriteToPipe, {kGoesOn, true, false}, L"goes on.", true, true);
  WriteRunPart(WriteToPipe, {kParagraph, false, false}, L"", true, true);
  WriteRunPart(WriteToPipe, {kDetail, false, true}, L"a place", true, true);
  WriteRunPart(WriteToPipe, {kGoesOn, false, true}, L"of it", true, true);
  WriteRunPart(WriteToPipe, {kCommand, false, false}, L"reg delete x", true,
               true);
  const PlaceOutcome outcomes[kMostPlaces] = {
      {kNoFile, kThisLauncher, false, 0, true},
      {kAnotherLauncher, kFolder, true, 4294967295ul, true},
      {kUnknownFile, kAnotherFile, true, 32, true}};
  WriteRunOutcomes(WriteToPipe, outcomes, kMostPlaces);

  Read read = ReadAll(g_pipe);
  EXPECT_EQ((std::vector<ReadPiece>{{kParagraph, true, false,
                                     L"C:\\Windows\\notepad.exe " + long_part +
                                         L"\xD83D\xDE00 end."},
                                    {kGoesOn, true, false, L"goes on."},
                                    {kParagraph, false, false, L""},
                                    {kDetail, false, true, L"a place"},
                                    {kGoesOn, false, true, L"of it"},
                                    {kCommand, false, false, L"reg delete x"}}),
            read.said);
  ASSERT_EQ(3u, read.outcomes.size());
  for (int i = 0; i < kMostPlaces; ++i) {
    EXPECT_EQ(i, read.outcomes[i].first);
    const PlaceOutcome& got = read.outcomes[i].second;
    EXPECT_EQ(outcomes[i].before, got.before) << i;
    EXPECT_EQ(outcomes[i].after, got.after) << i;
    EXPECT_EQ(outcomes[i].failed, got.failed) << i;
    EXPECT_EQ(outcomes[i].error, got.error) << i;
  }
}

// A reader of an older release meets what it does not know: a place
// beyond its places is passed over, a kind of file beyond its kinds can't
// be told. A line that begins with no mark, a blank the letter after the
// marks, is said as it is. The last line may lack its end.
TEST(RunPipeTest, WhatTheReaderDoesNotKnowIsNotTakenForWhatItKnows) {
  std::wstring text = std::wstring(1, kOutcomeMark) + L"3 1 1 0 0\r\n";
  text += std::wstring(1, kOutcomeMark) + L"1 6 7 0 0\r\n";
  text += L" begins with a blank\r\n";
  text += L"cut short";
  Read read = ReadAll(text);
  ASSERT_EQ(2u, read.outcomes.size());
  EXPECT_EQ(-1, read.outcomes[0].first);
  EXPECT_EQ(1, read.outcomes[1].first);
  EXPECT_EQ(kUnknownFile, read.outcomes[1].second.before);
  EXPECT_EQ(kUnknownFile, read.outcomes[1].second.after);
  EXPECT_EQ((std::vector<ReadPiece>{
                {kParagraph, false, false, L" begins with a blank"},
                {kParagraph, false, false, L"cut short"}}),
            read.said);
}

TEST(RunPipeTest, OnlyTheWindowsPipesAreWrittenTo) {
  EXPECT_TRUE(IsRunPipeName(L"\\\\.\\pipe\\zarvo-setup-9-1"));
  EXPECT_FALSE(IsRunPipeName(L"\\\\.\\pipe\\zarvo-setup"));
  EXPECT_FALSE(IsRunPipeName(L"\\\\.\\pipe\\other"));
  EXPECT_FALSE(IsRunPipeName(L"C:\\Windows\\notepad.exe"));
  EXPECT_FALSE(IsRunPipeName(L""));
}

}  // namespace
