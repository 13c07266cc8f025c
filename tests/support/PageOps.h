#pragma once
// Reading a composed PageDocument in tests: the texts (point texts and boxes) with their place,
// font and page; lines and rectangles; and the smoke-test PNG writer.
#include "platform/PageDocument.h"

#include <QString>
#include <QVector>
#include <optional>

namespace testing_support {

struct PageText {
    int page = 0;  // from 1
    QString text;  // the text as drawn (a box's whole text)
    bool box = false;
    double x = 0, y = 0;           // cm: point text's current position, box's left and top
    double width = 0, height = 0;  // cm, boxes
    QString face;
    double size = 0;
    bool bold = false;
    int alignment = 0;
    int angle = 0;
    bool wrap = false;
};

// Every text of the document (page 0) or of one page, in drawing order.
QVector<PageText> PageTexts(const platform::PageDocument& doc, int page = 0);
// The first text equal to `text` on that page (0: any page).
std::optional<PageText> FindPageText(const platform::PageDocument& doc, const QString& text, int page = 0);
// Texts that start with a prefix.
QVector<PageText> PageTextsStarting(const platform::PageDocument& doc, const QString& prefix, int page = 0);
// Whether a text stands at (x, y) cm on a page, within 1e-6 cm.
bool HasTextAt(const platform::PageDocument& doc, int page, const QString& text, double x, double y);
QVector<platform::LineOp> PageLines(const platform::PageDocument& doc, int page);
QVector<platform::RectOp> PageRects(const platform::PageDocument& doc, int page);
// Writes smoke/<name>-<page>.png (150 dpi) in the build tree, checks it is not blank (returns false when
// it is) and prints its path.
bool SmokePng(const platform::PageDocument& doc, int page, const QString& name);
// Whether a page drawn at 150 dpi holds ink anywhere (SmokePng's check, without the picture).
bool PageInked(const platform::PageDocument& doc, int page);

}  // namespace testing_support

// Readable QString values in test failures.
#include <ostream>
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE
