#ifndef ZARVO_RELEASE_SETUP_CONTROLS_H_
#define ZARVO_RELEASE_SETUP_CONTROLS_H_

#include <windows.h>

/// The set-up window's controls by their ids, found once as the dialog is
/// made: the template's controls stay for the window's life, and Windows
/// would look for each one among the dialog's children at every call.

/// Finds the controls of |dialog|.
void FindControls(HWND dialog);

/// The control |id|, or NULL where the dialog has none.
HWND Control(int id);

#endif  // ZARVO_RELEASE_SETUP_CONTROLS_H_
