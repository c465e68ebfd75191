/*
 * Turns the roads that FindRoad and FindTextFileRoad find into the status view's lines and
 * install's notes. SayPlacesAndRoads finds and says one place's road at a time, while
 * WarnOfBypasses finds all the roads first, because places that share a road share one note. Both
 * then do the same for what opens a .txt file. Text is built up piece by piece: Begin opens a
 * line, the Append functions and WrapText add to it and EndLine closes it, so the Append helpers
 * here count on a line being open.
 */
#include "release/core/road_words.h"

#include "release/core/line.h"

namespace {

// Appends the path of the key whose values decide |road|, as reg names it.
void AppendKey(const Road& road) {
  AppendPath(kStartOptionsKey);
  // An empty subkey means that the start options' key itself decided, so its path stands alone.
  // For subkey "1" the path goes on with "\1".
  if (road.subkey[0] != L'\0') {
    AppendText("\\");
    AppendPath(road.subkey);
  }
}

// Appends the Debugger's command, marked where it is cut short.
void AppendDebugger(const Road& road) {
  AppendPath(road.debugger);
  int shown = 0;
  while (road.debugger[shown] != L'\0')
    ++shown;
  // The kept text is as long as the whole command unless KeepDebugger cut it. A command of 600
  // characters is kept as 511, or 510 where the cut would split a surrogate pair, and the note
  // then gives 600 as the full length.
  if (shown == road.debugger_length)
    return;
  AppendText("... (cut short: ");
  AppendNumber(road.debugger_length);
  AppendText(" characters in all)");
}

// Appends the paths of the |places| that |taken| marks: "A", "A and B",
// "A, B and C".
void AppendPlaces(const Place* places, const bool* taken, int count) {
  // The marks are counted first because the word before a path depends on whether it is the last
  // one. With three taken, the second path follows ", " (said is 1) and the third follows " and "
  // (said is 2, total - 1).
  int total = 0;
  for (int i = 0; i < count; ++i)
    total += taken[i] ? 1 : 0;
  int said = 0;
  for (int i = 0; i < count; ++i) {
    if (!taken[i])
      continue;
    if (said > 0)
      AppendText(said == total - 1 ? " and " : ", ");
    AppendPath(places[i].path);
    ++said;
  }
}

// Each answer is worded to follow both "opens with: " in the status view and "opens with " in the
// note, where more text comes after it, so none ends in a full stop.
void AppendOpener(const TextFileRoad& road) {
  switch (road.opener) {
    case kOpenerApp:
      AppendText("the app ");
      AppendPath(road.name);
      return;
    case kOpenerNone:
      AppendText("nothing yet: Windows asks which app to use");
      return;
    case kOpenerUnknown:
      AppendText("what can't be told");
      return;
    case kOpenerMissingProgram:
      AppendPath(road.name);
      AppendText(", which is not there");
      return;
    case kOpenerProgram:
      AppendText(road.program == kThisLauncher ? "this launcher, "
                 : road.program == kAnotherLauncher
                     ? "a launcher of another version, "
                     : "");
      AppendPath(road.name);
      return;
  }
}

}  // namespace

// A road into the file itself is no bypass. Otherwise the places before |i| are searched for the
// same road: for the app, a Debugger, the app, it is true for 0 and 1 and false for 2, whose road
// the note on 0 already covers.
bool IsFirstPlaceOfBypass(const Road* roads, int i) {
  if (roads[i].kind == kRoadToTheFile)
    return false;
  for (int j = 0; j < i; ++j) {
    if (SameRoad(roads[i], roads[j]))
      return false;
  }
  return true;
}

void WarnOfBypass(const Road* roads, const Place* places, int count, int first,
                  const wchar_t* launcher) {
  const Road& road = roads[first];
  // The array has room for kMostPlaces marks, so |count| must not be greater. Marking starts at
  // |first|, as no earlier place has this road when IsFirstPlaceOfBypass chose it.
  bool taken[kMostPlaces] = {};
  for (int i = first; i < count; ++i)
    taken[i] = SameRoad(road, roads[i]);
  Begin(kParagraph, kOutput);
  if (road.kind == kRoadToTheApp) {
    AppendText("Note: Windows starts the Notepad app in place of ");
    AppendPlaces(places, taken, count);
    AppendText(", not the launcher.");
    EndLine();
    Begin(kDetail, kOutput);
    AppendText("To reach the launcher, turn off Notepad in Settings > Apps >");
    WrapText("Advanced app settings > App execution aliases, or uninstall the");
    WrapText("Notepad app in Settings > Apps > Installed apps.");
    EndLine();
  } else if (road.kind == kRoadToDebugger) {
    AppendText("Note: Windows starts ");
    AppendDebugger(road);
    AppendText(" in place of ");
    AppendPlaces(places, taken, count);
    AppendText(": the Debugger value that another program left in ");
    AppendKey(road);
    AppendText(".");
    EndLine();
    if (QuotesAsItStands(road.subkey)) {
      SayDetail("To reach the launcher, remove that value, as administrator:");
      Begin(kCommand, kOutput);
      AppendDebuggerRemoval(road);
      EndLine();
    } else {
      Begin(kDetail, kOutput);
      AppendText(
          "To reach the launcher, remove that value, as administrator, in");
      WrapText(
          "Registry Editor (regedit): its key's name has characters that a");
      WrapText("Command Prompt would change, so no command is given for it.");
      EndLine();
    }
  } else {
    // Said of the launcher only where it is so.
    bool launcher_there = true;
    // One taken place that holds anything but this launcher is enough to drop the claim. Places on
    // other roads don't count.
    for (int i = first; i < count; ++i) {
      if (taken[i])
        launcher_there =
            launcher_there &&
            ClassifyFile(places[i].path, launcher) == kThisLauncher;
    }
    AppendText("Note: what Windows starts in place of ");
    AppendPlaces(places, taken, count);
    AppendText(launcher_there
                   ? " can't be told; the launcher is there all the same."
                   : " can't be told.");
    EndLine();
  }
}

