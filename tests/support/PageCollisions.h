#pragma once
// Colliding texts of a composed document, read from its page operations:
//   Overlap  two texts whose inked boxes overlap (lines of one box never count against each other)
//   Margin   a text whose inked box passes the page margin (5 mm unless told)
//   Rule     a text crossed by a drawn rule (a line, or an edge of a rectangle)
//   Barcode  a text over a barcode or QR picture
// Texts are measured with the face that is drawn (PageFonts::resolve, the face substituted
// and scaled as on paper), whatever measurer composed the document: each line of a box as it
// was broken, each point text as placed, turned by its angle. The inked box is the glyphs'
// tight box, so a rule that only touches a line's leading above or below the letters does not
// count; a small tolerance lets a text's edge touch a rule or the margin. Two texts whose letters
// touch collide.
#include "platform/PageDocument.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

namespace testing_support {

struct PageCollision {
    enum class Kind { Overlap, Margin, Rule, Barcode };
    Kind kind = Kind::Overlap;
    int page = 0;   // from 1
    QString text;   // the text (one line of a box)
    QString other;  // the other text (Overlap); empty otherwise
    QRectF textCm;  // inked box of `text`, cm
    // "page 1: overlap "A" / "B"", for failure messages and listings.
    QString describe() const;
};

struct CollisionOptions {
    double marginCm = 0.5;
    double toleranceCm = 0.01;  // how far a box and a rule, or the margin, may meet unnoticed
    double textGapCm = 0.01;    // how close two texts' inked boxes may come: touching texts collide
};

QVector<PageCollision> PageCollisions(const platform::PageDocument& doc, int page = 0, CollisionOptions options = {});
// One line per collision (describe()).
QStringList DescribeCollisions(const QVector<PageCollision>& collisions);
// Collisions whose text or other text contains none of the listed texts (the collisions a test
// explains by name are left out).
QVector<PageCollision> CollisionsExcept(const QVector<PageCollision>& collisions, const QStringList& listed);

// Every page of a document: no collision (each one named in the failure) and a smoke picture
// `name`-<page>.png.
void ExpectCleanPagesWithSmoke(const platform::PageDocument& doc, const QString& name);

// The inked box (cm) of every text line of a page, as the collision count sees it.
struct InkedText {
    QString text;
    QRectF cm;
    int op = 0;  // index of the operation on the page
};
QVector<InkedText> InkedTexts(const platform::Page& page);

}  // namespace testing_support
