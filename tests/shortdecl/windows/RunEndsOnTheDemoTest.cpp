// How a press of Send/Receive ends on the demo (DEMO000000001, the stand-in VAN client answering
// nothing by itself; customs' answers are put into the inbound folder): its last message says it is
// done only when it did all it was to do, and otherwise says what it did, what it did not (each
// Ref. No.), why and what to do. A failure is told in one box of its kind, never in a box that
// names no Ref. No., and a missing day log is told only where a document waited to be judged by it.
#include "shortdecl/windows/HandOverFixture.h"

#include "decl/HandOver.h"
#include "shortdecl/windows/MessageShots.h"

namespace {

using namespace handover_test;

const QString kDone = QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว");

class RunEndsOnTheDemo : public AnswersOnTheDemo {
protected:
    void clientMode(const char* mode)
    {
        QFile ini(demo + QStringLiteral("/van/client/van-client.ini"));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write(QByteArray("MODE=") + mode + "\r\n");
    }
    void queuedAgain()
    {
        ASSERT_TRUE(
            shortdecl::HandOver::SetStatus(own(), kX, QStringLiteral("W"), shortdecl::Status::Outbox).changed());
    }
};

// A press whose first reading records customs' acceptance and whose VAN program cannot start: the
// declaration is settled (A), and the end says so, with the program's failure told once, in it.
TEST_F(RunEndsOnTheDemo, AProgramThatCannotStartAfterAnAcceptanceWasRecorded)
{
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    answer(true, 1, QStringLiteral("2026-12-12T11:00:00"));
    own().Execute(QStringLiteral("update vorna set SEND_RCV=?"),
                  {QDir::toNativeSeparators(demo + QStringLiteral("/no-such-program"))});
    sendReceive();
    const QStringList texts = prompter->texts();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    ASSERT_FALSE(texts.isEmpty());
    const QString last = texts.last();
    EXPECT_FALSE(last.startsWith(kDone)) << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral(u"เรียกโปรแกรมส่งและรับข้อมูล Paperless ของ VAN ไม่ได้"))) << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral(u"บันทึกผลตอบกลับจากกรมศุลฯ แล้ว : ") + kX)) << last.toStdString();
    EXPECT_FALSE(last.contains(QStringLiteral(u"รายการยังอยู่ใน Outbox"))) << "nothing stayed there:\n"
                                                                        << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral(u"กด ส่ง/รับ ข้อมูลอีกครั้ง"))) << last.toStdString();
    int program = 0;
    for (const QString& text : texts) {
        EXPECT_FALSE(text.startsWith(QStringLiteral(u"มีปัญหาที่ ref.no."))) << text.toStdString();
        program += text.contains(QStringLiteral(u"โปรแกรมส่งและรับข้อมูล Paperless ของ VAN")) ? 1 : 0;
    }
    EXPECT_EQ(program, 1) << "the program's failure told once:\n" << told().toStdString();
    message_shots::Save(QStringLiteral("end-no-program-after-acceptance"), texts);
}

// Corrected and queued again while its document awaited customs: the press reads customs' answer to
// that document before it sends, and so does not send the corrected figures. The end says so.
TEST_F(RunEndsOnTheDemo, ACorrectedDeclarationHeldBackByAnAnswerIsToldAsNotSent)
{
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    own().Execute(QStringLiteral("update short_det set WEIGHT=? where TRANSNO=? and DECLINE=?"),
                  {kEditedWeight, kX, kEditedLine});
    queuedAgain();
    answer(false, 1, QStringLiteral("2026-12-12T11:00:00"));
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("O")) << told().toStdString();
    EXPECT_EQ(sentDocuments().size(), 1) << "not sent in this press";
    const QString last = prompter->texts().last();
    EXPECT_FALSE(last.startsWith(kDone)) << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral(u"ไม่ได้ส่งข้อมูลที่แก้ไขแล้วของ %1 ในรอบนี้").arg(kX))) << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral(u"กด ส่ง/รับ ข้อมูลอีกครั้ง"))) << last.toStdString();
    message_shots::Save(QStringLiteral("end-held-back"), prompter->texts());

    // The next press sends it and is done.
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    EXPECT_EQ(sentDocuments().size(), 2);
    EXPECT_TRUE(prompter->texts().last().startsWith(kDone)) << told().toStdString();
}

