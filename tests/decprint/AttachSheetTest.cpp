// The attachment sheet composed without a window: phrases, the layout of goods rows into lines
// and pages, one rendered page, the user's texts and the print ranges.
#include "decprint/attach/AttachSheet.h"
#include "platform/PageCanvas.h"
#include "support/PageOps.h"

#include <gtest/gtest.h>

#include <memory>

using decprint::AttachPrintRange;
using decprint::AttachRow;
using decprint::AttachSheet;
using decprint::GetPhase;
using testing_support::HasTextAt;
using testing_support::PageTexts;

namespace {

constexpr double kTol = 1e-6;
double Cm(double twips) { return twips / 1440.0 * 2.54; }
double Twips(double cm) { return cm / 2.54 * 1440.0; }

// Goods rows as the goods query returns them: decl, des1, des2, des3, thdes1, thdes2, thdes3.
struct Goods {
    QVariant decl, des1, des2, des3, thdes1, thdes2, thdes3;
};

platform::Recordset GoodsOf(const QVector<Goods>& goods)
{
    QVector<QVariantList> rows;
    for (const Goods& g : goods)
        rows.append({g.decl, g.des1, g.des2, g.des3, g.thdes1, g.thdes2, g.thdes3});
    return platform::Recordset({QStringLiteral("decl"), QStringLiteral("des1"), QStringLiteral("des2"),
                                QStringLiteral("des3"), QStringLiteral("thdes1"), QStringLiteral("thdes2"),
                                QStringLiteral("thdes3")},
                               rows);
}

// n words of nine letters and a blank (10 characters = 2 cm at 12 pt with the fixed measurer).
QString Words(int n, QChar letter = QLatin1Char('A'))
{
    QStringList w;
    for (int i = 0; i < n; ++i)
        w << QString(9, letter);
    return w.join(QLatin1Char(' '));
}

class AttachSheetTest : public ::testing::Test {
protected:
    platform::PageCanvas vp{std::make_shared<platform::FixedTextMeasurer>()};
    AttachSheet sheet{vp};

    void layOut(const QVector<Goods>& goods)
    {
        platform::Recordset rs = GoodsOf(goods);
        sheet.CreatePrn(rs);
    }
    // The lines of a page as (y cm, text).
    QVector<QPair<double, QString>> lines(int page) const
    {
        QVector<QPair<double, QString>> out;
        for (const AttachRow& r : sheet.rows)
            if (r.page_no == page)
                out.append({Cm(r.posy), r.txt});
        return out;
    }
};

}  // namespace

TEST(AttachPhraseTest, PhrasesOverATable)
{
    const QString longToken(150, QLatin1Char('X'));
    struct Case {
        QString text;
        QStringList phrases;
    };
    const Case cases[] = {
        {QStringLiteral("RICE 5% BROKEN"), {QStringLiteral("RICE "), QStringLiteral("5% "), QStringLiteral("BROKEN")}},
        {QStringLiteral("A  B   C"), {QStringLiteral("A  "), QStringLiteral("B   "), QStringLiteral("C")}},
        {QStringLiteral("  LEAD"), {QStringLiteral("  "), QStringLiteral("LEAD")}},
        {QStringLiteral("END "), {QStringLiteral("END ")}},
        {longToken, {longToken.left(101), longToken.mid(101)}},
        {longToken + QStringLiteral(" Z"),
         {longToken.left(101), longToken.mid(101) + QLatin1Char(' '), QStringLiteral("Z")}},
        {QStringLiteral(u"ข้าวหอมมะลิ ไทย"), {QStringLiteral(u"ข้าวหอมมะลิ "), QStringLiteral(u"ไทย")}},
        {QString(), {}},
    };
    for (const Case& c : cases) {
        int pos = 1;
        QStringList got;
        while (pos <= c.text.size()) {
            const QString p = GetPhase(c.text, pos);
            if (p.isEmpty())
                break;
            got << p;
        }
        EXPECT_EQ(got, c.phrases) << qPrintable(c.text.left(20));
        EXPECT_TRUE(GetPhase(c.text, pos).isEmpty());
    }
}

