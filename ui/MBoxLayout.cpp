/*
 * Works out the message box's colours and rectangles as plain values, without touching a widget.
 * LayOutMBox derives the box height from the message height and then stacks the buttons upwards
 * from the bottom edge.
 */
#include "ui/MBoxLayout.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {
int clampComponent(int c) { return std::clamp(c, 0, 255); }
}  // namespace

// Halves round away from zero: 22.5 twips are 1.5 pixels and become 2.
int PixelsFromTwips(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }

int TwipsFromPixels(int pixels) { return pixels * kTwipsPerPixel; }

QColor ComposeColour(int red, int green, int blue)
{
    return QColor(clampComponent(red), clampComponent(green), clampComponent(blue));
}

MBoxColours MBoxColoursOf(int red, int green, int blue)
{
    const auto lighter = [](int c) { return std::min(c + 50, 255); };
    const auto darker = [](int c) { return std::max(c - 50, 0); };
    MBoxColours colours;
    colours.base = ComposeColour(red, green, blue);
    colours.light = ComposeColour(lighter(red), lighter(green), lighter(blue));
    colours.dark = ComposeColour(darker(red), darker(green), darker(blue));
    // For components from 0 to 255 the XOR equals 255 - c, so 200 becomes 55.
    colours.inverse = ComposeColour(red ^ 255, green ^ 255, blue ^ 255);
    return colours;
}

MBoxGeometry LayOutMBox(int messageHeight, const QString& caption1, const QString& caption2)
{
    MBoxGeometry g;
    g.width = kMBoxDesignWidth;
    // The 3000 twips are the room for everything but the message; a message of 285 gives the
    // design height of 3285.
    g.height = messageHeight + 3000;
    g.message = {kMBoxMessageLeft, kMBoxMessageTop, kMBoxMessageWidth, double(messageHeight)};
    g.title = {45, 45, double(g.width - 90), 300};
    g.titleLineY = g.title.top + g.title.height;

    // Buttons stacked 1.1 button heights apart, the lowest 500 + 0.1 h above the bottom edge.
    const double h = kMBoxButtonHeight;
    // At a height of 3285 the tops are 1161.4, 1702.6 and 2243.8. A hidden button keeps its slot.
    for (int i = 0; i < 3; ++i) {
        g.buttons[i] = {kMBoxButtonDesignLeft, g.height - h * (3 - i) * 1.1 - 500, kMBoxButtonWidth, h};
    }
    g.icon = {kMBoxIconLeft, g.height / 2.0 - kMBoxIconSize / 2.0, kMBoxIconSize, kMBoxIconSize};

    g.buttons[0].left = g.width / 2.0 - kMBoxButtonWidth / 2.0;
    g.buttonVisible = {true, !caption1.isEmpty(), !caption2.isEmpty()};
    if (!caption1.isEmpty() && !caption2.isEmpty()) {
        for (MBoxRect& b : g.buttons)
            b.left = (g.width - kMBoxButtonWidth) / 2.0;
    }
    return g;
}

std::array<int, 2> MBoxPositionOver(int callerLeft, int callerTop, int callerWidth, int callerHeight)
{
    // Halves round to the even neighbour, as whole-number conversion does everywhere else.
    const double left = callerLeft + (callerWidth - kMBoxDesignWidth) / 2.0;
    // A caller smaller than the box gives a position outside the caller: left 0 and width 3000
    // give -750.
    const double top = callerTop + (callerHeight - kMBoxDesignHeight) / 2.0;
    return {int(std::lrint(left)), int(std::lrint(top))};
}

}  // namespace ui
