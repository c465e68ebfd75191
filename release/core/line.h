#ifndef ZARVO_RELEASE_CORE_LINE_H_
#define ZARVO_RELEASE_CORE_LINE_H_

/// The line that the release's programs are saying: ASCII text, paths and
/// numbers appended to it in turn, and written whole, however long, a part
/// at a time, to the sink that the program provides (WriteLinePart).

/// Begins a line for the error output; a line goes to the output otherwise.
void BeginErrorLine();

void AppendText(const char* text);
/// Appends |path|, or any text read from outside: a control character, which
/// no path holds but a registry value may, is shown as <U+000D> and the like,
/// so that it neither ends the line nor passes for text of its own.
void AppendPath(const wchar_t* path);
void AppendNumber(unsigned long number);

/// Ends the line, and begins the next.
void EndLine();

/// Says a line of its own, |before|, |path| and |after|, to the output, or
/// to the error output.
void Say(const char* before, const wchar_t* path = L"", const char* after = "");
void Complain(const char* before, const wchar_t* path = L"",
              const char* after = "");

/// Where the lines go: a part of a line, to the output or, where |error|, to
/// the error output, and the line's end where |line_ends|. Each program
/// links one: zarvo-check.exe and seam_asker.exe the console's and the run
/// pipe's (check/console_sink.cc), zarvo-setup.exe the window's
/// (setup/setup_main.cc), and the native tests a record of the lines
/// (fakes/line_record.cc).
void WriteLinePart(bool error, const wchar_t* part, bool line_ends);

#endif  // ZARVO_RELEASE_CORE_LINE_H_
