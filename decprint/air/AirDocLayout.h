#pragma once
// Placing texts and barcodes on the air-transport documents (goods transfer slip, request to
// change aircraft): positions in centimetres from the sheet's left edge and from the top of the
// half sheet being drawn, so a document drawn on the lower half moves down by its offset.
// Also the warehouse code of a release port and the selection both documents compose from.
#include "platform/PageCanvas.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace decprint {

// The warehouse at an air release port, by the stored port code compared exactly (not
// trimmed); "" for any other code.
QString AirWarehouseCode(const QString& relePort);

// A dot of a 300-dpi office printer (cm). A bar as wide as a whole number of dots is drawn as
// wide by such a printer (and by one of 600 dpi) wherever it stands on the page, as all its edges
// fall alike between the dots; a bar of a dot and a half comes out one or two dots wide.
constexpr double kPrinterDotCm = 2.54 / 300;
// The narrowest module a barcode is printed at, in such dots: the least a 300-dpi printer draws
// and a scanner reads back every time.
constexpr int kLeastModuleDots = 2;
// The module width (in printer dots) of a barcode of `modules` modules (quiet zones included)
// asked at `percent` of one module a pixel at 96 dpi: the widest whole number of dots not wider
// than asked (at least kLeastModuleDots) at which it is at most `roomCm` wide; 0 when it is wider
// even at kLeastModuleDots.
int BarcodeModuleDots(int modules, double percent, double roomCm);

class AirPlacer {
public:
    // `yShift` is added after the half-sheet offset (-0.2 on the request); `wrap` is the word
    // wrap of DispText's one-centimetre box.
    AirPlacer(platform::PageCanvas& canvas, double yShift, bool wrap) : vp(&canvas), mYShift(yShift), mWrap(wrap) {}

    platform::PageCanvas* vp;
    double mYOffset = 0;  // 0 on the upper (or only) document of a sheet

    QString SetPosX(double x) const;
    QString SetPosY(double y) const;
    // One text in a box of `width` cm by 1 cm at (x, y) with its own size, bold flag and
    // alignment; the canvas's size, bold flag and alignment are put back afterwards. Null prints
    // as the empty text.
    void DispText(const QVariant& text, double x, double y, double width, double size, bool bold, int align) const;
    // A value on one line in `room` cm from x: as DispText at `size` when it fits, else smaller
    // (down to 6 points) on the same baseline, and cut when even that is too wide (named in
    // `cuts` by the field's caption on the form and the page).
    void FitValue(const QString& caption, const QVariant& text, double x, double y, double width, double room,
                  double size) const;
    // A value wrapped into the box at (x, y) of `widthCm` by `heightCm`, in the canvas's line
    // spacing: at `size`, smaller down to 6 points until its lines fit the box's height, and its
    // end cut when even that does not hold it (named in `cuts`). The canvas's size is put back.
    void FitBox(const QString& caption, const QString& text, double x, double y, double widthCm, double heightCm,
                double size) const;
    // The values cut to fit their place, each once, named by page and caption as the
    // declaration's pages name them: the composition's warnings, shown by the preview.
    mutable QStringList cuts;
    // The Code 128 barcode of `text` (`heightPx` pixels high, one pixel a module) with its top
    // left corner at (x, y), `percent` of its size high, its modules a whole number of printer
    // dots wide (BarcodeModuleDots) so that its quiet zones end half a millimetre left of the
    // rule at `ruleCm`; a barcode that does not fit even at the narrowest module a scanner reads
    // is left out and named in `cuts` by page and `caption`, the number printed beside it standing
    // alone. A text Code 128 cannot carry (characters above 127) draws nothing; returns whether a
    // barcode was drawn.
    bool Barcode(const QString& caption, const QString& text, double x, double y, double percent, int heightPx,
                 double ruleCm) const;

    // Pieces of a drawn form, each under the error trap of `proc` (reported, drawing goes on):
    // a caption through DispText, a rectangle and a line between two points.
    void FormText(const QString& proc, int line, const QString& text, double x, double y, double width,
                  double size = 12, bool bold = false, int align = 0, double wordsRoom = 0) const;
    void FormRect(const QString& proc, int line, double x1, double y1, double x2, double y2) const;
    void FormLine(const QString& proc, int line, double x1, double y1, double x2, double y2) const;

private:
    double mYShift;
    bool mWrap;
};

// Which air export declarations a document is composed for: conditions on the join of hdec
// (alias h) and inv_hdr (alias i) whose values are bound parameters, never SQL text.
struct AirFilter {
    QStringList conditions;  // "h.refno>=?" ...; joined with " and "
    QVariantList params;     // one value per "?", in order
    bool airTail = false;    // numbered, not cancelled, transport mode "4", ordered by Ref. No.

    // The condition text after "... where h.refno=i.refno and ".
    QString sql() const;
    // One declaration by its Ref. No. (the change-of-aircraft editor's preview and print).
    static AirFilter ForRefNo(const QString& refno);
};

}  // namespace decprint

namespace decprint {

// "Go to Page" of the air-document windows: the page an answer asks for (its leading number,
// halves to the even page), or 0 when the shown page stays: an answer above the page count,
// below 1, or without a number.
int AirGoToPage(const QString& answer, int pageCount);

}  // namespace decprint
