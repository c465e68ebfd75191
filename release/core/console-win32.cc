// console.h's writing, with Windows' calls.

#include "release/core/console.h"

#include <windows.h>

void WriteToConsole(const Piece& piece, const wchar_t* part, bool begins,
                    bool ends) {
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
