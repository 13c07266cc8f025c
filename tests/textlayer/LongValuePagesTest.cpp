// The container documents and the short-shipment form with the demo's data and with values of
// real length (names, addresses, ports and vessels of 60 to 180 characters, amounts a thousand
// times the demo's, many lines): nothing had to be cut, and every line drawn reads back from the
// PDF in both text extractors. Their pages are counted for collisions in the document table
// (tests/layout/ContainerDocuments.cpp).
#include "containerdocs/PortChangeRequest.h"
#include "containerdocs/TransferSlip.h"
#include "containerdocs/VesselChangeRequest.h"
#include "platform/PdfOutput.h"
#include "reports/windows/frmPrnDoc3.h"
#include "support/ContainerLongValues.h"
#include "support/PageCollisions.h"
#include "support/PageOps.h"
#include "support/TestDatabases.h"
#include "textlayer/DrawnText.h"

#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

using testing_support::kContainerRef;
using testing_support::LengthenContainerDocuments;
using testing_support::SetShortShipmentLines;
using textlayer_test::LinesDrawn;
using textlayer_test::Output;

QString WithoutBlanks(QString s)
{
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

enum class Doc { Slip, Vessel, Port, ShortShipment };
enum class Data { Demo, Long, Long999 };

struct Case {
    Doc doc;
    Data data;
    const char* name;
    int warnings;  // values listed as cut
};

class LongValuePagesTest : public testing_support::DemoEnv {
protected:
    // Composes a document; its cut values in `cut`.
    platform::PageDocument compose(Doc kind, QStringList& cut)
    {
        if (kind == Doc::ShortShipment) {
            frmPrnDoc3 w;
            w.Form_Load();
            w.mTransno = kContainerRef;
            EXPECT_TRUE(w.Form_Activate()) << qPrintable(prompter->texts().join(u'\n'));
            cut = w.form.warnings;
            // The window lists what was cut on its status line.
            EXPECT_EQ(w.lblStatus->isHidden(), cut.isEmpty());
            return w.vp.document();
        }
        platform::PageCanvas vp;
        vp.setFontName(QStringLiteral("CordiaUPC"));
        vp.setFontSize(10.5);
        std::unique_ptr<containerdocs::ContainerDocument> doc;
        if (kind == Doc::Slip)
            doc = std::make_unique<containerdocs::TransferSlip>(vp);
        else if (kind == Doc::Vessel)
            doc = std::make_unique<containerdocs::VesselChangeRequest>(vp);
        else
            doc = std::make_unique<containerdocs::PortChangeRequest>(vp);
        doc->mTransno = kContainerRef;
        EXPECT_EQ(doc->Load(), containerdocs::ContainerDocument::LoadResult::Loaded);
        doc->DoDocument();
        EXPECT_EQ(doc->TPage, vp.pageCount());
        cut = doc->warnings;
        return vp.document();
    }
};

const char* NameOf(Data d) { return d == Data::Demo ? "Demo" : d == Data::Long ? "Long" : "Long999"; }

// The text extractors a case reads its PDF back with: both, or one of them (a document of hundreds
// of pages is read back by each in a case of its own).
enum class Reader { Both, Poppler, Mupdf };
struct DataCase {
    Data data;
    Reader reader;
};
std::string NameOf(const DataCase& c)
{
    return std::string(NameOf(c.data))
           + (c.reader == Reader::Poppler ? "_pdftotext"
              : c.reader == Reader::Mupdf ? "_mutool"
                                          : "");
}
void PrintTo(const DataCase& c, std::ostream* os) { *os << NameOf(c); }

// One test per data set: the demo's, long values, and long values over 999 lines (one test per
// extractor).
class LongValuePagesByData : public LongValuePagesTest, public testing::WithParamInterface<DataCase> {};

TEST_P(LongValuePagesByData, EveryLineReadsBackInBothExtractors)
{
    const bool extractors = !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
                            && !QStandardPaths::findExecutable(QStringLiteral("mutool")).isEmpty();
    EXPECT_TRUE(extractors) << "pdftotext (poppler-utils) and mutool (mupdf-tools) are needed: tools/setup-packages";
    const Case cases[] = {
        {Doc::Slip, Data::Demo, "transfer-slip-demo", 0},
        {Doc::Vessel, Data::Demo, "vessel-change-demo", 0},
        {Doc::Port, Data::Demo, "port-change-demo", 0},
        {Doc::ShortShipment, Data::Demo, "short-shipment-demo", 0},
        {Doc::Slip, Data::Long, "transfer-slip-long", 0},
        {Doc::Vessel, Data::Long, "vessel-change-long", 0},
        {Doc::Port, Data::Long, "port-change-long", 0},
        {Doc::ShortShipment, Data::Long, "short-shipment-long", 0},
        {Doc::ShortShipment, Data::Long999, "short-shipment-999-long", 0},
    };
    const Data data = GetParam().data;
    const bool readPoppler = GetParam().reader != Reader::Mupdf;
    const bool readMupdf = GetParam().reader != Reader::Poppler;
    // The data set, from the demo's.
    if (data != Data::Demo) {
        LengthenContainerDocuments();
        SetShortShipmentLines(data == Data::Long ? 24 : 999, 6);
    }
    for (const Case& c : cases) {
        if (c.data != data)
            continue;
        SCOPED_TRACE(c.name);
        QStringList cut;
        const platform::PageDocument doc = compose(c.doc, cut);
        ASSERT_GE(doc.pageCount(), 1);
        EXPECT_EQ(cut.size(), c.warnings) << qPrintable(cut.join(u'\n'));
        for (int p = 1; p <= doc.pageCount(); ++p) {
            if (p <= 2 || p == doc.pageCount()) {
                EXPECT_TRUE(
                    testing_support::SmokePng(doc, p, QStringLiteral("long-values-%1").arg(QLatin1String(c.name))));
            }
        }
        if (!extractors)
            continue;
        const QString pdf = path(QLatin1String(c.name) + QStringLiteral(".pdf"));
        platform::PdfOutput::write(doc, pdf);
        const QString poppler =
            readPoppler
                ? WithoutBlanks(Output(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}))
                : QString();
        const QString mupdf =
            readMupdf ? WithoutBlanks(Output(QStringLiteral("mutool"),
                                             {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"),
                                              QStringLiteral("txt"), QStringLiteral("-o"), QStringLiteral("-"), pdf}))
                      : QString();
        QStringList missingPoppler, missingMupdf;
        for (const QString& line : LinesDrawn(doc)) {
            const QString l = WithoutBlanks(line);
            if (l.isEmpty())
                continue;
            if (readPoppler && !poppler.contains(l) && !missingPoppler.contains(line))
                missingPoppler << line;
            if (readMupdf && !mupdf.contains(l) && !missingMupdf.contains(line))
                missingMupdf << line;
        }
        EXPECT_TRUE(missingPoppler.isEmpty()) << "pdftotext misses " << missingPoppler.size() << ":\n"
                                              << qPrintable(missingPoppler.mid(0, 20).join(u'\n'));
        EXPECT_TRUE(missingMupdf.isEmpty()) << "mutool misses " << missingMupdf.size() << ":\n"
                                            << qPrintable(missingMupdf.mid(0, 20).join(u'\n'));
    }
}

