// The request to change aircraft or flight composed without a window.
#include "AirDocsFixture.h"
#include "decprint/air/AirRequest.h"
#include "decprint/air/AirSelection.h"
#include "support/PageCollisions.h"

#include <gtest/gtest.h>

using namespace air_test;
using decprint::AirRequestDocument;
using decprint::AirSelection;
using testing_support::HasTextAt;

namespace {

class AirRequestTest : public AirEnv {
protected:
    AirRequestDocument request{vp};
    bool compose(const QString& from, const QString& to = QString())
    {
        request.mQuery = AirSelection{from, to, {}, {}, {}, {}}.Filter();
        return request.DoDocument();
    }
    const platform::PageDocument& doc() const { return vp.document(); }
    const QString title = QStringLiteral(u"คำร้องขอเปลี่ยนอากาศยาน (เที่ยวบิน)");
};

}  // namespace

TEST_F(AirRequestTest, DeclaredAndChangedDataSideBySide)
{
    addAir(QStringLiteral("A001"), QStringLiteral("A0011234567890"),
           {{QStringLiteral("ves_name1"), QStringLiteral("TG 642")},
            {QStringLiteral("rele_port1"), QStringLiteral("1203")}},
           {{QStringLiteral("mawb1"), QStringLiteral("21799999999")}});
    ASSERT_TRUE(compose(QStringLiteral("A001")));
    ASSERT_EQ(doc().pageCount(), 1);
    struct Expect {
        QString text;
        double x, y;
        bool wrap;
        int align;
    };
    const Expect items[] = {
        {QStringLiteral(u"บริษัท ส่งออกทางอากาศ จำกัด"), 2.8, 2.9, false, 0},
        {QStringLiteral("A0011234567890"), 7.2, 3.5, false, 0},
        {QStringLiteral("TG 640"), 1.7, 6.8, true, 0},
        {QStringLiteral("05-03-2568"), 3.6, 6.8, false, 0},
        {QStringLiteral("21712345675"), 6.7, 6.81, false, 0},
        {QStringLiteral("HAWB001"), 6.7, 8.01, false, 0},
        {QStringLiteral("1192 BFS"), 11.6, 6.8, false, 1},
        {QStringLiteral("TG 642"), 1.7, 9.7, true, 0},
        {QStringLiteral("21799999999"), 6.7, 9.71, false, 0},
        {QStringLiteral("1203 DMK"), 11.6, 9.7, false, 1},
    };
    for (const Expect& e : items) {
        const auto t = Text(doc(), e.text);
        ASSERT_TRUE(t) << e.text.toStdString();
        EXPECT_NEAR(t->x, e.x, 1e-6) << e.text.toStdString();
        EXPECT_NEAR(t->y, e.y, 1e-6) << e.text.toStdString();
        EXPECT_EQ(t->wrap, e.wrap) << e.text.toStdString();
        EXPECT_EQ(t->alignment, e.align) << e.text.toStdString();
        EXPECT_EQ(t->size, 12);
    }
    // unchanged values repeat the declared ones under "changed to"
    EXPECT_TRUE(HasTextAt(doc(), 1, QStringLiteral("05-03-2568"), 3.6, 9.7));
    EXPECT_TRUE(HasTextAt(doc(), 1, QStringLiteral("HAWB001"), 6.7, 10.91));
    EXPECT_TRUE(HasTextAt(doc(), 1, title, 1, 1.27));
    EXPECT_TRUE(Text(doc(), title)->bold);

    const QVector<PictureAt> pics = Pictures(doc());
    ASSERT_EQ(pics.size(), 4);
    const QStringList texts{QStringLiteral("21712345675"), QStringLiteral("HAWB001"), QStringLiteral("21799999999"),
                            QStringLiteral("HAWB001")};
    const double ys[] = {6.17, 7.37, 9.07, 10.27};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(pics[k].kind, u"Code128");
        EXPECT_EQ(pics[k].text, texts[k]);
        EXPECT_NEAR(pics[k].x, 5.6, 1e-9);
        EXPECT_NEAR(pics[k].y, ys[k], 1e-9);
        EXPECT_NEAR(pics[k].height, 40 * 0.7 * 15 / (1440 / 2.54), 1e-9);
    }
}

