// A site that declined the structure update works on with the structure of an older program: the
// send window and its Send/Receive tell the user in Thai to update it first (the menu item and who
// may run it), change nothing, and show no statement's error.
#include "paperless/PaperlessFixture.h"
#include "core/ProgramState.h"
#include "platform/ProgramFolder.h"
#include "paperless/windows/frmSend.h"
#include "schema/UpgradeRun.h"
#include "schema/UpgradeSteps.h"
#include "shell/windows/WindowWiring.h"
#include "support/SilentLock.h"
#include "ui/QtPrompter.h"

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPainter>
#include <QRegularExpression>

namespace {

using paperless_test::PaperlessEnv;
using paperless_test::refOf;

class OlderStructureTest : public PaperlessEnv {
protected:
    void SetUp() override
    {
        PaperlessEnv::SetUp();
        shell::WireWindows();
        addDeclaration(refOf(1), {{QStringLiteral("DECNO"), QStringLiteral("A0011691200123")},
                                  {QStringLiteral("CMCODE"), QStringLiteral("CUST01")},
                                  {QStringLiteral("STATUS"), QStringLiteral("O")}});
        addLine(refOf(1), 1, {{QStringLiteral("WEIGHT"), 1}});
        area.resize(1024, 640);
        area.show();
    }
    void TearDown() override
    {
        area.closeAllSubWindows();
        PaperlessEnv::TearDown();
    }
    QMdiArea area;
};

TEST_F(OlderStructureTest, TheSendWindowTellsInThaiToUpdateTheStructureAndChangesNothing)
{
    // The database as a program of the structure before the answers' table left it, the update
    // declined (No to the update and to the script).
    own().Execute(QStringLiteral("drop table SENT_ANSWER"));
    own().Execute(QStringLiteral("update consedi set version=4.045"));
    ASSERT_LT(4.045, UpgradeSteps::kStructureVersion);

    frmSend* window = frmSend::Open(&area);
    ASSERT_EQ(prompter->texts().size(), 1) << prompter->texts().join('\n').toStdString();
    window->SSCommand2_Click();
    const QStringList told = prompter->texts();
    ASSERT_EQ(told.size(), 2) << told.join('\n').toStdString();
    for (const QString& text : told) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.contains(QStringLiteral(u"โครงสร้างฐานข้อมูลยังเป็นรุ่น 4.045")));
        EXPECT_TRUE(text.contains(QStringLiteral("File > \"Update database structure\"")));
        EXPECT_TRUE(text.contains(QStringLiteral(u"ผู้ใช้โปรแกรมคนใดก็ทำได้")));
        EXPECT_FALSE(text.contains(QStringLiteral("Error")));
        EXPECT_FALSE(text.contains(QStringLiteral("no such table"), Qt::CaseInsensitive));
        // No script was saved (No to the script too): the text offers none, it says how to save one.
        EXPECT_FALSE(text.contains(QStringLiteral(u"script ที่โปรแกรมบันทึกไว้")));
        EXPECT_TRUE(text.contains(QStringLiteral(u"หรือบันทึกไฟล์ script ให้ผู้ดูแลฐานข้อมูลรัน (เลือกเมนูเดียวกัน ตอบ No แล้วตอบ Yes "
                                                 u"เมื่อถามว่าต้องการบันทึกไฟล์ script) แล้วเปิดหน้าจอนี้ใหม่")));
    }
    // For a person to look at: the box over the send window on screens of 1024x768 and 1280x800.
    if (const QString shots = qEnvironmentVariable("WEXIL_WINDOW_SHOTS"); !shots.isEmpty()) {
        for (const QSize screen : {QSize(1024, 768), QSize(1280, 800)}) {
            area.resize(screen.width(), screen.height() - 90);
            for (QMdiSubWindow* sub : area.subWindowList())
                sub->showMaximized();
            QApplication::processEvents();
            QImage image(screen, QImage::Format_RGB32);
            image.fill(Qt::white);
            QMessageBox box;
            ui::PrepareMessageBox(box, told.first(), platform::mb::OKOnly | platform::mb::Exclamation, QString());
            box.addButton(QMessageBox::Ok);
            box.show();
            box.adjustSize();
            QApplication::processEvents();
            const QPixmap boxShot = box.grab();
            QPainter p(&image);
            p.drawPixmap(0, 90, area.grab());
            p.drawPixmap((screen.width() - boxShot.width()) / 2, (screen.height() - boxShot.height()) / 2, boxShot);
            p.end();
            image.save(QStringLiteral("%1/older-structure-%2.png").arg(shots).arg(screen.width()));
        }
    }
    // Nothing was sent, read or changed.
    EXPECT_EQ(hdr(refOf(1), QStringLiteral("STATUS")).toString(), QStringLiteral("O"));
    EXPECT_TRUE(filesIn(QStringLiteral("van/out"), QStringLiteral("*")).isEmpty());
    EXPECT_TRUE(window->OutboxArray().isEmpty());
    EXPECT_TRUE(own().Query(QStringLiteral("select * from tblLogSent")).IsEOF());
}

