#include "release/core/shown_text.h"

#include <gtest/gtest.h>

#include <string>

#include "release/fakes/line_record.h"

namespace {

std::wstring Shown(const std::wstring& text) {
  wchar_t buffer[256];
  int length = 0;
  EXPECT_TRUE(AppendShown(buffer, 256, &length, text.data(),
                          static_cast<int>(text.size())));
  return std::wstring(buffer, length);
}

// What works rather than shows is shown by its number: the marks that turn
// text right to left among them, so that a Debugger of
// C:\Tools\<U+202E>exe.dab<U+202C>.txt does not read as C:\Tools\bad.exe.txt.
TEST(ShownTextTest, WhatWorksRatherThanShowsIsShownByItsNumber) {
  const struct {
    std::wstring text;
    std::wstring shown;
  } cases[] = {
      {L"C:\\Tools\\\x202E" L"exe.dab\x202C.txt",
       L"C:\\Tools\\<U+202E>exe.dab<U+202C>.txt"},
      {L"a\x2066" L"b\x2069", L"a<U+2066>b<U+2069>"},
      {L"\xFEFFzero\x200Bwidth\x200D", L"<U+FEFF>zero<U+200B>width<U+200D>"},
      {L"soft\xADhyphen", L"soft<U+00AD>hyphen"},
      {L"\r\n\t\x1B\x7F\x85", L"<U+000D><U+000A><U+0009><U+001B><U+007F>"
                              L"<U+0085>"},
      // Above the first plane, a pair of surrogates is one letter: a tag
      // character is shown by its number, a picture as it stands; half of a
      // pair alone by its own.
      {L"\xDB40\xDC01", L"<U+E0001>"},
      {L"\xD83D\xDCDD", L"\xD83D\xDCDD"},
      {L"\xD83Dx\xDCDD", L"<U+D83D>x<U+DCDD>"},
      {L"\x017E\x03A9\x4E2D &^%!", L"\x017E\x03A9\x4E2D &^%!"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Narrow(c.shown), Narrow(Shown(c.text))) << Narrow(c.text);
}

// A letter that does not fit is left out whole, with all behind it.
TEST(ShownTextTest, WhatDoesNotFitIsLeftOutWhole) {
  wchar_t buffer[10];
  int length = 0;
  EXPECT_FALSE(AppendShown(buffer, 10, &length, L"ab\x202E", 3));
  EXPECT_EQ(L"ab", std::wstring(buffer, length));
}

}  // namespace