TEST_F(AttachSheetTest, LinesFillTheWidthAndDeclarationLinesAreSeparated)
{
    // "1. " + 8 words = 83 characters (16.6 cm); a ninth word would end beyond 20.2 cm.
    layOut({{1, Words(12)}, {2, Words(3, QLatin1Char('B'))}});
    const auto got = lines(1);
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].second, QStringLiteral("1. ") + Words(8) + QLatin1Char(' '));
    EXPECT_NEAR(got[0].first, 5.5, kTol);
    EXPECT_EQ(got[1].second, Words(4));
    // A whole line (0.5 cm at 12 pt with the fixed measurer) under the first.
    EXPECT_NEAR(got[1].first, 6.0, kTol);
    // The next declaration line starts two lines lower: one blank line between them.
    EXPECT_EQ(got[2].second, QStringLiteral("2. ") + Words(3, QLatin1Char('B')));
    EXPECT_NEAR(got[2].first, 7.0, kTol);
    for (const AttachRow& r : sheet.rows) {
        EXPECT_NEAR(Cm(r.posx), 2.2, kTol);
        EXPECT_FALSE(r.status.has_value());
    }
    EXPECT_EQ(sheet.TPage, 1);
}

TEST_F(AttachSheetTest, GoodsRowsOfOneDeclarationLineRunOnAsOneParagraph)
{
    layOut({{3, QStringLiteral("RICE"), QVariant(), QString(), QStringLiteral(u"ข้าว")},
            {3, QVariant(), QStringLiteral("  SUGAR"), QVariant(), QVariant(), QStringLiteral(u"น้ำตาล")}});
    const auto got = lines(1);
    ASSERT_EQ(got.size(), 1);
    // des1 trimmed, later lines unchanged after one blank; a Null des1 still gives its other lines.
    EXPECT_EQ(got[0].second, QStringLiteral(u"3. RICE ข้าว,    SUGAR น้ำตาล"));
}

TEST_F(AttachSheetTest, DescriptionsThatAreAllEmptyGiveNoRows)
{
    layOut({{1, QVariant(), QString(), QVariant()}, {2, QString()}});
    EXPECT_TRUE(sheet.rows.isEmpty());
    EXPECT_EQ(sheet.TPage, 0);
    EXPECT_EQ(sheet.LastPage(), 1);
}

TEST_F(AttachSheetTest, TheInvoiceNoteIsDroppedOnlyWithItsBlank)
{
    const QString note = AttachSheet::droppedPhrase();
    layOut({{1, QStringLiteral("RICE ") + note + QStringLiteral(")")},
            {2, QStringLiteral("SUGAR ") + note.trimmed()},
            {3, QStringLiteral("SALT ") + note.trimmed() + QStringLiteral(")")}});
    const auto got = lines(1);
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].second, QStringLiteral("1. RICE )"));
    EXPECT_EQ(got[1].second, QStringLiteral("2. SUGAR ") + note.trimmed());
    EXPECT_EQ(got[2].second, QStringLiteral("3. SALT ") + note.trimmed() + QStringLiteral(")"));
}

TEST_F(AttachSheetTest, AWordWiderThanTheLineStandsAloneCutTo200Characters)
{
    const QString huge(250, QLatin1Char('Q'));  // phrases of 101, 101 and 48 characters
    layOut({{1, QStringLiteral("AB ") + huge + QStringLiteral(" CD")}});
    auto got = lines(1);
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(got[0].second, QStringLiteral("1. AB "));
    EXPECT_EQ(got[1].second, huge.left(101));
    EXPECT_EQ(got[2].second, huge.left(101));
    EXPECT_EQ(got[3].second, huge.left(48) + QStringLiteral(" CD"));

    // A phrase carries the blanks after its word: 300 of them make a phrase cut to 200.
    sheet.rows.clear();
    layOut({{1, QStringLiteral("X") + QString(300, QLatin1Char(' ')) + QStringLiteral("Y")}});
    got = lines(1);
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].second, QStringLiteral("1. "));
    EXPECT_EQ(got[1].second, QStringLiteral("X") + QString(199, QLatin1Char(' ')));
    EXPECT_EQ(got[2].second, QStringLiteral("Y"));
}

