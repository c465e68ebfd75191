#ifndef ZARVO_RELEASE_CORE_CHECKS_H_
#define ZARVO_RELEASE_CORE_CHECKS_H_

#include "launcher/editor_names.h"
#include "release/core/places.h"

/// What the release tells of the editor that is set, or of a path to set,
/// and where Notepad's places are, with Windows' calls (checks-win32.cc),
/// and its words for what it finds (checks.cc): zarvo-check.exe answers
/// with them, for set-editor.cmd.

/// Where the editor's path is stored: a key of HKEY_CURRENT_USER, and its
/// value there.
inline const wchar_t kEditorKeyName[] = L"" ZARVO_EDITOR_KEY;
inline const wchar_t kEditorValueName[] = L"" ZARVO_EDITOR_VALUE;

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

/// Says what the launcher does with ZarvoPath when it is of |kind|, as the
/// status view says it: a line or two.
void SayEditor(EditorKind kind);

/// Says what ZarvoPath holds, as the status view says it, and what the
/// launcher does with it (SayEditor); where it is not set, that, and
/// |how_to_set| behind it where not NULL.
void SayEditorSetting(const wchar_t* launcher, const char* how_to_set);

/// Says that |path| is not stored as ZarvoPath, and why, |refusal|, behind
/// |who| ("set-editor: ").
void SayEditorRefusal(const char* who, const wchar_t* path,
                      const char* refusal);

/// Why a path of |kind| is not stored as ZarvoPath; NULL where it may be.
const char* EditorRefusal(EditorKind kind);

/// Why |path| is not stored as ZarvoPath, or NULL where it may be: it is
/// made full against the current folder, into |full|, a buffer of PathLimit
/// characters, and must name an existing .exe of at most 259 characters
/// from which the launcher would start another program. Where it is too
/// long to be made full, |full| is "".
const char* JudgeEditorPath(const wchar_t* path, const wchar_t* launcher,
                            wchar_t* full);

/// The parts of SayEditorSetting's words: the value's text, that it is not
/// set, and that it is of |type| (REG_EXPAND_SZ, ...).
void SayEditorValue(const wchar_t* text);
void SayEditorNotSet(const char* how_to_set);
void SayEditorType(const char* type);

/// Whether ZarvoPath is there, whatever it holds.
bool EditorValueIsSet();

/// Fills |places| with Notepad's places: the Windows folder's notepad.exe,
/// System32's and, on 64-bit Windows, SysWOW64's. Returns how many, or 0
/// when Windows does not tell its folder, or gives one too long for them.
int FindPlaces(Place* places);

#endif  // ZARVO_RELEASE_CORE_CHECKS_H_
