#include "release/setup/run_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(RunRulesTest, TheRunAsksForTheRightsOnlyWhereTheWindowLacksThem) {
  EXPECT_EQ(nullptr, RunVerb(true));
  EXPECT_STREQ(L"runas", RunVerb(false));
  // Where the window lacks them, only Administrators and the system may
  // write to the pipe; where it has them, the default, which is its own.
  EXPECT_EQ(nullptr, PipeSecurity(true));
  EXPECT_STREQ(L"D:P(A;;GA;;;BA)(A;;GA;;;SY)", PipeSecurity(false));
}

TEST(RunRulesTest, ThePipesNameHoldsEveryRandomBit) {
  unsigned char bits[kPipeBits];
  for (int i = 0; i < kPipeBits; ++i)
    bits[i] = static_cast<unsigned char>(0x0F + 0x10 * i);
  wchar_t name[kPipeNameSize];
  FormPipeName(bits, name);
  EXPECT_EQ(std::wstring(L"\\\\.\\pipe\\zarvo-setup-"
                         L"0f1f2f3f4f5f6f7f8f9fafbfcfdfefff"),
            name);
}

TEST(RunRulesTest, TheChecksArgumentsSayTheStepAndTheCheckAtSignIn) {
  const wchar_t* kPipe = L"\\\\.\\pipe\\zarvo-setup-00";
  const struct {
    const char* name;
    RunAsked asked;
    const wchar_t* parameters;
  } cases[] = {
      {"install, the check on, no editor",
       {true, L"C:\\Z\\zarvo-check.exe", L"C:\\Z\\notepad.exe", true, true,
        NULL},
       L"install \"C:\\Z\\notepad.exe\" \\\\.\\pipe\\zarvo-setup-00 signin"},
      {"install, the check off, an editor with blanks",
       {true, L"C:\\Z\\zarvo-check.exe", L"C:\\My Z\\notepad.exe", false, false,
        L"\"C:\\My Ed\\ed.exe\" -n"},
       L"install \"C:\\My Z\\notepad.exe\" \\\\.\\pipe\\zarvo-setup-00 "
       L"nosignin \"\\\"C:\\My Ed\\ed.exe\\\" -n\""},
      {"uninstall",
       {false, L"C:\\Z\\zarvo-check.exe", L"C:\\Z\\notepad.exe", true, false,
        L"C:\\Ed\\ed.exe"},
       L"uninstall \\\\.\\pipe\\zarvo-setup-00"},
  };
  for (const auto& c : cases) {
    wchar_t parameters[1024];
    ASSERT_TRUE(FormRunParameters(c.asked, kPipe, parameters, 1024)) << c.name;
    EXPECT_EQ(std::wstring(c.parameters), parameters) << c.name;
  }
  wchar_t small[20];
  EXPECT_FALSE(FormRunParameters(cases[0].asked, kPipe, small, 20));
}

TEST(RunRulesTest, OnlyTheProcessTheWindowStartedIsBelieved) {
  EXPECT_TRUE(ClientBelieved(true, 42, 42));
  EXPECT_FALSE(ClientBelieved(true, 43, 42));
  // Where Windows can't tell the client, it is not believed.
  EXPECT_FALSE(ClientBelieved(false, 42, 42));
  EXPECT_FALSE(ClientBelieved(false, 0, 0));
}

// A buffer of exactly the run's size, on the heap, where the sanitizer
// catches a byte written past its end.
TEST(RunRulesTest, WhatARunSaysIsKeptUpToTheLastByteAndNoFurther) {
  const int kSize = 64;
  std::unique_ptr<char[]> bytes(new char[kSize]);
  int length = 0;
  const std::string half(kSize / 2, 'a');
  EXPECT_TRUE(KeepRunBytes(bytes.get(), &length, kSize, half.data(),
                           static_cast<int>(half.size())));
  EXPECT_TRUE(KeepRunBytes(bytes.get(), &length, kSize, half.data(),
                           static_cast<int>(half.size())));
  EXPECT_EQ(kSize, length);
  // Full: the next byte is not kept, and said to be cut.
  EXPECT_FALSE(KeepRunBytes(bytes.get(), &length, kSize, "b", 1));
  EXPECT_EQ(kSize, length);
  EXPECT_EQ(std::string(kSize, 'a'), std::string(bytes.get(), kSize));
  // A chunk that goes past the end is kept up to it.
  length = kSize - 2;
  EXPECT_FALSE(KeepRunBytes(bytes.get(), &length, kSize, "xyz", 3));
  EXPECT_EQ(kSize, length);
  EXPECT_EQ("xy", std::string(bytes.get() + kSize - 2, 2));
}

TEST(RunRulesTest, EachPlacesOutcomeCountsOnce) {
  bool known[3] = {};
  EXPECT_TRUE(CountOutcome(known, 3, 1));
  EXPECT_FALSE(CountOutcome(known, 3, 1));  // said again
  EXPECT_FALSE(CountOutcome(known, 3, 3));  // no such place
  EXPECT_FALSE(CountOutcome(known, 3, -1));
  EXPECT_TRUE(CountOutcome(known, 3, 0));
  EXPECT_TRUE(CountOutcome(known, 3, 2));
}

TEST(RunRulesTest, TheVerdictOnARunThatEnded) {
  const struct {
    const char* name;
    unsigned long code;
    bool impostor;
    int outcomes;
    RunVerdict verdict;
    bool done;
  } cases[] = {
      {"all done", 0, false, 3, kRunTaken, true},
      {"refused, each place said", 1, false, 3, kRunTaken, false},
      {"one place not said", 0, false, 2, kRunSaidTooLittle, false},
      {"nothing said", 0, false, 0, kRunSaidTooLittle, false},
      {"refused, a place not said", 1, false, 2, kRunSaidTooLittle, false},
      {"crashed", 0xC0000005ul, false, 3, kRunCutShort, false},
      {"ended with 2", 2, false, 3, kRunCutShort, false},
      {"an impostor, whatever was said", 0, true, 3, kRunImpostor, false},
  };
  for (const auto& c : cases) {
    RunVerdict verdict = JudgeRun(c.code, c.impostor, c.outcomes, 3);
    EXPECT_EQ(c.verdict, verdict) << c.name;
    EXPECT_EQ(c.done, RunDone(verdict, c.code)) << c.name;
  }
}

}  // namespace
