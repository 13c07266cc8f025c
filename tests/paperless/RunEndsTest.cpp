// How a Send/Receive ends: "ส่ง/รับ ข้อมูลเรียบร้อยแล้ว" only when it did everything it was to do.
// Otherwise its last message says, in Thai, what was not done, why, and what to do; and what was
// not done is left for the next press (the declaration's status unchanged, the answer in the
// inbound folder, the declaration in the Outbox).
#include "core/ProgramState.h"
#include "paperless/SendReceive.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>

namespace {

const QString kRef = QStringLiteral("DEMO000000001");
const QString kDone = QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว");

class RunEndsTest : public testing_support::TestEnv {
protected:
    void TearDown() override
    {
        testing_support::CloseTestDatabases();
        TestEnv::TearDown();
    }
    platform::Connection& own() { return *core::state().mConnOwn; }
    QString status()
    {
        return own().Query(QStringLiteral("select STATUS from short_hdr where TRANSNO=?"), {kRef}).Field(0).toString();
    }
};

// Cases: customs' acceptance that the database refuses to record (the stand-in VAN client sends the
// demo and brings its acceptance back; the own database refuses every response row), and a VAN
// program that cannot be started (its file is missing).
TEST_F(RunEndsTest, ARunThatLeftWorkUndoneSaysWhatWhyAndWhatToDo)
{
    const struct {
        const char* what;
        QString status;     // the declaration's after the press
        bool answerWaits;   // the answer file stays in the inbound folder
        QStringList parts;  // what the last message says ("%1": the demo's folder, native)
    } cases[] = {
        {"an answer the database refuses",
         QStringLiteral("W"),
         true,
         {QStringLiteral(u"รับข้อมูลไม่ครบ : บันทึกผลตอบกลับจากกรมศุลฯ ไม่ได้ ไฟล์ผลตอบกลับยังอยู่ใน Inbound"),
          QStringLiteral(u"สถานะของรายการยังไม่เปลี่ยน"), QStringLiteral("refused for the test"),
          QStringLiteral(u"กรุณากด ส่ง/รับ ข้อมูลอีกครั้ง")}},
        {"a VAN program that cannot be started",
         QStringLiteral("O"),
         false,
         {QStringLiteral(u"ไม่ได้ส่งและรับข้อมูลกับกรมศุลฯ ในรอบนี้ : เรียกโปรแกรมส่งและรับข้อมูล Paperless ของ VAN ไม่ได้"),
          QStringLiteral(u"ไม่พบไฟล์ %1") + QDir::separator() + QStringLiteral("no-such-program"),
          QStringLiteral(u"รายการยังอยู่ใน Outbox"), QStringLiteral(u"กด ส่ง/รับ ข้อมูลอีกครั้ง")}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString demo =
            testing_support::OpenQueuedDemo(path(QStringLiteral("demo%1").arg(++n)), QStringLiteral(WEXIL_VAN_CLIENT));
        if (c.answerWaits)
            own().Execute(QStringLiteral("create trigger refuse_answers before insert on response "
                                         "begin select raise(abort, 'refused for the test'); end"));
        else
            own().Execute(QStringLiteral("update vorna set SEND_RCV=?"),
                          {QDir::toNativeSeparators(demo + QStringLiteral("/no-such-program"))});
        prompter->clear();
        SendReceive::Context context;
        EXPECT_TRUE(SendReceive::Run(context, {kRef}).ran);

        const QStringList told = prompter->texts();
        ASSERT_FALSE(told.isEmpty());
        for (const QString& text : told)
            EXPECT_FALSE(text.startsWith(kDone)) << "a run that left work undone said it was done:\n"
                                                 << told.join(QStringLiteral("\n----\n")).toStdString();
        for (const QString& part : c.parts)
            EXPECT_TRUE(told.last().contains(
                part.contains(QLatin1String("%1")) ? part.arg(QDir::toNativeSeparators(demo)) : part))
                << part.toStdString() << "\nnot in\n"
                << told.last().toStdString();
        EXPECT_EQ(status(), c.status);
        const QStringList answers =
            QDir(demo + QStringLiteral("/van/in")).entryList({QStringLiteral("*.xml")}, QDir::Files);
        EXPECT_EQ(answers.size(), c.answerWaits ? 1 : 0) << answers.join(u' ').toStdString();
        for (const QString& answer : answers)
            EXPECT_TRUE(told.last().contains(answer)) << "the file not recorded is not named";
        testing_support::CloseTestDatabases();
    }
}

}  // namespace
