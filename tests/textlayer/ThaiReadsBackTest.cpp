// Every kind of document the program writes as PDF, composed from the demo data with the faces
// the program draws, read back by two independent text extractors (poppler's pdftotext and
// mupdf's mutool): each Thai word drawn on it comes back as it was drawn (sara am one character,
// marks on their consonant, no blank inside a word), as often as it is drawn, and no private-use
// code point comes back.
#include "containerdocs/PortChangeRequest.h"
#include "containerdocs/TransferSlip.h"
#include "containerdocs/VesselChangeRequest.h"
#include "core/ProgramState.h"
#include "decprint/DeclarationPdf.h"
#include "decprint/DeclarationPrint.h"
#include "decprint/air/AirRequest.h"
#include "decprint/air/AirSelection.h"
#include "decprint/air/AirSlip.h"
#include "decprint/epayment/EBillForm.h"
#include "decprint/windows/frmPrintDecEX2.h"
#include "platform/PdfOutput.h"
#include "platform/UserSettings.h"
#include "reports/windows/frmPrnDoc1Mod.h"
#include "reports/windows/frmPrnDoc3.h"
#include "schema/DemoData.h"
#include "support/TestDatabases.h"
#include "textlayer/DrawnText.h"
#include "ui/PrintOutput.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <memory>

using namespace decprint;
using namespace textlayer_test;

namespace {

// How often `word` occurs in the lines (inside longer words too): the count the extracted text
// must show, each drawn occurrence once.
int Occurrences(const QStringList& lines, const QString& word)
{
    int n = 0;
    for (const QString& line : lines)
        n += int(line.count(word));
    return n;
}

// The words a person searches for on the documents (the ones that came back broken before).
const char16_t* const kSearched[] = {u"จำนวน",     u"สำหรับ", u"น้ำหนักสุทธิ", u"แบบฟอร์มชำระ", u"บริษัท",
                                     u"สั่งการตรวจ", u"ทั่วไป",  u"ป้องกัน",    u"ล้านนาฟู้ดส์",    u"วันที่ยื่น"};

class ThaiReadsBackTest : public testing_support::DemoPrintEnv {
protected:
    struct Written {
        QString name, pdf;
        QStringList words;  // Thai words drawn on it
        QStringList lines;  // the lines drawn
    };
    QVector<Written> written;
    QStringList searchedFound;

    // Each file is also kept as smoke/textlayer-<name>.pdf for a person to look at.
    void add(const QString& name, const QString& pdf, const platform::PageDocument& doc)
    {
        QDir().mkpath(QStringLiteral("smoke"));
        const QString kept = QStringLiteral("smoke/textlayer-%1.pdf").arg(name);
        QFile::remove(kept);
        QFile::copy(pdf, kept);
        const QStringList lines = LinesDrawn(doc);
        const QStringList words = ThaiWordsDrawn(lines);
        EXPECT_FALSE(words.isEmpty()) << name.toStdString();
        written.push_back({name, pdf, words, lines});
    }
    void write(const QString& name, const platform::PageDocument& doc)
    {
        const QString pdf = path(name + QStringLiteral(".pdf"));
        platform::PdfOutput::write(doc, pdf);
        add(name, pdf, doc);
    }

