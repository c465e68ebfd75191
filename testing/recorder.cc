// Stands in for the configured editor in the end-to-end tests. Writes the show
// state it was started with (-1 for none), on the next line the path of its
// own file, which tells which program ran, on the next the count of launchers
// that its environment carries in ZARVO_LAUNCHERS ("-" for none), and on the
// line after that its exact command line, as Windows holds them in UTF-16,
// in UTF-8 to the file named by ZARVO_RECORD, then ends. The file appears
// whole or not at all.
//
// As an editor that opens a file through Notepad does, it then starts the
// command line ZARVO_AGAIN_COMMAND, ZARVO_AGAIN times in a line: each time
// the count is one less, and the next record goes to ZARVO_RECORD with
// ".again" behind it.

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

namespace {

// Starts ZARVO_AGAIN_COMMAND when ZARVO_AGAIN holds a count above 0.
bool StartAgain(const char* record_path) {
  char again[16];
  DWORD length = GetEnvironmentVariableA("ZARVO_AGAIN", again, sizeof again);
  if (length == 0 || length >= sizeof again || atoi(again) <= 0)
    return true;
  static wchar_t command[32768];
  length = GetEnvironmentVariableW(L"ZARVO_AGAIN_COMMAND", command, 32768);
  if (length == 0 || length >= 32768)
    return false;
  char next_record[MAX_PATH];
  snprintf(next_record, sizeof next_record, "%s.again", record_path);
  snprintf(again, sizeof again, "%d", atoi(again) - 1);
  SetEnvironmentVariableA("ZARVO_AGAIN", again);
  SetEnvironmentVariableA("ZARVO_RECORD", next_record);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  if (!CreateProcessW(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                      &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char record_path[MAX_PATH];
  DWORD length =
      GetEnvironmentVariableA("ZARVO_RECORD", record_path, sizeof record_path);
  if (length == 0 || length >= sizeof record_path - 8)
    return 1;
  char partial_path[MAX_PATH];
  snprintf(partial_path, sizeof partial_path, "%s.part", record_path);

  STARTUPINFOA startup;
  GetStartupInfoA(&startup);
  int show_state =
      (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;
  wchar_t program[MAX_PATH];
  char program_utf8[3 * MAX_PATH];
  DWORD program_length = GetModuleFileNameW(NULL, program, MAX_PATH);
  if (program_length == 0 || program_length == MAX_PATH ||
      WideCharToMultiByte(CP_UTF8, 0, program, -1, program_utf8,
                          sizeof program_utf8, NULL, NULL) == 0)
    return 1;
  char launchers[16];
  length =
      GetEnvironmentVariableA("ZARVO_LAUNCHERS", launchers, sizeof launchers);
  if (length == 0 || length >= sizeof launchers)
    strcpy(launchers, "-");
  char header[32 + sizeof program_utf8];
  int header_length = snprintf(header, sizeof header, "%d\n%s\n%s\n",
                               show_state, program_utf8, launchers);
  // The platform's command-line limit in UTF-16 units, and in UTF-8 up to
  // three bytes for each.
  static char command_line[3 * 32768];
  if (WideCharToMultiByte(CP_UTF8, 0, GetCommandLineW(), -1, command_line,
                          sizeof command_line, NULL, NULL) == 0)
    return 1;

  HANDLE file = CreateFileA(partial_path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE)
    return 1;
  DWORD written;
  BOOL ok = WriteFile(file, header, header_length, &written, NULL) &&
            WriteFile(file, command_line, strlen(command_line), &written, NULL);
  CloseHandle(file);
  if (!ok || !MoveFileExA(partial_path, record_path, MOVEFILE_REPLACE_EXISTING))
    return 1;
  return StartAgain(record_path) ? 0 : 1;
}
