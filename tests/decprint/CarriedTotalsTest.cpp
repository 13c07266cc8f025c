// What the foot of a page carries to the memo rows of the last page, on the A4 layout of the
// demo's twelve-item declaration: a charges line of three currencies (every kind of charge and a
// price increase) read back from the PDF by both text extractors with every amount whole on one
// line and every charge on one page, the carry named in the warnings with the page it went to;
// six units of net weight and of invoice quantity among the twelve items, every page's texts
// apart from each other and from the form's rules; the note left where the charges line went,
// its marks as drawn, clear of the signer's caption under it at every size.
#include "core/ProgramState.h"
#include "decprint/DeclarationPdf.h"
#include "decprint/front/FrontPage.h"
#include "platform/Db.h"
#include "platform/UserSettings.h"
#include "support/PageCollisions.h"
#include "support/PageOps.h"
#include "support/PaperLayouts.h"
#include "support/TestDatabases.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace decprint;
using namespace testing_support;

namespace {

const QString kRef = QStringLiteral("EX26120012");

class CarriedTotalsTest : public DemoPrintEnv {
protected:
    // Items 1 to 3 with every charge and a price increase, each item's in a currency of its own.
    void withCharges(const QString& foreign, const QString& baht)
    {
        core::state().mForwardCharge = QStringLiteral(u"ค่าธรรมเนียมส่งต่อ");
        const char* names[] = {"USD", "EUR", "JPY"};
        for (int item = 1; item <= 3; ++item)
            core::state().mConnExport->Execute(
                QStringLiteral("update inv_det set frif=?, frib=?, fricurr=?, insf=?, insb=?, inscurr=?, forf=?, "
                               "forb=?, forcurr=?, incrb=? where refno=? and decl=?"),
                {foreign, baht, QString::fromLatin1(names[item - 1]), foreign, baht,
                 QString::fromLatin1(names[item - 1]), foreign, baht, QString::fromLatin1(names[item - 1]), baht, kRef,
                 item});
    }
    // Items 1 to 12 with net-weight and invoice-quantity units in turn (the quantity as invoiced).
    void withManyUnits()
    {
        const char* weights[] = {"KGM", "TNE", "GRM", "LBR", "ONZ", "DTN"};
        const char* quantities[] = {"PCE", "SET", "CTN", "DZN", "C62", "PR"};
        for (int item = 1; item <= 12; ++item)
            core::state().mConnExport->Execute(
                QStringLiteral("update ddec set weight=9999999.999, weight_u=?, invqty=550, invqty_u=?, qty=550, "
                               "qty_u=? where refno=? and item=?"),
                {QString::fromLatin1(weights[(item - 1) % 6]), QString::fromLatin1(quantities[(item - 1) % 6]),
                 QString::fromLatin1(quantities[(item - 1) % 6]), kRef, item});
    }
    // The declaration with the charges of items 1 to 3 (and with `units` the twelve items' units),
    // fitted to the width or not, composed at every size from 8 to 14 points; `check` reads each.
    template <typename Check> void atEverySize(bool units, bool autosize, Check check)
    {
        UsePaperLayout(2);
        if (units) {
            core::state().mConnExport->Execute(QStringLiteral("update hdec set printshipping=1 where refno=?"), {kRef});
            withManyUnits();
        }
        withCharges(QStringLiteral("99999.99"), QStringLiteral("9999999.99"));
        platform::SaveSetting(QStringLiteral("VIZADAROD"), QStringLiteral("DECL"), QStringLiteral("AUTOSIZE"),
                              autosize ? QStringLiteral("1") : QStringLiteral("0"));
        for (int size = 8; size <= 14; ++size) {
            SCOPED_TRACE(testing::Message() << size << " pt");
            platform::SaveSetting(QStringLiteral("VIZADAROD"), QStringLiteral("DECL"), QStringLiteral("FONTSIZE"),
                                  QString::number(size));
            platform::PageDocument doc;
            const DeclarationPdfResult r = SaveDeclarationPdf(kRef, path(QStringLiteral("sized")), QString(), &doc);
            ASSERT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
            check(doc, r);
        }
    }
    DeclarationPdfResult save(platform::PageDocument& doc, const QString& name)
    {
        const DeclarationPdfResult r = SaveDeclarationPdf(kRef, path(name), QString(), &doc);
        EXPECT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
        for (int page = 1; page <= doc.pageCount(); ++page)
            EXPECT_TRUE(SmokePng(doc, page, QStringLiteral("carried-%1-p%2").arg(name).arg(page)));
        return r;
    }
};

QString Extracted(const QString& program, const QString& pdf)
{
    QProcess p;
    if (program == QStringLiteral("pdftotext"))
        p.start(program, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    else
        p.start(program, {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("txt"),
                          QStringLiteral("-o"), QStringLiteral("-"), pdf});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The memo rows of the continuation and memo pages: texts at the memo's left edge under the
// items' heading.
QVector<PageText> MemoRows(const platform::PageDocument& doc)
{
    QVector<PageText> rows;
    for (const PageText& t : PageTexts(doc))
        if (t.page > 1 && !t.box && std::abs(t.x - 2.1) < 0.05 && t.y > 4 && t.y < 25.5)
            rows << t;
    return rows;
}

// A charge of the charges line in one currency, its amounts whole: "EUR 99,999.99=THB 9,999,999.99".
const QRegularExpression
    kWholeCharge(QStringLiteral("[A-Z]{3} \\d{1,3}(,\\d{3})*\\.\\d\\d=THB \\d{1,3}(,\\d{3})*\\.\\d\\d"));
// An amount cut after a thousands' comma at a line's end (a whole one ends in its two decimals),
// or its rest beginning a line.
const QRegularExpression kCutAtEnd(QStringLiteral("(^|[^.\\d])\\d{1,3}(,\\d{3})*,\\s*$"));
const QRegularExpression kCutAtStart(QStringLiteral("^\\s*\\d[\\d,]*\\.\\d\\d(=THB|,[A-Z]{3} |,\\s)"));

int WholeCharges(const QString& text)
{
    int n = 0;
    for (const QString& line : text.split(u'\n')) {
        auto it = kWholeCharge.globalMatch(line);
        for (; it.hasNext(); it.next())
            ++n;
    }
    return n;
}

// Where a page's weights' column went to the memo rows, the warnings say so.
void ExpectACarriedColumnNamed(const platform::PageDocument& doc, const DeclarationPdfResult& r)
{
    bool carried = false;
    for (const PageText& t : MemoRows(doc))
        carried = carried || t.text.contains(QStringLiteral("Total N.W."));
    if (!carried)
        return;
    bool named = false;
    for (const QString& w : r.warnings)
        named = named || w.contains(QStringLiteral("Total N.W."));
    EXPECT_TRUE(named) << r.warnings.join(u'\n').toStdString();
}

TEST_F(CarriedTotalsTest, ACarriedChargesLineReadsBackWholeKeepsEachChargeOnOnePageAndIsNamed)
{
    for (const QString& program : {QStringLiteral("pdftotext"), QStringLiteral("mutool")})
        ASSERT_FALSE(QStandardPaths::findExecutable(program).isEmpty()) << program.toStdString();
    UsePaperLayout(2);
    struct Case {
        const char* foreign;
        const char* baht;
    } cases[] = {{"99999.99", "9999999.99"}, {"999999999.99", "99999999.99"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.foreign);
        withCharges(QString::fromLatin1(c.foreign), QString::fromLatin1(c.baht));
        platform::PageDocument doc;
        const DeclarationPdfResult r =
            save(doc, QStringLiteral("charges-%1").arg(QString::fromLatin1(c.foreign).size()));
        ASSERT_TRUE(r.ok);
        // Carried from the foot of a page: its note there, the line in the memo rows.
        QVector<int> notePages;
        for (int page = 1; page <= doc.pageCount(); ++page)
            if (FindPageText(doc, kChargesNote, page))
                notePages << page;
        ASSERT_FALSE(notePages.isEmpty());
        const QVector<PageText> rows = MemoRows(doc);
        ASSERT_FALSE(rows.isEmpty());
        // Every charge of a currency whole in the memo's rows as drawn: three kinds, three currencies
        // a carried line.
        int drawn = 0, carried = 0;
        for (const PageText& t : rows) {
            drawn += WholeCharges(t.text);
            carried += t.text.startsWith(QStringLiteral(u"รายการที่ 1-")) ? 1 : 0;
            EXPECT_FALSE(kCutAtEnd.match(t.text).hasMatch()) << t.text.toStdString();
            EXPECT_FALSE(kCutAtStart.match(t.text).hasMatch()) << t.text.toStdString();
        }
        EXPECT_EQ(drawn, 9 * std::max(carried, 1));
        // A row that goes on with a charge (it begins with a currency) is on the page of the row
        // before it.
        for (qsizetype i = 1; i < rows.size(); ++i)
            if (QRegularExpression(QStringLiteral("^[A-Z]{3} ")).match(rows[i].text).hasMatch()) {
                EXPECT_EQ(rows[i].page, rows[i - 1].page) << rows[i].text.toStdString();
            }
        // Read back by both extractors with every amount whole on its line.
        for (const QString& program : {QStringLiteral("pdftotext"), QStringLiteral("mutool")}) {
            SCOPED_TRACE(program.toStdString());
            const QString text = Extracted(program, r.path);
            int whole = 0;
            for (const QString& line : text.split(u'\n')) {
                if (!line.contains(QStringLiteral("=THB")))
                    continue;
                EXPECT_FALSE(kCutAtEnd.match(line).hasMatch()) << line.toStdString();
                whole += WholeCharges(line);
            }
            EXPECT_GE(whole, drawn);
            for (const QString& line : text.split(u'\n'))
                EXPECT_FALSE(kCutAtStart.match(line).hasMatch()) << line.toStdString();
        }
        // The warnings name the carry on every page that prints the note, and the page its rows
        // begin on.
        static const QRegularExpression went(QStringLiteral(u"จึงพิมพ์ไว้ที่หน้า (\\d+)"));
        for (const int page : notePages) {
            bool named = false;
            for (const QString& w : r.warnings) {
                const auto m = went.match(w);
                if (!w.contains(QStringLiteral(u"หน้า %1 ช่อง \"ยอดรวมค่าใช้จ่าย\"").arg(page)) || !m.hasMatch())
                    continue;
                bool there = false;
                for (const PageText& t : rows)
                    there = there || t.page == m.captured(1).toInt();
                named = named || there;
            }
            EXPECT_TRUE(named) << page << "\n" << r.warnings.join(u'\n').toStdString();
        }
    }
}

TEST_F(CarriedTotalsTest, ManyUnitsOnEveryPageKeepEveryTextApart)
{
    UsePaperLayout(2);
    core::state().mConnExport->Execute(QStringLiteral("update hdec set printshipping=1 where refno=?"), {kRef});
    withManyUnits();
    withCharges(QStringLiteral("99999.99"), QStringLiteral("9999999.99"));
    platform::PageDocument doc;
    const DeclarationPdfResult r = save(doc, QStringLiteral("units"));
    ASSERT_TRUE(r.ok);
    for (int page = 1; page <= doc.pageCount(); ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        const auto collisions = PageCollisions(doc, page);
        EXPECT_TRUE(collisions.isEmpty()) << qPrintable(DescribeCollisions(collisions).join(u'\n'));
    }
    // Every net weight and invoice quantity over items 1 to 12 is printed somewhere: at a page's
    // foot or in the memo rows of the last page, each unit whole.
    QString all;
    for (const PageText& t : PageTexts(doc))
        all += t.text + QLatin1Char('\n');
    for (const char* unit : {"KGM", "TNE", "GRM", "LBR", "ONZ", "DTN"})
        EXPECT_TRUE(all.contains(QStringLiteral("19,999,999.998 %1").arg(QString::fromLatin1(unit)))) << unit;
    ExpectACarriedColumnNamed(doc, r);
}

const double kFootCm = 24.5;

// A line of the weights' column: an amount with one of the twelve items' units.
bool OfTheColumn(const QString& t)
{
    static const QRegularExpression unit(QStringLiteral("\\d \\b(KGM|TNE|GRM|LBR|ONZ|DTN|PCE|SET|CTN|DZN|C62|PR)$"));
    return unit.match(t.trimmed()).hasMatch();
}

// The demo's own units and the twelve items' units at every size from 8 to 14 points, fitted to
// the width or not: every page's texts at its foot apart from each other (the weights' column
// drawn at the size its place was planned for, never at the canvas's own; its captions clear of
// its values beside them), and a column that fits no size at its page's foot named in the
// warnings.
class ManyUnitsTest : public CarriedTotalsTest, public testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(ManyUnitsTest, EveryPageKeepsEveryTextApartAtEverySize)
{
    const auto [units, autosize] = GetParam();
    atEverySize(units, autosize, [&](const platform::PageDocument& doc, const DeclarationPdfResult& r) {
        for (int page = 1; page <= doc.pageCount(); ++page) {
            SCOPED_TRACE(testing::Message() << "page " << page);
            // At the foot: the column's lines and the charges line (or its note) against each other,
            // the form's captions and the signer's.
            const auto ours = [](const QString& t) {
                return OfTheColumn(t) || t.startsWith(QStringLiteral("Total Fri.")) || t == kChargesNote
                       || t.startsWith(QStringLiteral("Total N.W.")) || t.startsWith(QStringLiteral("Total Inv."));
            };
            QVector<PageCollision> atFoot;
            for (const PageCollision& k : PageCollisions(doc, page))
                if (k.kind == PageCollision::Kind::Overlap && k.textCm.top() > kFootCm && k.otherCm.top() > kFootCm
                    && (ours(k.text) || ours(k.other)))
                    atFoot << k;
            EXPECT_TRUE(atFoot.isEmpty()) << qPrintable(DescribeCollisions(atFoot).join(u'\n'));
        }
        ExpectACarriedColumnNamed(doc, r);
    });
}

INSTANTIATE_TEST_SUITE_P(Demo, ManyUnitsTest, testing::Combine(testing::Bool(), testing::Bool()));

// The note left at a page's foot where its charges line went to the memo rows, at every size from
// 8 to 14 points, fitted to the width or not, with the charges alone (the continuation pages) and
// with the twelve items' units (page 1 too): its ink, the marks as drawn, stays clear of the
// signer's caption under it (the vowel under "สุด" over the marks of "ชื่อ").
class ChargesNoteTest : public CarriedTotalsTest, public testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(ChargesNoteTest, TheNoteKeepsClearOfTheSignersCaptionAtEverySize)
{
    const auto [units, autosize] = GetParam();
    QSet<int> pagesWithNote;
    atEverySize(units, autosize, [&](const platform::PageDocument& doc, const DeclarationPdfResult&) {
        for (int page = 1; page <= doc.pageCount(); ++page) {
            const QVector<InkedText> inked = InkedTexts(doc.pages[page - 1], true);
            for (const InkedText& note : inked) {
                if (note.text != kChargesNote)
                    continue;
                pagesWithNote.insert(page);
                for (const InkedText& caption : inked) {
                    if (!caption.text.startsWith(QStringLiteral(u"(ชื่อผู้ส่งของออก"))
                        || caption.cm.right() <= note.cm.left() || caption.cm.left() >= note.cm.right())
                        continue;
                    EXPECT_GE(caption.cm.top() - note.cm.bottom(), CollisionOptions{}.textGapCm - 1e-9)
                        << "page " << page << ": the note's ink ends at " << note.cm.bottom()
                        << " cm, the caption's begins at " << caption.cm.top() << " cm";
                }
            }
        }
    });
    // the continuation pages carry the note; with the twelve items' units page 1 does too
    EXPECT_TRUE(pagesWithNote.contains(2));
    if (units) {
        EXPECT_TRUE(pagesWithNote.contains(1));
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, ChargesNoteTest, testing::Combine(testing::Bool(), testing::Bool()));

}  // namespace
