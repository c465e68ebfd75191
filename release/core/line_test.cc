#include "release/core/line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "release/fakes/line_record.h"

namespace {

using Lines = std::vector<std::string>;

// A line longer than a part of it is said whole, to the output it was
// begun for, and the next line begins anew.
TEST(LineTest, ALineOfAnyLengthIsSaidWhole) {
  LineRecord& lines = ResetLineRecord();
  const std::wstring path = L"C:\\" + std::wstring(2999, L'x');
  BeginErrorLine();
  AppendText("install: ");
  AppendPath(path.c_str());
  AppendNumber(4294967295ul);
  EndLine();
  Say("next");
  EXPECT_EQ(Lines{"install: " + Narrow(path) + "4294967295"}, lines.errors);
  EXPECT_EQ(Lines{"next"}, lines.output);
}

// A control character in a value read from outside is shown, so that it
// neither ends the line nor passes for a line of the tool's own.
TEST(LineTest, ControlCharactersAreShown) {
  LineRecord& lines = ResetLineRecord();
  Say("", L"a\r\nNote: b\t\x7F\x1B");
  EXPECT_EQ(Lines{"a<U+000D><U+000A>Note: b<U+0009><U+007F><U+001B>"},
            lines.output);
}

}  // namespace
