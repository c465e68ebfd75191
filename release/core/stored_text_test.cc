#include "release/core/stored_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A read of |read| into a buffer of |room| units, as the registry hands it:
// the units read, and what was in the buffer behind them.
TEST(StoredTextTest, TakesTheTextAsWindowsToolsDo) {
  const struct {
    const char* name;
    std::wstring read;
    int room;
    int length;
    std::wstring taken;
  } cases[] = {
      {"a text and its NUL", std::wstring(L"abc\0", 4), 8, 3, L"abc"},
      {"a text without its NUL", L"abc", 8, 3, L"abc"},
      {"a text that is one unit short of the buffer", L"abcdefg", 8, 7,
       L"abcdefg"},
      {"a NUL within the text", std::wstring(L"ab\0cd", 5), 8, 2, L"ab"},
      {"nothing read", L"", 8, 0, L""},
      {"a text that fills the buffer, no NUL behind it", L"abcdefgh", 8, -1,
       L""},
      {"a text that fills the buffer, its NUL last",
       std::wstring(L"abcdefg\0", 8), 8, 7, L"abcdefg"},
  };
  for (const auto& c : cases) {
    // One unit past the buffer, which nothing may write.
    wchar_t buffer[9];
    for (wchar_t& unit : buffer)
      unit = L'#';
    c.read.copy(buffer, c.read.size());
    EXPECT_EQ(c.length, EndStoredText(buffer, static_cast<int>(c.read.size()),
                                      c.room))
        << c.name;
    EXPECT_EQ(c.taken, std::wstring(buffer)) << c.name;
    EXPECT_EQ(L'#', buffer[8]) << c.name;
  }
}

}  // namespace
