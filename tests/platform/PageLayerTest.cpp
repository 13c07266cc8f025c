// The page layer: lengths, measurement on every back end, Thai wrapping, boxes, rotated text,
// documents and the two-pass cost.
#include "platform/PageCanvas.h"
#include "platform/PageRender.h"
#include "platform/PdfOutput.h"
#include "platform/PdfTextMap.h"
#include "support/PageOps.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The text has no blanks, so a wrapper can break it only by knowing where Thai words end. The
// measuring tests use it as well, for its marks above and below the consonants.
const QString kThai = QStringLiteral(u"ประเทศไทยมีจังหวัดทั้งหมดเจ็ดสิบเจ็ดจังหวัด");

// One input of the parse table. The cm value is compared only when valid is true, so the zeros in
// the rejected rows mean nothing.
struct LengthCase {
    const char* text;
    bool valid;
    double cm;
};

TEST(PageLength, ParsesTheTextsTheDocumentsUse)
{
    const LengthCase cases[] = {
        {"1.29999999701977cm", true, 1.29999999701977},
        {"-0.2cm", true, -0.2},
        {"10.3 cm", true, 10.3},
        {"8.35in", true, 8.35 * 2.54},
        {"25mm", true, 2.5},
        {"72pt", true, 2.54},
        {"1440", true, 2.54},
        {"1e1cm", true, 10},
        {".5cm", true, 0.5},
        {"", false, 0},
        {"1,5cm", false, 0},
        {"cm", false, 0},
        {"1.2 km", false, 0},
        {"abc", false, 0},
        {"5.", true, TwipsToCm(5)},
        {"+3cm", true, 3},
        {" 2 CM ", true, 2},
        {"1e+2mm", true, 10},
        {"-.25In", true, -0.25 * 2.54},
        {"1e", false, 0},
        {"1.2.3cm", false, 0},
        {"-", false, 0},
        {".", false, 0},
        {"1 cm x", false, 0},
        {"1cmm", false, 0},
        {"--1cm", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A rejected text must throw an Error numbered 5. Returning a length reaches ADD_FAILURE,
        // and an exception of another type passes this handler and fails the test.
        if (!c.valid) {
            try {
                PageLength::parse(QString::fromLatin1(c.text));
                ADD_FAILURE() << "accepted";
            } catch (const Error& e) {
                EXPECT_EQ(e.number(), 5);
            }
            continue;
        }
        EXPECT_NEAR(PageLength::parse(QString::fromLatin1(c.text)).cm(), c.cm, 1e-9);
    }
    // A percentage keeps the number as written, 75 and not 0.75, and is told apart from a plain
    // length by isPercent.
    const PageLength pct = PageLength::parse(QStringLiteral("75%"));
    EXPECT_TRUE(pct.isPercent());
    EXPECT_DOUBLE_EQ(pct.percentValue(), 75);
}

TEST(PageLength, PositionTextReadsBackTheSameLength)
{
    // Several of these values come from sums that binary doubles do not hold exactly, such as 0.1
    // + 0.2. The text must carry enough digits to read back within 1e-9, yet the short values
    // further down must print without a tail of digits.
    for (double v : {0.0, 0.8, 27.2 + 0.8, 1.7 + 4 * 3.19, -0.3, 16.3 - 0.15, 0.1 + 0.2}) {
        const QString t = CmText(v);
        EXPECT_TRUE(t.endsWith(QLatin1String("cm")));
        EXPECT_NEAR(PageLength::parse(t).cm(), v, 1e-9) << qPrintable(t);
    }
    EXPECT_EQ(CmText(0.8), QStringLiteral("0.8cm"));
    EXPECT_EQ(CmText(12.76), QStringLiteral("12.76cm"));
}

// The factor scales the substitute's point size, so that Garuda drawn for Cordia New at 12 pt is
// really 12 * 0.68 = 8.16 pt. The two line height checks depend on the real Garuda metrics, so the
// font must be installed where the test runs.
TEST(PageFonts, SubstitutesTheWindowsThaiFacesWithTheirFactors)
{
    struct Case {
        const char* face;
        const char* family;
        double factor;
    };
    const Case cases[] = {
        {"Cordia New", "Garuda", 0.68}, {"CordiaUPC", "Garuda", 0.68}, {"Angsana New", "Norasi", 0.67},
        {"AngsanaUPC", "Norasi", 0.67}, {"Tahoma", "Loma", 1.0},       {"MS Sans Serif", "Loma", 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        const auto sub = PageFonts::substitute(QString::fromLatin1(c.face));
        EXPECT_EQ(sub.family, QString::fromLatin1(c.family));
        EXPECT_DOUBLE_EQ(sub.factor, c.factor);
    }
    // A face outside the table keeps its size, which is what a factor of 1.0 means.
    EXPECT_DOUBLE_EQ(PageFonts::substitute(QStringLiteral("Arial")).factor, 1.0);
    // One pixel is one twip: 12 pt Garuda's line is about 0.79 cm; Cordia New at 12 pt draws
    // Garuda at 0.68 of that.
    QtTextMeasurer m;
    EXPECT_NEAR(TwipsToCm(m.lineHeight({QStringLiteral("Garuda"), 12, false, false})), 0.79, 0.01);
    EXPECT_NEAR(TwipsToCm(m.lineHeight({QStringLiteral("Cordia New"), 12, false, false})), 0.79 * 0.68, 0.01);
    // 12 pt is 240 twips, and 240 * 0.68 = 163.2 rounds to a pixel size of 163. The size is a
    // whole number of pixels, so widths follow the rounded size and not the exact product.
    EXPECT_EQ(PageFonts::resolve(QStringLiteral("Cordia New"), 12, true, false).pixelSize(), qRound(240 * 0.68));
}

// Layout is computed once with the model measurer and then drawn on other devices, so a width that
// differed between them would move line ends and right-aligned text. The tolerance is half a twip.
TEST(PageMeasure, ModelImageAndPdfAgree)
{
    QTemporaryDir dir;
    QImage img(100, 100, QImage::Format_RGB32);
    QPdfWriter pdf(dir.filePath(QStringLiteral("m.pdf")));
    // At 1440 dots per inch one PDF device unit is one twip, which lets the writer's metrics be
    // compared with the model's without a conversion.
    pdf.setResolution(1440);
    QtTextMeasurer m;
    const QString texts[] = {QStringLiteral("Ref. no. : A0012345678"), QStringLiteral("1,234,567.89"), kThai};
    for (const QString& face : {QStringLiteral("Cordia New"), QStringLiteral("Tahoma")})
        for (double pt = 8; pt <= 18; pt += 2)
            for (bool bold : {false, true})
                for (const QString& t : texts) {
                    const PageFontSpec spec{face, pt, bold, false};
                    // The resolved font carries a pixel size, not a point size, so the resolution
                    // of the image does not change its metrics.
                    const QFont f = PageFonts::resolve(spec);
                    const double model = m.advance(t, spec);
                    EXPECT_NEAR(QFontMetricsF(f, &img).horizontalAdvance(t), model, 0.5);
                    EXPECT_NEAR(QFontMetricsF(f, &pdf).horizontalAdvance(t), model, 0.5);
                    EXPECT_NEAR(QFontMetricsF(f, &pdf).height(), m.lineHeight(spec), 0.5);
                }
}

// The fixed measurer gives 0.2 cm a character and 0.5 cm a line at 12 pt. Four characters from x =
// 1 cm therefore end at 1.8 cm, blanks included, and one line from y = 2 cm ends at 2.5 cm. The
// right alignment and the angle are set only to show that they leave the rectangle alone.
TEST(PageMeasure, MeasureTextCountsTrailingBlanksAndIgnoresAlignment)
{
    PageCanvas vp(std::make_shared<FixedTextMeasurer>());
    vp.setFontSize(12);
    vp.setCurrentX("1cm");
    vp.setCurrentY("2cm");
    vp.setTextAlign(2);
    vp.setTextAngle(900);
    const auto e = vp.measureText(QStringLiteral("ab  "));
    EXPECT_NEAR(e.left, CmToTwips(1), 1e-6);
    EXPECT_NEAR(e.top, CmToTwips(2), 1e-6);
    EXPECT_NEAR(e.right, CmToTwips(1 + 4 * 0.2), 1e-6);
    EXPECT_NEAR(e.bottom, CmToTwips(2.5), 1e-6);
}

// Looks for the program on the search path. The tests assert on the result, so a machine without
// it fails them and does not skip them.
bool HavePoppler() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

// Compares where an independent reader finds a word in the finished PDF with where the layout put
// it. This covers the whole path from text box through layout to the written file.
TEST(PageMeasure, PdfWordBoxesMatchTheModel)
{
    ASSERT_TRUE(HavePoppler()) << "poppler-utils (pdftotext) is not installed";
    PageCanvas vp;
    vp.setFontName(QStringLiteral("Tahoma"));
    vp.setFontSize(12);
    vp.startDoc();
    vp.textBox(QStringLiteral("Alpha Beta Gamma Delta"), "2cm", "3cm", "4cm", "0cm", true);
    vp.endDoc();
    const auto& box = std::get<TextBoxOp>(vp.document().pages[0].ops[0]);
    ASSERT_EQ(box.layout->lines().size(), 2);
    // The first word of the second line is chosen because its left edge is the left edge of the
    // box, 2 cm, and its height on the page depends on the pitch. It holds letters only, so it can
    // go into the pattern below without escaping.
    const QString word = box.layout->lines()[1].split(QLatin1Char(' ')).first();  // starts line 2
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("w.pdf"));
    PdfOutput::write(vp.document(), pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // <word xMin="..." yMin="..." xMax=".." yMax="..">Gamma</word>; points (1/72 in).
    const QRegularExpression re(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">)re") + word
        + QStringLiteral("</word>"));
    const auto mm = re.match(html);
    ASSERT_TRUE(mm.hasMatch()) << qPrintable(html);
    // The tool reports points, and 72 of them make 2.54 cm.
    const double xCm = mm.captured(1).toDouble() * 2.54 / 72.0;
    EXPECT_NEAR(xCm, 2.0, 0.02);
    // The second line starts one pitch below the top of the box at 3 cm. The bottom of the word's
    // box has to fall within that line, with 0.02 cm to spare.
    const double lineTopCm = 3.0 + TwipsToCm(box.layout->pitch());
    const double yMaxCm = mm.captured(4).toDouble() * 2.54 / 72.0;
    EXPECT_GT(yMaxCm, lineTopCm);
    EXPECT_LT(yMaxCm, lineTopCm + TwipsToCm(box.layout->lineHeight()) + 0.02);
    const double endCm = mm.captured(3).toDouble() * 2.54 / 72.0;
    QtTextMeasurer m;
    // The right edge is the left edge plus the model's advance, so this check fails if the PDF is
    // drawn with other glyph widths than the layout used.
    EXPECT_NEAR(endCm, 2.0 + TwipsToCm(m.advance(word, vp.font())), 0.02);
}

// A measurer that keeps its advances gives each text in each font what a fresh measurement
// gives, whichever font was measured before it and however many texts it kept or let go.
TEST(PageMeasure, KeptAdvancesBelongToTheirFont)
{
    QtTextMeasurer kept;
    // The first two fonts differ only in weight, so a store that told fonts apart by face and size
    // alone would hand the advances of one to the other.
    const PageFontSpec fonts[] = {{QStringLiteral("Cordia New"), 14, false, false},
                                  {QStringLiteral("Cordia New"), 14, true, false},
                                  {QStringLiteral("Tahoma"), 8, false, false},
                                  {QStringLiteral("Cordia New"), 16, false, true}};
    // The empty text is included because it too must give the same value when asked for again.
    const QString texts[] = {QStringLiteral("WWW 1,234.50"), kThai, QStringLiteral("iii"), QString()};
    // The first round measures and the later rounds ask for the same pairs again. The font changes
    // between blocks of texts, so a value left over from the font before would show. The reference
    // is a new measurer for each comparison, which has nothing kept.
    for (int round = 0; round < 3; ++round)
        for (const PageFontSpec& f : fonts)
            for (const QString& t : texts)
                ASSERT_DOUBLE_EQ(kept.advance(t, f), QtTextMeasurer().advance(t, f))
                    << round << " " << f.face.toStdString() << " " << f.points << " " << t.toStdString();
    // Texts past what is kept (4 M characters) start the kept ones again; the values stay right.
    const QString long1(300000, QLatin1Char('i')), long2(300000, QLatin1Char('W'));
    // The number at the end makes each long text a new one. Twenty of them come to about 6 million
    // characters, so the limit of 4 million is passed on the way, at the fourteenth text.
    for (int i = 0; i < 20; ++i) {
        const QString t = (i % 2 ? long1 : long2) + QString::number(i);
        ASSERT_DOUBLE_EQ(kept.advance(t, fonts[i % 4]), QtTextMeasurer().advance(t, fonts[i % 4])) << i;
        // A short text is asked for again after each long one, so it is checked both before and
        // after the store starts again.
        ASSERT_DOUBLE_EQ(kept.advance(texts[0], fonts[1]), QtTextMeasurer().advance(texts[0], fonts[1])) << i;
    }
}

// At 900 twips, about 1.6 cm, the lines hold one or more whole words. Joined together, the
// expected lines give back the complete text, so nothing is dropped at a break. The result depends
// on the widths of the substituted font as well as on the word boundaries.
TEST(PageWrap, ThaiBreaksAtWordBoundaries)
{
    QtTextMeasurer m;
    const PageFontSpec f{QStringLiteral("Cordia New"), 14, false, false};
    EXPECT_EQ(m.wrap(kThai, f, 900),
              (QStringList{QStringLiteral(u"ประเทศ"), QStringLiteral(u"ไทยมี"), QStringLiteral(u"จังหวัด"),
                           QStringLiteral(u"ทั้งหมดเจ็ด"), QStringLiteral(u"สิบเจ็ด"), QStringLiteral(u"จังหวัด")}));
}

// Covers the two kinds of break that do not depend on word boundaries: those written in the text,
// and those forced inside a run that is wider than the line.
TEST(PageWrap, LineBreaksAlwaysBreakAndLongRunsSplitBetweenClusters)
{
    PageCanvas vp;
    vp.setFontName(QStringLiteral("Cordia New"));
    vp.setFontSize(14);
    // The pair \r\n counts as one break, and \n and \r as one each, which makes four lines. Their
    // height is three pitches plus the last line, and at the default spacing a pitch equals the
    // line height. Counting \r\n twice would give a fifth line.
    vp.textBox(QStringLiteral("one\r\ntwo\nthree\rfour"), 0, 0, "20cm", 0, false, true);
    EXPECT_NEAR(vp.lastTextBoxHeight(), 3 * vp.measurer().lineHeight(vp.font()) + vp.measurer().lineHeight(vp.font()),
                1e-6);

    QString run;
    for (int i = 0; i < 50; ++i)
        run += QStringLiteral(u"ก้ำ");  // 150 characters, no break opportunity
    // The run is far wider than 3 cm and offers no place to break, so the wrapper has to split it
    // between characters.
    const QStringList lines = QtTextMeasurer().wrap(run, vp.font(), CmToTwips(3));
    ASSERT_GT(lines.size(), 1);
    // Joining the lines must give the run again, so splitting neither loses nor repeats a
    // character.
    EXPECT_EQ(lines.join(QString()), run);
    for (const QString& l : lines) {
        // Each cluster is a consonant, a tone mark and a vowel, three UTF-16 units, so a length
        // that is not a multiple of three means that a mark was parted from its consonant.
        EXPECT_EQ(l.size() % 3, 0) << "a line starts or ends inside a cluster";
        EXPECT_LE(QtTextMeasurer().advance(l, vp.font()), CmToTwips(3) + 0.5);
    }
}

// The spacing applies between lines, and the last line counts with its full height. With a line of
// 0.5 cm, three lines at 50 percent take 2 * 0.25 + 0.5 = 1.0 cm.
TEST(PageWrap, PitchFollowsTheLineSpacing)
{
    PageCanvas vp(std::make_shared<FixedTextMeasurer>());
    vp.setFontSize(12);
    const double line = FixedTextMeasurer::line(12);
    for (double pct : {50.0, 60.0, 100.0}) {
        vp.setLineSpacing(pct);
        vp.textBox(QStringLiteral("a\nb\nc"), 0, 0, "5cm", 0, false, true);
        EXPECT_NEAR(vp.lastTextBoxHeight(), 2 * line * pct / 100 + line, 1e-6) << pct;
    }
    // A spacing given as a length replaces the pitch whatever the font: 2 * 0.8 + 0.5 = 2.1 cm for
    // the three lines.
    vp.setLineSpacingLength("0.8cm");
    vp.textBox(QStringLiteral("a\nb\nc"), 0, 0, "5cm", 0, false, true);
    EXPECT_NEAR(vp.lastTextBoxHeight(), 2 * CmToTwips(0.8) + line, 1e-6);
    vp.setLineSpacing(100);
    // An empty text has no lines, so its height is zero and not that of one line.
    vp.textBox(QString(), 0, 0, "5cm", 0, false, true);
    EXPECT_EQ(vp.lastTextBoxHeight(), 0);
}

// Five boxes are asked for, but only the first and the last may leave an operation on the page.
TEST(PageBoxes, HeightWidthMeasureOnlyAndOverflow)
{
    PageCanvas vp(std::make_shared<FixedTextMeasurer>());
    vp.setFontSize(12);
    vp.startDoc();
    vp.textBox(QStringLiteral("abc def ghi"), "1cm", "1cm", "0.8cm", 0, true);  // 4 chars a line
    EXPECT_NEAR(vp.lastTextBoxHeight(), CmToTwips(0.5 * 3), 1e-6);
    // The last argument asks for the height alone. The result is the height of the text, 0.5 cm,
    // and not the 1 cm of the box.
    vp.textBox(QStringLiteral("measured"), "1cm", "1cm", "5cm", "1cm", false, true);
    EXPECT_NEAR(vp.lastTextBoxHeight(), CmToTwips(0.5), 1e-6);
    // A box of zero or negative width draws nothing and raises no error.
    vp.textBox(QStringLiteral("nothing"), "1cm", "1cm", 0, "1cm");
    vp.textBox(QStringLiteral("nothing"), "1cm", "1cm", "-2cm", "1cm");
    // The 25 characters need 5 cm and the box is 1 cm wide. Without the wrapping argument the text
    // stays one line and is stored whole, neither shortened nor dropped.
    vp.textBox(QStringLiteral("much too long for its box"), "1cm", "3cm", "1cm", "0.5cm");
    vp.endDoc();
    const auto texts = testing_support::PageTexts(vp.document(), 1);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0].text, QStringLiteral("abc def ghi"));
    // Index 1 is the long text only because the three calls before it added nothing.
    const auto& kept = std::get<TextBoxOp>(vp.document().pages[0].ops[1]);
    EXPECT_EQ(kept.layout->lines(), QStringList{QStringLiteral("much too long for its box")});
}

