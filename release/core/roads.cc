#include "release/core/roads.h"

#include <stddef.h>

#include "release/core/wide.h"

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
// number other than 0, or a text of digits, blanks before them, that is
// one. Writers of these keys have stored both.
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

// Finds the subkey whose FilterFullPath names |place| into |subkey|, a
// buffer of kKeyNameSize characters; "" for none. False when that can't be
// told: the subkeys, or one of their FilterFullPath, can't be read.
bool FindFilter(const wchar_t* place, wchar_t* subkey) {
  for (int index = 0;; ++index) {
    subkey[0] = L'\0';
    wchar_t name[kKeyNameSize];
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
      AppendWide(subkey, name);
      return true;
    }
  }
}

// Keeps in |road| as much of |command| as is shown: never half of a pair
// of UTF-16 surrogates.
void KeepDebugger(Road* road, const RegistryValue& command) {
  int kept =
      command.length < kShownTextSize - 1 ? command.length : kShownTextSize - 1;
  if (kept < command.length && command.text[kept - 1] >= 0xD800 &&
      command.text[kept - 1] <= 0xDBFF)
    --kept;
  for (int i = 0; i < kept; ++i)
    road->debugger[i] = command.text[i];
  road->debugger[kept] = L'\0';
  road->debugger_length = command.length;
}

}  // namespace

void FindRoad(const wchar_t* place, Road* road) {
  road->kind = kRoadUnknown;
  road->subkey[0] = L'\0';
  road->debugger[0] = L'\0';
  road->debugger_length = 0;
  Switch filter = ReadSwitch(NULL, L"UseFilter");
  if (filter == kSwitchUnreadable ||
      (filter == kOn && !FindFilter(place, road->subkey)))
    return;
  const wchar_t* options = road->subkey[0] == L'\0' ? NULL : road->subkey;

  RegistryValue debugger;
  ValueRead read = ReadStartOption(options, L"Debugger", &debugger);
  if (read == kValueUnreadable)
    return;
  if (read == kValueText && debugger.length != 0) {
    road->kind = kRoadToDebugger;
    KeepDebugger(road, debugger);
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

bool SameRoad(const Road& a, const Road& b) {
  return a.kind == b.kind &&
         (a.kind != kRoadToDebugger || EqualWide(a.subkey, b.subkey));
}

bool TextFileRoadBypasses(const TextFileRoad& road) {
  return road.opener != kOpenerNone &&
         !(road.opener == kOpenerProgram && IsAnyLauncher(road.program));
}

void FindTextFileRoad(const wchar_t* launcher, TextFileRoad* road) {
  road->opener = TextFileOpener(road->name);
  road->program = road->opener == kOpenerProgram
                      ? ClassifyFile(road->name, launcher)
                      : kNoFile;
  road->notepad = NotepadNoOpenWith();
}
