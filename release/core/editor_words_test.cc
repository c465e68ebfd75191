#include "release/core/editor_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/command.h"
#include "release/fakes/editor_setting_fake.h"
#include "release/fakes/line_record.h"

namespace {

using Lines = std::vector<std::string>;

const wchar_t kLauncher[] = L"C:\\Downloads\\zarvo\\notepad.exe";
const char kHowToSet[] =
    "Set it with: set-editor.cmd \"C:\\path\\to\\editor.exe\"";

struct StatusCase {
  const char* name;
  SettingRead read;
  unsigned long type;
  const wchar_t* text;
  EditorKind stored;
  Lines said;
};

// The status view: what ZarvoPath holds, of each type, and what the
// launcher does with it.
TEST(EditorWordsTest, TheStatusViewSaysWhatIsStoredAndWhatTheLauncherDoes) {
  const StatusCase kCases[] = {
      {"not set",
       kSettingMissing,
       kTypeText,
       L"",
       kNoValue,
       {"ZarvoPath is not set: the launcher shows its message instead of",
        std::string("starting an editor. ") + kHowToSet}},
      {"a path",
       kSettingRead,
       kTypeText,
       L"C:\\Ed\\ed.exe",
       kAnotherProgram,
       {"ZarvoPath: C:\\Ed\\ed.exe", "It names an existing program."}},
      {"a REG_EXPAND_SZ, shown as written",
       kSettingRead,
       kTypeExpandText,
       L"%ProgramFiles%\\ed.exe",
       kNoProgram,
       {"ZarvoPath: %ProgramFiles%\\ed.exe",
        "It is a REG_EXPAND_SZ value, which the launcher takes as written: "
        "set it again.",
        "It names no program that Windows can start: the launcher shows its",
        "message."}},
      {"a text too long to read",
       kSettingTooLong,
       kTypeText,
       L"",
       kNoValue,
       {"ZarvoPath holds more than 32,767 characters, more than any path.",
        "The launcher can't read it, and shows its message."}},
      {"a number",
       kSettingRead,
       kTypeNumber,
       L"",
       kNoProgram,
       {"It is a REG_DWORD value, which the launcher takes as written: set "
        "it again.",
        "It names no program that Windows can start: the launcher shows its",
        "message."}},
      {"a value that can't be read",
       kSettingUnreadable,
       kTypeNone,
       L"",
       kNoValue,
       {"ZarvoPath can't be read.",
        "The launcher can't read it, and shows its message."}},
      {"a path with switches",
       kSettingRead,
       kTypeText,
       L"\"C:\\My Ed\\ed.exe\" -n --no-restore",
       kAnotherProgram,
       {"ZarvoPath: \"C:\\My Ed\\ed.exe\" -n --no-restore",
        "It starts the editor with these switches behind its path: -n "
        "--no-restore",
        "It names an existing program."}},
      {"a program of the release",
       kSettingRead,
       kTypeText,
       L"C:\\Zarvo\\zarvo-setup.exe",
       kReleaseProgram,
       {"ZarvoPath: C:\\Zarvo\\zarvo-setup.exe",
        "It names a program of Zarvo Launcher's own, which is no editor: set",
        "the editor again."}},
      {"the launcher itself",
       kSettingRead,
       kTypeText,
       L"C:\\Windows\\notepad.exe",
       kLauncherProgram,
       {"ZarvoPath: C:\\Windows\\notepad.exe",
        "It leads back to this launcher, which shows its message instead of",
        "starting itself: set the editor again."}},
  };
  for (const StatusCase& c : kCases) {
    FakeEditorSetting& setting = ResetFakeEditorSetting();
    setting.read = c.read;
    setting.type = c.type;
    setting.text = c.text;
    setting.stored = c.stored;
    LineRecord& lines = ResetLineRecord();
    SayEditorSetting(kLauncher, kHowToSet);
    EXPECT_EQ(c.said, lines.output) << c.name;
    EXPECT_EQ(Lines{}, lines.errors) << c.name;
    EXPECT_EQ(c.read != kSettingMissing && c.read != kSettingUnreadable,
              EditorValueIsSet())
        << c.name;
  }
}

struct JudgeCase {
  const char* name;
  std::wstring path;
  PathKind names;
  EditorKind program;
  const char* refusal;  // NULL: it may be stored
  std::wstring full;
};

// A path is judged in turn: made full, a file, an .exe, and what the
// launcher would start from it.
TEST(EditorWordsTest, APathIsStoredOnlyWhereTheLauncherStartsAnotherProgram) {
  const std::wstring too_long = L"C:\\" + std::wstring(PathLimit, L'x');
  const JudgeCase kCases[] = {
      {"an editor", L"C:\\Ed\\ed.exe", kPathFile, kAnotherProgram, NULL,
       L"C:\\Ed\\ed.exe"},
      {"in other letters", L"C:\\Ed\\ED.EXE", kPathFile, kAnotherProgram, NULL,
       L"C:\\Ed\\ED.EXE"},
      {"made full", L"ed.exe", kPathFile, kAnotherProgram, NULL,
       L"C:\\Here\\ed.exe"},
      {"too long", too_long, kPathFile, kAnotherProgram,
       "that path is longer than 259 characters, the most that Windows "
       "starts a program from",
       L""},
      {"nothing there", L"C:\\Ed\\none.exe", kPathMissing, kAnotherProgram,
       "there is no such file", L"C:\\Ed\\none.exe"},
      {"a folder", L"C:\\Ed.exe", kPathFolder, kAnotherProgram,
       "that is a folder, not a program", L"C:\\Ed.exe"},
      {"not an .exe", L"C:\\Ed\\notes.txt", kPathFile, kAnotherProgram,
       "that is no program: its name doesn't end in .exe",
       L"C:\\Ed\\notes.txt"},
      {"a launcher", L"C:\\Ed\\notepad.exe", kPathFile, kLauncherProgram,
       "that is this launcher, not an editor: it would start itself",
       L"C:\\Ed\\notepad.exe"},
      {"no program", L"C:\\Ed\\text.exe", kPathFile, kNoProgramFile,
       "that is no program that Windows can start", L"C:\\Ed\\text.exe"},
      {"can't be told", L"C:\\Ed\\held.exe", kPathFile, kUnknownProgram,
       "what the launcher would start from it can't be told",
       L"C:\\Ed\\held.exe"},
  };
  for (const JudgeCase& c : kCases) {
    FakeEditorSetting& setting = ResetFakeEditorSetting();
    setting.paths[c.path] = c.names;
    setting.programs[c.full] = c.program;
    wchar_t full[PathLimit];
    const char* refusal = JudgeEditorPath(c.path.c_str(), kLauncher, full);
    EXPECT_STREQ(c.refusal, refusal) << c.name;
    EXPECT_EQ(c.full, std::wstring(full)) << c.name;
  }
}

// The switches behind the path: judged, then the value as the launcher
// reads it.
TEST(EditorWordsTest, SwitchesAreStoredBehindThePathInDoubleQuotes) {
  const struct {
    const char* name;
    std::wstring switches;
    EditorKind read_as;
    const char* refusal;
    std::wstring value;
  } kCases[] = {
      {"none", L"", kAnotherProgram, NULL, L"C:\\My Ed\\ed.exe"},
      {"some", L"-n --no-restore", kAnotherProgram, NULL,
       L"\"C:\\My Ed\\ed.exe\" -n --no-restore"},
      {"a double quote", L"--config=\"a b\"", kAnotherProgram,
       "switches can't hold a double quote", L""},
      {"a backslash at the end", L"--dir C:\\x\\", kAnotherProgram,
       "switches can't end in a backslash", L""},
      {"a control character", L"-n\t-x", kAnotherProgram,
       "switches can't hold a control character", L""},
      {"DEL", L"-n\x7F", kAnotherProgram,
       "switches can't hold a control character", L""},
      {"more than the launcher reads", L"-n", kNoValue,
       "that value is longer than the launcher reads",
       L"\"C:\\My Ed\\ed.exe\" -n"},
  };
  for (const auto& c : kCases) {
    FakeEditorSetting& setting = ResetFakeEditorSetting();
    setting.paths[L"C:\\My Ed\\ed.exe"] = kPathFile;
    setting.programs[L"C:\\My Ed\\ed.exe"] = kAnotherProgram;
    setting.programs[L"\"C:\\My Ed\\ed.exe\" " + c.switches] = c.read_as;
    wchar_t full[PathLimit];
    wchar_t value[kEditorValueSize];
    EXPECT_STREQ(c.refusal,
                 JudgeEditorValue(L"C:\\My Ed\\ed.exe", c.switches.c_str(),
                                  kLauncher, full, value))
        << c.name;
    if (c.refusal == NULL || c.read_as == kNoValue) {
      EXPECT_EQ(c.value, std::wstring(value)) << c.name;
    }
  }
  EXPECT_EQ(std::wstring(L"-n"), SwitchesOf(L"\"C:\\a b\\e.exe\" -n"));
  EXPECT_EQ(std::wstring(L""), SwitchesOf(L"\"C:\\a b\\e.exe\""));
  EXPECT_EQ(std::wstring(L""), SwitchesOf(L"C:\\Ed\\ed.exe -n"));
  EXPECT_EQ(std::wstring(L""), SwitchesOf(L"\"C:\\Ed\\ed.exe"));
  // What follows the closing quote is no switch unless a blank parts them.
  EXPECT_EQ(std::wstring(L""), SwitchesOf(L"\"C:\\Ed\\ed.exe\"-n"));
}

}  // namespace