TEST(PageBoxes, Alignments)
{
    PageCanvas vp(std::make_shared<FixedTextMeasurer>());
    vp.setFontSize(12);
    vp.startDoc();
    struct Case {
        int code;
        double x;
        double y;
    };
    const double w = CmToTwips(4), adv = CmToTwips(0.4), line = CmToTwips(0.5), h = CmToTwips(2);
    const Case cases[] = {
        {0, 0, 0},
        {1, (w - adv) / 2, 0},
        {2, w - adv, 0},
        {6, 0, (h - line) / 2},
        {7, (w - adv) / 2, (h - line) / 2},
        {3, 0, 0},
        {9, 0, 0},
    };
    for (const auto& c : cases) {
        vp.setTextAlign(c.code);
        // The code reads back as it was set, even where the placement treats it as 0.
        EXPECT_EQ(vp.textAlign(), c.code);
        vp.textBox(QStringLiteral("ab"), 0, 0, "4cm", "2cm");
        // The page can be read while the document is still open, so the newest operation is the
        // box just added.
        const auto& op = std::get<TextBoxOp>(vp.document().pages[0].ops.last());
        const auto pos = BoxLinePositions(op);
        ASSERT_EQ(pos.size(), 1);
        EXPECT_NEAR(pos[0].x(), c.x, 1e-6) << c.code;
        EXPECT_NEAR(pos[0].y(), c.y, 1e-6) << c.code;
    }
}

