#include "engine/platform/window_fit.h"

#include <algorithm>
#include <cstdint>

namespace eng {

PixelRect fitWindowToArea(int requestedWidth, int requestedHeight, const PixelRect& usable,
                          const WindowBorders& borders) {
    const int width = std::max(requestedWidth, 1), height = std::max(requestedHeight, 1);
    const int roomWidth = usable.width - borders.left - borders.right;
    const int roomHeight = usable.height - borders.top - borders.bottom;
    if (roomWidth <= 0 || roomHeight <= 0) {
        return {usable.x + borders.left, usable.y + borders.top, width, height};
    }
    int fittedWidth = width, fittedHeight = height;
    if (width > roomWidth || height > roomHeight) {
        // The tighter side takes the whole room; the other follows the shape,
        // rounded to the nearest pixel (which cannot pass the room: it is whole).
        const std::int64_t w = width, h = height;
        if (w * roomHeight <= h * roomWidth) {
            fittedHeight = roomHeight;
            fittedWidth = static_cast<int>((w * roomHeight * 2 + h) / (h * 2));
        } else {
            fittedWidth = roomWidth;
            fittedHeight = static_cast<int>((h * roomWidth * 2 + w) / (w * 2));
        }
        fittedWidth = std::max(fittedWidth, 1);
        fittedHeight = std::max(fittedHeight, 1);
    }
    return {usable.x + borders.left + (roomWidth - fittedWidth) / 2,
            usable.y + borders.top + (roomHeight - fittedHeight) / 2, fittedWidth, fittedHeight};
}

} // namespace eng
