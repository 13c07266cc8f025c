// The texts of the notices of a Send/Receive, as the user reads them: the figures that differ from
// those customs accepted in the number form of the windows, and what a Send/Receive a busy database
// stopped leaves.
#include "paperless/PaperlessFixture.h"
#include "decl/SentDocuments.h"
#include "paperless/AnswerApply.h"
#include "paperless/OutboxRows.h"
#include "paperless/SendTexts.h"

namespace {

using paperless_test::PaperlessEnv;
using paperless_test::refOf;

class NoticeTextsTest : public PaperlessEnv {};

// A declaration whose document went with one figure, saved since with another: the notice names
// both in the windows' form (grouped digits, the column's decimals, more where the figure has them).
TEST_F(NoticeTextsTest, FiguresThatDifferAreToldInTheNumberFormOfTheWindows)
{
    struct Case {
        const char* table;
        const char* column;
        QVariant sent;
        QVariant now;
        QString told;
    };
    const Case cases[] = {
        {"short_det", "FOB_VB", 361737.6, 400000,
         QStringLiteral(u"รายการที่ 1 มูลค่า FOB (บาท) 400,000.00 (กรมศุลฯ รับ 361,737.60)")},
        {"short_det", "FOB_VF", 12500.5, 2500.25,
         QStringLiteral(u"รายการที่ 1 มูลค่า FOB (เงินตราต่างประเทศ) 2,500.25 (กรมศุลฯ รับ 12,500.50)")},
        {"short_det", "NUM_PACK", 1500, 1600, QStringLiteral(u"รายการที่ 1 จำนวนหีบห่อ 1,600 (กรมศุลฯ รับ 1,500)")},
        {"short_det", "WEIGHT", 1234.5, 1234.5004,
         QStringLiteral(u"รายการที่ 1 น้ำหนักสุทธิ 1,234.5004 (กรมศุลฯ รับ 1,234.500)")},
        {"short_det", "QTY", 1000000, 999999.5,
         QStringLiteral(u"รายการที่ 1 ปริมาณ 999,999.500 (กรมศุลฯ รับ 1,000,000.000)")},
        {"short_det", "GROSSD_WGT", 0.25, QVariant(), QStringLiteral(u"รายการที่ 1 น้ำหนักรวม - (กรมศุลฯ รับ 0.250)")},
        {"short_det", "UNIT_PACK", QStringLiteral("CT"), QStringLiteral("PK"),
         QStringLiteral(u"รายการที่ 1 หน่วยหีบห่อ PK (กรมศุลฯ รับ CT)")},
        {"short_hdr", "TOTNETW", 12345.678, 22345.678,
         QStringLiteral(u"น้ำหนักสุทธิรวม 22,345.678 (กรมศุลฯ รับ 12,345.678)")},
        {"short_hdr", "TOTNUMPACK", 1200, 1250, QStringLiteral(u"จำนวนหีบห่อรวม 1,250 (กรมศุลฯ รับ 1,200)")},
        {"short_hdr", "DECNO", QStringLiteral("A0011691200123"), QStringLiteral("A0011691200124"),
         QStringLiteral(u"เลขที่ใบขนสินค้า A0011691200124 (กรมศุลฯ รับ A0011691200123)")},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const QString refNo = refOf(++i);
        const QString column = QLatin1String(c.column);
        const bool header = QLatin1String(c.table) == QLatin1String("short_hdr");
        addDeclaration(refNo, header ? QVariantMap{{column, c.sent}} : QVariantMap{});
        addLine(refNo, 1, header ? QVariantMap{} : QVariantMap{{column, c.sent}});
        SentDocuments::Keep(own(), refNo, QStringLiteral("sent.xml"), QDateTime(QDate(2026, 12, 14), QTime(9, 0, 5)));
        own().Execute(QStringLiteral("update %1 set %2=? where TRANSNO=?").arg(QLatin1String(c.table), column),
                      {c.now, refNo});
        EXPECT_EQ(AnswerApply::DifferingFigures(own(), refNo, 1), QStringList{c.told});
    }
}

// What the box of a busy database says a stopped Send/Receive left: only what is true of each
// declaration, named by its Ref. No.
TEST_F(NoticeTextsTest, ABusyDatabaseTellsWhatTheStoppedSendReceiveLeft)
{
    const QString x = QStringLiteral("X1"), y = QStringLiteral("Y2"), z = QStringLiteral("Z3");
    struct Case {
        const char* what;
        QStringList queued, handed, sent;
        QString told;
    };
    const Case cases[] = {
        {"nothing to send", {}, {}, {}, QString()},
        {"nothing handed over",
         {x, y},
         {},
         {},
         QStringLiteral(u"การส่ง/รับ ข้อมูลครั้งนี้หยุดก่อนส่งเอกสารใด รายการยังอยู่ใน Outbox : X1, Y2")},
        {"one in the out folder",
         {x, y},
         {x},
         {},
         QStringLiteral(u"เอกสารที่วางไว้ใน Outbound ให้โปรแกรมส่งข้อมูลของ VAN แล้ว การส่ง/รับ ข้อมูลครั้งถัดไปจะตรวจผลการส่ง"
                        u"และเปลี่ยนสถานะเอง : X1\r\nยังไม่ได้ส่ง รายการยังอยู่ใน Outbox : Y2")},
        {"one sent, one waiting, one not handed over",
         {x, y, z},
         {x, y},
         {x},
         QStringLiteral(u"ส่งข้อมูลแล้ว : X1\r\nเอกสารที่วางไว้ใน Outbound ให้โปรแกรมส่งข้อมูลของ VAN แล้ว "
                        u"การส่ง/รับ ข้อมูลครั้งถัดไปจะตรวจผลการส่งและเปลี่ยนสถานะเอง : Y2\r\n"
                        u"ยังไม่ได้ส่ง รายการยังอยู่ใน Outbox : Z3")},
        {"all sent", {x}, {x}, {x}, QStringLiteral(u"ส่งข้อมูลแล้ว : X1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SendRun::BusyLeftText(c.queued, c.handed, c.sent), c.told);
    }
}

// A taken document's copy removed from the out folder is told with what it means for the user: what
// was done, why, and that nothing is to be sent again, the declaration waiting as it was, with the
// button that releases it once shown.
TEST_F(NoticeTextsTest, ARemovedCopyOfATakenDocumentSaysWhatToDo)
{
    const QString text = SendRun::TakenCopiesText({refOf(1)});
    EXPECT_TRUE(text.contains(QStringLiteral(u"จึงนำสำเนานั้นออก"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(u"เพราะกรมศุลฯ อาจได้รับเอกสารนี้แล้ว"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(u"ไม่ต้องส่งใหม่"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(u"\"%1\"").arg(OutboxRows::ReleaseCaption()))) << text.toStdString();
}

}  // namespace