// Text at a point has no box, so centring and right alignment use the space from the current X to
// the right margin. The page is 21 cm wide and the margin 1 cm, which puts the limit at 20 cm.
TEST(PageText, PointTextAlignmentUsesTheRightMargin)
{
    PageCanvas vp(std::make_shared<FixedTextMeasurer>());
    vp.setFontSize(12);
    vp.setMargins(0, 0, "1cm", 0);
    vp.startDoc();
    vp.setCurrentX("2cm");
    vp.setCurrentY("1cm");
    for (int a : {0, 1, 2}) {
        vp.setTextAlign(a);
        // The tab becomes a single blank, so the text measures four characters, or 0.8 cm.
        // Centred, it starts at 2 + (18 - 0.8) / 2 = 10.6 cm, and right-aligned at 19.2 cm. The
        // current X must still be 2 cm for the second call.
        vp.text(QStringLiteral("ab\tc"));
    }
    const auto& ops = vp.document().pages[0].ops;
    EXPECT_EQ(std::get<TextOp>(ops[0]).text, QStringLiteral("ab c"));
    EXPECT_NEAR(std::get<TextOp>(ops[0]).drawXCm, 2, 1e-9);
    EXPECT_NEAR(std::get<TextOp>(ops[1]).drawXCm, 2 + (20 - 2 - 0.8) / 2, 1e-9);
    EXPECT_NEAR(std::get<TextOp>(ops[2]).drawXCm, 20 - 0.8, 1e-9);
}

