#include "release/roads.h"

#include <stddef.h>

#include "release/files.h"
#include "release/line.h"
#include "release/wide.h"

namespace {

wchar_t FoldedLetter(wchar_t letter) {
  return letter == L'/' ? L'\\' : LowerAscii(letter);
}

// Whether |a| and |b| name one path as Windows compares its names: ASCII
// letters in either case, / for \.
bool SamePath(const wchar_t* a, const wchar_t* b) {
  while (*a != L'\0' && FoldedLetter(*a) == FoldedLetter(*b)) {
    ++a;
    ++b;
  }
  return *a == *b;
}

// What a value that switches something on says, as Windows takes it: a
// number other than 0, or a text of digits that is one. Writers of these
// keys have stored both.
enum Switch { kOff, kOn, kSwitchUnreadable };

Switch ReadSwitch(const wchar_t* subkey, const wchar_t* name) {
  RegistryValue value;
  switch (ReadStartOption(subkey, name, &value)) {
    case kValueNumber:
      return value.number != 0 ? kOn : kOff;
    case kValueText: {
      const wchar_t* digit = value.text;
      while (*digit == L' ')
        ++digit;
      for (; *digit >= L'0' && *digit <= L'9'; ++digit) {
        if (*digit != L'0')
          return kOn;
      }
      return kOff;
    }
    case kValueUnreadable:
      return kSwitchUnreadable;
    default:
      return kOff;
  }
}

// Finds the subkey whose FilterFullPath names |place| into |subkey|; "" for
// none. False when the subkeys can't be read.
bool FindFilter(const wchar_t* place, wchar_t* subkey) {
  subkey[0] = L'\0';
  wchar_t name[kRegistryTextSize];
  for (int index = 0;; ++index) {
    SubkeyRead read = StartOptionSubkey(index, name);
    if (read == kNoMoreSubkeys)
      return true;
    if (read == kSubkeysUnreadable)
      return false;
    RegistryValue path;
    ValueRead found = ReadStartOption(name, L"FilterFullPath", &path);
    if (found == kValueUnreadable)
      return false;
    if (found == kValueText && SamePath(path.text, place)) {
      int length = 0;
      AppendWithin(subkey, kRegistryTextSize, &length, name);
      return true;
    }
  }
}

// Names in |road| the key of the start options, or its |subkey| where not
// "": cut short should it not fit.
void NameKey(Road* road, const wchar_t* subkey) {
  const int size = sizeof road->key / sizeof road->key[0];
  int length = 0;
  AppendWithin(road->key, size, &length, kStartOptionsKey);
  if (subkey[0] != L'\0' && AppendWithin(road->key, size, &length, L"\\"))
    AppendWithin(road->key, size, &length, subkey);
}

// What opens a .txt file, its name into |name|, a buffer of
// kRegistryTextSize characters, and, for a program, what it is told as
// apart from |launcher|, into |*program|.
OpenerKind FindOpener(const wchar_t* launcher, wchar_t* name,
                      FileKind* program) {
  OpenerKind opener = TextFileOpener(name);
  *program = opener == kOpenerProgram ? ClassifyFile(name, launcher) : kNoFile;
  return opener;
}

void AppendOpener(OpenerKind opener, const wchar_t* name, FileKind program) {
  if (opener == kOpenerApp) {
    AppendText("the app ");
    AppendPath(name);
  } else if (opener == kOpenerNone) {
    AppendText("nothing yet: Windows asks which app to use");
  } else {
    AppendText(program == kThisLauncher      ? "this launcher, "
               : program == kAnotherLauncher ? "a launcher of another version, "
                                             : "");
    AppendPath(name);
  }
}

}  // namespace