    // Both extractors, each document: every drawn occurrence of every Thai word is found, and
    // no word more often than it is drawn; no private-use code point.
    void checkAll()
    {
        const struct {
            const char* name;
            std::function<QString(const QString&)> text;
        } extractors[] = {
            {"pdftotext",
             [](const QString& pdf) {
                 return Output(QStringLiteral("pdftotext"),
                               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
             }},
            {"mutool",
             [](const QString& pdf) {
                 return Output(QStringLiteral("mutool"),
                               {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"),
                                QStringLiteral("txt"), QStringLiteral("-o"), QStringLiteral("-"), pdf});
             }},
        };
        for (const auto& e : extractors) {
            QStringList searched;
            for (const Written& w : written) {
                SCOPED_TRACE(std::string(e.name) + " " + w.name.toStdString());
                const QString text = e.text(w.pdf);
                QStringList missing;
                for (const QString& word : w.words) {
                    const int drawn = Occurrences(w.lines, word);
                    const int found = int(text.count(word));
                    if (found != drawn)
                        missing << QStringLiteral("%1 (drawn %2, read back %3)").arg(word).arg(drawn).arg(found);
                }
                EXPECT_TRUE(missing.isEmpty())
                    << missing.size() << " of " << w.words.size()
                    << " words not read back as often as drawn: " << missing.join(QLatin1Char(' ')).toStdString();
                int privateUse = 0;
                for (const QChar c : text)
                    privateUse += c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF;
                EXPECT_EQ(privateUse, 0);
                for (const char16_t* s : kSearched) {
                    const QString word = QString::fromUtf16(s);
                    if (w.words.join(QLatin1Char(' ')).contains(word) && text.contains(word)
                        && !searched.contains(word))
                        searched << word;
                }
            }
            for (const char16_t* s : kSearched)
                EXPECT_TRUE(searched.contains(QString::fromUtf16(s)))
                    << e.name << ": " << QString::fromUtf16(s).toStdString() << " is drawn and found on no document";
        }
    }
};

TEST_F(ThaiReadsBackTest, EveryDocumentKindInBothExtractors)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("mutool")).isEmpty())
        GTEST_FAIL() << "pdftotext (poppler-utils) and mutool (mupdf-tools) are needed: tools/setup-packages";

    // The road's declaration in each paper layout; the long one brings continuation, memo and
    // back pages and the back page's memo sheets.
    const QString longRef = QStringLiteral("EX26120012");
    {
        QStringList memo;
        for (int i = 1; i <= 60; ++i)
            memo << QStringLiteral(u"โอนสิทธิ์ให้บริษัท ล้านนาฟู้ดส์ จำกัด น้ำหนักสุทธิ รายการที่ %1").arg(i);
        testing_support::LengthenDeclaration(*core::state().mConnExport, longRef, 60, memo);
    }
    for (const auto& [paper, layout] : {std::pair{"1", "preprinted"}, {"2", "a4"}, {"3", "customs"}}) {
        platform::SaveSetting(QStringLiteral("VIZADAROD"), QStringLiteral("DECL"), QStringLiteral("PAPER"),
                              QString::fromLatin1(paper));
        for (const QString& ref : {QStringLiteral("EX26120002"), longRef}) {
            platform::PageDocument doc;
            const DeclarationPdfResult r =
                SaveDeclarationPdf(ref, path(QStringLiteral("pdf-") + QString::fromLatin1(layout)), QString(), &doc);
            ASSERT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
            if (ref == longRef) {
                EXPECT_GE(doc.pageCount(), 4) << "front, continuation, memo and back pages";
            }
            add(QStringLiteral("declaration-%1-%2").arg(QString::fromLatin1(layout), ref), r.path, doc);
        }
    }

    // The attachment sheet.
    {
        frmPrintDecEX2 w;
        DeclarationPrint printWindow;
        printWindow.page.TPage = 1;
        w.Form_Load(&printWindow);
        w.txtRefNo->setText(QStringLiteral("EX26120001"));
        ASSERT_TRUE(w.Form_Activate());
        w.GoToPage(1);
        write(QStringLiteral("attachment-sheet"), w.vp.document());
        w.close();
    }

    // The air slip and request, the e-payment form.
    {
        platform::PageCanvas canvas;
        AirSlipDocument slip(canvas);
        slip.mQuery = AirSelection{u"EX26120003"_qs, {}, {}, {}, {}, {}}.Filter();
        ASSERT_TRUE(slip.DoDocument());
        write(QStringLiteral("air-slip"), canvas.document());
        AirRequestDocument request(canvas);
        request.mQuery = AirFilter::ForRefNo(QStringLiteral("EX26120003"));
        ASSERT_TRUE(request.DoDocument());
        write(QStringLiteral("air-request"), canvas.document());
        platform::PageCanvas payment;
        EBillForm form(payment);
        form.mRefno = QStringLiteral("EX26120003");
        ASSERT_TRUE(form.Load());
        form.DoDocument();
        write(QStringLiteral("e-payment"), payment.document());
    }

    // The three container documents.
    {
        const std::pair<QString,
                        std::function<std::unique_ptr<containerdocs::ContainerDocument>(platform::PageCanvas&)>>
            forms[] = {
                {QStringLiteral("transfer-slip"),
                 [](platform::PageCanvas& c) { return std::make_unique<containerdocs::TransferSlip>(c); }},
                {QStringLiteral("vessel-change"),
                 [](platform::PageCanvas& c) { return std::make_unique<containerdocs::VesselChangeRequest>(c); }},
                {QStringLiteral("port-change"),
                 [](platform::PageCanvas& c) { return std::make_unique<containerdocs::PortChangeRequest>(c); }},
            };
        for (const auto& [name, make] : forms) {
            platform::PageCanvas vp;
            vp.setFontName(QStringLiteral("CordiaUPC"));
            vp.setFontSize(10.5);
            auto doc = make(vp);
            doc->mTransno = QStringLiteral("DEMO000000001");
            ASSERT_EQ(doc->Load(), containerdocs::ContainerDocument::LoadResult::Loaded) << name.toStdString();
            doc->DoDocument();
            write(name, vp.document());
        }
    }

    // The short-shipment form, written and printed with no printer installed; the transaction
    // report.
    {
        frmPrnDoc3 w;
        w.Form_Load();
        w.mTransno = QStringLiteral("DEMO000000001");
        ASSERT_TRUE(w.Form_Activate()) << qPrintable(prompter->texts().join(u'\n'));
        write(QStringLiteral("short-shipment-form"), w.vp.document());
        const auto installed = PrintOutput::PrinterInstalled;
        PrintOutput::PrinterInstalled = [] { return false; };
        prompter->clear();
        prompter->answerPath(path(QStringLiteral("printed")));
        w.cmdPrint_Click();
        PrintOutput::PrinterInstalled = installed;
        ASSERT_TRUE(QFile::exists(path(QStringLiteral("printed.pdf"))));
        add(QStringLiteral("short-shipment-form-printed-without-a-printer"), path(QStringLiteral("printed.pdf")),
            w.vp.document());
    }
    {
        core::state().mConnOwn->Execute(
            QStringLiteral(
                "insert into tblLogSent (transno, item, senddate, decno, cmcode, remark) values (?,?,?,?,?,?)"),
            {QStringLiteral("DEMO000000001"), 1, QStringLiteral("2026-12-05 09:10:11"),
             QStringLiteral("A2801691200011"), QStringLiteral("LANNAFOOD"), QString()});
        frmPrnDoc1Mod w;
        w.dateFrom = QDate(2026, 12, 1);
        w.dateTo = QDate(2026, 12, 31);
        w.Form_Load();
        w.Form_Activate();
        write(QStringLiteral("transaction-report"), w.vp.document());
    }
    EXPECT_EQ(written.size(), 16);
    checkAll();
}

}  // namespace
