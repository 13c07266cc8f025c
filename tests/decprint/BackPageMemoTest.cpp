// The invoice memo of the back page: phrases, lines, memo sheets, page breaks.
#include "DeclPrintFixture.h"

#include "platform/PageCanvas.h"

#include <cmath>

using namespace decprint;
using namespace decprint_test;
using testing_support::HasTextAt;
using testing_support::PageTexts;

namespace {

// Lays out the memo of one declaration, EX1, and reads back what was drawn. The canvas measures
// text with a FixedTextMeasurer instead of a real font, so line breaks can be worked out by
// counting characters at 0.2 cm each.
class BackPageMemoTest : public DeclPrintDb {
protected:
    void SetUp() override
    {
        DeclPrintDb::SetUp();
        addDeclaration(QStringLiteral("EX1"), 1);
        vp.setFontSize(12);
        b.vp = &vp;
        b.conn = &exportDb();
        LoadBackPageDeclaration(b.data, exportDb(), QStringLiteral("EX1"), b.log);
    }
    // The memo of EX1 laid out after one status page whose last row ends at memoY.
    void layOut(const QString& memo, double memoY)
    {
        // SetUp has already loaded the declaration, so the memo must be stored before the status
        // is loaded and the memo composed. A second layOut in the same test then works on its own
        // text.
        exportDb().Execute(QStringLiteral("update inv_hdr set INVMEMO=? where refno='EX1'"), {memo});
        LoadBackPageStatus(b.data, exportDb());
        vp.startDoc();
        vp.textBox(QStringLiteral("STATUS PAGE"), 1, 1, 5, 1);
        b.page.mDecBackTotPage = 1;
        BackComposer c{vp, b.data, b.opt, b.cal, b.road, b.page, b.log};
        back::CreatePrnMemo(c, memoY);
        vp.endDoc();
    }
    // Memo lines (x 2.1) of a page with their y.
    QVector<QPair<QString, double>> lines(int page)
    {
        QVector<QPair<QString, double>> out;
        // Blank memo lines are left out here, so a test sees them just as a gap in y. The
        // tolerance absorbs rounding of the 2.1.
        for (const auto& t : PageTexts(vp.document(), page))
            if (t.box && std::abs(t.x - 2.1) < 1e-9 && !t.text.isEmpty())
                out.append({t.text, t.y});
        return out;
    }

