#ifndef ZARVO_RELEASE_CORE_EDITOR_WORDS_H_
#define ZARVO_RELEASE_CORE_EDITOR_WORDS_H_

#include "release/core/editor_setting.h"

/// What the release tells of the editor that is set, or of a path to set,
/// from what editor_setting.h finds, in lines (line.h): zarvo-check.exe
/// answers with them, for set-editor.cmd, and the set-up window shows them.

/// Says what the launcher does with ZarvoPath when it is of |kind|, as the
/// status view says it: a line or two.
void SayEditor(EditorKind kind);

/// Says what ZarvoPath holds, as the status view says it, and what the
/// launcher does with it (SayEditor); where it is not set, that, and
/// |how_to_set| behind it where not NULL.
void SayEditorSetting(const wchar_t* launcher, const char* how_to_set);

/// Says, on the error output, that |path| is not stored as ZarvoPath, and
/// why, |refusal|, behind |who| ("set-editor: ").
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

/// Room for a value stored for the editor, its NUL included: more than the
/// launcher reads.
const int kEditorValueSize = 1024;

/// Why |switches| may not stand behind the editor's path, or NULL: they
/// must be printable, hold no double quote and end in no backslash, so that
/// each face hands them on as they are, set-editor.cmd through reg.exe too.
const char* JudgeSwitches(const wchar_t* switches);

/// Why |path| with |switches| ("" for none) is not stored as ZarvoPath, or
/// NULL where it may be: the path is judged (JudgeEditorPath), then the
/// switches, then the value, which the launcher must read whole and start
/// the same program from. Forms the value in |value|, a buffer of
/// kEditorValueSize characters: the full path alone without switches, or
/// the full path in double quotes, a blank and the switches.
const char* JudgeEditorValue(const wchar_t* path, const wchar_t* switches,
                             const wchar_t* launcher, wchar_t* full,
                             wchar_t* value);

/// The switches of a stored |value|: what stands behind a path in double
/// quotes at its head, the blank between left out; "" for a value of
/// another shape.
const wchar_t* SwitchesOf(const wchar_t* value);

/// Why a value as ZarvoPath holds it, |value| (a path, or a path in double
/// quotes with switches behind it), may not be stored, or NULL where it may:
/// judged as JudgeEditorValue judges its path and its switches. Forms the
/// value again in |formed|, a buffer of kEditorValueSize characters.
const char* JudgeStoredValue(const wchar_t* value, const wchar_t* launcher,
                             wchar_t* formed);

/// Whether ZarvoPath is there, whatever it holds.
bool EditorValueIsSet();

#endif  // ZARVO_RELEASE_CORE_EDITOR_WORDS_H_