TEST_F(AirRequestTest, RowsWithoutChangeDataAreSkippedTwoToASheet)
{
    const Row change{{QStringLiteral("ves_name1"), QStringLiteral("")}};  // empty text counts as a change
    addAir(QStringLiteral("A001"), QStringLiteral("A001"), change);
    addAir(QStringLiteral("A002"), QStringLiteral("A002"));  // no change data
    addAir(QStringLiteral("A003"), QStringLiteral("A003"), {}, {{QStringLiteral("fbl_n1"), QStringLiteral("H2")}});
    addAir(QStringLiteral("A004"), QStringLiteral("A004"), {{QStringLiteral("depar_date1"), QDate(2025, 3, 6)}});
    addAir(QStringLiteral("A005"), QStringLiteral("A005"), change, {}, false);  // no invoice header: not selected
    ASSERT_TRUE(compose(QStringLiteral("A001"), QStringLiteral("A005")));
    ASSERT_EQ(doc().pageCount(), 2);
    EXPECT_TRUE(HasTextAt(doc(), 1, QStringLiteral("A001"), 7.2, 3.5));
    EXPECT_TRUE(HasTextAt(doc(), 1, QStringLiteral("A003"), 7.2, 3.5 + 14.85));
    EXPECT_TRUE(HasTextAt(doc(), 1, title, 1, 16.12));
    // The two requests of a sheet keep clear of each other.
    const auto found = testing_support::PageCollisions(doc(), 1);
    EXPECT_TRUE(found.isEmpty()) << qPrintable(testing_support::DescribeCollisions(found).join(u'\n'));
    EXPECT_TRUE(HasTextAt(doc(), 2, QStringLiteral("A004"), 7.2, 3.5));
    EXPECT_TRUE(HasTextAt(doc(), 2, QStringLiteral("06-03-2568"), 3.6, 9.7));
    EXPECT_FALSE(Text(doc(), QStringLiteral("A002")).has_value());
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(AirRequestTest, NothingToPrintIsReported)
{
    addAir(QStringLiteral("A001"), QStringLiteral("A001"));
    EXPECT_FALSE(compose(QStringLiteral("A001")));
    EXPECT_EQ(doc().pageCount(), 0);
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ยังไม่ได้บันทึกข้อมูลคำร้องขอเปลี่ยนอากาศยาน"));
    EXPECT_EQ(prompter->prompts[0].icon(), platform::mb::Critical);

    prompter->clear();
    EXPECT_FALSE(compose(QStringLiteral("Z999")));
    EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"ไม่พบข้อมูล")});
}

TEST_F(AirRequestTest, AirWaybillsAndTheirBarcodesStayInsideTheirColumn)
{
    // A master bill as long as its column holds (35 characters) and a house bill longer than a
    // barcode can be narrowed to in the column.
    const QString master = QStringLiteral("217-12345675/MASTER-AIR-WAYBILL-0001");
    const QString house = QString(60, QLatin1Char('H'));
    addAir(QStringLiteral("A001"), QStringLiteral("A001"), {{QStringLiteral("ves_name1"), QStringLiteral("TG 642")}},
           {{QStringLiteral("mawb"), master.left(35)}, {QStringLiteral("fbl_n"), house}});
    ASSERT_TRUE(compose(QStringLiteral("A001")));
    // the column's rule at 11.9: the numbers end a rule's white before it (the fixed measurer:
    // 0.2 cm a character at 12 pt), at 8 points the master whole, the house cut at 6 points
    const QString houseShown = QString(49, QLatin1Char('H')) + QChar(0x2026);
    const std::pair<QString, double> bills[] = {{master.left(35), 8}, {houseShown, 6}};
    for (const auto& [shown, size] : bills) {
        const auto drawn = Text(doc(), shown);
        ASSERT_TRUE(drawn) << shown.toStdString();
        EXPECT_NEAR(drawn->x, 6.7, 1e-9);
        EXPECT_EQ(drawn->size, size);
        EXPECT_LE(6.7 + shown.size() * 0.2 * size / 12, 11.9 - 0.15 + 1e-9);
    }
    // neither barcode fits the column at a module a 300-dpi printer still prints: both left out
    EXPECT_TRUE(Pictures(doc()).isEmpty());
    const QStringList& warnings = request.place.cuts;
    for (const char16_t* caption : {u"เลขที่ใบตราส่ง Master (จากเดิม)", u"เลขที่ใบตราส่ง Master (แก้ไขเป็น)"})
        EXPECT_TRUE(warnings.contains(
            QStringLiteral(u"หน้า 1 ช่อง \"%1\" บาร์โค้ดยาวเกินช่อง พิมพ์เฉพาะตัวเลข").arg(QString::fromUtf16(caption))))
            << warnings.join(u'\n').toStdString();
    for (const char16_t* caption : {u"เลขที่ใบตราส่ง House (จากเดิม)", u"เลขที่ใบตราส่ง House (แก้ไขเป็น)"}) {
        EXPECT_TRUE(warnings.contains(
            QStringLiteral(u"หน้า 1 ช่อง \"%1\" บาร์โค้ดยาวเกินช่อง พิมพ์เฉพาะตัวเลข").arg(QString::fromUtf16(caption))))
            << warnings.join(u'\n').toStdString();
        EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [&](const QString& w) {
            return w.contains(QString::fromUtf16(caption)) && w.contains(houseShown);
        })) << warnings.join(u'\n').toStdString();
    }
}

