/*
 * Turns what was found about the editor, Notepad's places and whatever else takes its starts into
 * the rows to show, with their states, sentences and buttons. DecideRows clears the caller's view,
 * has the editor, places, roads and feature decided in turn, and adds the all-is-well row last,
 * from what those left shown. Sentences are built straight in the view's own buffers, and
 * beginning a row again replaces what it said. Nothing is kept here between calls.
 */
#include "release/setup/rows.h"

#include <stddef.h>

#include "release/core/road_words.h"
#include "release/core/shown_text.h"
#include "release/core/wide.h"

namespace {

// A row's sentence as it is made.
struct Sentence {
  // Points into a RowView's own buffer of kSentenceSize letters, so nothing is allocated or freed;
  // length leaves out the terminator.
  wchar_t* text;
  int length;
};

// Widens letter by letter, which is right for ASCII text alone. It stops at kSentenceSize - 1 to
// leave room for the terminator, so a sentence too long is cut, not overrun.
void Add(Sentence* sentence, const char* text) {
  for (; *text != '\0' && sentence->length < kSentenceSize - 1; ++text)
    sentence->text[sentence->length++] = static_cast<wchar_t>(*text);
  sentence->text[sentence->length] = L'\0';
}

// Adds |count| letters of |name|, read from outside, as they are shown: a
// name longer than kLongestShownName letters by its beginning and its end.
void AddName(Sentence* sentence, const wchar_t* name, int count) {
  // Head, ellipsis and tail together make up the limit: were it 40, they would be 20, 1 and 19
  // letters.
  const int kHead = kLongestShownName / 2;
  const int kTail = kLongestShownName - kHead - 1;
  if (count <= kLongestShownName) {
    AppendShown(sentence->text, kSentenceSize, &sentence->length, name, count);
    return;
  }
  // Not within a pair of surrogates.
  int head = kHead;
  if (name[head - 1] >= 0xD800 && name[head - 1] <= 0xDBFF)
    --head;
  int tail = count - kTail;
  // A low surrogate here has its high half in the part left out, so the tail begins one letter
  // later. Both adjustments shorten what is shown, which keeps it within the limit.
  if (name[tail] >= 0xDC00 && name[tail] <= 0xDFFF)
    ++tail;
  AppendShown(sentence->text, kSentenceSize, &sentence->length, name, head);
  AppendWithin(sentence->text, kSentenceSize, &sentence->length, L"\x2026");
  AppendShown(sentence->text, kSentenceSize, &sentence->length, name + tail,
              count - tail);
}

// Empties the sentence and sets the button afresh, so whatever a caller changes in enabled or
// button must come after the last Begin or Say for that row.
RowView* Begin(RowsView* view, int row, RowState state) {
  RowView& shown = view->rows[row];
  shown.shown = true;
  shown.state = state;
  shown.sentence[0] = L'\0';
  shown.button = row != ROW_UNTOLD && row != ROW_ALL_WELL;
  shown.enabled = shown.button;
  return &shown;
}

// The name is given with its count because it is often a piece of a longer string with no
// terminator of its own; without one, the sentence is |before| alone.
void Say(RowsView* view, int row, RowState state, const char* before,
         const wchar_t* name = L"", int count = 0, const char* after = "") {
  Sentence sentence = {Begin(view, row, state)->sentence, 0};
  Add(&sentence, before);
  AddName(&sentence, name, count);
  Add(&sentence, after);
}

// The name of the file at the end of the |length| letters of |path|, and
// its length.
const wchar_t* FileName(const wchar_t* path, int length, int* name_length) {
  // The result points into |path| and ends where |name_length| says, not at a terminator: the 15
  // letters of C:\Tools\ed.exe give the name at 9, 6 long. A path that ends in a separator gives a
  // length of 0.
  const wchar_t* name = path;
  for (int i = 0; i < length; ++i) {
    if (path[i] == L'\\' || path[i] == L'/')
      name = path + i + 1;
  }
  *name_length = length - static_cast<int>(name - path);
  return name;
}

// How many of |count| places, in words: "one of", "two of", "each of".
const char* HowMany(int many, int count) {
  // All of them comes before the numbers, so two of two is "each of", and a single place needs no
  // words. The last choice stands for whatever is above two, which reads right for up to four
  // places.
  if (many == count)
    return count == 1 ? "" : "each of ";
  return many == 1 ? "one of " : many == 2 ? "two of " : "three of ";
}

// The checks run from the outside in: whether the setting could be read, its type, whether it is
// empty, and then what its program is. A later sentence may count on the earlier checks having
// passed.
void DecideEditor(const RowsFound& found, bool everywhere, RowsView* view) {
  const EditorFound& editor = found.editor;
  const bool text = editor.read == kSettingRead &&
                    (editor.type == kTypeText || editor.type == kTypeExpandText);
  // Empty where no text was read, so the parsing below can run for every outcome without looking
  // at the setting's buffer.
  const wchar_t* value = text ? editor.text : L"";
  // The program's name: between the quotes, or the whole path.
  const wchar_t* program = value[0] == L'"' ? value + 1 : value;
  int length = 0;
  // In a quoted value the closing quote ends the program, which keeps switches after it out of the
  // name.
  while (program[length] != L'\0' && program[length] != L'"')
    ++length;
  int count = 0;
  const wchar_t* name = FileName(program, length, &count);
  if (editor.read == kSettingMissing) {
    Say(view, ROW_EDITOR, kNeedsAStep, "No editor is set for you yet.");
  } else if (editor.read == kSettingTooLong) {
    Say(view, ROW_EDITOR, kNeedsAStep,
        "The editor set is longer than any path: choose it again.");
  } else if (editor.read == kSettingUnreadable) {
    Say(view, ROW_EDITOR, kCantBeTold,
        "The editor set can't be read: Windows refuses to read it.");
  } else if (editor.type == kTypeNumber || editor.type == kTypeNumber64) {
    Say(view, ROW_EDITOR, kNeedsAStep,
        "The editor set is a number, not a program's path.");
  } else if (!text) {
    Say(view, ROW_EDITOR, kNeedsAStep,
        "The editor set is stored as other than text: choose it again.");
  } else if (value[0] == L'\0') {
    Say(view, ROW_EDITOR, kNeedsAStep, "The editor set is empty.");
  } else if (editor.names_folder && (editor.kind == kNoProgram ||
                                     editor.kind == kNoProgramFile)) {
    // Says more than the switch's "is not there" or "is no program" would; the other kinds keep
    // their own sentences even where names_folder is set.
    Say(view, ROW_EDITOR, kNeedsAStep, "The editor set, ", name, count,
        ", is a folder, not a program.");
  } else {
    switch (editor.kind) {
      case kAnotherProgram:
        // The editor is well either way; |everywhere| picks between what happens now and what will
        // happen once the places are filled.
        if (everywhere)
          Say(view, ROW_EDITOR, kAllWell, "Files open in ", name, count, ".");
        else
          Say(view, ROW_EDITOR, kAllWell, "Files will open in ", name, count,
              " once the launcher is in Notepad's places.");
        break;
      case kLauncherProgram:
        Say(view, ROW_EDITOR, kNeedsAStep,
            "The editor set is this launcher, which starts no editor.");
        break;
      case kNoValue:
        Say(view, ROW_EDITOR, kNeedsAStep,
            "The editor set is longer than the launcher reads.");
        break;
      case kNoProgram:
        Say(view, ROW_EDITOR, kNeedsAStep, "The editor set, ", name, count,
            ", is not there.");
        break;
      case kNoProgramFile:
        Say(view, ROW_EDITOR, kNeedsAStep, "The editor set, ", name, count,
            ", is no program.");
        break;
      case kReleaseProgram:
        Say(view, ROW_EDITOR, kNeedsAStep, "The editor set, ", name, count,
            ", is Zarvo Launcher's own, no editor.");
        break;
      // A kind without a case of its own is told as unknown, not as well.
      default:
        Say(view, ROW_EDITOR, kCantBeTold,
            "Whether the editor set starts can't be told: its file can't be "
            "read.");
        break;
    }
  }
  // Stands after the sentences because Begin enables the button each time. The switches need text
  // to belong to, so a missing or numeric setting turns them off too.
  view->rows[ROW_EDITOR].enabled = !found.places.running;
  view->switches = text && !found.places.running;
}

// Counts the places by kind, then picks one sentence, the first that applies: what can't be told,
// all well, other programs, folders, launchers of another version, launchers in some places, none.
void DecidePlaces(const PlacesFound& places, RowsView* view) {
  int launchers = 0, these = 0, others = 0, folders = 0, untold = 0,
      older = 0, free = 0;
  for (int i = 0; i < places.count; ++i) {
    // Counted by its own test beside the exact kinds below, so a place can count twice and the
    // sums need not match places.count.
    launchers += IsAnyLauncher(places.kinds[i]) ? 1 : 0;
    these += places.kinds[i] == kThisLauncher ? 1 : 0;
    older += places.kinds[i] == kAnotherLauncher ? 1 : 0;
    others += places.kinds[i] == kAnotherFile ? 1 : 0;
    folders += places.kinds[i] == kFolder ? 1 : 0;
    untold += places.kinds[i] == kUnknownFile ? 1 : 0;
    free += places.kinds[i] == kNoFile ? 1 : 0;
  }
  const int count = places.count;
  // Without the check on count, no places at all would pass as all of them, 0 being equal to 0.
  const bool everywhere = count > 0 && these == count;
  const bool blocked = others + folders + untold > 0;
  // Free places and older launchers leave putting in possible: this launcher in two places, an
  // older one in a third and a fourth free give true. One other program, folder or unreadable
  // place gives false.
  bool put_in = count > 0 && !blocked && !everywhere;
  if (count == 0) {
    Say(view, ROW_PLACES, kCantBeTold,
        "Notepad's places can't be found: Windows does not tell its folder.");
  } else if (untold > 0) {
    Sentence sentence = {Begin(view, ROW_PLACES, kCantBeTold)->sentence, 0};
    Add(&sentence, "What ");
    Add(&sentence, HowMany(untold, count));
    Add(&sentence, untold == 1 ? "Notepad's places holds can't be told: it "
                                 "can't be read."
                               : "Notepad's places hold can't be told: they "
                                 "can't be read.");
  } else if (everywhere) {
    Say(view, ROW_PLACES, kAllWell,
        "The launcher is in all of Notepad's places, for every user of this "
        "PC.");
  } else if (others > 0) {
    Sentence sentence = {Begin(view, ROW_PLACES, kNeedsAStep)->sentence, 0};
    Add(&sentence, "Another program is in ");
    Add(&sentence, HowMany(others, count));
    Add(&sentence, "Notepad's places");
    // Names the launcher only where it fills all the remaining places: two others and one launcher
    // among three give "in two of Notepad's places, the launcher in the other."
    if (launchers > 0 && launchers + others == count)
      Add(&sentence, launchers == 1 ? ", the launcher in the other"
                                    : ", the launcher in the others");
    Add(&sentence, ".");
  } else if (folders > 0) {
    Sentence sentence = {Begin(view, ROW_PLACES, kNeedsAStep)->sentence, 0};
    Add(&sentence, folders == 1 ? "A folder is in " : "Folders are in ");
    Add(&sentence, HowMany(folders, count));
    Add(&sentence, "Notepad's places.");
  } else if (older > 0 && free == 0) {
    // With a free place as well, the next branch speaks instead, since the version is then not all
    // that is amiss.
    Sentence sentence = {Begin(view, ROW_PLACES, kNeedsAStep)->sentence, 0};
    Add(&sentence, older == 1 ? "A launcher of another version is in "
                              : "Launchers of another version are in ");
    Add(&sentence, HowMany(older, count));
    Add(&sentence, "Notepad's places.");
  } else if (launchers > 0) {
    Sentence sentence = {Begin(view, ROW_PLACES, kNeedsAStep)->sentence, 0};
    Add(&sentence, older > 0 ? "A launcher is in " : "The launcher is in ");
    Add(&sentence, HowMany(launchers, count));
    Add(&sentence, "Notepad's places, not all.");
  } else {
    Say(view, ROW_PLACES, kNeedsAStep,
        "The launcher is not in Notepad's places yet.");
  }
  // What the steps need beside the window comes first.
  bool take_out = count > 0 && untold == 0;
  // Say replaces the sentence chosen above. Both steps need the checker, while a missing launcher
  // stops only putting in, so taking out stays possible in the branch below.
  if ((put_in || take_out) && !places.checker) {
    Say(view, ROW_PLACES, kNeedsAStep,
        "zarvo-check.exe must be beside zarvo-setup.exe to change Notepad's "
        "places.");
    put_in = take_out = false;
  } else if (put_in && !places.launcher) {
    Say(view, ROW_PLACES, kNeedsAStep,
        "The notepad.exe beside zarvo-setup.exe is not this launcher: unpack "
        "the release's zip again.");
    put_in = false;
  }
  RowView& row = view->rows[ROW_PLACES];
  // Set after the last Say, which would bring the button back. The button goes where all is in
  // place; in other cases it stays, disabled if the step can't be taken.
  row.button = !everywhere;
  row.enabled = put_in && !places.running;
  // Shown and enabled are decided apart: with launchers in place but something running, Take out
  // is there and disabled.
  view->take_out = launchers > 0 || places.installed;
  view->take_out_enabled = take_out && !places.running;
}

void DecideRoads(const PlacesFound& places, RowsView* view) {
  int apps = 0, debuggers = 0, untold = 0;
  for (int i = 0; i < places.count; ++i) {
    // Places passed over here add nothing to the counts, so the plural in the debugger's sentence
    // follows the bypasses, not the places they touch.
    if (!IsFirstPlaceOfBypass(places.roads, i))
      continue;
    const Road& road = places.roads[i];
    apps += road.kind == kRoadToTheApp ? 1 : 0;
    untold += road.kind == kRoadUnknown ? 1 : 0;
    if (road.kind == kRoadToDebugger) {
      ++debuggers;
      // Adds to a count that DecideRows has set to 0. With two debuggers of which one passes
      // QuotesAsItStands, commands is 1: the sentence is plural and the button enabled.
      view->commands += QuotesAsItStands(road.subkey) ? 1 : 0;
    }
  }
  if (apps > 0)
    Say(view, ROW_ALIAS, kNeedsAStep,
        "Windows starts the Notepad app in place of the launcher.");
  if (debuggers > 0) {
    Say(view, ROW_DEBUGGER, kNeedsAStep,
        debuggers > 1 ? "Other tools take Notepad's starts from the launcher."
                      : "Another tool takes Notepad's starts from the "
                        "launcher.");
    view->rows[ROW_DEBUGGER].enabled = view->commands > 0;
  }
  if (untold > 0)
    Say(view, ROW_UNTOLD, kCantBeTold,
        "What Windows starts for one of Notepad's places can't be told: a "
        "setting that decides it can't be read.");
  const TextFileRoad& text_file = places.text_file;
  if (TextFileRoadBypasses(text_file)) {
    int length = 0;
    while (text_file.name[length] != L'\0')
      ++length;
    int count = 0;
    const wchar_t* name = FileName(text_file.name, length, &count);
    switch (text_file.opener) {
      case kOpenerUnknown:
        Say(view, ROW_TEXT_FILES, kCantBeTold,
            "What opens .txt files can't be told: Windows does not say.");
        break;
      case kOpenerMissingProgram:
        Say(view, ROW_TEXT_FILES, kNeedsAStep, ".txt files open with ", name,
            count, ", which is not there.");
        break;
      case kOpenerApp:
        // An app is told by its whole name, not by the part after a last separator as a program's
        // path is.
        Say(view, ROW_TEXT_FILES, kNeedsAStep, ".txt files open with the app ",
            text_file.name, length, ", not through the launcher.");
        break;
      default:
        Say(view, ROW_TEXT_FILES, kNeedsAStep, ".txt files open with ", name,
            count, ", not through the launcher.");
        break;
    }
  }
}

void DecideFeature(const PlacesFound& places, RowsView* view) {
  int others = 0, free = 0;
  for (int i = 0; i < places.count; ++i) {
    others += places.kinds[i] == kAnotherFile ? 1 : 0;
    free += places.kinds[i] == kNoFile ? 1 : 0;
  }
  // "May be", as kAnotherFile tells that a file is no launcher, not whose it is.
  if (others > 0) {
    Sentence sentence = {Begin(view, ROW_FEATURE, kNeedsAStep)->sentence, 0};
    Add(&sentence, "Windows' own Notepad may be in ");
    Add(&sentence, HowMany(others, places.count));
    Add(&sentence, "its places: remove it in Optional features.");
  } else if (places.count > 0 && free == places.count) {
    // Needs every place free: with a launcher in even one of them the row stays hidden, as
    // DecideRows left it.
    Say(view, ROW_FEATURE, kNeedsAStep,
        "Notepad opens nothing until the launcher is put in place, or "
        "Windows' Notepad is added back in Optional features.");
  }
}

}  // namespace

