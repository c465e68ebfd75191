// zarvo-check.exe's sink for its lines (line.h): its output and error
// output, a console or a file; or the set-up window's pipe (run_pipe.h).

#include "release/check/console_sink.h"

#include <windows.h>

#include "release/core/line.h"
#include "release/core/run_pipe.h"

namespace {

HANDLE g_pipe = INVALID_HANDLE_VALUE;

void WriteToPipe(const wchar_t* text, int length) {
  DWORD written;
  WriteFile(g_pipe, text, length * sizeof text[0], &written, NULL);
}

}  // namespace

bool SayToPipe(const wchar_t* name) {
  if (!IsRunPipeName(name))
    return false;
  // Identification alone: whoever made the pipe can't act as this run,
  // which may have administrator rights.
  g_pipe = CreateFileW(name, GENERIC_WRITE, 0, NULL, OPEN_EXISTING,
                       SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, NULL);
  return g_pipe != INVALID_HANDLE_VALUE;
}

void SendOutcomes(const PlaceOutcome* outcomes, int count) {
  if (g_pipe != INVALID_HANDLE_VALUE)
    WriteRunOutcomes(WriteToPipe, outcomes, count);
}

void WriteLinePart(const Piece& piece, const wchar_t* part, bool begins,
                   bool ends) {
  if (g_pipe != INVALID_HANDLE_VALUE) {
    WriteRunPart(WriteToPipe, piece, part, begins, ends);
    return;
  }
  HANDLE handle =
      GetStdHandle(piece.error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  const wchar_t* lead = begins ? ConsoleLead(piece) : L"";
  DWORD written;
  DWORD mode;
  // A console shows any letter; elsewhere the text is in the console's code
  // page, as cmd writes its own.
  if (GetConsoleMode(handle, &mode)) {
    WriteConsoleW(handle, lead, lstrlenW(lead), &written, NULL);
    WriteConsoleW(handle, part, lstrlenW(part), &written, NULL);
    if (ends)
      WriteConsoleW(handle, L"\r\n", 2, &written, NULL);
    return;
  }
  UINT code_page = GetConsoleOutputCP();
  if (code_page == 0)
    code_page = CP_OEMCP;
  // Room for the lead and a part of a piece (line.cc) in any code page: at
  // most four bytes a letter, and the line's end.
  char text[4 * (2 + 1024) + 2];
  int length = 0;
  for (const wchar_t* letter = lead; *letter != L'\0'; ++letter)
    text[length++] = static_cast<char>(*letter);
  if (part[0] != L'\0') {
    int converted = WideCharToMultiByte(code_page, 0, part, -1, text + length,
                                        sizeof text - length - 2, NULL, NULL);
    if (converted == 0)
      return;
    length += converted - 1;  // the NUL
  }
  if (ends) {
    text[length++] = '\r';
    text[length++] = '\n';
  }
  WriteFile(handle, text, length, &written, NULL);
}
