#pragma once
// Where the first window goes and how big it is: the requested size when it
// fits, with the window manager's decorations, inside the display's usable area
// (the screen less task bars and docks); otherwise the largest size of the same
// shape that does. Centred in the usable area either way. Pure arithmetic, so
// that it can be checked without a display.

namespace eng {

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// What the window manager draws around the window's content (title bar, frame).
struct WindowBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// The window's content rectangle in screen coordinates. Never larger than
// requested; at least 1x1. With no usable room at all the requested size stays,
// placed at the area's corner.
PixelRect fitWindowToArea(int requestedWidth, int requestedHeight, const PixelRect& usable,
                          const WindowBorders& borders);

} // namespace eng
