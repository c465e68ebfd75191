#ifndef ZARVO_RELEASE_FAKES_EDITOR_SETTING_FAKE_H_
#define ZARVO_RELEASE_FAKES_EDITOR_SETTING_FAKE_H_

#include <map>
#include <string>

#include "release/core/editor_setting.h"

/// The editor's setting in memory, for the tests of editor_words.cc, behind
/// editor_setting.h: ZarvoPath as stored, what the launcher would start from
/// it and from each path asked about, and what each path names made full.
struct FakeEditorSetting {
  SettingRead read = kSettingMissing;
  unsigned long type = kTypeText;
  std::wstring text;
  /// What the launcher would start from the stored value.
  EditorKind stored = kNoValue;
  /// What the launcher would start from a path, by the full path; kNoProgram
  /// for one not listed.
  std::map<std::wstring, EditorKind> programs;
  /// What a path names, by the path as given; it is made full by putting
  /// C:\Here\ in front of one that does not begin with a drive. kPathMissing
  /// for one not listed.
  std::map<std::wstring, PathKind> paths;
  /// What was stored, and whether storing fails.
  std::wstring stored_text;
  bool store_fails = false;
};

/// Resets the fake to no value and no files.
FakeEditorSetting& ResetFakeEditorSetting();

#endif  // ZARVO_RELEASE_FAKES_EDITOR_SETTING_FAKE_H_
