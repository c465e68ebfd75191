/*
 * Fits a wanted client size to the monitor's work area, then places the window there. The caller
 * adds the frame in between: the fits work on client sizes, PlaceWindow on the whole window's.
 */
#include "release/setup/placement.h"

namespace {

int WidthOf(const Area& area) { return area.right - area.left; }
int HeightOf(const Area& area) { return area.bottom - area.top; }

}  // namespace

int FitClientWidth(const Monitor& monitor, const FitAsked& asked) {
  const int room = WidthOf(monitor.work) - asked.frame_width;
  return asked.width > room ? room : asked.width;
}

int FitClientHeight(const Monitor& monitor, const FitAsked& asked) {
  int height =
      asked.height < asked.least_height ? asked.least_height : asked.height;
  const int room = HeightOf(monitor.work) - asked.frame_height;
  if (height > room)
    height = room < asked.least_height ? asked.least_height : room;
  return height;
}

Area PlaceWindow(const Monitor& monitor, const FitAsked& asked, int width,
                 int height) {
  const Area& work = monitor.work;
  int left = asked.now.left, top = asked.now.top;
  if (asked.opening) {
    left = work.left + (WidthOf(work) - width) / 2;
    top = work.top + (HeightOf(work) - height) / 2;
  }
  if (left + width > work.right)
    left = work.right - width;
  if (top + height > work.bottom)
    top = work.bottom - height;
  // Checked after right and bottom, so the top left wins where the window is the larger: 2000 wide
  // on a work area of 1920 gives -80, then 0.
  if (left < work.left)
    left = work.left;
  if (top < work.top)
    top = work.top;
  return {left, top, left + width, top + height};
}

int StepButtonWidth(int label_width, bool shield, unsigned dpi) {
  // The shield's own width and its gap, as Windows draws it at 96 DPI.
  const int kShield = 20;
  // Adding 48, half of 96, rounds to the nearest pixel: at 110 DPI, 2248 / 96 gives 23, not 22.
  return label_width +
         (shield ? static_cast<int>((kShield * dpi + 48) / 96) : 0);
}
