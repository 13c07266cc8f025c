// The list of short-shipped lines on page 1 of an amended declaration, from a dozen lines to the
// most a declaration holds (999, every line short), in every paper layout: the list stands inside
// its place under the acceptance's date and time, wrapped or smaller, or goes to the last page with
// the note in its place; nothing on any page is overprinted.
#include "core/ProgramState.h"
#include "decprint/DeclarationPdf.h"
#include "platform/Db.h"
#include "support/PageCollisions.h"
#include "support/PageOps.h"
#include "support/PaperLayouts.h"
#include "support/TestDatabases.h"

#include <QRegularExpression>

using namespace decprint;
using namespace testing_support;

namespace {

const QString kNote = QStringLiteral(u"พิมพ์รายการ Short ที่หน้าสุดท้าย");

class ShortListPlacementTest : public DemoPrintEnv {
protected:
    // The demo's first declaration accepted with its lines 1 to `lines` shipped short.
    void acceptShort(int lines)
    {
        platform::Connection& o = *core::state().mConnOwn;
        const QString transno = QStringLiteral("SHRT000000099");
        o.Execute(QStringLiteral("delete from short_hdr where transno=?"), {transno});
        o.Execute(QStringLiteral("delete from short_det where transno=?"), {transno});
        o.Execute(QStringLiteral("insert into short_hdr (transno,decno,status,rcvdate,rcvtime) values (?,?,'A',?,?)"),
                  {transno, QStringLiteral("A2801691200011"), QDateTime(QDate(2026, 12, 10), QTime(14, 5)),
                   QStringLiteral("14:05")});
        platform::Transaction tx(o);
        for (int i = 1; i <= lines; ++i)
            o.Execute(QStringLiteral("insert into short_det (transno,decline) values (?,?)"), {transno, i});
        tx.Commit();
    }
};

QString ListOf(int lines)
{
    QStringList numbers;
    for (int i = 1; i <= lines; ++i)
        numbers << QString::number(i);
    return numbers.join(u',');
}

TEST_F(ShortListPlacementTest, TheListStaysInsideItsPlaceOrGoesToTheLastPageInEveryLayout)
{
    struct Case {
        int lines;
        bool onPageOne;  // on the sheets that print it
    };
    for (const Case c : {Case{12, true}, Case{20, true}, Case{999, false}}) {
        acceptShort(c.lines);
        for (const int paper : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << c.lines << " lines, paper layout " << paper);
            UsePaperLayout(paper);
            platform::PageDocument doc;
            const DeclarationPdfResult r =
                SaveDeclarationPdf(QStringLiteral("EX26120001"),
                                   path(QStringLiteral("pdf%1-%2").arg(paper).arg(c.lines)), QString(), &doc);
            ASSERT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
            CollisionOptions o;
            if (paper == 1)
                o.marginCm = 0.1;  // the pre-printed sheet is printed to its paper's edge
            const auto collisions = PageCollisions(doc, 0, o);
            EXPECT_TRUE(collisions.isEmpty()) << qPrintable(DescribeCollisions(collisions).join(u'\n'));
            const QString list = QStringLiteral(u"รายการที่ ") + ListOf(c.lines);
            const auto update = FindPageText(doc, QStringLiteral("SHORT UPDATE : "), 1);
            const auto onPage = FindPageText(doc, list, 1);
            const auto note = FindPageText(doc, kNote, 1);
            if (paper == 3) {  // the customs layout prints neither
                EXPECT_FALSE(update || onPage || note);
                continue;
            }
            if (!update) {
                ADD_FAILURE() << "no SHORT UPDATE on page 1";
                continue;
            }
            const PageText placed = c.onPageOne ? onPage.value_or(PageText()) : note.value_or(PageText());
            if (placed.text.isEmpty()) {
                ADD_FAILURE() << (c.onPageOne ? "no list on page 1" : "no note on page 1");
                continue;
            }
            EXPECT_FALSE(c.onPageOne ? bool(note) : bool(onPage));
            EXPECT_GE(placed.size, 6) << "never below the form's least size";
            // Its box: under the date and time, 5.2 cm wide, above the declarant's statement (0.6 cm).
            EXPECT_NEAR(placed.x, update->x, 1e-6);
            EXPECT_GE(placed.y, update->y + 0.6 - 1e-6);
            const double foot = update->y + 0.6 + 0.6;
            QVector<QRectF> lines;
            for (const InkedText& t : InkedTexts(doc.pages[0]))
                if ((list.contains(t.text) || kNote.contains(t.text)) && t.cm.top() >= placed.y - 0.01
                    && t.cm.left() < placed.x + 0.2)
                    lines << t.cm;
            EXPECT_FALSE(lines.isEmpty());
            for (int i = 0; i < lines.size(); ++i) {
                EXPECT_GE(lines[i].left(), placed.x - 0.05);
                EXPECT_LE(lines[i].right(), placed.x + 5.2 + 0.05);
                EXPECT_LE(lines[i].bottom(), foot);
                for (int j = i + 1; j < lines.size(); ++j)
                    EXPECT_FALSE(lines[i].intersects(lines[j])) << "two lines of the list over each other";
            }
            if (!c.onPageOne) {
                // The whole list in the memo rows after the items, under its heading.
                static const QRegularExpression row(QStringLiteral(u"^(รายการ Short : รายการที่ )?[0-9,]+$"));
                QString memo;
                for (int p = 1; p <= doc.pageCount(); ++p)
                    for (const PageText& t : PageTexts(doc, p))
                        if (t.text.contains(u',') && row.match(t.text).hasMatch())
                            memo += t.text;
                EXPECT_EQ(memo, QStringLiteral(u"รายการ Short : ") + list);
            }
            if (c.lines == 20)
                for (int p = 1; p <= doc.pageCount(); ++p)
                    EXPECT_TRUE(SmokePng(doc, p, QStringLiteral("short-list-%1-%2").arg(paper).arg(c.lines)));
        }
    }
}

}  // namespace
