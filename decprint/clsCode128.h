#pragma once
// Code 128 barcodes (start B or C, check symbol modulo 103, quiet zones) as bar patterns the page
// layer draws as vector bars.
//
// The encoder turns a text into its width string: one digit 1-4 per bar or space, left to right,
// starting with a bar (start symbol, data and code-set switches, check symbol, stop). The painter
// lays that string out on a bar surface (the replacement of a picture box: a width that can grow,
// a height, and filled bars clipped to the width) with 14 modules of margin on each side and a
// one-module bar and space in front of the start symbol.
#include "platform/PagePicture.h"

#include <QRectF>
#include <QString>
#include <QVector>

namespace decprint {

// What the painter draws on: bars are kept only where they fall inside [0, widthPx).
struct Code128Surface {
    int widthPx = 1;
    int heightPx = 32;
    QVector<QRectF> bars;  // filled rectangles, pixels
};

class clsCode128 {
public:
    clsCode128();

    // The barcode of `text` as a module picture `heightPx` pixels high (one pixel per module);
    // a null picture when Code 128 cannot carry the text (characters above 127).
    static platform::PagePicture BarcodePicture(const QString& text, int heightPx = 32);

    // Width string of `Str` (no quiet zone).
    QString Code128_Str(const QString& Str) const;
    // The symbol values written for `Str`, start symbol to stop.
    QVector<int> Code128_Values(const QString& Str) const;
    // Width in pixels with `BarWidth` pixels per module and 14 modules of margin on each side;
    // BarWidth is taken as it comes (0 gives 0).
    qint64 Code128_GetWidth(const QString& Str, int BarWidth = 1) const;
    // Paints the barcode on `pic` from its left edge and returns the painted width in pixels:
    // (modules + 30) x BarWidth. A BarWidth below 1 is taken as 1. With AutoEnlarge the surface
    // is widened while painting so the bars fit; it is never made narrower.
    qint64 Code128_Print(const QString& Str, Code128Surface& pic, int BarWidth = 1, bool AutoEnlarge = false) const;

    struct Symbol {
        QString SetA, SetB, SetC;
        QString Widths;
    };
    // The symbol table, values 0 to 106.
    const QVector<Symbol>& symbols() const { return mSymbols; }

private:
    struct Encoded {
        QVector<int> values;
        QStringList groups;
    };
    Encoded BuildStr(const QString& Str) const;
    int GetCharIndex(const QString& s, int codeSet, bool fallBack) const;
    void AddEntry(int value, const QString& a, const QString& b, const QString& c, const QString& widths);
    static void EnlargePic(Code128Surface& pic, qint64 widthPx);

    QVector<Symbol> mSymbols;
};

}  // namespace decprint
