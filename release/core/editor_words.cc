#include "release/core/editor_words.h"

#include <stddef.h>

#include "command/command.h"
#include "release/core/line.h"
#include "release/core/wide.h"

namespace {

// What each answer means, as the status view says it (one or two lines) and
// as a refusal to store it says it.
const struct {
  const char* said[2];
  const char* refusal;
} kEditorWords[] = {
    /* kAnotherProgram */ {{"It names an existing program.", NULL}, NULL},
    /* kLauncherProgram */
    {{"It leads back to this launcher, which shows its message instead of",
      "starting itself: set the editor again."},
     "that is this launcher, not an editor: it would start itself"},
    /* kNoValue */
    {{"The launcher can't read it, and shows its message.", NULL},
     "what the launcher would start from it can't be told"},
    /* kNoProgram */
    {{"It names no program that Windows can start: the launcher shows its",
      "message."},
     "the launcher would find no program from it"},
    /* kNoProgramFile */
    {{"It names a file that is no program: the launcher shows its message.",
      NULL},
     "that is no program that Windows can start"},
    /* kUnknownProgram */
    {{"What the launcher starts from it can't be told.", NULL},
     "what the launcher would start from it can't be told"},
    /* kReleaseProgram */
    {{"It names a program of Zarvo Launcher's own, which is no editor: set",
      "the editor again."},
     "that is a program of Zarvo Launcher's own, not an editor"},
};

void SayEditorValue(const wchar_t* text) { Say("ZarvoPath: ", text); }

void SayEditorNotSet(const char* how_to_set) {
  Begin(kParagraph, kOutput);
  AppendText("ZarvoPath is not set: the launcher shows its message instead of");
  WrapText("starting an editor.");
  if (how_to_set != NULL) {
    AppendText(" ");
    AppendText(how_to_set);
  }
  EndLine();
}

void SaySwitches(const wchar_t* value) {
  const wchar_t* switches = SwitchesOf(value);
  if (switches[0] != L'\0')
    Say("It starts the editor with these switches behind its path: ", switches);
}

void SayEditorType(const char* type) {
  Begin(kParagraph, kOutput);
  AppendText("It is a ");
  AppendText(type);
  AppendText(" value, which the launcher takes as written: set it again.");
  EndLine();
}

// Whether |path| ends in ".exe", in any letters.
bool EndsInExe(const wchar_t* path, int length) {
  const wchar_t kExe[] = L".exe";
  if (length < 4)
    return false;
  for (int i = 0; i < 4; ++i) {
    if (LowerAscii(path[length - 4 + i]) != kExe[i])
      return false;
  }
  return true;
}

}  // namespace

void SayEditor(EditorKind kind) {
  Begin(kParagraph, kOutput);
  AppendText(kEditorWords[kind].said[0]);
  if (kEditorWords[kind].said[1] != NULL)
    WrapText(kEditorWords[kind].said[1]);
  EndLine();
}

void SayEditorRefusal(const char* who, const wchar_t* path,
                      const char* refusal) {
  BeginErrorLine();
  AppendText(who);
  AppendPath(path);
  AppendText(": ");
  AppendText(refusal);
  AppendText("; ZarvoPath is unchanged.");
  EndLine();
}

const char* EditorRefusal(EditorKind kind) {
  return kEditorWords[kind].refusal;
}

const char* JudgeEditorPath(const wchar_t* path, const wchar_t* launcher,
                            wchar_t* full) {
  switch (MakeFullPath(path, full)) {
    case kPathTooLong:
      // Windows starts no program from a longer path, and can't make one
      // full.
      return "that path is longer than 259 characters, the most that "
             "Windows starts a program from";
    case kPathMissing:
      return "there is no such file";
    case kPathFolder:
      return "that is a folder, not a program";
    case kPathFile:
      break;
  }
  int length = 0;
  while (full[length] != L'\0')
    ++length;
  if (!EndsInExe(full, length))
    return "that is no program: its name doesn't end in .exe";
  return EditorRefusal(ClassifyPath(full, launcher));
}

