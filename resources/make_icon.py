#!/usr/bin/env python3
"""Draws the launcher's icon and writes it as a .ico file.

One 32 x 32 image at 8 bits per pixel: a sheet of paper with a folded corner
and an arrow across it, for a file that is passed on to another editor.
Usage: make_icon.py OUTPUT.ico
"""

import struct
import sys

SIZE = 32

# Palette indices; the rest of the 256 entries stay black.
CLEAR, OUTLINE, PAPER, FOLD, LINE, ARROW, ARROW_EDGE = range(7)
PALETTE = {
    CLEAR: (0, 0, 0),
    OUTLINE: (64, 64, 72),
    PAPER: (255, 255, 255),
    FOLD: (200, 204, 214),
    LINE: (150, 160, 180),
    ARROW: (40, 110, 220),
    ARROW_EDGE: (20, 60, 140),
}


def draw():
    """Returns the picture as rows of palette indices, top row first."""
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]
    left, right, top, bottom, fold = 5, 26, 1, 30, 7

    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            corner = x - (right - fold) > y - top  # cut off by the fold
            if corner:
                continue
            edge = x in (left, right) or y in (top, bottom)
            on_fold_edge = x - (right - fold) == y - top
            pixels[y][x] = OUTLINE if edge or on_fold_edge else PAPER
    # The folded-over flap.
    for y in range(top, top + fold + 1):
        for x in range(right - fold, right - fold + (y - top) + 1):
            on_edge = x == right - fold or y == top + fold
            if not on_edge and pixels[y][x] != OUTLINE:
                pixels[y][x] = FOLD
            elif on_edge:
                pixels[y][x] = OUTLINE

    # Lines of text.
    for y in range(11, 27, 3):
        for x in range(left + 3, right - 2):
            pixels[y][x] = LINE

    # An arrow pointing right across the lower half, out past the sheet.
    shaft_top, shaft_bottom = 18, 22
    for y in range(shaft_top, shaft_bottom + 1):
        for x in range(1, 21):
            edge = y in (shaft_top, shaft_bottom) or x == 1
            pixels[y][x] = ARROW_EDGE if edge else ARROW
    middle = (shaft_top + shaft_bottom) // 2
    for x in range(21, 31):
        reach = 30 - x  # the head narrows to a point at x = 30
        for y in range(middle - reach, middle + reach + 1):
            base = x == 21 and not shaft_top < y < shaft_bottom
            edge = abs(y - middle) == reach or base
            pixels[y][x] = ARROW_EDGE if edge else ARROW
    return pixels


def icon_image(pixels):
    """The image as an icon resource holds it: header, palette, colours, mask."""
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 8, 0, 0, 0, 0,
                         0, 0)
    palette = b"".join(
        struct.pack("<BBBB", b, g, r, 0)
        for r, g, b in (PALETTE.get(i, (0, 0, 0)) for i in range(256)))
    # Both bitmaps run bottom row first; mask rows are padded to 32 bits.
    colours = b"".join(bytes(row) for row in reversed(pixels))
    mask = b""
    for row in reversed(pixels):
        bits = 0
        for x, index in enumerate(row):
            if index == CLEAR:
                bits |= 1 << (31 - x)
        mask += struct.pack(">I", bits)
    return header + palette + colours + mask


def icon_file(image):
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 6 + 16)
    return directory + entry + image


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icon.py OUTPUT.ico")
    image = icon_image(draw())
    assert len(image) == 2216, len(image)
    with open(sys.argv[1], "wb") as output:
        output.write(icon_file(image))


if __name__ == "__main__":
    main()
