#pragma once
// Colours and geometry of the three-button message box, apart from its window.
// Geometry is in twips (1/1440 inch), the unit the box's callers and layout work in.
#include <QColor>
#include <QString>
#include <array>

namespace ui {

constexpr int kTwipsPerPixel = 15;

// Whole twips to pixels and back, at 15 twips per pixel.
int PixelsFromTwips(double twips);
int TwipsFromPixels(int pixels);

// The four colours of the box, all derived from the caller's base components.
struct MBoxColours {
    QColor base;
    QColor light;    // each component + 50, at most 255
    QColor dark;     // each component - 50, at least 0
    QColor inverse;  // each component XOR 255
};

// A colour from three components; a component above 255 counts as 255 (below 0 as 0).
QColor ComposeColour(int red, int green, int blue);
MBoxColours MBoxColoursOf(int red, int green, int blue);

// Design sizes of the box window and its controls.
constexpr int kMBoxDesignWidth = 4500;
constexpr int kMBoxDesignHeight = 3285;
constexpr int kMBoxButtonWidth = 2400;
constexpr int kMBoxButtonHeight = 492;
constexpr int kMBoxButtonDesignLeft = 1440;
constexpr int kMBoxIconLeft = 3870;
constexpr int kMBoxIconSize = 510;
constexpr int kMBoxMessageLeft = 180;
constexpr int kMBoxMessageTop = 450;
constexpr int kMBoxMessageWidth = 3375;

struct MBoxRect {
    double left = 0, top = 0, width = 0, height = 0;
};

// Where everything stands once the box is fitted to its message.
struct MBoxGeometry {
    int width = kMBoxDesignWidth;
    int height = kMBoxDesignHeight;
    MBoxRect title;
    MBoxRect message;
    MBoxRect icon;
    std::array<MBoxRect, 3> buttons;
    std::array<bool, 3> buttonVisible{};
    // Frame lines under the title strip (y of the dark line; the light one is 15 twips lower).
    double titleLineY = 0;
};

// Lays the box out for a message label of the given height (twips) and the captions of
// buttons 1 and 2 (an empty caption hides its button; button 0 is always shown).
MBoxGeometry LayOutMBox(int messageHeight, const QString& caption1, const QString& caption2);

// Left and top (twips) that centre a box of its design size over a window whose left, top,
// width and height (twips) are given; taken to the nearest whole twip.
std::array<int, 2> MBoxPositionOver(int callerLeft, int callerTop, int callerWidth, int callerHeight);

}  // namespace ui
