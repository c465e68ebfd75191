/*
 * Turns what a run says, and what each place came to, into lines of text, and turns such lines
 * back into RunLine values. The writing half keeps no state: it hands each stretch of text to the
 * caller's RunWriter, so one piece may go out over several calls. The reading half walks a buffer
 * by a position the caller holds, one line a call, and tells an outcome from a piece by the line's
 * first letter.
 */
#include "release/core/run_pipe.h"

#include "release/core/wide.h"

namespace {

const wchar_t kLineEnd[] = L"\r\n";

// Reads a number at |*at|, a blank or more before it, up to |end|.
unsigned long ReadNumber(const wchar_t** at, const wchar_t* end) {
  // Without a digit the number stays 0, so a field missing from a record reads as 0, not as a
  // failure.
  unsigned long number = 0;
  while (*at < end && **at == L' ')
    ++*at;
  for (; *at < end && **at >= L'0' && **at <= L'9'; ++*at)
    number = number * 10 + static_cast<unsigned long>(**at - L'0');
  return number;
}

FileKind ReadKind(const wchar_t** at, const wchar_t* end) {
  unsigned long kind = ReadNumber(at, end);
  // The range is checked before the cast, so no number outside the enumeration becomes a FileKind.
  return kind < kFileKindCount ? static_cast<FileKind>(kind) : kUnknownFile;
}

}  // namespace

bool IsRunPipeName(const wchar_t* name) {
  for (const wchar_t* prefix = kRunPipePrefix; *prefix != L'\0';
       ++prefix, ++name) {
    // A name shorter than the prefix differs at its terminator, so the loop never reads past its
    // end.
    if (*name != *prefix)
      return false;
  }
  return true;
}

void WriteRunPart(RunWriter write, const Piece& piece, const wchar_t* part,
                  bool begins, bool ends) {
  if (begins) {
    // ReadRunLine takes the kind from the low two bits, so a kind must stay below 4. Kind 2,
    // indented, on the error output, gives 0x10 + 2 + 4 + 8 = 0x1E.
    const wchar_t mark = static_cast<wchar_t>(
        kPieceMark + piece.kind + (piece.error ? kPieceOnErrors : 0) +
        (piece.indented ? kPieceIndented : 0));
    write(&mark, 1);
  }
  int length = 0;
  while (part[length] != L'\0')
    ++length;
  write(part, length);
  if (ends)
    write(kLineEnd, 2);
}

void WriteRunOutcomes(RunWriter write, const PlaceOutcome* outcomes,
                      int count) {
  for (int i = 0; i < count; ++i) {
    // ReadRunLine reads the fields in this same order; change both together.
    const unsigned long numbers[] = {
        static_cast<unsigned long>(i),
        static_cast<unsigned long>(outcomes[i].before),
        static_cast<unsigned long>(outcomes[i].after),
        outcomes[i].failed ? 1ul : 0ul, outcomes[i].error};
    wchar_t record[64];
    int length = 0;
    record[length++] = kOutcomeMark;
    record[length] = L'\0';
    for (unsigned long number : numbers) {
      if (length > 1)
        AppendWithin(record, 64, &length, L" ");
      AppendDecimal(record, 64, &length, number);
    }
    AppendWithin(record, 64, &length, kLineEnd);
    write(record, length);
  }
}

bool ReadRunLine(const wchar_t* text, int letters, int* at, RunLine* line) {
  int start = *at;
  // After a last line without its end, |*at| is |letters| + 1, hence >= and not ==.
  if (start >= letters)
    return false;
  int next = start;
  while (next < letters && text[next] != L'\n')
    ++next;
  // The first test keeps an empty line from looking at the letter before it.
  int end = next > start && text[next - 1] == L'\r' ? next - 1 : next;
  *at = next + 1;
  line->is_outcome = end > start && text[start] == kOutcomeMark;
  line->piece = {kParagraph, false, false};
  // Points into |text|, with no terminator of its own, so it holds only as long as that buffer
  // does.
  line->said = text + start;
  line->said_length = end - start;
  if (!line->is_outcome) {
    wchar_t mark = end > start ? text[start] : 0;
    if (mark >= kPieceMark && mark < kPieceMark + 0x10) {
      line->piece.kind = static_cast<PieceKind>((mark - kPieceMark) & 3);
      line->piece.error = ((mark - kPieceMark) & kPieceOnErrors) != 0;
      line->piece.indented = ((mark - kPieceMark) & kPieceIndented) != 0;
      ++line->said;
      --line->said_length;
    }
    return true;
  }
  const wchar_t* number = text + start + 1;
  const wchar_t* stop = text + end;
  unsigned long place = ReadNumber(&number, stop);
  // Compared while unsigned, so a huge number gives -1 and can't turn into a valid index in the
  // cast.
  line->place = place < static_cast<unsigned long>(kMostPlaces)
                    ? static_cast<int>(place)
                    : -1;
  line->outcome.before = ReadKind(&number, stop);
  line->outcome.after = ReadKind(&number, stop);
  line->outcome.failed = ReadNumber(&number, stop) != 0;
  line->outcome.error = ReadNumber(&number, stop);
  line->outcome.judged = false;  // not handed on
  return true;
}