// Checks the drawn pixels and not only the stored operation, because the direction of the rotation
// and its corner show only in the output. The text starts at the current point and runs up the
// page, with its line height extending to the right.
TEST(PageText, RotatedTextReadsUpwardFromItsCorner)
{
    PageCanvas vp;
    vp.setFontName(QStringLiteral("Tahoma"));
    vp.setFontSize(12);
    vp.setTextAngle(900);
    vp.startDoc();
    vp.setCurrentX("1cm");
    vp.setCurrentY("25cm");
    const QString label = QStringLiteral("J1 05/03/25");
    vp.text(label);
    vp.endDoc();
    const auto& op = std::get<TextOp>(vp.document().pages[0].ops[0]);
    const double adv = TwipsToCm(op.advanceTwips), lh = TwipsToCm(op.lineHeightTwips);
    // Ink must stay inside x 1 .. 1 + line height, y 25 - advance .. 25.
    const QImage img = renderImage(vp.document(), 1, 144);
    const double pxPerCm = 144 / 2.54;
    int inkIn = 0, inkOut = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Pixels lighter than mid grey are passed over, so the faint edges of smoothed glyphs
            // do not count as ink.
            if (qGray(img.pixel(x, y)) > 128)
                continue;
            // Pixel centres are turned into centimetres. The margin of 0.03 cm is about 1.7 pixels
            // at 144 dots per inch.
            const double cx = (x + 0.5) / pxPerCm, cy = (y + 0.5) / pxPerCm;
            const bool inside = cx >= 1 - 0.03 && cx <= 1 + lh + 0.03 && cy >= 25 - adv - 0.03 && cy <= 25 + 0.03;
            (inside ? inkIn : inkOut)++;
        }
    // Without this check a blank page would pass, since it has no ink outside the area either.
    EXPECT_GT(inkIn, 50);
    EXPECT_EQ(inkOut, 0);
}