INSTANTIATE_TEST_SUITE_P(Data, LongValuePagesByData,
                         testing::Values(DataCase{Data::Demo, Reader::Both}, DataCase{Data::Long, Reader::Both},
                                         DataCase{Data::Long999, Reader::Poppler},
                                         DataCase{Data::Long999, Reader::Mupdf}),
                         [](const testing::TestParamInfo<DataCase>& info) { return NameOf(info.param); });

// The invoice numbers and dates of the short-shipment form take the lines they need under their
// row at the frame's 14 points (the rows under them move down), up to four lines; more invoices
// than four lines hold are drawn smaller, and what still does not fit is cut in the last line and
// listed. No invoice number is drawn in part unless the list is listed as cut.
TEST_F(LongValuePagesTest, ShortShipmentInvoiceListsGrowTheirRow)
{
    struct Case {
        int invoices;
        int lines;     // lines the numbers take
        bool atFrame;  // drawn at the frame's 14 points
        bool cut;
    };
    LengthenContainerDocuments();
    for (const Case& c : {Case{1, 1, true, false}, Case{3, 3, true, false}, Case{6, 3, false, false},
                          Case{12, 4, false, false}, Case{80, 4, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.invoices << " invoices");
        SetShortShipmentLines(120, c.invoices);
        QStringList cut;
        const platform::PageDocument doc = compose(Doc::ShortShipment, cut);
        QStringList numbers;
        double least = 99;
        for (const auto& t : testing_support::PageTexts(doc, 1))
            if (t.text.startsWith(QStringLiteral("LNF-EXP/"))) {
                numbers << t.text;
                least = std::min(least, t.size);
            }
        EXPECT_EQ(numbers.size(), c.lines) << qPrintable(numbers.join(u'\n'));
        if (c.atFrame) {
            EXPECT_EQ(least, 14);
        } else {
            EXPECT_LT(least, 14);
            EXPECT_GE(least, 6);
        }
        const QString all = numbers.join(QString());
        if (c.cut) {
            // The numbers and the dates.
            ASSERT_EQ(cut.size(), 2) << qPrintable(cut.join(u'\n'));
            // Each named in Thai by page and caption, with what was printed of it.
            EXPECT_TRUE(cut[0].startsWith(
                QStringLiteral(u"หน้า 1 ช่อง \"บัญชีราคาสินค้าเลขที่\" ข้อความยาวเกินช่อง พิมพ์ได้เพียง \"LNF-EXP/2026-12/000001-A")))
                << qPrintable(cut[0]);
            EXPECT_TRUE(cut[1].startsWith(QStringLiteral(u"หน้า 1 ช่อง \"ลงวันที่\" ข้อความยาวเกินช่อง พิมพ์ได้เพียง \"")))
                << qPrintable(cut[1]);
            EXPECT_TRUE(cut[1].contains(QStringLiteral("01/11/26,")));
            for (const QString& w : cut)
                EXPECT_TRUE(w.endsWith(QStringLiteral(u"…\""))) << qPrintable(w);
            EXPECT_TRUE(all.endsWith(QChar(0x2026)));
        } else {
            EXPECT_TRUE(cut.isEmpty()) << qPrintable(cut.join(u'\n'));
            for (int k = 1; k <= c.invoices; ++k)
                EXPECT_TRUE(all.contains(QStringLiteral("LNF-EXP/2026-12/%1-A").arg(k, 6, 10, QLatin1Char('0')))) << k;
        }
        QStringList found;
        for (int p = 1; p <= doc.pageCount(); ++p)
            found << testing_support::DescribeCollisions(testing_support::PageCollisions(doc, p));
        EXPECT_TRUE(found.isEmpty()) << qPrintable(found.mid(0, 20).join(u'\n'));
    }
}

}  // namespace
