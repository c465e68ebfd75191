#ifndef ZARVO_RELEASE_SETUP_LAYOUT_H_
#define ZARVO_RELEASE_SETUP_LAYOUT_H_

#include <windows.h>

#include "release/setup/rows.h"

/// How the set-up window lays out what it shows, for its DPI and its width:
/// the rows in a list (each row's state icon and sentence, wrapped, drawn by
/// the window, its button beside it, on the line of its sentence's first
/// words), the editor's switches, the check at sign-in, the details, and the
/// foot's line with Take out and Close; the window sized for the rows and
/// placed on its monitor's work area, never smaller than its rows whole.

/// What the layout lays out: the window, the rows as shown, the row of
/// each of the list's |items|, the foot's line, and whether the step
/// buttons carry a shield (the window lacks administrator rights).
struct LayoutAsked {
  HWND window;
  const RowsView* view;
  const int* items;
  int count;
  const wchar_t* status;
  bool shield;
};

/// The window's DPI.
UINT WindowDpi(HWND window);

/// Lays everything out at the window's client size, or, |opening|, sizes
/// the window for the rows shown and places it on the work area of the
/// monitor it opens on; within that work area either way.
void Fit(const LayoutAsked& asked, bool opening);

/// Lays everything out at a client area of |width| by |height|.
void LayOut(const LayoutAsked& asked, int width, int height);

/// The least size of the window: every row whole at its least width.
SIZE LeastWindowSize(const LayoutAsked& asked);

/// Draws the list's item |draw|, |row| as shown.
void DrawRow(const DRAWITEMSTRUCT& draw, const RowView& row);

#endif  // ZARVO_RELEASE_SETUP_LAYOUT_H_
