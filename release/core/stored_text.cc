#include "release/core/stored_text.h"

int TakenTextLength(const wchar_t* text, int units, int room) {
  if (units > room)
    units = room;
  for (int i = 0; i < units; ++i) {
    if (text[i] == L'\0')
      return i;
  }
  return units < room ? units : -1;
}

int EndStoredText(wchar_t* text, int units, int room) {
  int length = TakenTextLength(text, units, room);
  text[length < 0 ? 0 : length] = L'\0';
  return length;
}