// Log checking on and a VAN program that writes no day log: a press with no document of its own to
// judge, whose reading settled the declaration, tells no missing log and is done.
TEST_F(RunEndsOnTheDemo, NoMissingLogIsToldWhereNoDocumentWaitedForIt)
{
    clientMode("no-log");
    core::state().bSendDcla = false;  // no copies and no PDF due after the acceptance
    core::state().mCheckLog = QStringLiteral("N");
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    core::state().mCheckLog = QStringLiteral("Y");
    answer(true, 1, QStringLiteral("2026-12-12T11:00:00"));
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_FALSE(told().contains(QStringLiteral(u"ไม่พบ Log file"))) << told().toStdString();
    EXPECT_EQ(prompter->texts().last(), kDone) << told().toStdString();
}

// A press whose VAN program fails to send the document, or writes no day log, or whose
// acceptance's amended PDF cannot be written: its end names what did not go or was not written, why,
// and what to do; the missing log's box names the documents it kept from being judged.
struct EndCase {
    const char* what;
    const char* mode;
    bool pdf;
    QString status;
    QStringList parts;  // of the last message
};

class WhatDidNotGo : public RunEndsOnTheDemo, public testing::WithParamInterface<int> {};

TEST_P(WhatDidNotGo, IsNamedAtTheEnd)
{
    const EndCase cases[] = {
        {"failed send",
         "fail-send",
         false,
         QStringLiteral("O"),
         {QStringLiteral(u"Log ของ VAN แจ้งว่าส่งเอกสาร 1 ฉบับไม่สำเร็จ (ตามที่แจ้งไว้) รายการยังอยู่ใน Outbox : ") + kX,
          QStringLiteral(u"กรุณาตรวจสอบสาเหตุกับ VAN")}},
        {"no day log",
         "no-log",
         false,
         QStringLiteral("O"),
         {QStringLiteral(u"ไม่พบ Log file ของ VAN จึงตรวจผลการส่งเอกสาร 1 ฉบับไม่ได้"), kX,
          QStringLiteral(u"กรุณาตรวจสอบโฟลเดอร์ Log")}},
        {"PDF not written",
         "success",
         true,
         QStringLiteral("A"),
         {QStringLiteral(u"save PDF file ของใบขนขาออกที่ปรับแล้วไม่สำเร็จ 1 ไฟล์"), QStringLiteral("not-a-folder"),
          QStringLiteral(u"บันทึกผลตอบกลับจากกรมศุลฯ แล้ว : ") + kX, QStringLiteral(u"ส่งข้อมูลแล้ว 1 รายการ : ") + kX}},
    };
    {
        const EndCase& c = cases[GetParam()];
        clientMode(c.mode);
        if (c.pdf) {
            QFile ini(demo + QStringLiteral("/van/client/van-client.ini"));
            ASSERT_TRUE(ini.open(QIODevice::Append));
            ini.write("RESPONSE=SDCA\r\n");
            core::state().bSendDcla = true;
            core::state().mAutoPDFProgram = QStringLiteral("PDFCreator");
            QFile file(demo + QStringLiteral("/not-a-folder"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            core::state().mConnExport->Execute(QStringLiteral("update company set PATHPDF=?"),
                                               {QDir::toNativeSeparators(demo + QStringLiteral("/not-a-folder"))});
        }
        sendReceive();
        const QStringList texts = prompter->texts();
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(status(), c.status) << told().toStdString();
        const QString last = texts.last();
        EXPECT_FALSE(last.contains(kDone)) << last.toStdString();
        for (const QString& part : c.parts)
            EXPECT_TRUE(last.contains(part)) << part.toStdString() << "\nnot in\n" << last.toStdString();
        EXPECT_TRUE(last.contains(QStringLiteral(u"กด ส่ง/รับ ข้อมูลอีกครั้ง"))) << last.toStdString();
        if (QLatin1String(c.mode) == QLatin1String("no-log")) {
            ASSERT_GE(texts.size(), 2);
            EXPECT_TRUE(texts.first().startsWith(QStringLiteral(u"ไม่พบ Log file : ")));
            EXPECT_TRUE(texts.first().contains(kX)) << "the box names the documents it kept from being judged";
        }
        message_shots::Save(
            QStringLiteral("end-") + QString::fromLatin1(c.mode) + (c.pdf ? QStringLiteral("-pdf") : QString()), texts);
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, WhatDidNotGo, testing::Values(0, 1, 2), [](const testing::TestParamInfo<int>& info) {
    return std::string(info.param == 0 ? "FailedSend" : info.param == 1 ? "NoDayLog" : "PdfNotWritten");
});

}  // namespace
