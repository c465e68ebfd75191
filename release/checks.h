#ifndef ZARVO_RELEASE_CHECKS_H_
#define ZARVO_RELEASE_CHECKS_H_

#include "release/places.h"

/// What the release tells of the editor that is set, and where Notepad's
/// places are, with Windows' calls (checks-win32.cc): zarvo-check.exe
/// answers with it, and the set-up window shows it.

/// What the launcher would start from a stored path.
enum EditorKind {
  kAnotherProgram = 0,   ///< another program: the editor
  kLauncherProgram = 1,  ///< a launcher of this project, which shows its
                         ///< message in the end
  kNoValue = 2,          ///< no value that the launcher can read
  kNoProgram = 3,        ///< no name in the value finds a file
  kNoProgramFile = 4,    ///< a file that is no program
  kUnknownProgram = 5,   ///< can't be told
};

/// Reads ZarvoPath as the launcher does, and finds the program that the
/// launcher would start from it, as the launcher finds it, but with this
/// program's folder in the place of the launcher's own. |launcher| is this
/// launcher's file.
EditorKind ClassifyEditor(const wchar_t* launcher);

/// The same for |path|, as if it were stored as ZarvoPath, in the narrow
/// characters that the launcher reads it in.
EditorKind ClassifyPath(const wchar_t* path, const wchar_t* launcher);

/// Fills |places| with Notepad's places: the Windows folder's notepad.exe,
/// System32's and, on 64-bit Windows, SysWOW64's. Returns how many, or 0
/// when Windows does not tell its folder, or gives one too long for them.
int FindPlaces(Place* places);

#endif  // ZARVO_RELEASE_CHECKS_H_
