#ifndef ZARVO_RELEASE_CORE_ROAD_WORDS_H_
#define ZARVO_RELEASE_CORE_ROAD_WORDS_H_

#include "release/core/places.h"
#include "release/core/roads.h"

/// What the release says of the roads into Notepad's places (roads.h), in
/// lines (line.h): the status view's, beside what each place holds, and
/// install's notes, a note for each road that bypasses the launcher, with
/// what to do about it.

/// Says, for the status view, what each of the |count| |places| holds, told
/// apart from |launcher|, with the road into it where Windows starts
/// something else; then what opens a .txt file.
void SayPlacesAndRoads(const Place* places, int count, const wchar_t* launcher);

/// Says, for install once the launcher is in place, each road that still
/// bypasses it, once, naming the places it takes, and what to do about it.
void WarnOfBypasses(const Place* places, int count, const wchar_t* launcher);

/// The parts of both, for a face that shows them apart (the set-up window).

/// Says the status view's line about |place|: what it holds, told apart
/// from |launcher|, and |road| into it where Windows starts something else.
void SayPlace(const Place& place, const Road& road, const wchar_t* launcher);

/// Says what opens a .txt file, and, where it is so, that Windows offers no
/// Notepad to open one with.
void SayTextFileRoad(const TextFileRoad& road);

/// Whether |roads[i]|, the road into the place numbered |i|, bypasses the
/// launcher and comes into no place before it: one note is said of each
/// such road.
bool IsFirstPlaceOfBypass(const Road* roads, int i);

/// Says the note on |roads[first]|, naming each of the |count| |places|
/// whose road it is, and what to do about it; what those places hold is
/// told apart from |launcher|.
void WarnOfBypass(const Road* roads, const Place* places, int count, int first,
                  const wchar_t* launcher);

/// Says the note on what opens a .txt file, and what to do about it, where
/// it bypasses the launcher; false where all is well, and nothing is said.
bool WarnOfTextFileRoad(const TextFileRoad& road);

/// Whether Windows' Command Prompt takes |name| between double quotes as it
/// stands, so that a command printed with it does what it says: no % nor !,
/// which it expands, no ", which ends the quotes, and nothing but printable
/// ASCII, which reaches a console or a file unchanged.
bool QuotesAsItStands(const wchar_t* name);

/// Appends the command that removes |road|'s Debugger value, which needs
/// QuotesAsItStands(road.subkey).
void AppendDebuggerRemoval(const Road& road);

#endif  // ZARVO_RELEASE_CORE_ROAD_WORDS_H_
