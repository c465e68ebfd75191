#include "release/core/checks.h"

#include <stddef.h>

#include "release/core/line.h"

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
};

}  // namespace

void SayEditorValue(const wchar_t* text) {
  Say("ZarvoPath: ", text);
}

void SayEditor(EditorKind kind) {
  for (const char* line : kEditorWords[kind].said) {
    if (line != NULL)
      Say(line);
  }
}

void SayEditorNotSet(const char* how_to_set) {
  Say("ZarvoPath is not set: the launcher shows its message instead of");
  AppendText("starting an editor.");
  if (how_to_set != NULL) {
    AppendText(" ");
    AppendText(how_to_set);
  }
  EndLine();
}

void SayEditorType(const char* type) {
  AppendText("It is a ");
  AppendText(type);
  AppendText(" value, which the launcher takes as written: set it again.");
  EndLine();
}

void SayEditorRefusal(const char* who, const wchar_t* path,
                      const char* refusal) {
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
