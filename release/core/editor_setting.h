#ifndef ZARVO_RELEASE_CORE_EDITOR_SETTING_H_
#define ZARVO_RELEASE_CORE_EDITOR_SETTING_H_

#include "launcher/editor_names.h"
#include "release/core/places.h"

/// What the release asks Windows about the editor's setting, each a call
/// of its own: ZarvoPath as it is stored, and storing it; the program that
/// the launcher would start from a path, found as the launcher finds it; a
/// path made full; and where Notepad's places are. On Windows these are
/// Windows' calls (editor_setting-win32.cc); the native tests put a setting
/// in memory in their place (fakes/editor_setting_fake.cc).
/// editor_words.h judges and says what they find.

/// Where the editor's path is stored, in the letters of Windows' wide
/// calls: a key of HKEY_CURRENT_USER, and its value there.
inline const wchar_t kEditorKeyName[] = L"" ZARVO_EDITOR_KEY;
inline const wchar_t kEditorValueName[] = L"" ZARVO_EDITOR_VALUE;

/// What reading ZarvoPath found.
enum SettingRead {
  kSettingMissing,     ///< no such key, or no such value in it
  kSettingRead,        ///< a value, of |type|
  kSettingTooLong,     ///< a text of |type| too long to be read whole
  kSettingUnreadable,  ///< the key or the value can't be read
};

/// The registry's types of value that the release names, by Windows'
/// numbers.
const unsigned long kTypeNone = 0;
const unsigned long kTypeText = 1;        ///< REG_SZ
const unsigned long kTypeExpandText = 2;  ///< REG_EXPAND_SZ
const unsigned long kTypeBinary = 3;
const unsigned long kTypeNumber = 4;     ///< REG_DWORD
const unsigned long kTypeTexts = 7;      ///< REG_MULTI_SZ
const unsigned long kTypeNumber64 = 11;  ///< REG_QWORD

struct EditorSetting {
  SettingRead read;
  unsigned long type;
  /// For a text (kTypeText or kTypeExpandText) that was read: the text up
  /// to its first NUL, unexpanded. It stays until the next read.
  const wchar_t* text;
};

/// Reads ZarvoPath, of any type, into |setting|.
void ReadEditorSetting(EditorSetting* setting);

/// Stores |path| as ZarvoPath, a REG_SZ, its NUL counted in; false where
/// it can't be written.
bool StoreEditorSetting(const wchar_t* path);

/// What the launcher would start from a stored path.
enum EditorKind {
  kAnotherProgram = 0,   ///< another program: the editor
  kLauncherProgram = 1,  ///< a launcher of this project, which shows its
                         ///< message in the end
  kNoValue = 2,          ///< no value that the launcher can read
  kNoProgram = 3,        ///< no name in the value finds a file
  kNoProgramFile = 4,    ///< a file that is no program
  kUnknownProgram = 5,   ///< can't be told
  kReleaseProgram = 6,   ///< another program of this project's release,
                         ///< such as the set-up window: no editor
};

/// Reads ZarvoPath as the launcher does, and finds the program that the
/// launcher would start from it, as the launcher finds it, but with this
/// program's folder in the place of the launcher's own. |launcher| is this
/// launcher's file.
EditorKind ClassifyEditor(const wchar_t* launcher);

/// The same for |path|, as if it were stored as ZarvoPath, in the narrow
/// characters that the launcher reads it in.
EditorKind ClassifyPath(const wchar_t* path, const wchar_t* launcher);

/// What a path names, once made full.
enum PathKind {
  kPathTooLong,  ///< too long to be made full within PathLimit
  kPathMissing,  ///< nothing, or what can't be read
  kPathFolder,
  kPathFile,
};

/// Makes |path| full against the current folder, into |full|, a buffer of
/// PathLimit characters, and tells what it names; for kPathTooLong |full|
/// is "".
PathKind MakeFullPath(const wchar_t* path, wchar_t* full);

/// Fills |places| with Notepad's places: the Windows folder's notepad.exe,
/// System32's and, on 64-bit Windows, SysWOW64's. Returns how many, or 0
/// when Windows does not tell its folder, or gives one too long for them.
int FindPlaces(Place* places);

#endif  // ZARVO_RELEASE_CORE_EDITOR_SETTING_H_