TEST_F(AttachSheetTest, PageBreaksRestartAtTheTopAndAPageHoldsThirtyNineLines)
{
    // 39 lines a whole line apart fill page 1 (5.5 .. 24.5); the 40th goes to page 2.
    EXPECT_NEAR(sheet.LineStep(), 0.5, kTol);
    layOut({{1, Words(8 * 40 - 1)}});
    const auto p1 = lines(1);
    const auto p2 = lines(2);
    ASSERT_EQ(p1.size(), 39);
    EXPECT_NEAR(p1.last().first, 24.5, kTol);
    ASSERT_EQ(p2.size(), 1);
    EXPECT_NEAR(p2.first().first, 5.5, kTol);
    EXPECT_EQ(sheet.TPage, 2);

    // A declaration line that ends exactly at 24.5: the next one opens page 2 at 5.5, no gap.
    sheet.rows.clear();
    layOut({{1, Words(8 * 39 - 1)}, {2, QStringLiteral("NEXT")}});
    ASSERT_EQ(lines(1).size(), 39);
    const auto next = lines(2);
    ASSERT_EQ(next.size(), 1);
    EXPECT_EQ(next[0].second, QStringLiteral("2. NEXT"));
    EXPECT_NEAR(next[0].first, 5.5, kTol);
}

TEST_F(AttachSheetTest, ThePageDrawsNumberPageNumberLinesAndSigner)
{
    sheet.rows = {{1, Twips(2.2), Twips(5.5), QStringLiteral("LINE ONE"), std::nullopt},
                  {2, Twips(2.2), Twips(5.5), QStringLiteral("LINE TWO"), std::nullopt},
                  {2, 1440, 2880, QStringLiteral("USER"), QStringLiteral("W")}};
    sheet.TPage = 2;
    sheet.mDecTotPage = 3;
    sheet.dec_no = QStringLiteral("A2801691200011");
    sheet.cscardname = QStringLiteral(u"นายสมชาย");
    sheet.cscardposition = QVariant();
    sheet.cscardid = QStringLiteral("1-234");
    sheet.mAppPath = QStringLiteral("/nonexistent/");
    sheet.CurPage = 2;
    sheet.DoDocument();
    const auto& doc = vp.document();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_NEAR(doc.pages[0].widthCm, 21.59, 1e-9);
    EXPECT_NEAR(doc.pages[0].heightCm, 30.48, 1e-9);
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("A2801  691200011"), 15.5, 1));
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("4"), 20.2, 1.1));  // 2 + 3 - 1
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("LINE TWO"), 2.4, 5.5));
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("USER"), 2.54 + 0.2, 5.08));
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral(u"(นายสมชาย) "), 10.9, 28.7));
    EXPECT_TRUE(HasTextAt(doc, 1, QStringLiteral("1-234"), 5.0, 29.1));
    EXPECT_FALSE(testing_support::FindPageText(doc, QStringLiteral("LINE ONE")));
    for (const auto& t : PageTexts(doc, 1)) {
        EXPECT_EQ(t.size, t.text.startsWith(QStringLiteral("A2801")) ? 18 : 12) << qPrintable(t.text);
        EXPECT_FALSE(t.bold);
        EXPECT_EQ(t.alignment, 0);
    }
    // The missing form picture is collected, the page drawn without it.
    ASSERT_EQ(sheet.issues.size(), 1);
    EXPECT_EQ(sheet.issues[0].section, QStringLiteral("(Form) frmPrintDec2::Sub DoDocument"));
}

