#ifndef ZARVO_RELEASE_WIDE_H_
#define ZARVO_RELEASE_WIDE_H_

/// The few UTF-16 string operations of zarvo-check.exe, which links no C
/// runtime: exact, unlike Windows' lstrcmpW, which compares as a language
/// sorts.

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

#endif  // ZARVO_RELEASE_WIDE_H_