bool QuotesAsItStands(const wchar_t* name) {
  for (; *name != L'\0'; ++name) {
    if (*name < 0x20 || *name > 0x7E || *name == L'%' || *name == L'!' ||
        *name == L'"')
      return false;
  }
  return true;
}

// The key is spelled by the same AppendKey as in the note, so the command removes the value that
// the note names. /reg:64 picks the 64-bit view, the one the roads are read from, and /f keeps reg
// from asking first.
void AppendDebuggerRemoval(const Road& road) {
  AppendText("reg delete \"");
  AppendKey(road);
  AppendText("\" /v Debugger /reg:64 /f");
}

// The caller begins the line, which lets it choose the indent, and this ends it. A road into the
// file adds nothing after what the place holds.
void SayPlace(const Place& place, const Road& road, const wchar_t* launcher) {
  AppendPath(place.path);
  AppendText(": ");
  AppendText(DescribeFile(ClassifyFile(place.path, launcher), true));
  if (road.kind == kRoadToTheApp) {
    AppendText("; but Windows starts the Notepad app in its place");
  } else if (road.kind == kRoadToDebugger) {
    AppendText("; but Windows starts ");
    AppendDebugger(road);
    AppendText(" in its place, the Debugger of ");
    AppendKey(road);
  } else if (road.kind == kRoadUnknown) {
    AppendText("; what Windows starts in its place can't be told");
  }
  EndLine();
}

void SayTextFileRoad(const TextFileRoad& road) {
  Begin(kParagraph, kOutput);
  AppendText("A .txt file opens with: ");
  AppendOpener(road);
  EndLine();
  if (road.notepad == kNotOffered)
    Say("Windows offers no Notepad among the apps to open a file with: "
        "HKEY_CLASSES_ROOT\\Applications\\notepad.exe has NoOpenWith.");
  else if (road.notepad == kOfferUnknown)
    Say("Whether Windows offers Notepad among the apps to open a file with "
        "can't be told.");
}

bool WarnOfTextFileRoad(const TextFileRoad& road) {
  if (!TextFileRoadBypasses(road))
    return false;
  // An unknown opener has no name to show and no advice to give, so it gets a single line.
  // kOpenerNone doesn't come this far: TextFileRoadBypasses is false for it.
  if (road.opener == kOpenerUnknown) {
    Say("Note: what opens a .txt file can't be told.");
    return true;
  }
  Begin(kParagraph, kOutput);
  AppendText("Note: a .txt file opens with ");
  AppendOpener(road);
  AppendText(", not through the launcher.");
  EndLine();
  Begin(kDetail, kOutput);
  if (road.opener == kOpenerProgram)
    AppendText("If that is not your editor, choose your editor itself as the");
  else
    AppendText(
        "To open .txt files in your editor, choose your editor itself as the");
  WrapText("default app for .txt in Settings > Apps > Default apps.");
  EndLine();
  return true;
}

void SayPlacesAndRoads(const Place* places, int count,
                       const wchar_t* launcher) {
  Say("Where Windows looks for notepad.exe:");
  for (int i = 0; i < count; ++i) {
    Road road;
    FindRoad(places[i].path, &road);
    Begin(kDetail, kOutput);
    SayPlace(places[i], road, launcher);
  }
  TextFileRoad text_file;
  FindTextFileRoad(launcher, &text_file);
  SayTextFileRoad(text_file);
}

void WarnOfBypasses(const Place* places, int count, const wchar_t* launcher) {
  Road roads[kMostPlaces];
  // All the roads must be known before the first note, since a note on place 0 also names the
  // later places with its road.
  for (int i = 0; i < count; ++i)
    FindRoad(places[i].path, &roads[i]);
  for (int i = 0; i < count; ++i) {
    if (IsFirstPlaceOfBypass(roads, i))
      WarnOfBypass(roads, places, count, i, launcher);
  }
  TextFileRoad text_file;
  FindTextFileRoad(launcher, &text_file);
  WarnOfTextFileRoad(text_file);
}