// Every barcode of the request is printed at a module a 300-dpi office printer draws and a
// scanner reads back (the page drawn as such a printer draws it, read with zbarimg), or is left
// out and named by page and field, its number printed whole: waybills as long as the database
// holds them, one a barcode at the narrowest module still fits, and the usual short ones.
// Each of the three waybills is a test of its own, so that each ends well within its time on a busy
// machine.
class AirRequestBarcodesTest : public AirRequestTest, public ::testing::WithParamInterface<int> {};

TEST_P(AirRequestBarcodesTest, BarcodesReadBackAtThreeHundredDotsOrAreLeftOutAndNamed)
{
    const struct {
        QString master, house;
        bool drawn;  // whether the barcodes fit their column
    } cases[] = {
        {QStringLiteral("217-12345675/MASTER-AIR-WAYBILL-001"), QStringLiteral("HAWB/2026/12/0001234567-BANGKOK-XYZ"),
         false},
        {QStringLiteral("MAWB-2026-12-000123-ABCD"), QStringLiteral("HAWB-2026-12-000123-ABCD"), true},
        {QStringLiteral("21712345675"), QStringLiteral("HAWB001"), true},
    };
    int n = GetParam();
    const auto& c = cases[n];
    {
        SCOPED_TRACE(c.master.toStdString());
        ASSERT_LE(c.master.size(), 35);
        ASSERT_LE(c.house.size(), 35);
        const QString refno = QStringLiteral("A%1").arg(++n, 3, 10, QLatin1Char('0'));
        addAir(refno, refno, {{QStringLiteral("ves_name1"), QStringLiteral("TG 642")}},
               {{QStringLiteral("mawb"), c.master}, {QStringLiteral("fbl_n"), c.house}});
        request.place.cuts.clear();
        ASSERT_TRUE(compose(refno));
        const QVector<PictureAt> pics = Pictures(doc());
        const QStringList read = ScannedBarcodes(doc(), 1, path(refno + QStringLiteral(".pdf")));
        const std::pair<QString, QString> bills[] = {{u"เลขที่ใบตราส่ง Master (จากเดิม)"_qs, c.master},
                                                     {u"เลขที่ใบตราส่ง House (จากเดิม)"_qs, c.house},
                                                     {u"เลขที่ใบตราส่ง Master (แก้ไขเป็น)"_qs, c.master},
                                                     {u"เลขที่ใบตราส่ง House (แก้ไขเป็น)"_qs, c.house}};
        for (const auto& [caption, bill] : bills) {
            const auto pic = std::find_if(pics.begin(), pics.end(), [&](const PictureAt& p) { return p.text == bill; });
            EXPECT_EQ(pic != pics.end(), c.drawn) << bill.toStdString();
            EXPECT_TRUE(Text(doc(), bill).has_value()) << "the number whole: " << bill.toStdString();
            const QString leftOut = QStringLiteral(u"หน้า 1 ช่อง \"%1\" บาร์โค้ดยาวเกินช่อง พิมพ์เฉพาะตัวเลข").arg(caption);
            if (pic == pics.end()) {
                EXPECT_TRUE(request.place.cuts.contains(leftOut)) << request.place.cuts.join(u'\n').toStdString();
                continue;
            }
            EXPECT_FALSE(request.place.cuts.contains(leftOut));
            EXPECT_TRUE(read.contains(bill)) << bill.toStdString() << " read: " << read.join(u' ').toStdString();
            // whole printer dots, at least two, inside the column
            const double dots = ModuleDots(*pic);
            EXPECT_NEAR(dots, std::round(dots), 1e-6);
            EXPECT_GE(std::round(dots), 2);
            EXPECT_LE(pic->x + pic->width, 11.9 - 0.05 + 1e-9);
        }
    }
}

const char* const kWaybillCases[] = {"AsLongAsTheDatabaseHolds", "AtTheNarrowestModule", "Short"};

INSTANTIATE_TEST_SUITE_P(Waybills, AirRequestBarcodesTest, ::testing::Range(0, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kWaybillCases[info.param]);
                         });
