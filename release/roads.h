#ifndef ZARVO_RELEASE_ROADS_H_
#define ZARVO_RELEASE_ROADS_H_

#include "release/places.h"
#include "release/registry.h"

/// The roads into Notepad's places: for each place, what Windows starts when
/// a program asks for the notepad.exe there, and what opens a .txt file. On
/// Windows 11 the Notepad app takes the starts of the places while its
/// execution alias is on, and a Debugger value that another tool left takes
/// them too: the launcher in place is then never started. Only read,
/// through registry.h; what can't be told is said so.

enum RoadKind {
  kRoadToTheFile,   ///< Windows starts the file in the place
  kRoadToTheApp,    ///< the Notepad app, while its alias is on
  kRoadToDebugger,  ///< the command of a Debugger value
  kRoadUnknown,     ///< can't be told
};

struct Road {
  RoadKind kind;
  /// The key whose values decide the road: the start options' key, or one
  /// of its subkeys, whose FilterFullPath names the place.
  wchar_t key[2 * kRegistryTextSize];
  wchar_t debugger[kRegistryTextSize];  ///< for kRoadToDebugger
};

/// Finds the road into the notepad.exe at |place|, as Windows reads its
/// start options: with UseFilter set (a number, or a text of digits, other
/// than 0), the first subkey whose FilterFullPath names the place (in any
/// letters, with / or \) decides, else the key itself. There a Debugger
/// text takes the start, or else AppExecutionAliasRedirect (other than 0)
/// sends it to the Notepad app while the app's alias is on.
void FindRoad(const wchar_t* place, Road* road);

/// Says, for set-editor.cmd, what each of the |count| |places| holds, told
/// apart from |launcher|, with the road into it where Windows starts
/// something else; then what opens a .txt file.
void SayPlacesAndRoads(const Place* places, int count, const wchar_t* launcher);

/// Says, for install.cmd once the launcher is in place, each road that
/// still bypasses it, and what to do about it, a line each.
void WarnOfRoadsAround(const Place* places, int count, const wchar_t* launcher);

#endif  // ZARVO_RELEASE_ROADS_H_
