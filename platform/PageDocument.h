#pragma once
// The page model: a document of pages, each an ordered list of drawing operations placed in
// centimetres from the physical sheet corner. Every operation carries the state it was drawn
// with; later operations paint over earlier ones. Back ends (PageRender, PdfOutput, the print
// back end) only draw what the model holds.
#include "platform/PageFonts.h"
#include "platform/PagePicture.h"

#include <QColor>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <variant>

namespace platform {

class TextMeasurer;

enum class Orientation { Portrait, Landscape };

// Paper codes of the printer layer.
namespace paper {
constexpr int A4 = 9;        // 21 x 29.7 cm
constexpr int Fanfold = 40;  // 8.5 x 12 in
constexpr int User = 256;    // size given in twips (12240 x 17280 = 8.5 x 12 in by default)
}  // namespace paper

// Text alignment codes: 0 left, 1 centred, 2 right (top of the box); 6 left and vertically
// centred; 7 centred both ways; any other code reads back and draws as 0.
namespace align {
constexpr int Left = 0;
constexpr int Center = 1;
constexpr int Right = 2;
constexpr int LeftMiddle = 6;
constexpr int CenterMiddle = 7;
}  // namespace align

// The lines of a text box, laid out once (on rendering, on a test reading them, on
// lastTextBoxHeight) and shared by every box of the same text, font, width, spacing and wrap.
class BoxLayout {
public:
    BoxLayout(QString text, PageFontSpec font, double widthTwips, double spacingPercent, double spacingTwips, bool wrap,
              std::shared_ptr<const TextMeasurer> measurer);
    const QStringList& lines() const;
    // Advance of each line (twips).
    const QVector<double>& widths() const;
    double lineHeight() const;  // twips
    double ascent() const;      // twips
    double pitch() const;       // twips between line tops
    // (lines - 1) x pitch + line height; 0 for an empty text.
    double textHeight() const;
    const QString& text() const { return mText; }
    // What it is laid out from.
    const PageFontSpec& font() const { return mFont; }
    double widthTwips() const { return mWidth; }
    double spacingPercent() const { return mSpacingPercent; }
    double spacingTwips() const { return mSpacingTwips; }
    bool wraps() const { return mWrap; }
    const std::shared_ptr<const TextMeasurer>& measurer() const { return mMeasurer; }

private:
    void ensure() const;
    QString mText;
    PageFontSpec mFont;
    double mWidth, mSpacingPercent, mSpacingTwips;
    bool mWrap;
    std::shared_ptr<const TextMeasurer> mMeasurer;
    mutable bool mDone = false;
    mutable QStringList mLines;
    mutable QVector<double> mWidths;
    mutable double mLineHeight = 0, mAscent = 0;
};

struct PagePen {
    double widthCm = 0.02;
    int style = 0;  // 0 solid, 2 dotted
};

struct PageFill {
    int colorBgr = 16777215;  // BGR integer (16777215 white)
    int style = 1;            // 0 solid, 1 none
    QColor color() const { return QColor(colorBgr & 0xFF, (colorBgr >> 8) & 0xFF, (colorBgr >> 16) & 0xFF); }
};

// One line of text at a point: never wrapped; the baseline is y + ascent.
struct TextOp {
    QString text;             // CR, LF and TAB already turned into blanks
    double xCm = 0, yCm = 0;  // the current position it was drawn from
    double drawXCm = 0;       // left end after alignment
    double advanceTwips = 0, ascentTwips = 0, lineHeightTwips = 0;
    PageFontSpec font;
    int alignment = 0;
    int angle = 0;  // tenths of a degree, counter-clockwise
};

struct TextBoxOp {
    double leftCm = 0, topCm = 0, widthCm = 0, heightCm = 0;
    bool wrap = false;
    PageFontSpec font;
    int alignment = 0;
    int angle = 0;
    std::shared_ptr<const BoxLayout> layout;
    const QString& text() const { return layout->text(); }
};

struct LineOp {
    double x1Cm = 0, y1Cm = 0, x2Cm = 0, y2Cm = 0;
    PagePen pen;
};

struct RectOp {
    double x1Cm = 0, y1Cm = 0, x2Cm = 0, y2Cm = 0;
    PagePen pen;
    PageFill fill;
};

struct PictureOp {
    PagePicture picture;
    double leftCm = 0, topCm = 0, widthCm = 0, heightCm = 0;
};

// Where each line of a box stands before rotation: left end and top, in twips from the box's
// (left, top); alignment within the width, codes 6 and 7 centred in a positive height.
QVector<QPointF> BoxLinePositions(const TextBoxOp& op);

using PageOp = std::variant<TextOp, TextBoxOp, LineOp, RectOp, PictureOp>;

class PackedOps;  // PagePack.h

struct Page {
    int paperCode = paper::A4;
    Orientation orientation = Orientation::Portrait;
    double widthCm = 21.0, heightCm = 29.7;  // after orientation
    QVector<PageOp> ops;
    // A closed page kept small (PageCanvas::setKeepPagesSmall): its operations packed here and
    // `ops` empty. Read the operations of any page with OpsOf.
    std::shared_ptr<const PackedOps> packed;
};

// The operations of a page, as drawn: `ops`, or the packed operations unpacked.
QVector<PageOp> OpsOf(const Page& page);

struct PageDocument {
    QString name;
    QVector<Page> pages;
    int pageCount() const { return int(pages.size()); }
};

}  // namespace platform
