// SPDX-License-Identifier: MIT
#include "screen_checks.h"

#include <cmath>
#include <utility>

namespace bench {
namespace {

// Judges captured windows by the lightness of their pixels, a weighted mean of red, green and blue
// from 0 to 255. The button and box checks count dark and light pixels within rectangles,
// sameTextShown compares two captures pixel by pixel, and linesShown compares single pixels with a
// sample of the background. Each check turns down an image of unsuitable size before it reads
// pixels.
int lightness(std::uint32_t pixel) {
    return int(((pixel >> 16) & 0xFF) * 3 + ((pixel >> 8) & 0xFF) * 6 + (pixel & 0xFF)) / 10;
}

struct Counts {
    int dark = 0;
    int light = 0;
    int all = 0;
};

// The right and bottom edges are exclusive and clipped to the image; left and top are not clipped,
// so they must not be negative.
Counts count(const Image& image, int left, int top, int right, int bottom) {
    Counts counts;
    for (int y = top; y < bottom && y < image.height; ++y) {
        for (int x = left; x < right && x < image.width; ++x) {
            const int l = lightness(image.at(x, y));
            counts.dark += l < 90;
            counts.light += l > 200;
            ++counts.all;
        }
    }
    return counts;
}

// At least 80 per cent must be light: 80 of 100 passes, 79 does not. An empty area passes as well.
bool mostlyLight(const Counts& counts) { return counts.light * 10 >= counts.all * 8; }

// The Lines drawing: line i at x = 10 + 30 i twips, from y = 1000 to 2000 twips.
constexpr int lineCount = 172;
int lineX(int i) { return int(std::lround((10.0 + 30.0 * i) / 15.0)); }
constexpr int lineMiddle = 100;
constexpr int backgroundX = 350; // right of the last line

} // namespace

bool buttonsDrawn(const Image& window) {
    if (window.width < 352 || window.height < 137 || !mostlyLight(count(window, 0, 0, 352, 137))) {
        return false;
    }
    for (const ButtonPlace& place : buttonPlaces) {
        // The inset of four pixels keeps the button's edges out of the count of dark caption
        // pixels.
        const Counts caption = count(window, place.left + 4, buttonTop + 4,
                                     place.left + buttonWidth - 4, buttonTop + buttonHeight - 4);
        if (caption.dark < 15 || !mostlyLight(caption)) {
            return false;
        }
    }
    return true;
}

bool boxDrawn(const Image& box) {
    if (box.width < 40 || box.height < 40) {
        return false;
    }
    const Counts all = count(box, 0, 0, box.width, box.height);
    const Counts upper = count(box, 0, 0, box.width, box.height / 2);
    const Counts lower = count(box, 0, box.height / 2, box.width, box.height);
    return mostlyLight(all) && upper.dark >= 10 && lower.dark >= 5;
}

bool sameTextShown(const Image& image, const Image& drawn) {
    if (image.width != drawn.width || image.height != drawn.height) {
        return false;
    }
    for (const auto& [top, bottom] :
         {std::pair{0, drawn.height / 2}, std::pair{drawn.height / 2, drawn.height}}) {
        int wanted = 0, found = 0, extra = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < drawn.width; ++x) {
                const bool dark = lightness(drawn.at(x, y)) < 90;
                const bool shown = lightness(image.at(x, y)) < 90;
                wanted += dark;
                found += dark && shown;
                extra += shown && !dark;
            }
        }
        // With 500 dark pixels wanted, at least 490 must be found and at most 10 may be extra. A
        // half with none wanted fails, so a blank image never matches.
        if (wanted == 0 || found * 100 < wanted * 98 || extra * 100 > wanted * 2) {
            return false;
        }
    }
    return true;
}

int linesShown(const Image& window) {
    if (window.width <= backgroundX || window.height <= lineMiddle) {
        return 0;
    }
    const std::uint32_t background = window.at(backgroundX, lineMiddle);
    int shown = 0;
    for (int i = 1; i <= lineCount; ++i) {
        shown += window.at(lineX(i), lineMiddle) != background;
    }
    return shown;
}

} // namespace bench