void FindRoad(const wchar_t* place, Road* road) {
  road->kind = kRoadUnknown;
  road->debugger[0] = L'\0';
  wchar_t subkey[kRegistryTextSize];
  subkey[0] = L'\0';
  NameKey(road, subkey);
  Switch filter = ReadSwitch(NULL, L"UseFilter");
  if (filter == kSwitchUnreadable ||
      (filter == kOn && !FindFilter(place, subkey)))
    return;
  NameKey(road, subkey);
  const wchar_t* options = subkey[0] == L'\0' ? NULL : subkey;

  RegistryValue debugger;
  ValueRead read = ReadStartOption(options, L"Debugger", &debugger);
  if (read == kValueUnreadable)
    return;
  if (read == kValueText && debugger.text[0] != L'\0') {
    road->kind = kRoadToDebugger;
    int length = 0;
    AppendWithin(road->debugger, kRegistryTextSize, &length, debugger.text);
    return;
  }
  Switch redirect = ReadSwitch(options, L"AppExecutionAliasRedirect");
  if (redirect == kSwitchUnreadable)
    return;
  if (redirect == kOn) {
    AliasState alias = NotepadAppAlias();
    if (alias == kAliasUnknown)
      return;
    if (alias == kAliasOn) {
      road->kind = kRoadToTheApp;
      return;
    }
  }
  road->kind = kRoadToTheFile;
}

void SayPlacesAndRoads(const Place* places, int count,
                       const wchar_t* launcher) {
  Say("Where Windows looks for notepad.exe:");
  for (int i = 0; i < count; ++i) {
    Road road;
    FindRoad(places[i].path, &road);
    AppendText("  ");
    AppendPath(places[i].path);
    AppendText(": ");
    AppendText(DescribeFile(ClassifyFile(places[i].path, launcher), true));
    if (road.kind == kRoadToTheApp) {
      AppendText("; but Windows starts the Notepad app in its place");
    } else if (road.kind == kRoadToDebugger) {
      AppendText("; but Windows starts ");
      AppendPath(road.debugger);
      AppendText(" in its place, the Debugger of ");
      AppendPath(road.key);
    } else if (road.kind == kRoadUnknown) {
      AppendText("; what Windows starts in its place can't be told");
    }
    EndLine(false);
  }
  wchar_t name[kRegistryTextSize];
  FileKind program;
  OpenerKind opener = FindOpener(launcher, name, &program);
  AppendText("A .txt file opens with: ");
  AppendOpener(opener, name, program);
  EndLine(false);
}

void WarnOfRoadsAround(const Place* places, int count,
                       const wchar_t* launcher) {
  bool app = false;
  for (int i = 0; i < count; ++i) {
    Road road;
    FindRoad(places[i].path, &road);
    if (road.kind == kRoadToTheApp) {
      Say("Note: Windows starts the Notepad app in place of ", places[i].path,
          ", not the launcher.");
      app = true;
    } else if (road.kind == kRoadToDebugger) {
      AppendText("Note: Windows starts ");
      AppendPath(road.debugger);
      AppendText(" in place of ");
      AppendPath(places[i].path);
      AppendText(", the Debugger value that another program left in ");
      AppendPath(road.key);
      AppendText(
          ". To reach the launcher, remove it, as administrator: reg "
          "delete \"");
      AppendPath(road.key);
      AppendText("\" /v Debugger /reg:64 /f");
      EndLine(false);
    } else if (road.kind == kRoadUnknown) {
      Say("Note: what Windows starts in place of ", places[i].path,
          " can't be told; the launcher is there all the same.");
    }
  }
  if (app) {
    Say("  To reach the launcher, turn off Notepad in Settings > Apps >");
    Say("  Advanced app settings > App execution aliases, or uninstall the");
    Say("  Notepad app in Settings > Apps > Installed apps.");
  }
  wchar_t name[kRegistryTextSize];
  FileKind program;
  OpenerKind opener = FindOpener(launcher, name, &program);
  // Through the launcher all is well; where nothing is set, Windows asks.
  if (opener == kOpenerNone || IsAnyLauncher(program))
    return;
  AppendText("Note: a .txt file opens with ");
  AppendOpener(opener, name, program);
  AppendText(", not through the launcher.");
  EndLine(false);
  if (opener == kOpenerProgram)
    Say("  If that is not your editor, choose your editor (or Notepad) as the");
  else
    Say("  To open .txt files in your editor, choose it (or Notepad) as the");
  Say("  default app for .txt in Settings > Apps > Default apps.");
}