TEST_F(AttachSheetTest, DeclarationNumberAndOffsetsOverATable)
{
    struct Case {
        QVariant decNo;
        bool printer, preForm;
        const char* shown;  // "" = no number
        double dx, dy;
    };
    sheet.offsetX = 0.3;
    sheet.offsetY = -0.1;
    sheet.mDecTotPage = 1;
    const Case cases[] = {
        {QStringLiteral("0"), false, false, "", 0.2, 0},
        {QString(), false, false, "", 0.2, 0},
        {QVariant(), false, false, "", 0.2, 0},
        {QStringLiteral("A28"), false, false, "A28  ", 0.2, 0},
        {QStringLiteral("A2801691200011"), true, true, "A2801  691200011", 0.3, -0.1},
        {QStringLiteral("A2801691200011"), false, true, "A2801  691200011", 0.2, 0},  // preview of pre-printed paper
        {QStringLiteral("A2801691200011"), true, false, "A2801  691200011", 0.2, 0},
    };
    for (const Case& c : cases) {
        sheet.dec_no = c.decNo;
        sheet.mPrinter = c.printer;
        sheet.mPrintPreForm = c.preForm;
        sheet.DoDocument();
        const auto texts = PageTexts(vp.document(), 1);
        const bool hasNumber = std::any_of(texts.begin(), texts.end(), [](const auto& t) { return t.size == 18; });
        EXPECT_EQ(hasNumber, QString::fromLatin1(c.shown) != QString()) << c.shown;
        if (hasNumber) {
            EXPECT_TRUE(HasTextAt(vp.document(), 1, QString::fromLatin1(c.shown), 15.3 + c.dx, 1 + c.dy));
        }
        EXPECT_TRUE(HasTextAt(vp.document(), 1, QStringLiteral("1"), 20 + c.dx, 1.1 + c.dy)) << c.shown;
        // Without the form picture on pre-printed paper; with it (when present) otherwise.
        EXPECT_EQ(sheet.issues.isEmpty(), c.preForm);
        sheet.issues.clear();
    }
}

TEST_F(AttachSheetTest, PickMeasuresInThePageFont)
{
    // "ABCDEFGHIJ" at 12 pt is 2 cm wide and 0.5 cm high; drawn 0.2 cm right of its position.
    sheet.CurPage = 1;
    sheet.rows = {{1, Twips(3), Twips(10), QStringLiteral("GOODS LINE"), std::nullopt},
                  {1, Twips(3), Twips(10), QStringLiteral("ABCDEFGHIJ"), QStringLiteral("w")},
                  {1, Twips(3), Twips(10), QStringLiteral("SECOND"), QStringLiteral("W")},
                  {1, Twips(12), Twips(10), QStringLiteral("REVIEWED"), QStringLiteral("r")},
                  {2, Twips(3), Twips(20), QStringLiteral("OTHER PAGE"), QStringLiteral("W")},
                  {1, Twips(12), Twips(20), QStringLiteral("FAR RIGHT"), QStringLiteral("W")}};
    struct Case {
        double x, y;  // cm
        int hit;
    };
    const Case cases[] = {
        {3.21, 10.01, 1},  // near the left and top edges: the first user text, not the goods line
        {5.19, 10.49, 1},  // near the right and bottom edges (at 10.5 pt it would end at 4.95)
        {3.1, 10.2, -1},   // left of the drawn text
        {5.3, 10.2, -1},   // beyond its end
        {4.0, 10.6, -1},   // below
        {12.5, 10.2, -1},  // status "R" is never picked
        {3.5, 20.2, -1},   // another page's text
        {12.5, 20.2, 5},   // beyond 6.25 in
    };
    for (const Case& c : cases)
        EXPECT_EQ(sheet.Pick(Twips(c.x), Twips(c.y)), c.hit) << c.x << " " << c.y;
    EXPECT_EQ(sheet.current, 5);
}

