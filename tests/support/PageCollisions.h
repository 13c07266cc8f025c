#pragma once
// Colliding texts of a composed document, read from its page operations:
//   Overlap  two texts whose inked boxes overlap or touch (lines of one box never count against
//            each other)
//   Margin   a text whose inked box passes the page margin (5 mm unless told)
//   Rule     a text crossed or touched by a drawn rule (a line, or an edge of a rectangle, solid
//            or dotted, with its pen's width): over the letters, along their foot (a value
//            underlined by the rule of its cell) or ending on them
//   Box      a line of a text box whose letters pass the box's left or right edge, or its foot
//            (more lines than the box's height holds)
//   Barcode  a text over a barcode or QR picture
// Texts are measured with the face that is drawn (PageFonts::resolve, the face substituted
// and scaled as on paper), whatever measurer composed the document: each line of a box as it
// was broken, each point text as placed, turned by its angle. The inked box is the glyphs'
// tight box, so a rule in a line's leading above or below the letters does not count. Letters
// keep a gap of white from a rule's ink and from another text's letters: less than that reads as
// touching on paper and on a page drawn at 150 dpi (a pixel is 0.17 mm, and the edges of letters
// and rules are blurred over one or two pixels); a rule running under a text a little below its
// foot reads as the text's underline, so it keeps a wider gap there.
#include "platform/PageCanvas.h"
#include "platform/PageDocument.h"

#include <QLineF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace testing_support {

struct PageCollision {
    enum class Kind { Overlap, Margin, Rule, Box, Barcode };
    Kind kind = Kind::Overlap;
    int page = 0;    // from 1
    QString text;    // the text (one line of a box)
    QString other;   // the other text (Overlap); empty otherwise
    QRectF textCm;   // inked box of `text`, cm
    QRectF otherCm;  // inked box of `other` (Overlap), cm
    QLineF ruleCm;   // the rule (Rule), cm
    // "page 1: overlap "A" / "B"", then where, for failure messages and listings.
    QString describe() const;
};

struct CollisionOptions {
    double marginCm = 0.5;
    double toleranceCm = 0.01;  // how far letters may pass the margin unnoticed
    // Letters clear of every rule by 0.6 mm and of a rule under their foot by 1 mm (closer, it
    // reads as their underline); two texts 0.6 mm apart, a word space side by side; the lines of
    // a box inside its width and height (0.5 mm allowed for the letters' side bearings).
    double boxToleranceCm = 0.05;  // how far letters may pass the edge of their box; below 0, not checked
    double ruleGapCm = 0.06;       // the least white between letters and the ink of a rule
    double underGapCm = 0.1;       // ... and a rule running under their foot
    double textGapCm = 0.06;       // the least white between two texts' letters, one over the other
    double sideGapCm = 0.12;       // ... and side by side on one line
    // Whether a rule through the letters' feet below the baseline counts (when not, it is the
    // line a value is written on, as on a form's dotted lines).
    bool footCounts = true;
    // Whether each line is measured from its glyphs as they are drawn (the marks over and under
    // Thai letters where the shaping places them) rather than from the font's metrics of the
    // text, which leave such marks out.
    bool drawnMarks = false;
    // Only crossings: letters may meet a rule or another text by 0.1 mm, a rule under the
    // baseline is the line they are written on, and boxes are not checked. The check's older
    // measures, kept to show what they let pass.
    static CollisionOptions Crossing()
    {
        CollisionOptions o;
        o.boxToleranceCm = -1;
        o.ruleGapCm = -0.01;
        o.underGapCm = -0.01;
        o.textGapCm = 0.01;
        o.sideGapCm = 0.01;
        o.footCounts = false;
        return o;
    }
};

QVector<PageCollision> PageCollisions(const platform::PageDocument& doc, int page = 0, CollisionOptions options = {});
// One line per collision (describe()).
QStringList DescribeCollisions(const QVector<PageCollision>& collisions);
// Collisions whose text or other text contains none of the listed texts (the collisions a test
// explains by name are left out).
QVector<PageCollision> CollisionsExcept(const QVector<PageCollision>& collisions, const QStringList& listed);

// Every page of a document: no collision (each one named in the failure), drawn with ink, and a
// smoke picture `name`-<page>.png; with `pictures` above 0, pictures of the first `pictures` pages
// and of the last only (a long document's pages of one kind, for a person to look at).
void ExpectCleanPagesWithSmoke(const platform::PageDocument& doc, const QString& name, CollisionOptions options = {},
                               int pictures = 0);

// The inked box (cm) of every text line of a page, as the collision count sees it.
struct InkedText {
    QString text;
    QRectF cm;
    int op = 0;  // index of the operation on the page
};
QVector<InkedText> InkedTexts(const platform::Page& page, bool drawnMarks = false);

// For the check's own tests: a one-line text at (x, y) and a rule from (x1, y1) to (x2, y2), in cm.
void TextAt(platform::PageCanvas& vp, const QString& s, double x, double y);
void RuleAt(platform::PageCanvas& vp, double x1, double y1, double x2, double y2);

// A case the check's own tests plant: what is drawn on one page, and the kinds of collisions the
// check must find there, in order.
struct PlantedCase {
    const char* name;
    std::function<void(platform::PageCanvas&)> draw;
    QVector<PageCollision::Kind> expected;
};
// The page of a case drawn in `face` at `points`.
platform::PageDocument DrawPlanted(const PlantedCase& c, const QString& face, double points);
// The kinds of the collisions found, in order.
QVector<PageCollision::Kind> CollisionKinds(const platform::PageDocument& doc, CollisionOptions options = {});

}  // namespace testing_support
