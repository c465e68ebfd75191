#ifndef ZARVO_RELEASE_FAKES_LINE_RECORD_H_
#define ZARVO_RELEASE_FAKES_LINE_RECORD_H_

#include <string>
#include <vector>

/// The native tests' sink for the lines of line.h: each line said, whole,
/// in UTF-8, to the output or to the error output; and each part of a line
/// as the sink was handed it, in UTF-16.
struct LineRecord {
  std::vector<std::string> output;
  std::vector<std::string> errors;
  std::vector<std::wstring> parts;
  /// Whether the last line of each is still being said.
  bool output_open = false;
  bool errors_open = false;
};

/// Empties the record.
LineRecord& ResetLineRecord();

/// The record, as the sink fills it.
LineRecord& GetLineRecord();

/// |text| in UTF-8, each UTF-16 unit of it as a letter of its own.
std::string Narrow(const std::wstring& text);

#endif  // ZARVO_RELEASE_FAKES_LINE_RECORD_H_