// A page comes to exist when something is drawn on it or when newPage closes it, not when the
// document starts. That is why currentPage can be one ahead of pageCount.
TEST(PageDocumentLife, StartEndNewPageAndDiscard)
{
    PageCanvas vp(std::make_shared<FixedTextMeasurer>());
    vp.line(0, 0, 1, 1);  // no document: discarded
    vp.startDoc();
    EXPECT_EQ(vp.pageCount(), 0);
    EXPECT_EQ(vp.currentPage(), 1);
    // Nothing was drawn, so ending the document leaves it with no pages.
    vp.endDoc();
    EXPECT_EQ(vp.pageCount(), 0);

    vp.startDoc();
    vp.text(QStringLiteral("x"));
    vp.newPage();
    vp.newPage();  // a blank page is kept
    EXPECT_EQ(vp.currentPage(), 3);
    vp.endDoc();  // the trailing page never came to exist
    EXPECT_EQ(vp.pageCount(), 2);
    EXPECT_TRUE(vp.document().pages[1].ops.isEmpty());

    vp.startDoc();
    vp.text(QStringLiteral("y"));
    vp.startDoc();  // restart discards
    EXPECT_EQ(vp.pageCount(), 0);

    // The font size and the pen are set while one document is open and used in the next, so
    // startDoc must not reset them.
    vp.setFontSize(17);
    vp.setPenStyle(2);
    vp.endDoc();
    vp.startDoc();
    vp.line(0, 0, 1, 1);
    EXPECT_EQ(vp.fontSize(), 17);  // state persists across documents
    EXPECT_EQ(std::get<LineOp>(vp.document().pages[0].ops[0]).pen.style, 2);
}

// A counting pass has to give the same page numbers as the real one, so drawing calls still bring
// pages into existence although they store nothing.
TEST(PageDocumentLife, CountOnlyCountsWithoutOps)
{
    PageCanvas vp(std::make_shared<FixedTextMeasurer>());
    QVector<int> ended;
    // The handler stays set for both documents. The list ends as 1, 2, 3, so the empty first
    // document must not have called it.
    vp.onEndPage = [&](int p) { ended << p; };
    vp.startDoc(PageCanvas::CountOnly);
    vp.endDoc();
    EXPECT_EQ(vp.pageCount(), 0);
    vp.startDoc(PageCanvas::CountOnly);
    for (int i = 0; i < 3; ++i) {
        if (i)
            vp.newPage();
        vp.textBox(QStringLiteral("frame"), 0, 0, "3cm", "1cm");
    }
    vp.endDoc();
    EXPECT_EQ(vp.pageCount(), 3);
    for (const Page& p : vp.document().pages)
        EXPECT_TRUE(p.ops.isEmpty());
    EXPECT_EQ(ended, (QVector<int>{1, 2, 3}));
}

