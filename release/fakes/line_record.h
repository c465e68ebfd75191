#ifndef ZARVO_RELEASE_FAKES_LINE_RECORD_H_
#define ZARVO_RELEASE_FAKES_LINE_RECORD_H_

#include <string>
#include <vector>

#include "release/core/line.h"

/// The native tests' sink for the pieces of line.h: each line said, whole,
/// in UTF-8, to the output or to the error output, as a console lays the
/// pieces out; and each part of a piece as the sink was handed it, in
/// UTF-16, with what the piece is.
struct LineRecord {
  std::vector<std::string> output;
  std::vector<std::string> errors;
  std::vector<std::wstring> parts;
  std::vector<Piece> pieces;
};

/// Empties the record, and fails the test where a line was appended to
/// unbegun since the last reset (UnbegunLines).
LineRecord& ResetLineRecord();

/// Empties the record after a slip that a test made on purpose.
LineRecord& ResetLineRecordAfterSlip();

/// The record, as the sink fills it.
LineRecord& GetLineRecord();

/// |text| in UTF-8, each UTF-16 unit of it as a letter of its own.
std::string Narrow(const std::wstring& text);

#endif  // ZARVO_RELEASE_FAKES_LINE_RECORD_H_
