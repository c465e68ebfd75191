#ifndef ZARVO_RELEASE_SETUP_PLACEMENT_H_
#define ZARVO_RELEASE_SETUP_PLACEMENT_H_

/// Where the set-up window goes and how wide its step buttons are, decided
/// here without Windows from what layout-win32.cc measured, so that the
/// native tests hold each rule on any screen: the work area of a monitor
/// with a taskbar, the shield of a window without administrator rights.

/// A rectangle in pixels, as Windows gives one: right and bottom outside.
struct Area {
  int left, top, right, bottom;
};

/// A monitor: all of it, and its work area, the part that no taskbar
/// covers.
struct Monitor {
  Area whole;
  Area work;
};

/// What a fit of the window is asked: the client size it wants, the least
/// client height that keeps every row whole, the frame around the client,
/// where the window is now, and whether it opens (centred) or is fitted
/// again where it is.
struct FitAsked {
  int width;
  int height;
  int least_height;
  int frame_width;
  int frame_height;
  Area now;
  bool opening;
};

/// The client width within the work area of |monitor|.
int FitClientWidth(const Monitor& monitor, const FitAsked& asked);

/// The client height within the work area of |monitor|, never below the
/// least, which keeps every row whole.
int FitClientHeight(const Monitor& monitor, const FitAsked& asked);

/// Where a window of |width| by |height| goes: centred on the work area
/// at opening, else where it is; then moved onto the work area, its top
/// left first.
Area PlaceWindow(const Monitor& monitor, const FitAsked& asked, int width,
                 int height);

/// A step button's width for a label |label_width| wide at |dpi|: room for
/// the shield beside it where the step asks for administrator rights.
int StepButtonWidth(int label_width, bool shield, unsigned dpi);

#endif  // ZARVO_RELEASE_SETUP_PLACEMENT_H_
