// zarvo-check.exe's sink for its lines (line.h): its output and error
// output, a console or a file; or the set-up window's pipe (run_pipe.h).

#include "release/check/console_sink.h"

#include <windows.h>

#include "release/core/console.h"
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
  if (g_pipe != INVALID_HANDLE_VALUE)
    WriteRunPart(WriteToPipe, piece, part, begins, ends);
  else
    WriteToConsole(piece, part, begins, ends);
}
