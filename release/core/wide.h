#ifndef ZARVO_RELEASE_CORE_WIDE_H_
#define ZARVO_RELEASE_CORE_WIDE_H_

/// The few UTF-16 string operations of zarvo-check.exe, which links no C
/// runtime: exact, unlike Windows' lstrcmpW, which compares as a language
/// sorts, and bounded where a buffer is.

inline bool EqualWide(const wchar_t* a, const wchar_t* b) {
  while (*a != L'\0' && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

/// Appends |text| at |end|; gives the new end.
inline wchar_t* AppendWide(wchar_t* end, const wchar_t* text) {
  while (*text != L'\0')
    *end++ = *text++;
  *end = L'\0';
  return end;
}

/// Appends |text| to the string of |*length| characters in |buffer|, a
/// buffer of |size| characters, as far as it fits with its NUL; returns
/// whether all of it did.
inline bool AppendWithin(wchar_t* buffer, int size, int* length,
                         const wchar_t* text) {
  for (; *text != L'\0'; ++text) {
    if (*length >= size - 1) {
      buffer[*length] = L'\0';
      return false;
    }
    buffer[(*length)++] = *text;
  }
  buffer[*length] = L'\0';
  return true;
}

/// Appends |number| in decimal, as AppendWithin appends a text.
inline bool AppendDecimal(wchar_t* buffer, int size, int* length,
                          unsigned long number) {
  wchar_t digits[16];
  int count = 0;
  do {
    digits[count++] = static_cast<wchar_t>(L'0' + number % 10);
    number /= 10;
  } while (number != 0);
  wchar_t text[16];
  for (int i = 0; i < count; ++i)
    text[i] = digits[count - 1 - i];
  text[count] = L'\0';
  return AppendWithin(buffer, size, length, text);
}

/// |letter| in lower case where it is an ASCII capital: how Windows' names
/// compare, as far as this program needs it.
inline wchar_t LowerAscii(wchar_t letter) {
  return letter >= L'A' && letter <= L'Z'
             ? static_cast<wchar_t>(letter - L'A' + L'a')
             : letter;
}

#endif  // ZARVO_RELEASE_CORE_WIDE_H_
