/*
 * Fills the test databases with air declarations and reads back what the documents drew.
 * AirEnv::SetUp adds the lookup rows once per test, then addAir writes an hdec row and an inv_hdr
 * row tied by the same refno, both through insertRow. Pictures, Text and Struck look through the
 * page operations held in memory, where page 0 stands for all pages. ScannedBarcodes goes the long
 * way instead, through a PDF, a bitmap and an outside scanner, and needs a real page number from
 * 1.
 */
#include "AirDocsFixture.h"

#include "platform/PdfOutput.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace air_test {

// Needs pdftoppm and zbarimg on the machine's path. The checks inside do not stop the function, so
// a failed step still returns whatever was read, possibly nothing.
QStringList ScannedBarcodes(const platform::PageDocument& doc, int page, const QString& pdf)
{
    platform::PdfOutput::write(doc, pdf);
    // With -singlefile, pdftoppm adds .png to this name itself: slip.pdf gives slip.pdf-page.png,
    // the name handed to zbarimg.
    const QString png = pdf + QStringLiteral("-page");
    const int drawn =
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-mono"), QStringLiteral("-aa"),
                           QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                           QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                           QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, png});
    EXPECT_EQ(drawn, 0) << "pdftoppm";
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"),
               {QStringLiteral("-q"), QStringLiteral("--raw"), png + QStringLiteral(".png")});
    EXPECT_TRUE(zbar.waitForFinished(60000)) << "zbarimg";
    // zbarimg ends with 4 when it finds no barcode
    EXPECT_TRUE(zbar.exitStatus() == QProcess::NormalExit && (zbar.exitCode() == 0 || zbar.exitCode() == 4))
        << "zbarimg (zbar-tools) did not run: " << zbar.errorString().toStdString();
    // zbarimg --raw writes one line per barcode. A number printed twice on a page, such as an
    // unchanged house bill on the request, is kept once.
    QStringList read = QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    read.removeDuplicates();
    return read;
}

// Centimetres per picture pixel, divided by the 2.54 / 300 cm of one dot. A barcode 100 pixels
// wide drawn 2.54 cm wide gives 0.0254 / 0.00847 = 3 dots.
double ModuleDots(const PictureAt& barcode) { return barcode.width / barcode.picture.naturalWidthPx() / (2.54 / 300); }

void AirEnv::SetUp()
{
    DbEnv::SetUp();
    core::state().mFontName1 = QStringLiteral("Cordia New");
    // Gives port 1192 the name that the slip prints after its code. A port without a row here,
    // such as 2801, is printed as the code alone.
    ref().Execute(QStringLiteral("insert into rfars (ar_code, ar_name) values ('1192', 'SUVARNABHUMI AIRPORT')"));
    ref().Execute(QStringLiteral("insert into rfpkg (G_UNITC, G_UNITN) values ('CT', 'CARTON')"));
}

void AirEnv::insertRow(platform::Connection& c, const QString& table, const Row& row)
{
    QStringList names;
    QVariantList values;
    // Names and values are pushed in the same pass, so each value stays at the index of its
    // column.
    for (const auto& [name, value] : row) {
        names << name;
        values << value;
    }
    testing_support::InsertRow(c, table, names, values);
}

// The defaults pass the selection filter: transport mode 4 and no cancel value. An empty decNo
// does not pass it, and such a row is reached by ForRefNo only.
void AirEnv::addAir(const QString& refno, const QString& decNo, Row h, Row i, bool withInvoice)
{
    Row hdec{{QStringLiteral("refno"), refno},
             {QStringLiteral("dec_no"), decNo},
             {QStringLiteral("tran_mode"), QStringLiteral("4")},
             {QStringLiteral("prefix_th"), QStringLiteral(u"บริษัท")},
             {QStringLiteral("thaidescr"), QStringLiteral(u"ส่งออกทางอากาศ จำกัด ")},
             {QStringLiteral("comp_tax"), QStringLiteral("0105555000001")},
             {QStringLiteral("addrl1"), QStringLiteral(u"1 ถนนสุขุมวิท")},
             {QStringLiteral("addrl2"), QString()},
             {QStringLiteral("city"), QStringLiteral(u"กรุงเทพฯ")},
             {QStringLiteral("zipcode"), QStringLiteral("10110")},
             {QStringLiteral("load_port"), QStringLiteral("1192")},
             {QStringLiteral("esealno"), QStringLiteral("ES001")},
             {QStringLiteral("ves_name"), QStringLiteral("TG 640")},
             {QStringLiteral("depar_date"), QDate(2025, 3, 5)},
             {QStringLiteral("rele_port"), QStringLiteral("1192")},
             {QStringLiteral("GROSSWGT"), 1234.5},
             {QStringLiteral("broker_name"), QStringLiteral(u"ตัวแทนออกของ")}};
    // Keys are compared with case, so a replacement must be spelled like the default: "grosswgt"
    // would be added beside "GROSSWGT" instead of replacing it.
    for (const auto& [k, v] : h)
        hdec[k] = v;
    insertRow(exportDb(), QStringLiteral("hdec"), hdec);
    // Without an invoice header `i` is ignored, and a query joining hdec to inv_hdr does not
    // return the declaration.
    if (!withInvoice)
        return;
    Row inv{{QStringLiteral("refno"), refno},
            {QStringLiteral("mawb"), QStringLiteral("21712345675")},
            {QStringLiteral("fbl_n"), QStringLiteral("HAWB001")},
            {QStringLiteral("totpack"), 1200},
            {QStringLiteral("packu"), QStringLiteral("CT")},
            {QStringLiteral("GROWU"), QStringLiteral("KGM")},
            {QStringLiteral("jobcode"), QStringLiteral("J-77")},
            {QStringLiteral("invnoopt"), 0}};
    for (const auto& [k, v] : i)
        inv[k] = v;
    insertRow(exportDb(), QStringLiteral("inv_hdr"), inv);
}

// Keeps page order and, within a page, drawing order; tests rely on this when they index the
// result.
QVector<PictureAt> Pictures(const platform::PageDocument& doc, int page)
{
    QVector<PictureAt> out;
    for (int p = 0; p < doc.pageCount(); ++p) {
        // p counts from 0, the page argument from 1.
        if (page != 0 && p + 1 != page)
            continue;
        for (const platform::PageOp& op : doc.pages[p].ops)
            if (const auto* pic = std::get_if<platform::PictureOp>(&op))
                out << PictureAt{p + 1,
                                 pic->picture.codeKind(),
                                 pic->picture.encodedText(),
                                 pic->leftCm,
                                 pic->topCm,
                                 pic->widthCm,
                                 pic->heightCm,
                                 pic->picture};
    }
    return out;
}

std::optional<testing_support::PageText> Text(const platform::PageDocument& doc, const QString& text, int page)
{
    return testing_support::FindPageText(doc, text, page);
}

// The first match in drawing order decides. False also comes back when the text was not drawn at
// all, and padding counts: "CT" does not match "  CT  ".
bool Struck(const platform::PageDocument& doc, const QString& text, int page)
{
    for (int p = 0; p < doc.pageCount(); ++p) {
        if (page != 0 && p + 1 != page)
            continue;
        for (const platform::PageOp& op : doc.pages[p].ops) {
            if (const auto* b = std::get_if<platform::TextBoxOp>(&op); b && b->text() == text)
                return b->font.strike;
            if (const auto* t = std::get_if<platform::TextOp>(&op); t && t->text == text)
                return t->font.strike;
        }
    }
    return false;
}

}  // namespace air_test
