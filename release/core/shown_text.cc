/*
 * Makes text from outside readable by replacing letters that act on the display with their code in
 * angle brackets. AppendShown walks the text letter by letter: ShowLetter joins surrogates and
 * asks ShownAsItStands whether to copy the letter or spell its number, and Put adds the result if
 * it fits. The tables are constant and all results go to the caller's buffers.
 */
#include "release/core/shown_text.h"

namespace {

// Unicode's format characters (category Cf), as ranges of code points.
const struct {
  // Both ends belong to the range.
  unsigned long first;
  unsigned long last;
} kFormat[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},
    {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},
    {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},
    {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

bool IsSurrogate(unsigned long unit) {
  return unit >= 0xD800 && unit <= 0xDFFF;
}

bool Put(wchar_t* buffer, int size, int* length, const wchar_t* units,
         int count) {
  // One unit is kept for the terminator. The check comes before any copying, so a refused letter
  // leaves the buffer and |*length| as they were.
  if (*length + count > size - 1)
    return false;
  for (int i = 0; i < count; ++i)
    buffer[(*length)++] = units[i];
  buffer[*length] = L'\0';
  return true;
}

// The letter's number as it is shown: <U+XXXX>, or <U+XXXXX> above the
// first plane.
int Number(unsigned long code, wchar_t* shown) {
  const char kDigits[] = "0123456789ABCDEF";
  int length = 0;
  shown[length++] = L'<';
  shown[length++] = L'U';
  shown[length++] = L'+';
  // Five digits are enough: the highest code ShownAsItStands refuses is 0xE007F. The longest
  // result is thus 9 units, within kShownLetterSize; it gets no terminator.
  int digits = code > 0xFFFF ? 5 : 4;
  for (int digit = digits - 1; digit >= 0; --digit)
    shown[length++] = static_cast<wchar_t>(kDigits[(code >> (4 * digit)) & 0xF]);
  shown[length++] = L'>';
  return length;
}

}  // namespace

bool ShownAsItStands(unsigned long code) {
  // ShowLetter joins whole pairs first, so a surrogate coming from there is a lone half.
  if (code < 0x20 || (code >= 0x7F && code <= 0x9F) || IsSurrogate(code))
    return false;
  for (const auto& range : kFormat) {
    if (code >= range.first && code <= range.last)
      return false;
  }
  return true;
}

int ShowLetter(const wchar_t* text, int count, wchar_t* shown,
               int* shown_length) {
  // Reads a unit at once, so |count| must be at least 1.
  unsigned long code = static_cast<unsigned long>(text[0]);
  int units = 1;
  // A pair of surrogates is one letter.
  if (code >= 0xD800 && code <= 0xDBFF && count > 1) {
    unsigned long low = static_cast<unsigned long>(text[1]);
    if (low >= 0xDC00 && low <= 0xDFFF) {
      // Each half carries ten bits: 0xDB40 0xDC01 gives 0x10000 + 0xD0000 + 1 = 0xE0001.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      units = 2;
    }
  }
  if (ShownAsItStands(code)) {
    for (int i = 0; i < units; ++i)
      shown[i] = text[i];
    *shown_length = units;
  } else {
    *shown_length = Number(code, shown);
  }
  return units;
}

bool AppendShown(wchar_t* buffer, int size, int* length, const wchar_t* text,
                 int count) {
  // Leaves the buffer terminated even if |count| is 0.
  buffer[*length] = L'\0';
  for (int i = 0; i < count;) {
    wchar_t shown[kShownLetterSize];
    int shown_length = 0;
    int units = ShowLetter(text + i, count - i, shown, &shown_length);
    // With |size| 10 and "ab" in place, the 8 units of <U+202E> would make 10, over the 9 allowed,
    // so "ab" stays.
    if (!Put(buffer, size, length, shown, shown_length))
      return false;
    // Moves by units read, not units shown.
    i += units;
  }
  return true;
}
