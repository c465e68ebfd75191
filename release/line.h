#ifndef ZARVO_RELEASE_LINE_H_
#define ZARVO_RELEASE_LINE_H_

/// The line that zarvo-check.exe is saying: ASCII text, paths and numbers
/// appended to it in turn, cut short at its end, then written whole to the
/// output or the error output (files.h's WriteOutput, WriteError).

void AppendText(const char* text);
void AppendPath(const wchar_t* path);
void AppendNumber(unsigned long number);

/// Writes the line, to the error output where |error|, and begins the next.
void EndLine(bool error);

/// Says a line of its own, |before|, |path| and |after|, to the output, or
/// to the error output.
void Say(const char* before, const wchar_t* path = L"", const char* after = "");
void Complain(const char* before, const wchar_t* path = L"",
              const char* after = "");

#endif  // ZARVO_RELEASE_LINE_H_
