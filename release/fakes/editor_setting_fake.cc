#include "release/fakes/editor_setting_fake.h"

#include "command/command.h"
#include "release/core/wide.h"

namespace {

FakeEditorSetting g_setting;

}  // namespace

FakeEditorSetting& ResetFakeEditorSetting() {
  g_setting = FakeEditorSetting();
  return g_setting;
}

void ReadEditorSetting(EditorSetting* setting) {
  setting->read = g_setting.read;
  setting->type = g_setting.type;
  setting->text = g_setting.text.c_str();
}

bool StoreEditorSetting(const wchar_t* path) {
  if (g_setting.store_fails)
    return false;
  g_setting.read = kSettingRead;
  g_setting.type = kTypeText;
  g_setting.text = g_setting.stored_text = path;
  return true;
}

EditorKind ClassifyEditor(const wchar_t*) { return g_setting.stored; }

EditorKind ClassifyPath(const wchar_t* path, const wchar_t*) {
  auto found = g_setting.programs.find(path);
  return found == g_setting.programs.end() ? kNoProgram : found->second;
}

PathKind MakeFullPath(const wchar_t* path, wchar_t* full) {
  std::wstring made = path;
  if (made.size() < 2 || made[1] != L':')
    made = L"C:\\Here\\" + made;
  if (made.size() >= PathLimit) {
    full[0] = L'\0';
    return kPathTooLong;
  }
  full[0] = L'\0';
  AppendWide(full, made.c_str());
  auto found = g_setting.paths.find(path);
  return found == g_setting.paths.end() ? kPathMissing : found->second;
}

int FindPlaces(Place* places) {
  const wchar_t* const kFolders[] = {L"C:\\Windows", L"C:\\Windows\\System32",
                                     L"C:\\Windows\\SysWOW64"};
  for (int i = 0; i < kMostPlaces; ++i)
    SetPlace(&places[i], kFolders[i]);
  return kMostPlaces;
}