TEST_F(AttachSheetTest, UserTextsAreAddedChangedMovedAndDeleted)
{
    sheet.CurPage = 2;
    sheet.rows = {{2, Twips(2.2), Twips(5.5), QStringLiteral("GOODS"), std::nullopt}};
    sheet.AddText(2000, 3000, QStringLiteral("  NOTE  "));
    ASSERT_EQ(sheet.rows.size(), 2);
    const AttachRow added = sheet.rows[1];
    EXPECT_EQ(added.page_no, 2);
    EXPECT_EQ(added.posx, 2000);
    EXPECT_EQ(added.posy, 3000);
    EXPECT_EQ(added.txt, QStringLiteral("NOTE"));
    EXPECT_EQ(added.status, QStringLiteral("W"));
    sheet.AddText(5000, 6000, QStringLiteral("   "));  // blanks only: an empty text is kept
    EXPECT_EQ(sheet.rows.last().txt, QString());

    sheet.ChangeText(1, QStringLiteral(" CHANGED "));
    EXPECT_EQ(sheet.rows[1].txt, QStringLiteral("CHANGED"));
    // Onto another row's exact position (the goods line included): nothing moves.
    EXPECT_FALSE(sheet.MoveText(1, Twips(2.2), Twips(5.5)));
    EXPECT_EQ(sheet.rows[1].posx, 2000);
    EXPECT_TRUE(sheet.MoveText(1, 2100, 2900));
    EXPECT_EQ(sheet.rows[1].posx, 2100);
    EXPECT_EQ(sheet.rows[1].posy, 2900);

    sheet.DeleteText(1);
    ASSERT_EQ(sheet.rows.size(), 2);
    EXPECT_EQ(sheet.current, 0);  // the row before it
    sheet.DeleteText(0);
    EXPECT_EQ(sheet.current, 0);  // none before: the first
    sheet.DeleteText(0);
    EXPECT_EQ(sheet.current, -1);
    EXPECT_TRUE(sheet.rows.isEmpty());
}

TEST(AttachPositionTipTest, InchesWithUpToThreeDecimals)
{
    EXPECT_EQ(decprint::PositionTip(1800, 5040), QStringLiteral("1.25 in x 3.5 in"));
    EXPECT_EQ(decprint::PositionTip(2880, 0), QStringLiteral("2. in x 0. in"));
    EXPECT_EQ(decprint::PositionTip(1000, 1), QStringLiteral("0.694 in x 0.001 in"));
}

TEST(AttachPrintRangeTest, RangesOverATable)
{
    using C = AttachPrintRange;
    const QString none = QStringLiteral(u"กรุณาใส่เลขที่หน้าที่ต้องการจะพิมพ์ด้วย");
    const QString wrong = QStringLiteral(u"กรุณาใส่เลขที่หน้าให้ถูกต้องด้วย");
    struct Case {
        C::Choice choice;
        int first, last, cur, pages;
        QVector<int> printed;
        QString message;
        int boxFirst, boxLast;
    };
    const Case cases[] = {
        {C::Range, 0, 0, 1, 6, {}, none, 0, 0},
        {C::Range, 5, 3, 1, 6, {}, wrong, 5, 3},
        {C::Range, 0, 4, 1, 6, {1, 2, 3, 4}, QString(), 1, 4},  // the first page is not skipped
        {C::Range, 3, 0, 1, 6, {3, 4, 5, 6}, QString(), 3, 6},
        {C::Range, 1, 1, 1, 6, {1}, QString(), 1, 1},
        {C::Range, 2, 9, 1, 6, {2, 3, 4, 5, 6}, QString(), 2, 6},
        {C::Range, 4, 0, 1, 1, {}, wrong, 4, 1},  // wholly beyond the sheet
        {C::AllPages, 0, 0, 2, 3, {1, 2, 3}, QString(), 0, 0},
        {C::CurrentPage, 0, 0, 2, 3, {2}, QString(), 0, 0},
    };
    for (const Case& c : cases) {
        const C r = decprint::AttachPagesToPrint(c.choice, c.first, c.last, c.cur, c.pages);
        EXPECT_EQ(r.pages, c.printed) << c.first << ".." << c.last;
        EXPECT_EQ(r.message, c.message) << c.first << ".." << c.last;
        EXPECT_EQ(r.first, c.boxFirst) << c.first << ".." << c.last;
        EXPECT_EQ(r.last, c.boxLast) << c.first << ".." << c.last;
    }
}
