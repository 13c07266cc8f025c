#pragma once
// The one font path of the page layer: the QFont that measures and draws a page font.
// One pixel of the font is one twip (pixel size = points x 20 x face factor), hinting off, so
// advances and line heights are the same on images, in PDF files and on paper.
//
// A face installed under its own name is used at factor 1. The Windows Thai faces, where
// missing, are drawn with the TLWG face the fontconfig alias file names, scaled down: at one
// point size the TLWG faces are about 1.5 times as large and would overflow the forms.
#include <QFont>
#include <QFontMetricsF>
#include <QHashFunctions>
#include <QString>

namespace platform {

struct PageFontSpec {
    QString face;
    double points = 10;
    bool bold = false;
    bool strike = false;
    bool operator==(const PageFontSpec&) const = default;
};

// Page fonts key the caches of fonts, metrics and layouts.
inline size_t qHash(const PageFontSpec& f, size_t seed = 0)
{
    return qHashMulti(seed, f.face, f.points, f.bold, f.strike);
}

namespace PageFonts {
// The family drawn for a face asked and its size factor.
struct Substitute {
    QString family;
    double factor = 1.0;
};
Substitute substitute(const QString& face);
QFont resolve(const QString& face, double points, bool bold, bool strike);
inline QFont resolve(const PageFontSpec& s) { return resolve(s.face, s.points, s.bold, s.strike); }
// The metrics of the face drawn for a page font, built once per font and thread.
const QFontMetricsF& metrics(const PageFontSpec& s);
}  // namespace PageFonts

}  // namespace platform
