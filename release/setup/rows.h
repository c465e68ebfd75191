#ifndef ZARVO_RELEASE_SETUP_ROWS_H_
#define ZARVO_RELEASE_SETUP_ROWS_H_

#include "release/core/editor_setting.h"
#include "release/core/places.h"
#include "release/core/roads.h"
#include "release/setup/setup_ids.h"

/// What the set-up window shows of what it found: a row for each thing it
/// looks at, each with its state, one sentence in the window's own words,
/// true of what is there, and whether its button is shown and may be
/// pressed; and the Take out button. Decided here, from what the window
/// found, so that every row's rule is tested without Windows; the window
/// (setup_main.cc) finds it, shows it and says the details.

/// A row's state, as its icon shows it and a screen reader says it.
enum RowState { kAllWell, kNeedsAStep, kCantBeTold };

/// The state in words: "All is well", "Needs a step", "Can't be told".
const wchar_t* StateWords(RowState state);

/// What the window found of the editor that is set.
struct EditorFound {
  SettingRead read;
  unsigned long type;
  const wchar_t* text;  ///< the value as read, where a text
  EditorKind kind;      ///< what the launcher would start from it
  bool names_folder;    ///< the program it names is a folder
};

/// What the window found of Notepad's places and the roads into them.
struct PlacesFound {
  int count;  ///< 0 where they can't be found
  FileKind kinds[kMostPlaces];
  Road roads[kMostPlaces];
  TextFileRoad text_file;
  bool checker;    ///< zarvo-check.exe is beside the window
  bool launcher;   ///< the notepad.exe beside it is this launcher
  bool installed;  ///< the release is installed as an app
  bool running;    ///< a step is going on
};

struct RowsFound {
  EditorFound editor;
  PlacesFound places;
};

/// Room for a row's sentence.
const int kSentenceSize = 512;

struct RowView {
  bool shown;
  RowState state;
  wchar_t sentence[kSentenceSize];
  bool button;   ///< its button is shown
  bool enabled;  ///< and may be pressed
};

struct RowsView {
  RowView rows[ROW_COUNT];
  bool take_out;          ///< the Take out button is shown
  bool take_out_enabled;  ///< and may be pressed
  bool switches;          ///< the editor's switches may be stored
  int commands;           ///< how many commands the copy button copies
};

/// Decides every row, and the Take out button, from |found|.
void DecideRows(const RowsFound& found, RowsView* view);

/// |row| as a screen reader reads it, into |spoken|, a buffer of |size|
/// characters: its state in words, then its sentence.
void SpokeRow(const RowView& row, wchar_t* spoken, int size);

/// The longest name a sentence shows whole; a longer one is shown by its
/// beginning and its end, an ellipsis between, and whole in the details.
const int kLongestShownName = 48;

#endif  // ZARVO_RELEASE_SETUP_ROWS_H_
