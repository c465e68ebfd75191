#ifndef ZARVO_RELEASE_CORE_RUN_PIPE_H_
#define ZARVO_RELEASE_CORE_RUN_PIPE_H_

#include "release/core/line.h"
#include "release/core/places.h"

/// How a run of install or uninstall, which the set-up window starts as
/// zarvo-check.exe (with administrator rights, which the window may lack),
/// hands back what it says and each place's outcome: through a named pipe
/// the window makes, and names on the run's command line. The run writes
/// UTF-16 lines, each ended by CR LF: a piece said (line.h), its first
/// letter a mark of its kind (kPieceMark); or, where the first letter is
/// kOutcomeMark, a place's outcome: its number, then before, after, failed
/// and error, in decimal, a blank between each. The writer and the reader
/// are both here, so that they agree; the pipe's two ends are the
/// programs' (check/console_sink.cc, setup/setup_main.cc).

/// Every such pipe's name begins so; the run writes to no other.
inline const wchar_t kRunPipePrefix[] = L"\\\\.\\pipe\\zarvo-setup-";

const wchar_t kOutcomeMark = 0x0001;

/// The mark of a piece: kPieceMark plus its kind, plus kPieceOnErrors
/// where it is on the error output and kPieceIndented where indented.
/// Marks are control characters, which no piece holds (line.h).
const wchar_t kPieceMark = 0x0010;
const wchar_t kPieceOnErrors = 0x0004;
const wchar_t kPieceIndented = 0x0008;

/// Whether |name| is a pipe of the set-up window's, by its prefix.
bool IsRunPipeName(const wchar_t* name);

/// Where the writer's text goes: |length| letters of |text|.
typedef void (*RunWriter)(const wchar_t* text, int length);

/// Writes a part of a piece said (line.h): the piece's mark in front of
/// its first part, where |begins|, and the line's end behind its last,
/// where |ends|.
void WriteRunPart(RunWriter write, const Piece& piece, const wchar_t* part,
                  bool begins, bool ends);

/// Writes each of the |count| |outcomes|, numbered from 0.
void WriteRunOutcomes(RunWriter write, const PlaceOutcome* outcomes, int count);

/// A line of what a run wrote: a place's outcome, or a piece said.
struct RunLine {
  bool is_outcome;
  /// For an outcome: the place's number, or -1 where it is no place this
  /// reader knows, and what the place came to. A kind of file it does not
  /// know is one that can't be told.
  int place;
  PlaceOutcome outcome;
  /// For a piece said: what it is, and its |said_length| letters at
  /// |said|, without its mark and its end. A line without a mark is a
  /// paragraph of the output.
  Piece piece;
  const wchar_t* said;
  int said_length;
};

/// Reads the line of the |letters| letters at |text| that begins at |*at|,
/// and moves |*at| behind it; false when none is left. The last line may
/// lack its end; an empty one there is none.
bool ReadRunLine(const wchar_t* text, int letters, int* at, RunLine* line);

#endif  // ZARVO_RELEASE_CORE_RUN_PIPE_H_
