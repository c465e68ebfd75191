// Stands in for the configured editor in the end-to-end tests. Writes the show
// state it was started with (-1 for none), on the next line the path of its
// own file, which tells which program ran, and on the line after that its
// exact command line, as Windows holds them in UTF-16, in UTF-8 to the file
// named by ZARVO_RECORD, then ends. The file appears whole or not at all.

#include <stdio.h>
#include <string.h>
#include <windows.h>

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
  char header[16 + sizeof program_utf8];
  int header_length = snprintf(header, sizeof header, "%d\n%s\n", show_state,
                               program_utf8);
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
  return 0;
}