// The line drawn first begins page 1, which fixes its size at 29.7 by 21 cm. The later changes
// reach only page 2: 12240 by 17280 twips is 8.5 by 12 inches.
TEST(PageDocumentLife, PaperAndOrientationApplyToPagesBegunAfterwards)
{
    PageCanvas vp(std::make_shared<FixedTextMeasurer>());
    vp.setOrientation(Orientation::Landscape);
    vp.startDoc();
    vp.line(0, 0, 1, 1);
    vp.setOrientation(Orientation::Portrait);
    vp.setPaperSizeTwips(12240, 17280);
    vp.newPage();
    vp.line(0, 0, 1, 1);
    vp.endDoc();
    EXPECT_DOUBLE_EQ(vp.document().pages[0].widthCm, 29.7);
    EXPECT_DOUBLE_EQ(vp.document().pages[0].heightCm, 21);
    EXPECT_NEAR(vp.document().pages[1].widthCm, 8.5 * 2.54, 1e-9);
    EXPECT_NEAR(vp.document().pages[1].heightCm, 12 * 2.54, 1e-9);
}

TEST(PagePictures, PercentOfNaturalSizeAndMissingFile)
{
    QImage img(145, 32, QImage::Format_RGB32);
    img.fill(Qt::black);
    const PagePicture p = PagePicture::fromImage(img);
    PageCanvas vp(std::make_shared<FixedTextMeasurer>());
    vp.startDoc();
    vp.picture(p, "1cm", "1cm", "75%", "75%");
    const auto& op = std::get<PictureOp>(vp.document().pages[0].ops[0]);
    // A picture's natural size is 15 twips a pixel, or 96 pixels to the inch, so dividing by 15
    // gives pixels again: 145 * 0.75 = 108.75 and 32 * 0.75 = 24. The width is not rounded to
    // whole pixels.
    EXPECT_NEAR(CmToTwips(op.widthCm) / 15, 108.75, 1e-9);
    EXPECT_NEAR(CmToTwips(op.heightCm) / 15, 24, 1e-9);
    // A file that cannot be found is reported as an Error numbered 53, not as an empty picture.
    try {
        PagePicture::fromFile(QStringLiteral("/nonexistent/logo.gif"));
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 53);
    }
}

TEST(PageTwoPass, RepeatedFrameIsLaidOutOnce)
{
    // A measurer that counts its wrap calls.
    struct Counting : FixedTextMeasurer {
        // Mutable because wrap is const in the measurer's interface and still has to count.
        mutable int wraps = 0;
        QStringList wrap(const QString& p, const PageFontSpec& f, double w) const override
        {
            ++wraps;
            return FixedTextMeasurer::wrap(p, f, w);
        }
    };
    // The test keeps its own pointer to the measurer it gives the canvas, so it can read the
    // counter after each pass.
    auto m = std::make_shared<Counting>();
    PageCanvas vp(m);
    vp.startDoc(PageCanvas::CountOnly);
    for (int i = 0; i < 100; ++i) {
        vp.newPage();
        vp.textBox(QStringLiteral("the frame of every page"), 0, 0, "3cm", "1cm", true);
    }
    vp.endDoc();
    EXPECT_EQ(m->wraps, 0);  // the counting pass lays out nothing
    vp.startDoc();
    for (int i = 0; i < 100; ++i) {
        vp.newPage();
        vp.textBox(QStringLiteral("the frame of every page"), 0, 0, "3cm", "1cm", true);
    }
    vp.endDoc();
    // Asking for the lines forces any layout that was put off until needed. Without this loop a
    // low count could simply mean that nothing had been wrapped yet.
    for (const Page& p : vp.document().pages)
        for (const PageOp& op : p.ops)
            std::get<TextBoxOp>(op).layout->lines();
    // The text, font and width are the same on each page, so the boxes must share one layout: one
    // wrap for a hundred boxes.
    EXPECT_EQ(m->wraps, 1);
}

// Reads the finished file back with outside tools: the page count and size with pdfinfo, the text
// with pdftotext.
TEST(PageOutput, PdfHoldsThaiTextAndEveryPage)
{
    ASSERT_TRUE(HavePoppler());
    PageCanvas vp;
    vp.setFontName(QStringLiteral("Cordia New"));
    vp.setFontSize(16);
    vp.setDocumentName(QStringLiteral("Thai test"));
    vp.setOrientation(Orientation::Landscape);
    vp.startDoc();
    vp.setCurrentX("2cm");
    vp.setCurrentY("2cm");
    vp.text(QStringLiteral(u"แบบแสดงรายการสินค้า"));
    vp.newPage();
    vp.text(QStringLiteral("page two"));
    vp.endDoc();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("t.pdf"));
    PdfOutput::write(vp.document(), pdf);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(20000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+2")))) << qPrintable(out);
    // A4 on its side, in points: 29.7 / 2.54 * 72 is about 842 and 21 / 2.54 * 72 about 595.
    EXPECT_TRUE(out.contains(QStringLiteral("842 x 595 pts"))) << qPrintable(out);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral(u"แบบแสดงรายการ")));
    // A document without pages cannot be written and gives an Error.
    EXPECT_THROW(PdfOutput::write(PageDocument{}, dir.filePath(QStringLiteral("e.pdf"))), Error);
    EXPECT_TRUE(testing_support::SmokePng(vp.document(), 1, QStringLiteral("layer")));
}

