// The container documents and the short-shipment form with the demo's data and with values of
// real length (names, addresses, ports and vessels of 60 to 180 characters, amounts a thousand
// times the demo's, many lines): on every page no two texts touch, no text touches a rule it does
// not belong to, none leaves the page or its box; what had to be cut is listed; and every line
// drawn reads back from the PDF in both text extractors.
#include "containerdocs/PortChangeRequest.h"
#include "containerdocs/TransferSlip.h"
#include "containerdocs/VesselChangeRequest.h"
#include "core/ProgramState.h"
#include "platform/Db.h"
#include "platform/PdfOutput.h"
#include "reports/windows/frmPrnDoc3.h"
#include "support/PageCollisions.h"
#include "support/PageOps.h"
#include "support/TestDatabases.h"

#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

const QString kRef = QStringLiteral("DEMO000000001");

// Values of the lengths real declarations carry.
const QString kApplicant = QStringLiteral(
    u"บริษัท ไทยโลจิสติกส์ เซอร์วิส แอนด์ คอนเทนเนอร์ เทอร์มินอล อินเตอร์เนชั่นแนล จำกัด (มหาชน) สำนักงานใหญ่ สาขาแหลมฉบัง");
const QString kAddr1 =
    QStringLiteral(u"เลขที่ 99/999 หมู่ที่ 12 อาคารศูนย์กระจายสินค้าส่งออกเพื่อการค้าระหว่างประเทศ ชั้น 5 ห้อง 501-505");
const QString kAddr2 = QStringLiteral(u"ถนนสุขุมวิทสายเก่า ซอยนิคมอุตสาหกรรมแหลมฉบัง 3 ตำบลทุ่งสุขลา อำเภอศรีราชา");
const QString kAddr3 = QStringLiteral(u"ใกล้ประตูทางเข้าท่าเรือแหลมฉบังด้านทิศเหนือ ตรงข้ามสถานีบริการน้ำมัน");
const QString kExporterThai =
    QStringLiteral(u"ล้านนาฟู้ดส์ อินเตอร์เนชั่นแนล เทรดดิ้ง แอนด์ โลจิสติกส์ ส่งออกและนำเข้าผลิตภัณฑ์อาหารแปรรูป จำกัด (มหาชน) สำนักงานใหญ่");
const QString kExporterEnglish = QStringLiteral(
    "LANNA FOODS INTERNATIONAL TRADING AND LOGISTICS EXPORT AND IMPORT OF PROCESSED FOOD PRODUCTS PUBLIC COMPANY "
    "LIMITED HEAD OFFICE");
const QString kVessel = QStringLiteral("CHAO PHRAYA EXPRESS OF THE ANDAMAN AND GULF OF SIAM CONTAINER LINES VOYAGE "
                                       "SERVICE");
const QString kPort = QStringLiteral(u"ท่าเรือกรุงเทพ สำนักงานศุลกากรท่าเรือกรุงเทพ ส่วนบริการศุลกากรสินค้าขาออก ท่าเทียบเรือคลองเตย");
const QString kLoadPort =
    QStringLiteral(u"ท่าเรือแหลมฉบัง สำนักงานศุลกากรท่าเรือแหลมฉบัง ส่วนบริการศุลกากรสินค้าขาออก ท่าเทียบเรือ B5");
const QString kDischarge =
    QStringLiteral("LOS ANGELES LONG BEACH SAN PEDRO BAY INTERNATIONAL CONTAINER TERMINAL PIER 400 CALIFORNIA");

