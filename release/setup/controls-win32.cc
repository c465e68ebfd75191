// controls.h, with Windows' calls.

#include "release/setup/controls.h"

namespace {

// More than the template holds.
const int kMostControls = 32;

struct Found {
  int id;
  HWND control;
};
Found g_found[kMostControls];
int g_count = 0;

// Keeps |child|: one call lists the dialog's children, where walking them
// asks for each.
BOOL CALLBACK KeepControl(HWND child, LPARAM) {
  if (g_count == kMostControls)
    return FALSE;
  g_found[g_count].id = GetDlgCtrlID(child);
  g_found[g_count].control = child;
  ++g_count;
  return TRUE;
}

}  // namespace

void FindControls(HWND dialog) {
  g_count = 0;
  EnumChildWindows(dialog, KeepControl, 0);
}

HWND Control(int id) {
  for (int i = 0; i < g_count; ++i) {
    if (g_found[i].id == id)
      return g_found[i].control;
  }
  return NULL;
}