// Declared here because the next test calls it before its definition. The unnamed namespace opened
// again further down is the same one, so both name one function.
QString PdfText(const QString& pdf);

// Pages handed on as they close: the sink gets each page whole (the last at endDoc, a blank one
// too), the document keeps the pages without their drawing, and the next page is the same size.
// A PDF written from such a composition holds the same pages as one written from the kept
// document; a composition that gives no page, or that fails, leaves no file.
TEST(PageOutput, PagesHandedOnAsTheyCloseAreWrittenAsTheKeptOnes)
{
    ASSERT_TRUE(HavePoppler());
    // Used for both ways of writing, so any difference between the files comes from how the pages
    // were handed over. Pages 1 and 3 get a text and a line, two operations each, and page 2 stays
    // blank.
    const auto compose = [](PageCanvas& vp) {
        vp.setFontName(QStringLiteral("Tahoma"));
        vp.startDoc();
        for (int page = 1; page <= 3; ++page) {
            if (page > 1)
                vp.newPage();
            if (page == 2)
                continue;  // a blank page
            vp.setCurrentX("2cm");
            vp.setCurrentY("2cm");
            vp.text(QStringLiteral(u"หน้าที่ %1").arg(page));
            vp.line("1cm", "3cm", "19cm", "3cm");
        }
        vp.endDoc();
    };
    PageCanvas kept;
    compose(kept);
    QTemporaryDir dir;
    const QString whole = dir.filePath(QStringLiteral("whole.pdf")), streamed = dir.filePath(QStringLiteral("s.pdf"));
    PdfOutput::write(kept.document(), whole);

    PageCanvas vp;
    QVector<qsizetype> handed, keptBefore;
    PdfOutput::write(QString(), streamed, [&](const PdfOutput::PageSink& page) {
        // The sink records what it is given and then passes the page on to the PDF. The page being
        // closed is still in the document with its drawing at this point, so its operations are
        // subtracted from the total; what remains belongs to earlier pages and must be zero.
        vp.setPageSink([&](const Page& p) {
            handed << p.ops.size();
            qsizetype held = 0;
            for (const Page& q : vp.document().pages)
                held += q.ops.size();
            keptBefore << held - p.ops.size();
            page(p);
        });
        compose(vp);
        // The sink refers to the writer's page function, which is only lent for the duration of
        // this callback, so it is taken out before returning.
        vp.setPageSink({});
    });
    EXPECT_EQ(handed, (QVector<qsizetype>{2, 0, 2}));
    EXPECT_EQ(keptBefore, (QVector<qsizetype>{0, 0, 0})) << "the pages handed on before hold no drawing";
    ASSERT_EQ(vp.pageCount(), 3);
    for (const Page& p : vp.document().pages) {
        EXPECT_TRUE(p.ops.isEmpty());
        EXPECT_DOUBLE_EQ(p.heightCm, 29.7);
    }
    EXPECT_EQ(PdfText(streamed), PdfText(whole));
    // Two files that could not be read would also give equal texts, so the text of the last page
    // is looked for by itself.
    EXPECT_TRUE(PdfText(streamed).contains(QStringLiteral(u"หน้าที่ 3")));

    const QString none = dir.filePath(QStringLiteral("none.pdf"));
    EXPECT_THROW(PdfOutput::write(QString(), none, [](const PdfOutput::PageSink&) {}), Error);
    // One page has already been handed over when the composition throws, so the writer has begun
    // its output and must both remove it and let the error out.
    EXPECT_THROW(PdfOutput::write(QString(), none,
                                  [&](const PdfOutput::PageSink& page) {
                                      page(kept.document().pages.first());
                                      throw Error(3021, QStringLiteral("failed half-way"));
                                  }),
                 Error);
    EXPECT_FALSE(QFileInfo::exists(none));
    // The two files are the ones written successfully above, whole.pdf and s.pdf.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file is left";
}

}  // namespace