// Copies line `from` of the demo's short declaration as line `to` (number, item and invoice
// given); every column copied as it is.
void CopyLine(platform::Connection& own, int from, int to, const QString& invno, const QString& invdate)
{
    QStringList columns = own.Columns(QStringLiteral("short_det"));
    QStringList values;
    for (const QString& c : columns) {
        const QString l = c.toLower();
        values << (l == QLatin1String("decline") || l == QLatin1String("item") ? QStringLiteral("?")
                   : l == QLatin1String("invno")                               ? QStringLiteral("?")
                   : l == QLatin1String("invdate")                             ? QStringLiteral("?")
                                                                               : c);
    }
    QVariantList bound;
    for (const QString& c : columns) {
        const QString l = c.toLower();
        if (l == QLatin1String("decline") || l == QLatin1String("item"))
            bound << to;
        else if (l == QLatin1String("invno"))
            bound << invno;
        else if (l == QLatin1String("invdate"))
            bound << invdate;
    }
    bound << kRef << from;
    own.Execute(QStringLiteral("insert into short_det (%1) select %2 from short_det where transno=? and decline=?")
                    .arg(columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
                bound);
}

// The demo's declaration with values of real length and its amounts a thousand times as large.
void Lengthen()
{
    auto& own = *core::state().mConnOwn;
    auto& exp = *core::state().mConnExport;
    auto& ref = *core::state().mConnRef;
    platform::Transaction a(own), b(exp), c(ref);
    own.Execute(QStringLiteral("update short_hdr set compname=?, cont_by=?, addrl1=?, addrl2=?, addrl3=?, city=?, "
                               "cont_tel=?, cartype=?, vessel=? where transno=?"),
                {kApplicant, kApplicant, kAddr1, kAddr2, kAddr3, QStringLiteral(u"จังหวัดชลบุรี"),
                 QStringLiteral(u"038-490-123 ต่อ 101, 102, 103 โทรสาร 038-490-124"),
                 QStringLiteral(u"รถบรรทุกพ่วง 22 ล้อ ห้องเย็นควบคุมอุณหภูมิพิเศษ ความยาว 12 เมตร"), kVessel, kRef});
    own.Execute(QStringLiteral("update cont_chg set vessel=? where transno=?"), {kVessel, kRef});
    exp.Execute(QStringLiteral("update company set thaidescr=?, engdescr=?, addrl1=?, addrl2=?, addrl3=?, city=?"),
                {kExporterThai, kExporterEnglish, kAddr1, kAddr2, kAddr3, QStringLiteral(u"จังหวัดเชียงใหม่")});
    ref.Execute(QStringLiteral("update rfars set ar_name=? where ar_code='0100'"), {kPort});
    ref.Execute(QStringLiteral("update rfars set ar_name=? where ar_code<>'0100'"), {kLoadPort});
    ref.Execute(QStringLiteral("update rfipc set port_name=? where coun_code='US' and iso_port='LAX'"), {kDischarge});
    for (const char* column : {"num_pack", "weight", "decl_qty", "qty", "fob_vb", "fob_vf", "grossd_wgt", "qty1",
                               "fob1_vb", "fob1_vf", "weight1"})
        own.Execute(QStringLiteral("update short_det set %1=%1*1000").arg(QLatin1String(column)));
    for (const char* column :
         {"num_pack", "weight", "qty", "fob_vb", "fob_vf", "num_pack1", "weight1", "qty1", "fob_vb1", "fob_vf1"})
        exp.Execute(QStringLiteral("update ddec set %1=%1*1000").arg(QLatin1String(column)));
    exp.Execute(QStringLiteral("update hdec set fob_vb=fob_vb*1000, fob_vf=fob_vf*1000"));
    a.Commit();
    b.Commit();
    c.Commit();
}

// `lines` lines in the demo's declaration (its three repeated, with their export declaration's
// lines), over `invoices` invoices of their own dates.
void SetLines(int lines, int invoices)
{
    auto& own = *core::state().mConnOwn;
    auto& exp = *core::state().mConnExport;
    platform::Transaction a(own), b(exp);
    const QString decno =
        own.Query(QStringLiteral("select decno from short_hdr where transno=?"), {kRef}).Field(0).toString();
    const QString refno =
        exp.Query(QStringLiteral("select refno from hdec where dec_no=?"), {decno}).Field(0).toString();
    own.Execute(QStringLiteral("delete from short_det where transno=? and decline>3"), {kRef});
    exp.Execute(QStringLiteral("delete from ddec where refno=? and item>3"), {refno});
    const auto invoice = [&](int line) {
        const int k = (line - 1) * invoices / lines;
        return std::pair{QStringLiteral("LNF-EXP/2026-12/%1-A").arg(k + 1, 6, 10, QLatin1Char('0')),
                         QStringLiteral("2026-%1-%2").arg(11 + k / 28 % 2).arg(k % 28 + 1, 2, 10, QLatin1Char('0'))};
    };
    for (int i = 1; i <= 3; ++i) {
        const auto [no, day] = invoice(i);
        own.Execute(QStringLiteral("update short_det set invno=?, invdate=? where transno=? and decline=?"),
                    {no, day, kRef, i});
    }
    for (int i = 4; i <= lines; ++i) {
        const auto [no, day] = invoice(i);
        CopyLine(own, (i - 1) % 3 + 1, i, no, day);
    }
    // The export declaration's lines for the short-shipment form's not-exported figures.
    QStringList columns = exp.Columns(QStringLiteral("ddec"));
    QStringList values = columns;
    for (QString& v : values)
        if (v.compare(QLatin1String("item"), Qt::CaseInsensitive) == 0)
            v = QStringLiteral("?");
    for (int i = 4; i <= lines; ++i)
        exp.Execute(QStringLiteral("insert into ddec (%1) select %2 from ddec where refno=? and item=?")
                        .arg(columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
                    {i, refno, (i - 1) % 3 + 1});
    a.Commit();
    b.Commit();
}

QString Output(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString WithoutBlanks(QString s)
{
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

// Every line drawn (a point text, or a line of a text box as it was broken).
QStringList LinesDrawn(const platform::PageDocument& doc)
{
    QStringList lines;
    for (const platform::Page& page : doc.pages)
        for (const platform::PageOp& op : page.ops) {
            if (const auto* t = std::get_if<platform::TextOp>(&op))
                lines << t->text;
            else if (const auto* b = std::get_if<platform::TextBoxOp>(&op))
                lines << b->layout->lines();
        }
    return lines;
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
            w.mTransno = kRef;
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
        doc->mTransno = kRef;
        EXPECT_EQ(doc->Load(), containerdocs::ContainerDocument::LoadResult::Loaded);
        doc->DoDocument();
        EXPECT_EQ(doc->TPage, vp.pageCount());
        cut = doc->warnings;
        return vp.document();
    }
};

TEST_F(LongValuePagesTest, EveryPageClearAndReadBackInBothExtractors)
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
    Data filled = Data::Demo;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.data != filled) {
            // Each data set once, from the demo's (the cases are in order of their data).
            if (filled == Data::Demo)
                Lengthen();
            if (c.data == Data::Long)
                SetLines(24, 6);
            else
                SetLines(999, 6);
            filled = c.data;
        }
        QStringList cut;
        const platform::PageDocument doc = compose(c.doc, cut);
        ASSERT_GE(doc.pageCount(), 1);
        EXPECT_EQ(cut.size(), c.warnings) << qPrintable(cut.join(u'\n'));
        QStringList found;
        for (int p = 1; p <= doc.pageCount(); ++p) {
            found << testing_support::DescribeCollisions(testing_support::PageCollisions(doc, p));
            if (p <= 2 || p == doc.pageCount())
                EXPECT_TRUE(
                    testing_support::SmokePng(doc, p, QStringLiteral("long-values-%1").arg(QLatin1String(c.name))));
        }
        EXPECT_TRUE(found.isEmpty()) << found.size() << " collisions\n" << qPrintable(found.mid(0, 40).join(u'\n'));
        if (!extractors)
            continue;
        const QString pdf = path(QLatin1String(c.name) + QStringLiteral(".pdf"));
        platform::PdfOutput::write(doc, pdf);
        const QString poppler = WithoutBlanks(Output(
            QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}));
        const QString mupdf = WithoutBlanks(
            Output(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"),
                                              QStringLiteral("txt"), QStringLiteral("-o"), QStringLiteral("-"), pdf}));
        QStringList missingPoppler, missingMupdf;
        for (const QString& line : LinesDrawn(doc)) {
            const QString l = WithoutBlanks(line);
            if (l.isEmpty())
                continue;
            if (!poppler.contains(l) && !missingPoppler.contains(line))
                missingPoppler << line;
            if (!mupdf.contains(l) && !missingMupdf.contains(line))
                missingMupdf << line;
        }
        EXPECT_TRUE(missingPoppler.isEmpty()) << "pdftotext misses " << missingPoppler.size() << ":\n"
                                              << qPrintable(missingPoppler.mid(0, 20).join(u'\n'));
        EXPECT_TRUE(missingMupdf.isEmpty()) << "mutool misses " << missingMupdf.size() << ":\n"
                                            << qPrintable(missingMupdf.mid(0, 20).join(u'\n'));
    }
}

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
    Lengthen();
    for (const Case& c : {Case{1, 1, true, false}, Case{3, 3, true, false}, Case{6, 3, false, false},
                          Case{12, 4, false, false}, Case{80, 4, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.invoices << " invoices");
        SetLines(120, c.invoices);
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
            EXPECT_TRUE(cut[0].contains(QStringLiteral("LNF-EXP/2026-12/000080-A")));
            EXPECT_TRUE(cut[1].contains(QStringLiteral("01/11/26,")));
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