// The script saved when the update was declined: the text names its files and where they are.
TEST_F(OlderStructureTest, AScriptSavedWhenTheUpdateWasDeclinedIsNamed)
{
    own().Execute(QStringLiteral("drop table SENT_ANSWER"));
    own().Execute(QStringLiteral("update consedi set version=4.045"));
    const QString script = platform::ExeName().trimmed() + QStringLiteral("_SQLSCRIPT_20261215.sql");
    writeFile(script, QByteArrayLiteral("alter table consedi add X int;\r\n"));

    frmSend::Open(&area);
    ASSERT_EQ(prompter->texts().size(), 1) << prompter->texts().join('\n').toStdString();
    const QString text = prompter->texts().first();
    EXPECT_TRUE(text.contains(QStringLiteral(u"หรือให้ผู้ดูแลฐานข้อมูลรัน script ที่บันทึกไว้ในโฟลเดอร์ของโปรแกรม (")
                              + QDir::toNativeSeparators(platform::ProgramFolder()) + QStringLiteral(") : ") + script
                              + QStringLiteral(u" แล้วเปิดหน้าจอนี้ใหม่")))
        << text.toStdString();
}

TEST_F(OlderStructureTest, AnUpdatedStructureOpensTheWindowWithoutAWord)
{
    frmSend* window = frmSend::Open(&area);
    EXPECT_TRUE(prompter->texts().isEmpty()) << prompter->texts().join('\n').toStdString();
    EXPECT_EQ(window->OutboxArray().size(), 1);
}

// The update asked while a send run holds the send lock: a run that gives its signs of life is told
// of, by its workstation's name, in the question itself, and No is the answer offered; a run whose
// lock this workstation has seen silent for its time, or none, leaves the question as it is.
TEST_F(OlderStructureTest, TheUpdateTellsOfASendRunThatWorksBeforeItAsks)
{
    const QString station = QStringLiteral("DESKTOP-7QK2M3L");
    const double below = UpgradeSteps::kStructureVersion - 0.001;
    const QString question =
        QStringLiteral("Update database structure version %1 to %2?")
            .arg(UpgradeRun::FormatVersion(below), UpgradeRun::FormatVersion(UpgradeSteps::kStructureVersion));
    const struct {
        const char* name;
        bool locked;
        bool silent;
        bool told;
    } cases[] = {
        {"a run that works", true, false, true},
        {"a run gone silent", true, true, false},
        {"no run", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        own().Execute(QStringLiteral("update consedi set version=?"), {below});
        own().Execute(QStringLiteral("delete from SEND_LOCK"));
        if (c.locked) {
            const QDateTime now = QDateTime::currentDateTime();
            own().Execute(
                QStringLiteral("insert into SEND_LOCK (LOCKNAME,WORKSTATION,PID,STARTED,BEAT,RUNID,STALESECONDS) "
                               "values ('SEND',?,1,?,?,?,2)"),
                {station, now, now, QStringLiteral("THEIRS%1").arg(int(&c - cases))});
        }
        if (c.silent)
            testing_support::WatchLockGoSilent(own());
        prompter->clear();
        prompter->answer(platform::mb::No);  // to the update
        prompter->answer(platform::mb::No);  // to the script
        UpgradeRun::mnuUpdDB_Click();
        ASSERT_EQ(prompter->prompts.size(), 2) << prompter->texts().join('\n').toStdString();
        const QString asked = prompter->prompts[0].text;
        EXPECT_TRUE(asked.endsWith(question)) << asked.toStdString();
        EXPECT_EQ(asked.contains(QStringLiteral(u"ขณะนี้เครื่อง %1 กำลังส่ง/รับ ข้อมูลอยู่").arg(station)), c.told)
            << asked.toStdString();
        EXPECT_EQ(prompter->prompts[0].style, platform::mb::YesNo
                                                  | (c.told ? platform::mb::Exclamation | platform::mb::DefaultButton2
                                                            : platform::mb::Information));
        EXPECT_EQ(own().Query(QStringLiteral("select version from consedi")).Field(0).toDouble(), below)
            << "nothing was updated";
    }
}

}  // namespace