namespace {

// The dash sends the text to standard output. A tool that does not start leaves an empty string
// and no error here, so callers must also look for text they expect.
QString PdfText(const QString& pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.waitForFinished(20000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

// Counts characters in the private use area of the Unicode basic plane. Thai fonts keep shifted
// forms of marks there, and such codes in extracted text would make it impossible to search for
// the words.
int PrivateUseCount(const QString& s)
{
    int n = 0;
    for (const QChar c : s)
        if (c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF)
            ++n;
    return n;
}

TEST(PageOutput, ThaiMarksReadBackAsTheCharactersDrawnInEveryFace)
{
    ASSERT_TRUE(HavePoppler());
    // Tone marks over short consonants (the low forms), a tone mark over a lower vowel (drawn
    // by the faces before the vowel), upper vowels with tone marks, a consonant with its lower
    // part cut.
    const QStringList words = {QStringLiteral(u"ใบขนสินค้าขาออก"), QStringLiteral(u"ผู้ส่งของออก"), QStringLiteral(u"สินค้า"),
                               QStringLiteral(u"ชู้ หรู่ ฎีกา ญาติ"), QStringLiteral(u"กศก. ใช้สิทธิประโยชน์ อัตราอากร")};
    // A part after the bar asks for bold, so "Cordia New|B" splits in two and turns bold on.
    for (const char* face : {"Cordia New", "Angsana New", "Tahoma", "Cordia New|B"}) {
        SCOPED_TRACE(face);
        const QStringList f = QString::fromLatin1(face).split(QLatin1Char('|'));
        PageCanvas vp;
        vp.setFontName(f[0]);
        vp.setFontBold(f.size() > 1);
        vp.setFontSize(16);
        vp.startDoc();
        double y = 2;
        for (const QString& w : words) {
            vp.setCurrentX("2cm");
            vp.setCurrentY(PageLength(y));
            vp.text(w);
            y += 1.5;
        }
        vp.endDoc();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("t.pdf"));
        PdfOutput::write(vp.document(), pdf);
        const QString text = PdfText(pdf);
        EXPECT_EQ(PrivateUseCount(text), 0) << qPrintable(text);
        for (const QString& w : words)
            EXPECT_TRUE(text.contains(w)) << qPrintable(w) << " in " << qPrintable(text);
        // Changing the text maps alters the file after it was laid out. pdfinfo reports damage on
        // standard error even where it can still read the file, so that stream is checked as well
        // as the exit code.
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        ASSERT_TRUE(info.waitForFinished(20000));
        EXPECT_EQ(info.exitCode(), 0);
        EXPECT_TRUE(QString::fromUtf8(info.readAllStandardError()).isEmpty()) << "the corrected file reads cleanly";
    }
}

// The body is placed between a common head and tail. The expected list names the complete mapping,
// so an extra entry in the result fails just as a missing one does.
struct CMapCase {
    const char* name;
    QByteArray body;
    std::vector<std::pair<uint, std::u16string>> expected;  // code -> text it reads as
};

// The mapping a corrected map gives (bfchar entries, as the correction writes them).
QMap<uint, QString> ReadBfChars(const QByteArray& cmap)
{
    QMap<uint, QString> out;
    static const QRegularExpression e(QStringLiteral("<([0-9A-F]+)> <([0-9A-F]+)>\\n"));
    // Reading starts at the bfchar section because the code space line before it, "<0000> <FFFF>",
    // has the same shape as an entry and would be taken for one.
    const int b = cmap.indexOf("beginbfchar");
    for (auto it = e.globalMatch(QString::fromLatin1(cmap.mid(b))); it.hasNext();) {
        const auto m = it.next();
        QString s;
        // The target is hexadecimal UTF-16, four digits a unit, so "0E04" gives one character and
        // eight digits would give two units.
        for (int i = 0; i + 4 <= m.captured(2).size(); i += 4)
            s += QChar(m.captured(2).mid(i, 4).toUShort(nullptr, 16));
        out.insert(m.captured(1).toUInt(nullptr, 16), s);
    }
    return out;
}

TEST(PdfTextMap, PresentationFormsMapBackToThaiInEveryRangeForm)
{
    const QByteArray head =
        "/CIDInit /ProcSet findresource begin\nbegincmap\n1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    const QByteArray tail = "\nendcmap\nend\n";
    // In the linear range, codes 0010 to 0012 stand for F708, F709 and F70A, which become 0E4B,
    // 0E4C and 0E48. These no longer run in sequence, so the range has to be written out as single
    // entries. The target of code 0 is built with a count because a literal holding only a null
    // character would give an empty string.
    const CMapCase cases[] = {
        {"array range",
         "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0003> [<0E04> <F70B> <F70A>]\nendbfrange",
         {{0, std::u16string(1, u'\0')}, {1, u"ค"}, {2, u"\u0E49"}, {3, u"\u0E48"}}},
        {"linear range across two kinds of form",
         "1 beginbfrange\n<0010> <0012> <F708>\nendbfrange",
         {{0x10, u"\u0E4B"}, {0x11, u"\u0E4C"}, {0x12, u"\u0E48"}}},
        {"single characters",
         "2 beginbfchar\n<0005> <F711>\n<0006> <F718>\nendbfchar",
         {{5, u"\u0E4D"}, {6, u"\u0E38"}}},
        {"both sections",
         "1 beginbfchar\n<0005> <F700>\nendbfchar\n1 beginbfrange\n<0007> <0008> [<F70F> <0041>]\nendbfrange",
         {{5, u"ฐ"}, {7, u"ญ"}, {8, u"A"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray fixed = PdfTextMap::CorrectedCMap(head + c.body + tail);
        // Only the mapping sections may change; what stands before and after them must come
        // through byte for byte.
        EXPECT_TRUE(fixed.startsWith(head));
        EXPECT_TRUE(fixed.endsWith(tail));
        QMap<uint, QString> expected;
        for (const auto& [code, text] : c.expected)
            expected.insert(code, QString::fromStdU16String(text));
        EXPECT_EQ(ReadBfChars(fixed), expected) << fixed.constData();
    }
    // With nothing to map back, the input is returned unchanged, and its range is not rewritten as
    // single entries.
    const QByteArray plain = head + "1 beginbfrange\n<0001> <0002> [<0E04> <0E32>]\nendbfrange" + tail;
    EXPECT_EQ(PdfTextMap::CorrectedCMap(plain), plain) << "a map without presentation forms is kept";
}

}  // namespace