    // b keeps a pointer to vp, so vp is declared first: members are destroyed in reverse order and
    // the canvas outlives its user.
    platform::PageCanvas vp{std::make_shared<platform::FixedTextMeasurer>()};
    BackPagePrint b;
};

TEST(GetPhaseTest, PhrasesKeepTheirDelimiterAndFollowingBlanks)
{
    int pos = 1;
    const QString s = QStringLiteral("AB, CD  EF,GH");
    QStringList phrases;
    // GetPhase takes a position counted from 1 and moves it past the phrase it returns. The loop
    // ends once the position is beyond the last character.
    while (pos <= s.size())
        phrases << back::GetPhase(pos, s);
    EXPECT_EQ(phrases, (QStringList{QStringLiteral("AB, "), QStringLiteral("CD  "), QStringLiteral("EF,"),
                                    QStringLiteral("GH")}));

    // 250 characters without a break: 101, 101 and 48.
    const QString thai = QString(250, QChar(0x0E01));
    pos = 1;
    QList<qsizetype> sizes;
    while (pos <= thai.size())
        sizes << back::GetPhase(pos, thai).size();
    EXPECT_EQ(sizes, (QList<qsizetype>{101, 101, 48}));
}

TEST(ConvDateBritTest, DateAndTimeOfATimeStamp)
{
    // The year gains 543 for the Buddhist era, 2020 to 2563, and day and month change places.
    EXPECT_EQ(back::ConvDateBrit(QStringLiteral("2020/03/05 14:30:00")), QStringLiteral("05-03-2563 14:30:00"));
    // The first ten characters are taken as the date. When they form none they are dropped, and
    // the rest is kept from the eleventh on, with its blank.
    EXPECT_EQ(back::ConvDateBrit(QStringLiteral("abcdefghij 12")), QStringLiteral(" 12"));
    EXPECT_EQ(back::ConvDateBrit(QString()), QString());
}

TEST_F(BackPageMemoTest, MemoBelowTheLastStatusRow)
{
    layOut(QStringLiteral("ABC\r\nDEF"), 20.0);
    EXPECT_EQ(vp.pageCount(), 1);
    const auto rects = testing_support::PageRects(vp.document(), 1);
    ASSERT_EQ(rects.size(), 1);
    EXPECT_TRUE(HasTextAt(vp.document(), 1, QStringLiteral(u"โอนสิทธิ BOI และอื่นๆ"), 2.1, 20.1));
    EXPECT_EQ(lines(1),
              (QVector<QPair<QString, double>>{{QStringLiteral("ABC"), 20.6}, {QStringLiteral("DEF"), 21.0}}));
    EXPECT_EQ(b.page.TPage, 1);
}

TEST_F(BackPageMemoTest, MemoOnItsOwnSheetWhenTheStatusPageIsFull)
{
    layOut(QStringLiteral("ABC\r\nDEF\r\n"), 25.0);
    EXPECT_EQ(vp.pageCount(), 2);
    // The line break that ends this memo adds no third line.
    EXPECT_EQ(lines(2), (QVector<QPair<QString, double>>{{QStringLiteral("ABC"), 2.9}, {QStringLiteral("DEF"), 3.3}}));
    EXPECT_TRUE(HasTextAt(vp.document(), 2, QStringLiteral("1"), 19, 1.3)) << "first attachment sheet";
    EXPECT_EQ(testing_support::PageTextsStarting(vp.document(), QStringLiteral("STATUS="), 2).size(), 1);
    EXPECT_EQ(b.page.TPage, 2);
}

TEST_F(BackPageMemoTest, TheLastCharacterOfTheMemoIsPrinted)
{
    layOut(QStringLiteral("ABC\r\nD"), 20.0);
    EXPECT_EQ(lines(1), (QVector<QPair<QString, double>>{{QStringLiteral("ABC"), 20.6}, {QStringLiteral("D"), 21.0}}));
    layOut(QStringLiteral("X"), 20.0);
    EXPECT_EQ(lines(1), (QVector<QPair<QString, double>>{{QStringLiteral("X"), 20.6}}));
}

TEST_F(BackPageMemoTest, PageMarkStartsAMemoSheetButNeverAnEmptyOne)
{
    // The mark before ONE makes no sheet of its own, and the two marks before TWO make just one.
    // The mark also counts in lower case and with text after it. The blank line keeps its place at
    // 3.3, so THREE stands at 3.7.
    layOut(QStringLiteral(".PA\r\nONE\r\n.pa more\r\n.PA\r\nTWO\r\n\r\nTHREE"), 25.0);
    EXPECT_EQ(vp.pageCount(), 3);
    EXPECT_EQ(lines(2), (QVector<QPair<QString, double>>{{QStringLiteral("ONE"), 2.9}}));
    EXPECT_EQ(lines(3),
              (QVector<QPair<QString, double>>{{QStringLiteral("TWO"), 2.9}, {QStringLiteral("THREE"), 3.7}}));
}

TEST_F(BackPageMemoTest, LongLinesBreakBetweenPhrasesAndOverflowToAnotherSheet)
{
    // 0.2 cm a character: 86 characters fit the 17.25 cm from x 2.1 to the frame's right edge.
    QString word = QString(60, QLatin1Char('A')) + QLatin1Char(' ');
    QString memo;
    for (int i = 0; i < 80; ++i)
        memo += word;
    layOut(memo, 25.0);
    const auto first = lines(2);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.first().first, word);
    EXPECT_EQ(vp.pageCount(), 3) << "57 lines on a sheet from 2.9 to 25.3 cm, a line above the frame's foot";
    EXPECT_EQ(first.size(), 57);
    EXPECT_EQ(lines(3).size(), 23);
}

TEST_F(BackPageMemoTest, EveryLineEndsInsideTheFrame)
{
    // Phrases that together pass the frame go on the next line; a phrase wider than a line goes
    // on as many lines as it needs, nothing of it left out (0.2 cm a character, 86 to a line).
    const QString words = QString(50, QLatin1Char('W')) + QLatin1Char(' ') + QString(50, QLatin1Char('V'));
    // 200 characters fill lines of 86, 86 and 28. With the two lines of words, that makes the five
    // expected below.
    const QString run = QStringLiteral("BOI-") + QString(196, QLatin1Char('7'));
    layOut(words + QStringLiteral("\r\n") + run, 20.0);
    QStringList shown;
    for (const auto& t : PageTexts(vp.document(), 1)) {
        if (t.y < 20.5)
            continue;  // the heading
        EXPECT_LE(t.x + t.text.size() * 0.2, 19.5 - 0.15 + 1e-9) << t.text.toStdString();
        shown << t.text;
    }
    // Stops the test before shown[2] is read from a list that is too short.
    ASSERT_GE(shown.size(), 5);
    EXPECT_EQ(shown.mid(0, 2),
              (QStringList{QString(50, QLatin1Char('W')) + QLatin1Char(' '), QString(50, QLatin1Char('V'))}));
    EXPECT_EQ(shown[2], run.left(86));
    EXPECT_EQ(shown.mid(2).join(QString()), run);
}

TEST_F(BackPageMemoTest, NoMemoNoMemoPage)
{
    layOut(QString(), 20.0);
    EXPECT_EQ(vp.pageCount(), 1);
    EXPECT_TRUE(testing_support::PageRects(vp.document(), 1).isEmpty());
    // Without a memo the page count is not set, so it stays at 0 even though the status page
    // exists.
    EXPECT_EQ(b.page.TPage, 0);
}

}  // namespace
