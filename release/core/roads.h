#ifndef ZARVO_RELEASE_CORE_ROADS_H_
#define ZARVO_RELEASE_CORE_ROADS_H_

#include "release/core/files.h"
#include "release/core/registry.h"

/// The roads into Notepad's places: for each place, what Windows starts when
/// a program asks for the notepad.exe there, and what opens a .txt file. On
/// Windows 11 the Notepad app takes the starts of the places while its
/// execution alias is on, and a Debugger value that another tool left takes
/// them too: the launcher in place is then never started. Only read,
/// through registry.h; what can't be told is told so. road_words.h says
/// what is found.

enum RoadKind {
  kRoadToTheFile,   ///< Windows starts the file in the place
  kRoadToTheApp,    ///< the Notepad app, while its alias is on
  kRoadToDebugger,  ///< the command of a Debugger value
  kRoadUnknown,     ///< can't be told
};

/// Room for as much of a Debugger's command as is shown, and its NUL.
const int kShownTextSize = 512;

struct Road {
  RoadKind kind;
  /// The subkey of the start options' key whose values decide the road,
  /// the one whose FilterFullPath names the place; "" for the key itself.
  wchar_t subkey[kKeyNameSize];
  /// For kRoadToDebugger: the command's first characters, all of them
  /// where |debugger_length|, its whole length, is less than
  /// kShownTextSize.
  wchar_t debugger[kShownTextSize];
  int debugger_length;
};

/// Finds the road into the notepad.exe at |place|, as Windows reads its
/// start options: with UseFilter set (a number, or a text of digits, other
/// than 0), the first subkey whose FilterFullPath names the place (in any
/// letters, with / or \) decides, else the key itself. There a Debugger
/// text takes the start, or else AppExecutionAliasRedirect (other than 0)
/// sends it to the Notepad app while the app's alias is on. Any value on
/// that way that can't be read makes the road one that can't be told.
void FindRoad(const wchar_t* place, Road* road);

/// Whether |a| and |b| are one road: of one kind, and for a Debugger, that
/// of one key.
bool SameRoad(const Road& a, const Road& b);

/// What opens a .txt file.
struct TextFileRoad {
  OpenerKind opener;
  wchar_t name[kOpenerNameSize];
  /// For kOpenerProgram, what the program is, told apart from the launcher.
  FileKind program;
  /// Whether Windows offers Notepad, the launcher in its place, among the
  /// apps a .txt file may be opened with.
  NoOpenWithState notepad;
};

/// Finds what opens a .txt file, told apart from |launcher|.
void FindTextFileRoad(const wchar_t* launcher, TextFileRoad* road);

/// Whether a .txt file opens elsewhere than through the launcher: nothing
/// set, where Windows asks, and a launcher are well.
bool TextFileRoadBypasses(const TextFileRoad& road);

#endif  // ZARVO_RELEASE_CORE_ROADS_H_