void SayEditorSetting(const wchar_t* launcher, const char* how_to_set) {
  EditorSetting setting;
  ReadEditorSetting(&setting);
  if (setting.read == kSettingMissing) {
    SayEditorNotSet(how_to_set);
    return;
  }
  const struct {
    unsigned long type;
    const char* name;
  } kTypes[] = {
      {kTypeNone, "REG_NONE"},      {kTypeExpandText, "REG_EXPAND_SZ"},
      {kTypeBinary, "REG_BINARY"},  {kTypeNumber, "REG_DWORD"},
      {kTypeTexts, "REG_MULTI_SZ"}, {kTypeNumber64, "REG_QWORD"}};
  bool text = setting.type == kTypeText || setting.type == kTypeExpandText;
  if (setting.read == kSettingRead && text) {
    SayEditorValue(setting.text);
    SaySwitches(setting.text);
  } else if (setting.read == kSettingTooLong && text)
    Say("ZarvoPath holds more than 32,767 characters, more than any path.");
  else if (setting.read == kSettingUnreadable)
    Say("ZarvoPath can't be read.");
  if (setting.read == kSettingRead || setting.read == kSettingTooLong) {
    for (const auto& known : kTypes) {
      if (known.type == setting.type)
        SayEditorType(known.name);
    }
  }
  SayEditor(ClassifyEditor(launcher));
}

const char* JudgeSwitches(const wchar_t* switches) {
  int length = 0;
  for (; switches[length] != L'\0'; ++length) {
    if (switches[length] < 0x20 || switches[length] == 0x7F)
      return "switches can't hold a control character";
    if (switches[length] == L'"')
      return "switches can't hold a double quote";
  }
  if (length > 0 && switches[length - 1] == L'\\')
    return "switches can't end in a backslash";
  return NULL;
}

const wchar_t* SwitchesOf(const wchar_t* value) {
  if (value[0] != L'"')
    return L"";
  const wchar_t* end = value + 1;
  while (*end != L'\0' && *end != L'"')
    ++end;
  if (*end == L'\0' || end[1] != L' ')
    return L"";
  return end + 2;
}

const char* JudgeEditorValue(const wchar_t* path, const wchar_t* switches,
                             const wchar_t* launcher, wchar_t* full,
                             wchar_t* value) {
  value[0] = L'\0';
  const char* refusal = JudgeEditorPath(path, launcher, full);
  if (refusal == NULL)
    refusal = JudgeSwitches(switches);
  if (refusal != NULL)
    return refusal;
  int length = 0;
  if (switches[0] == L'\0')
    return AppendWithin(value, kEditorValueSize, &length, full)
               ? NULL
               : "that value is longer than the launcher reads";
  if (!AppendWithin(value, kEditorValueSize, &length, L"\"") ||
      !AppendWithin(value, kEditorValueSize, &length, full) ||
      !AppendWithin(value, kEditorValueSize, &length, L"\" ") ||
      !AppendWithin(value, kEditorValueSize, &length, switches))
    return "that value is longer than the launcher reads";
  // As the launcher reads it: whole, and the same program at its head.
  EditorKind kind = ClassifyPath(value, launcher);
  if (kind == kNoValue)
    return "that value is longer than the launcher reads";
  return EditorRefusal(kind);
}

bool EditorValueIsSet() {
  EditorSetting setting;
  ReadEditorSetting(&setting);
  return setting.read == kSettingRead || setting.read == kSettingTooLong;
}

const char* JudgeStoredValue(const wchar_t* value, const wchar_t* launcher,
                             wchar_t* formed) {
  wchar_t path[kEditorValueSize];
  int length = 0;
  const wchar_t* program = value[0] == L'"' ? value + 1 : value;
  while (program[length] != L'\0' && length < kEditorValueSize - 1 &&
         !(value[0] == L'"' && program[length] == L'"')) {
    path[length] = program[length];
    ++length;
  }
  path[length] = L'\0';
  wchar_t full[PathLimit];
  return JudgeEditorValue(path, SwitchesOf(value), launcher, full, formed);
}
