// The exchange-rate lines of the demo's declaration of twelve items (page 1 and two continuation
// pages) in the three paper layouts: a set of rates that fits its room is drawn whole on every
// continuation page (read back from the written PDF by both text extractors), and a line that
// does not fit is never drawn as a stub its reader cannot tell from the other lines.
#include "core/ProgramState.h"
#include "decprint/DeclarationPdf.h"
#include "decprint/ValueFit.h"
#include "layout/DocumentTable.h"
#include "platform/Db.h"
#include "support/PageOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <algorithm>

namespace testing_support {
namespace {

const QString kRef = QStringLiteral("EX26120012");

struct Rate {
    const char* currency;
    double rate;
};

QString withoutBlanks(QString s)
{
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

QString output(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The rates on the declaration's invoice lines, in turn; its charges in the first currency (no
// further lines). With `factor`, every currency's rates are per that many units.
void setRates(const QVector<Rate>& rates, int factor = 0)
{
    platform::Connection& db = *core::state().mConnExport;
    for (int i = 0; i < rates.size(); ++i)
        db.Execute(QStringLiteral("update inv_det set invcurr=?, invexch=? where refno=? and (decl-1)%?=?"),
                   {QString::fromLatin1(rates[i].currency), rates[i].rate, kRef, int(rates.size()), i});
    const QString first = QString::fromLatin1(rates.value(0).currency);
    db.Execute(QStringLiteral("update inv_hdr set fricurr=?, inscurr=? where refno=?"), {first, first, kRef});
    db.Execute(QStringLiteral("update invoice set invcurr=?, fricurr=?, inscurr=? where refno=?"),
               {first, first, first, kRef});
    if (factor == 0)
        return;
    platform::Connection& ref = *core::state().mConnRef;
    ref.Execute(QStringLiteral("delete from rfecu"));
    for (const Rate& r : rates)
        ref.Execute(
            QStringLiteral("insert into rfecu (curr_code, str_date, fin_date, factor) values (?, ?, ?, ?)"),
            {QString::fromLatin1(r.currency), QStringLiteral("2000-01-01"), QStringLiteral("2099-12-31"), factor});
}

struct Composed {
    platform::PageDocument doc;
    QString pdf;
    QStringList warnings;
};

Composed compose(DocumentTableEnv& env, TableLayout layout, const QString& name)
{
    SetTableLayout(layout);
    Composed c;
    const decprint::DeclarationPdfResult r =
        decprint::SaveDeclarationPdf(kRef, env.file(QStringLiteral("pdf")), QString(), &c.doc);
    EXPECT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
    c.pdf = r.path;
    c.warnings = r.warnings;
    // The file beside the smoke pictures, to be looked at by hand, when asked for.
    if (qEnvironmentVariableIntValue("WEXIL_SMOKE_PDF") == 1) {
        const QString copy = QDir::current().absoluteFilePath(
            QStringLiteral("smoke/rate-lines-%1-%2.pdf").arg(name, QLatin1String(TableName(layout))));
        QDir().mkpath(QFileInfo(copy).path());
        QFile::remove(copy);
        QFile::copy(r.path, copy);
    }
    return c;
}

const QRegularExpression& rateText()
{
    static const QRegularExpression re(QStringLiteral("^\\d+ [A-Z]{3}[ =]"));
    return re;
}

// The pages after the first that list rates.
QVector<int> continuationPagesWithRates(const platform::PageDocument& doc)
{
    QVector<int> pages;
    for (int p = 2; p <= doc.pageCount(); ++p)
        for (const PageText& t : PageTexts(doc, p))
            if (rateText().match(t.text).hasMatch()) {
                pages << p;
                break;
            }
    return pages;
}

class RateLinesTest : public DocumentTableEnv {};

// Sets of rates whose lines fit their room on a continuation page, among them one whose widest
// line ends exactly at the room's end: every line whole on every continuation page, nothing
// named as cut.
TEST_F(RateLinesTest, RatesThatFitAreWholeOnEveryContinuationPage)
{
    struct Case {
        TableLayout layout;
        QVector<Rate> rates;
        QStringList lines;
    };
    const bool extractors = !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
                            && !QStandardPaths::findExecutable(QStringLiteral("mutool")).isEmpty();
    EXPECT_TRUE(extractors) << "pdftotext (poppler-utils) and mutool (mupdf-tools) are needed: tools/setup-packages";
    const Case cases[] = {
        {TableLayout::Customs,
         {{"USD", 33.8125}, {"USD", 33.825}, {"EUR", 1.5}, {"GBP", 43.2275}, {"HKD", 4.3475}},
         {QStringLiteral("1 USD 33.8125"), QStringLiteral("1 USD 33.8250"), QStringLiteral("1 EUR 1.5000"),
          QStringLiteral("1 GBP 43.2275"), QStringLiteral("1 HKD 4.3475")}},
        {TableLayout::PrePrinted,
         {{"USD", 33.8125}, {"USD", 33.825}, {"EUR", 36.912}},
         {QStringLiteral("1 USD=33.8125 THB"), QStringLiteral("1 USD=33.8250 THB"),
          QStringLiteral("1 EUR=36.9120 THB")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TableName(c.layout));
        setRates(c.rates);
        const Composed d = compose(*this, c.layout, QStringLiteral("fit"));
        const QVector<int> pages = continuationPagesWithRates(d.doc);
        EXPECT_EQ(pages.size(), 2) << "the two continuation pages";
        for (int p : pages) {
            SCOPED_TRACE(testing::Message() << "page " << p);
            QStringList drawn;
            for (const PageText& t : PageTexts(d.doc, p))
                if (rateText().match(t.text).hasMatch())
                    drawn << t.text;
            for (const QString& line : c.lines)
                EXPECT_TRUE(drawn.contains(line)) << line.toStdString() << " drawn: " << drawn.join(u'|').toStdString();
            if (!extractors)
                continue;
            const QString page = QString::number(p);
            const QString poppler =
                withoutBlanks(output(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-f"), page, QStringLiteral("-l"), page, QStringLiteral("-enc"),
                                      QStringLiteral("UTF-8"), d.pdf, QStringLiteral("-")}));
            const QString mupdf =
                withoutBlanks(output(QStringLiteral("mutool"),
                                     {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"),
                                      QStringLiteral("txt"), QStringLiteral("-o"), QStringLiteral("-"), d.pdf, page}));
            for (const QString& line : c.lines) {
                EXPECT_TRUE(poppler.contains(withoutBlanks(line))) << "pdftotext: " << line.toStdString();
                EXPECT_TRUE(mupdf.contains(withoutBlanks(line))) << "mutool: " << line.toStdString();
            }
            EXPECT_FALSE(poppler.contains(QChar(0x2026)));
            EXPECT_FALSE(mupdf.contains(QChar(0x2026)));
        }
        for (const QString& w : d.warnings)
            EXPECT_FALSE(w.contains(decprint::RateCaption(QString()))) << w.toStdString();
    }
}

// Three rates on the pre-printed layout (two of one currency), their decimals varied so that
// the widest line ends anywhere in its last column: drawn whole on every continuation page.
TEST_F(RateLinesTest, ThreeRatesAreWholeOnThePrePrintedContinuationPages)
{
    const double second[] = {33.825, 33.8275, 34.1575, 33.9};
    const double third[] = {36.912, 1.5, 43.2275};
    QStringList cut;
    for (double b : second)
        for (double c : third) {
            setRates({{"USD", 33.8125}, {"USD", b}, {"EUR", c}});
            const Composed d = compose(*this, TableLayout::PrePrinted, QStringLiteral("three"));
            const QVector<int> pages = continuationPagesWithRates(d.doc);
            EXPECT_EQ(pages.size(), 2);
            for (int p : pages)
                for (const PageText& t : PageTexts(d.doc, p))
                    if (rateText().match(t.text).hasMatch() && t.text.contains(QChar(0x2026)))
                        cut << QStringLiteral("USD %1, EUR %2, page %3: %4").arg(b).arg(c).arg(p).arg(t.text);
        }
    EXPECT_TRUE(cut.isEmpty()) << cut.size() << " cut:\n" << cut.join(u'\n').toStdString();
}

// Twelve rates per 1000 units with seven decimals do not fit the room of every layout: a line cut
// keeps its currency and enough of its rate to tell it from the others ("1000 KRW 26.12…"), or is
// left out and named as not printed; no stub of its factor, of a digit or of a 0 ("1…",
// "1000 K…", "1000 IDR 0…").
TEST_F(RateLinesTest, ACutRateLineIsToldFromTheOthersOrLeftOut)
{
    const QVector<Rate> rates = {{"USD", 0.0338125471}, {"EUR", 0.0369120853}, {"GBP", 0.0432275146},
                                 {"HKD", 0.0043475219}, {"JPY", 0.0002245137}, {"CNY", 0.0046875312},
                                 {"SGD", 0.0256375428}, {"MYR", 0.0075825637}, {"KRW", 0.0000261234},
                                 {"IDR", 0.0000021714}, {"VND", 0.0000013891}, {"CHF", 0.0384125763}};
    setRates(rates, 1000);
    for (TableLayout layout : {TableLayout::A4, TableLayout::Customs, TableLayout::PrePrinted}) {
        SCOPED_TRACE(TableName(layout));
        const Composed d = compose(*this, layout, QStringLiteral("twelve"));
        // The lines the composition printed whole or cut, read from its warnings and pages.
        QStringList lines;
        for (const PageText& t : PageTexts(d.doc))
            if (rateText().match(t.text).hasMatch() && !t.text.contains(QChar(0x2026)) && !lines.contains(t.text))
                lines << t.text;
        static const QRegularExpression named(QStringLiteral(u"อัตราแลกเปลี่ยน (\\d+ [A-Z]{3}[ =][^\"]*)\""));
        for (const QString& w : d.warnings) {
            const QRegularExpressionMatch m = named.match(w);
            if (m.hasMatch() && !lines.contains(m.captured(1)))
                lines << m.captured(1);
        }
        EXPECT_GE(lines.size(), 12) << lines.join(u'|').toStdString();
        for (const QString& line : lines)
            EXPECT_TRUE(line.startsWith(QStringLiteral("1000 "))) << line.toStdString();
        for (const PageText& t : PageTexts(d.doc)) {
            const qsizetype at = t.text.indexOf(QChar(0x2026));
            if (at < 0 || !t.text.startsWith(QStringLiteral("1")))
                continue;
            const QString stem = t.text.left(at).trimmed();
            // Its currency and its rate as far as a digit other than 0.
            static const QRegularExpression told(QStringLiteral("^\\d+ [A-Z]{3}[ =][0.]*[1-9]"));
            EXPECT_TRUE(told.match(stem).hasMatch()) << "page " << t.page << ": \"" << t.text.toStdString() << '"';
            // The start of one line only.
            const qsizetype starts =
                std::count_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(stem); });
            EXPECT_EQ(starts, 1) << "page " << t.page << ": \"" << t.text.toStdString() << '"';
        }
        // Every line on every page that lists rates: drawn (whole or told apart) or named.
        for (int p = 1; p <= d.doc.pageCount(); ++p) {
            QStringList drawn;
            for (const PageText& t : PageTexts(d.doc, p))
                if (rateText().match(t.text).hasMatch())
                    drawn << t.text;
            if (drawn.isEmpty())
                continue;
            for (const QString& line : lines) {
                const bool shown = std::any_of(drawn.begin(), drawn.end(), [&](const QString& t) {
                    return t == line || (t.endsWith(QChar(0x2026)) && line.startsWith(t.chopped(1).trimmed()));
                });
                const QString caption =
                    decprint::PageName(p) + QStringLiteral(u" ช่อง \"") + decprint::RateCaption(line) + QLatin1Char('"');
                const bool warned = std::any_of(d.warnings.begin(), d.warnings.end(),
                                                [&](const QString& w) { return w.contains(caption); });
                EXPECT_TRUE(shown || warned) << "page " << p << ": " << line.toStdString() << "\n"
                                             << d.warnings.join(u'\n').toStdString();
            }
        }
        for (int p = 1; p <= 3; ++p)
            SmokePng(d.doc, p, QStringLiteral("rate-lines-twelve-%1").arg(QLatin1String(TableName(layout))));
    }
}

}  // namespace
}  // namespace testing_support