const wchar_t* StateWords(RowState state) {
  switch (state) {
    case kAllWell:
      return L"All is well";
    case kNeedsAStep:
      return L"Needs a step";
    // Takes in kCantBeTold and any value without a case, so the result is never NULL.
    default:
      return L"Can't be told";
  }
}

void DecideRows(const RowsFound& found, RowsView* view) {
  // The functions below write just the rows that apply, so a view used before would otherwise keep
  // its old ones.
  for (RowView& row : view->rows) {
    row.shown = false;
    row.state = kAllWell;
    row.sentence[0] = L'\0';
    row.button = row.enabled = false;
  }
  view->take_out = view->take_out_enabled = view->switches = false;
  view->commands = 0;
  const PlacesFound& places = found.places;
  // Worked out here because the editor's row, decided before the places, words its sentence by it.
  // It must agree with DecidePlaces' own |everywhere|.
  bool everywhere = places.count > 0;
  for (int i = 0; i < places.count; ++i)
    everywhere = everywhere && places.kinds[i] == kThisLauncher;
  DecideEditor(found, everywhere, view);
  DecidePlaces(places, view);
  DecideRoads(places, view);
  DecideFeature(places, view);
  bool bypassed = false;
  // Reads the rows the calls above have shown, so it must follow them, and counts on these row
  // numbers being consecutive.
  for (int row = ROW_ALIAS; row <= ROW_TEXT_FILES; ++row)
    bypassed = bypassed || view->rows[row].shown;
  if (!bypassed)
    Say(view, ROW_ALL_WELL, kAllWell, "Nothing else takes Notepad's starts.");
}

// Gives, for example, "Needs a step: No editor is set for you yet." |size| must be at least 1,
// since the terminator is written before anything is measured.
void SpokeRow(const RowView& row, wchar_t* spoken, int size) {
  int length = 0;
  spoken[0] = L'\0';
  AppendWithin(spoken, size, &length, StateWords(row.state));
  AppendWithin(spoken, size, &length, L": ");
  AppendWithin(spoken, size, &length, row.sentence);
}
