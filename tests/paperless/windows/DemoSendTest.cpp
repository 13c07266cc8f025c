// The demo sends end to end: the queued demo declaration goes through the stand-in VAN client.
#include "core/ProgramState.h"
#include "core/mdINIBas.h"
#include "paperless/SendRun.h"
#include "paperless/windows/PdfWarningsWindow.h"
#include "paperless/windows/frmSend.h"
#include "platform/BusyWait.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "schema/DemoData.h"
#include "support/SilentLock.h"
#include "support/TestDatabases.h"
#include "paperless/windows/SendWindowOverAnEditor.h"
#include "support/windows/ModalBoxPrompter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>

#include <chrono>
#include <optional>

namespace {

namespace mb = platform::mb;

class DemoSendTest : public testing_support::TestEnv {
protected:
    void TearDown() override
    {
        testing_support::CloseTestDatabases();
        TestEnv::TearDown();
    }
    // The demo folder with its stand-in VAN client logging under the test's frozen day, opened, and
    // the demo declaration queued.
    QString OpenQueuedDemo()
    {
        return testing_support::OpenQueuedDemo(path(QStringLiteral("demo")), QStringLiteral(WEXIL_VAN_CLIENT));
    }
    // PDFs on, and every customer's PDF folder the name of a file in the demo folder: no PDF of the
    // run can be written. The file's path.
    static QString PdfFolderThatIsAFile(const QString& demo)
    {
        core::state().bSendDcla = true;
        core::state().mAutoPDFProgram = QStringLiteral("PDFCreator");
        const QString notAFolder = demo + QStringLiteral("/not-a-folder");
        QFile file(notAFolder);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        core::state().mConnExport->Execute(QStringLiteral("update company set PATHPDF=?"),
                                           {QDir::toNativeSeparators(notAFolder)});
        return notAFolder;
    }
};

TEST_F(DemoSendTest, SendReceiveInTheOutboxWindowFilesTheCustomsAcceptance)
{
    const QString demo = OpenQueuedDemo();
    frmSend window;
    window.Form_Load();
    window.Form_Activate();
    window.SSCommand2_Click();
    const core::ProgramState& s = core::state();
    const platform::Recordset hdr =
        s.mConnOwn->Query(QStringLiteral("select * from short_hdr where transno='DEMO000000001'"));
    EXPECT_EQ(hdr.Field(QStringLiteral("STATUS")).toString(), QStringLiteral("A"))
        << prompter->texts().join(u'|').toStdString();
    EXPECT_EQ(s.mConnOwn->Query(QStringLiteral("select * from response where refno='DEMO000000001'")).RecordCount(), 1);
    EXPECT_TRUE(QDir(demo + QStringLiteral("/van/in")).entryList({QStringLiteral("*.xml")}, QDir::Files).isEmpty())
        << "the filed response leaves the inbound folder";
}

// With a slow VAN program the window keeps processing events, and its progress bar counts the
// documents written and the response files read.
TEST_F(DemoSendTest, TheWindowCountsAndKeepsProcessingEventsDuringASlowRun)
{
    const QString demo = OpenQueuedDemo();
    QFile ini(demo + QStringLiteral("/van/client/van-client.ini"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("DELAY_MS=400\r\n");
    ini.close();
    frmSend window;
    window.Form_Load();
    window.Form_Activate();
    QStringList shown;  // "done/total" each time the bar changes while running
    QObject::connect(window.prgRun, &QProgressBar::valueChanged,
                     [&](int value) { shown << QStringLiteral("%1/%2").arg(value).arg(window.prgRun->maximum()); });
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ticks += window.mRunning ? 1 : 0; });
    timer.start(20);
    window.SSCommand2_Click();
    EXPECT_GE(ticks, 5) << "events were processed while the VAN program ran";
    EXPECT_TRUE(shown.contains(QStringLiteral("1/1"))) << shown.join(u' ').toStdString();  // the one document
    EXPECT_EQ(shown.count(QStringLiteral("1/1")), 2) << shown.join(u' ').toStdString();    // and its one response
    EXPECT_EQ(core::state()
                  .mConnOwn->Query(QStringLiteral("select STATUS from short_hdr where transno='DEMO000000001'"))
                  .Field(0)
                  .toString(),
              QStringLiteral("A"));
}

TEST_F(DemoSendTest, SendReceiveInTheDemoEndsInAPdfInTheDemoFolderAndTheWindowSaysWhere)
{
    const QString demo = OpenQueuedDemo();
    // The demo's settings switch the PDF road on, as the start-up reads them.
    const QString sendDcla = mdINIBas::GetPrivateProfileString(
        QStringLiteral("WEXIL"), QStringLiteral("SENDDCLA"), QStringLiteral("N"), demo + QStringLiteral("/mirkav.ini"));
    ASSERT_EQ(sendDcla, QStringLiteral("Y"));
    core::state().bSendDcla = true;
    core::state().mAutoPDFProgram = QStringLiteral("PDFCreator");  // the start-up's default
    frmSend window;
    window.Form_Load();
    window.Form_Activate();
    window.SSCommand2_Click();
    const QStringList pdfs = QDir(demo + QStringLiteral("/pdf")).entryList({QStringLiteral("*.PDF")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1) << prompter->texts().join(u'|').toStdString();
    const QString written = QDir::toNativeSeparators(demo + QStringLiteral("/pdf/") + pdfs.first());
    EXPECT_TRUE(window.lblPdf->text().contains(written)) << window.lblPdf->text().toStdString();
    EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว")}) << "no error box";
}

// What the composition of the PDF left empty is counted on the PDF line, whose button opens the list
// of the run's PDFs, each followed by its warnings, one a row.
TEST_F(DemoSendTest, CompositionWarningsReachTheSendWindowsPdfSummary)
{
    const QString demo = OpenQueuedDemo();
    core::state().bSendDcla = true;
    core::state().mAutoPDFProgram = QStringLiteral("PDFCreator");
    // The package units lose their names: the composition leaves them out and says so.
    const QString decno =
        core::state()
            .mConnOwn->Query(QStringLiteral("select DECNO from short_hdr where transno='DEMO000000001'"))
            .Field(0)
            .toString();
    const QString refno = core::state()
                              .mConnExport->Query(QStringLiteral("select refno from hdec where dec_no=?"), {decno})
                              .Field(0)
                              .toString();
    ASSERT_FALSE(refno.isEmpty());
    core::state().mConnRef->Execute(QStringLiteral("delete from rfpkg"));
    frmSend window;
    window.Form_Load();
    window.Form_Activate();
    window.SSCommand2_Click();
    const QStringList pdfs = QDir(demo + QStringLiteral("/pdf")).entryList({QStringLiteral("*.PDF")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1) << prompter->texts().join(u'|').toStdString();
    ASSERT_FALSE(window.cmdPdfWarnings->isHidden());
    window.cmdPdfWarnings_Click();
    const auto* list = window.findChild<PdfWarningsWindow*>(QStringLiteral("PdfWarningsWindow"));
    ASSERT_NE(list, nullptr);
    QStringList lines;
    for (int i = 0; i < list->lstWarnings->count(); ++i)
        lines << list->lstWarnings->item(i)->text();
    const QString summary = lines.join(u'\n');
    ASSERT_GE(lines.size(), 2) << summary.toStdString();
    EXPECT_TRUE(lines.first().endsWith(pdfs.first())) << summary.toStdString();
    EXPECT_TRUE(lines.at(1).startsWith(refno + QStringLiteral(": "))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral(u"ไม่มีชื่อหน่วยหีบห่อ"))) << summary.toStdString();
    EXPECT_EQ(window.cmdPdfWarnings->text(), QStringLiteral(u"คำเตือน %1 รายการ").arg(lines.size() - 1));
    // The PDF line's tooltip names the PDF alone.
    EXPECT_EQ(window.lblPdf->toolTip(), lines.first());
}

// However many the warnings and however long, the list shows each on a row of its own, wrapped
// inside the list, in a window that fits the screen; the PDF line's tooltip stays one line a PDF.
TEST_F(DemoSendTest, EveryPdfWarningIsReadInAListThatFitsTheScreen)
{
    frmSend window;
    window.resize(980, 640);
    window.show();
    EXPECT_TRUE(window.cmdPdfWarnings->isHidden()) << "no warnings, no button";
    const QString pdf = QDir::toNativeSeparators(path(QStringLiteral("pdf/A0011691200123.PDF")));
    window.PdfSaved(pdf);
    QStringList warnings;
    for (int i = 1; i <= 62; ++i)
        warnings << QStringLiteral(u"DEMO000000001: หน้า %1 ช่อง \"รายการที่ %1 ชนิดของสินค้า (ภาษาไทย)\" ข้อความยาวเกินช่อง "
                                   u"พิมพ์ได้เพียง \"%2\"")
                        .arg(i)
                        .arg(
                            i % 5 == 0
                                ? QString(120 + i, QLatin1Char('W'))  // a word longer than a line
                                : QStringLiteral(u"เนื้อปลาทูน่าครีบเหลืองแช่แข็ง FROZEN YELLOWFIN TUNA ").repeated(i % 4 + 1));
    window.PdfWarnings(warnings);
    EXPECT_EQ(window.lblPdf->toolTip(), pdf);
    ASSERT_FALSE(window.cmdPdfWarnings->isHidden());
    EXPECT_EQ(window.cmdPdfWarnings->text(), QStringLiteral(u"คำเตือน 62 รายการ"));
    window.cmdPdfWarnings_Click();
    PdfWarningsWindow* list = window.PdfWarningsShown();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    QCoreApplication::processEvents();
    const QRect screen = list->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(list->frameGeometry()))
        << "the window fits the screen: " << list->frameGeometry().width() << "x" << list->frameGeometry().height()
        << " at " << list->frameGeometry().left() << "," << list->frameGeometry().top();
    EXPECT_LE(list->width(), 1024);
    EXPECT_LE(list->height(), 768);
    ASSERT_EQ(list->lstWarnings->count(), 63);
    EXPECT_EQ(list->lstWarnings->item(0)->text(), pdf);
    const int width = list->lstWarnings->viewport()->width();
    const QFontMetrics metrics = list->lstWarnings->fontMetrics();
    for (int i = 0; i < 62; ++i) {
        EXPECT_EQ(list->lstWarnings->item(i + 1)->text(), warnings[i]);
        // within the list's width, on as many lines as the warning needs at least
        const QRect row = list->lstWarnings->visualItemRect(list->lstWarnings->item(i + 1));
        EXPECT_LE(row.width(), width) << i;
        EXPECT_GE(row.height(), (metrics.horizontalAdvance(warnings[i]) / width + 1) * metrics.height()) << i;
    }
    EXPECT_EQ(list->lblCount->text(), QStringLiteral(u"คำเตือนจากการสร้างไฟล์ PDF 62 รายการ (ข้อมูลที่ถูกตัดหรือเว้นว่างไว้)"));
    // A later warning of the run reaches the open list.
    window.PdfWarnings({QStringLiteral(u"DEMO000000002: ไม่มีชื่อหน่วยหีบห่อ")});
    EXPECT_EQ(list->lstWarnings->count(), 64);
    list->cmdClose->click();
}

// A customer PDF folder that is the name of a file: the window names the PDF not written, and its
// summary (the tooltip) gives the reason; the user is told once the run is over.
TEST_F(DemoSendTest, APdfNotWrittenIsNamedInTheWindowWithItsReason)
{
    const QString demo = OpenQueuedDemo();
    const QString notAFolder = PdfFolderThatIsAFile(demo);
    frmSend window;
    window.Form_Load();
    window.Form_Activate();
    window.SSCommand2_Click();
    const QString text = window.lblPdf->text();
    const QString prefix = QStringLiteral(u"save PDF file ไม่สำเร็จ : ") + QDir::toNativeSeparators(notAFolder);
    EXPECT_TRUE(text.startsWith(prefix)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(".PDF"))) << text.toStdString();
    EXPECT_TRUE(window.lblPdf->toolTip().contains(QStringLiteral(u"เป็นไฟล์ ไม่ใช่โฟลเดอร์")))
        << window.lblPdf->toolTip().toStdString();
    // Not done: the end names the PDF not written, and no box before it tells the same.
    ASSERT_EQ(prompter->texts().size(), 1) << prompter->texts().join(u'|').toStdString();
    EXPECT_TRUE(prompter->texts().last().startsWith(QStringLiteral(u"save PDF file ของใบขนขาออกที่ปรับแล้วไม่สำเร็จ 1 ไฟล์")))
        << prompter->texts().last().toStdString();
    EXPECT_TRUE(prompter->texts().last().contains(text.mid(text.indexOf(QLatin1Char(':')) + 2)));
}

// The PDF line names every PDF of a run: one by its path, several by their count in each folder,
// and those not written each by its path.
TEST_F(DemoSendTest, ThePdfLineNamesEveryPdfOfTheRun)
{
    OpenQueuedDemo();
    const QString a = QDir::toNativeSeparators(path(QStringLiteral("a/pdf")));
    const QString b = QDir::toNativeSeparators(path(QStringLiteral("b")));
    const QString sep = QDir::separator();
    struct Case {
        const char* what;
        QStringList saved, failed;
        QString shown;
    };
    const Case cases[] = {
        {"one",
         {a + sep + QStringLiteral("1.PDF")},
         {},
         QStringLiteral(u"save PDF file แล้ว : ") + a + sep + QStringLiteral("1.PDF")},
        {"two in one folder",
         {a + sep + QStringLiteral("1.PDF"), a + sep + QStringLiteral("2.PDF")},
         {},
         QStringLiteral(u"save PDF file แล้ว 2 ไฟล์ ใน ") + a},
        {"three in two folders",
         {a + sep + QStringLiteral("1.PDF"), b + sep + QStringLiteral("3.PDF"), a + sep + QStringLiteral("2.PDF")},
         {},
         QStringLiteral(u"save PDF file แล้ว 2 ไฟล์ ใน ") + a + QStringLiteral(u", 1 ไฟล์ ใน ") + b},
        {"written and not written",
         {a + sep + QStringLiteral("1.PDF")},
         {b + sep + QStringLiteral("3.PDF"), b + sep + QStringLiteral("4.PDF")},
         QStringLiteral(u"save PDF file แล้ว : ") + a + sep + QStringLiteral("1.PDF\n")
             + QStringLiteral(u"save PDF file ไม่สำเร็จ : ") + b + sep + QStringLiteral("3.PDF, ") + b + sep
             + QStringLiteral("4.PDF")},
        {"none written",
         {},
         {b + sep + QStringLiteral("3.PDF")},
         QStringLiteral(u"save PDF file ไม่สำเร็จ : ") + b + sep + QStringLiteral("3.PDF")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmSend window;
        for (const QString& pdf : c.saved)
            window.PdfSaved(pdf);
        for (const QString& pdf : c.failed)
            window.PdfFailed(pdf, QStringLiteral(u"บันทึกไฟล์ ") + pdf + QStringLiteral(u" ไม่ได้\r\nเพราะ ..."));
        EXPECT_EQ(window.lblPdf->text(), c.shown);
        const QString summary = window.lblPdf->toolTip();
        for (const QString& pdf : c.saved + c.failed)
            EXPECT_TRUE(summary.contains(pdf)) << summary.toStdString();
    }
}

using testing_support::ModalBoxPrompter;

// The send window pressed stays in front of the editor while its run works and when the run's
// messages close: the focus never goes to the editor (whose fields check themselves when left).
TEST_F(DemoSendTest, TheSendWindowStaysInFrontOfTheEditorDuringARunAndWhenItsMessagesClose)
{
    const QString demo = OpenQueuedDemo();
    // A PDF that cannot be written gives a second message after the run's own.
    PdfFolderThatIsAFile(demo);

    paperless_test::SendWindowOverAnEditor shown;
    ASSERT_NO_FATAL_FAILURE(shown.open({1200, 800}));
    ASSERT_TRUE(shown.fieldFocused);
    QMdiArea& area = shown.area;
    const auto& boxes = shown.boxes;
    QWidget* editor = shown.editor;
    frmSend* window = shown.window;
    QMdiSubWindow* frame = shown.frame;
    window->SSCommand2->setFocus();  // the button pressed
    ASSERT_EQ(area.activeSubWindow(), frame);

    QStringList wrong;  // the moments the send window was not in front, or the editor had the focus
    const auto check = [&](const char* when) {
        if (area.activeSubWindow() != frame)
            wrong << QStringLiteral("%1: the editor in front").arg(QLatin1String(when));
        wrong << paperless_test::FocusOutside(window, QLatin1String(when));
    };
    int editorFocused = 0;
    const QMetaObject::Connection focus =
        QObject::connect(qApp, &QApplication::focusChanged,
                         [&](QWidget*, QWidget* now) { editorFocused += now && editor->isAncestorOf(now) ? 1 : 0; });
    QObject::connect(&window->mRun, &SendReceive::Context::runningChanged,
                     [&](bool running) { check(running ? "the run started" : "the run ended"); });
    QObject::connect(&window->mRun, &SendReceive::Context::documentsProgress, [&] { check("documents written"); });
    QObject::connect(&window->mRun, &SendReceive::Context::responsesProgress, [&] { check("responses read"); });
    boxes->closed = [&] { check("a message closed"); };
    window->SSCommand2_Click();
    check("after the run");
    QObject::disconnect(focus);

    ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join(u'|').toStdString();
    EXPECT_TRUE(boxes->texts().last().startsWith(QStringLiteral(u"save PDF file ของใบขนขาออกที่ปรับแล้วไม่สำเร็จ")))
        << "the run's end names the PDF not written: " << boxes->texts().last().toStdString();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
    EXPECT_EQ(editorFocused, 0);
    // The window's controls take input again.
    EXPECT_TRUE(window->SSCommand2->isEnabled());
    EXPECT_TRUE(window->TDBGrid1->isEnabled());
    EXPECT_TRUE(window->isEnabled());
    platform::SetPrompter(prompter);
}

// Another of the program's windows that comes in front while the run works or while one of its
// messages shows (the editor once did) goes behind the send window again at once: the send window
// is active and drawn above the others (last in the area's stacking order) after every message of
// the run, at every count of its progress and when the run is over; in an ordinary run and in one
// that took over the lock of a workstation that stopped (its question, then the run's messages).
// The editor comes in front as it may: activated and raised, or raised alone.
TEST_F(DemoSendTest, TheSendWindowIsBackInFrontAfterEveryMessageOfTheRun)
{
    // What else befalls the run, each giving its own messages.
    enum class Trouble {
        None,
        FailedSends,  // the VAN program fails every document: the failure list
        Busy,         // another connection holds the database when the VAN program starts: the busy box
        Lost,         // another workstation takes the lock over while the documents are written
        Archive,      // a second press whose archive copies have no folder: the archive message
    };
    const struct {
        const char* run;
        bool takeOver;
        bool activate;  // the editor is activated before it is raised
        Trouble trouble;
        QStringList says;  // a text each of some box shown (besides the others)
        int messages;      // the boxes the run shows
    } cases[] = {
        {"ordinary, editor activated and raised", false, true, Trouble::None, {}, 1},
        {"ordinary, editor raised", false, false, Trouble::None, {}, 1},
        {"taken over, editor activated and raised", true, true, Trouble::None, {}, 2},
        {"taken over, editor raised", true, false, Trouble::None, {}, 2},
        {"failed sends, editor activated and raised",
         false,
         true,
         Trouble::FailedSends,
         {QStringLiteral(u"มีปัญหาที่ ref.no. ดังนี้")},
         2},
        {"failed sends, editor raised", false, false, Trouble::FailedSends, {QStringLiteral(u"มีปัญหาที่ ref.no. ดังนี้")}, 2},
        {"busy, editor activated and raised",
         false,
         true,
         Trouble::Busy,
         {QStringLiteral(u"กำลังบันทึกข้อมูลลงฐานข้อมูลอยู่")},
         1},
        {"busy, editor raised", false, false, Trouble::Busy, {QStringLiteral(u"กำลังบันทึกข้อมูลลงฐานข้อมูลอยู่")}, 1},
        {"lost, editor activated and raised", false, true, Trouble::Lost, {QStringLiteral(u"เพราะเครื่อง WSB")}, 1},
        {"lost, editor raised", false, false, Trouble::Lost, {QStringLiteral(u"เพราะเครื่อง WSB")}, 1},
        {"archive, editor activated and raised", false, true, Trouble::Archive, {QStringLiteral(u"ไม่พบ Path : ")}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        testing_support::CloseTestDatabases();
        const QString demo = testing_support::OpenQueuedDemo(path(QStringLiteral("demo-%1").arg(&c - cases)),
                                                             QStringLiteral(WEXIL_VAN_CLIENT));
        platform::Connection& own = *core::state().mConnOwn;
        if (c.trouble == Trouble::None)
            PdfFolderThatIsAFile(demo);  // a second message after the run's own
        if (c.trouble == Trouble::FailedSends) {
            QFile ini(demo + QStringLiteral("/van/client/van-client.ini"));
            ASSERT_TRUE(ini.open(QIODevice::Append));
            ini.write("MODE=fail-send\r\n");
        }
        if (c.takeOver) {
            // Another workstation's run that stopped giving a sign of life: the run asks, and takes over.
            const QDateTime old = platform::Clock::now().addSecs(-600);
            core::state().mConnOwn->Execute(
                QStringLiteral("insert into SEND_LOCK (LOCKNAME,WORKSTATION,PID,STARTED,BEAT,RUNID,STALESECONDS) "
                               "values ('SEND','WSA',1,?,?,'THEIRS',2)"),
                {old, old});
            testing_support::WatchLockGoSilent(*core::state().mConnOwn);
        }
        QMdiArea area;
        area.resize(1200, 800);
        auto boxes = std::make_shared<ModalBoxPrompter>();
        boxes->main = &area;
        if (c.takeOver)
            boxes->answer(mb::Yes);
        platform::SetPrompter(boxes);
        QMdiSubWindow* editor = area.addSubWindow(new QWidget);
        editor->show();
        area.show();
        QApplication::setActiveWindow(&area);
        frmSend* window = frmSend::Open(&area);
        auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(area.activeSubWindow(), frame);
        // The other connection of the busy moment, and the wait it makes short.
        platform::Connection holder;
        std::optional<platform::Transaction> holding;
        if (c.trouble == Trouble::Archive) {
            // A first press records the customer's acceptance and copies its document into the
            // customer's XML folder; the next press keeps its documents' archive copies there, and
            // the folder is gone by then.
            const QString xml = demo + QStringLiteral("/xml");
            QDir(demo).mkpath(QStringLiteral("xml"));
            core::state().bSendDcla = true;
            core::state().mConnExport->Execute(QStringLiteral("update company set SENDDECL=1, PATHXML=?"),
                                               {QDir::toNativeSeparators(xml)});
            window->SSCommand2_Click();
            ASSERT_TRUE(QDir(xml).removeRecursively());
            own.Execute(QStringLiteral("update short_hdr set status='O' where transno='DEMO000000001'"));
            window->SetData();
            boxes->clear();
        }
        if (c.trouble == Trouble::Busy) {
            holder.Open(own.ConnectionString());
            platform::SetBusyWaitLimit(std::chrono::milliseconds(200));
        }

        QStringList behind;  // the moments the send window was not in front
        const auto check = [&](const QString& when) { behind << paperless_test::NotInFront(area, frame, when); };
        const auto editorInFront = [&] {
            if (c.activate)
                area.setActiveSubWindow(editor);
            editor->raise();
        };
        boxes->shown = [&] {
            holding.reset();  // the other connection lets go once the user is told
            editorInFront();
        };
        boxes->closed = [&] { check(QStringLiteral("after the message ") + boxes->texts().last()); };
        int counts = 0;
        QObject::connect(&window->mRun, &SendReceive::Context::documentsProgress, [&](int done, int total) {
            ++counts;
            editorInFront();
            check(QStringLiteral("documents %1/%2").arg(done).arg(total));
            if (c.trouble == Trouble::Lost && counts == 1)
                own.Execute(QStringLiteral("update SEND_LOCK set RUNID='THEIRS', WORKSTATION='WSB'"));
            if (c.trouble == Trouble::Busy && done == 0 && total == 0 && !holding)
                holding.emplace(holder);  // its write lock, until the user is told
        });
        QObject::connect(&window->mRun, &SendReceive::Context::runningChanged, [&](bool running) {
            if (running)
                check(QStringLiteral("when the run starts"));
        });
        // The editor was raised before Send/Receive was pressed (the send window still active).
        editor->raise();
        window->SSCommand2_Click();
        check(QStringLiteral("after the run"));
        holding.reset();
        platform::SetBusyWaitLimit(std::chrono::milliseconds(5000));
        EXPECT_GT(counts, 0) << "the run counted its documents";
        if (c.messages > 0) {
            ASSERT_EQ(boxes->texts().size(), c.messages) << boxes->texts().join(u'|').toStdString();
        }
        if (c.takeOver) {
            EXPECT_TRUE(boxes->texts().first().contains(QStringLiteral(u"ต้องการส่งข้อมูลจากเครื่องนี้แทนหรือไม่")))
                << boxes->texts().first().toStdString();
        }
        for (const QString& says : c.says)
            EXPECT_TRUE(boxes->texts().join(u'|').contains(says))
                << says.toStdString() << " not in " << boxes->texts().join(u'|').toStdString();
        // The run's end: done only where it did all; a PDF not written or a failed send is named.
        // (The second press of the archive case records customs' acceptance, whose amended PDF the
        // demo, without a PDF program, cannot write.)
        if (c.trouble == Trouble::None || c.trouble == Trouble::Archive) {
            EXPECT_TRUE(boxes->texts().last().startsWith(QStringLiteral(u"save PDF file ของใบขนขาออกที่ปรับแล้วไม่สำเร็จ")))
                << boxes->texts().last().toStdString();
        }
        if (c.trouble == Trouble::FailedSends) {
            EXPECT_TRUE(boxes->texts().last().startsWith(QStringLiteral(u"Log ของ VAN แจ้งว่าส่งเอกสาร 1 ฉบับไม่สำเร็จ")))
                << boxes->texts().last().toStdString();
        }
        EXPECT_TRUE(behind.isEmpty()) << behind.join(u'\n').toStdString();

        // Once the run is over the user may go to the editor again.
        area.setActiveSubWindow(editor);
        editor->raise();
        EXPECT_EQ(area.activeSubWindow(), editor);
        EXPECT_EQ(area.subWindowList(QMdiArea::StackingOrder).last(), editor);
        platform::SetPrompter(prompter);
    }
}

TEST_F(DemoSendTest, QueuedDemoDeclarationBecomesSent)
{
    const QString demo = OpenQueuedDemo();
    const core::ProgramState& s = core::state();
    SendRun::Run({QStringLiteral("DEMO000000001")}, QString(), {});

    EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว")});
    const platform::Recordset hdr =
        s.mConnOwn->Query(QStringLiteral("select * from short_hdr where transno='DEMO000000001'"));
    EXPECT_EQ(hdr.Field(QStringLiteral("STATUS")).toString(), QStringLiteral("W"));
    EXPECT_EQ(s.mConnOwn->Query(QStringLiteral("select * from tblLogSent")).RecordCount(), 1);
    EXPECT_EQ(QDir(demo + QStringLiteral("/van/sent")).entryList(QDir::Files).size(), 1);
    // The stand-in placed the customs' acceptance for the response reader.
    EXPECT_EQ(QDir(demo + QStringLiteral("/van/in")).entryList({QStringLiteral("*.xml")}, QDir::Files).size(), 1);
}

}  // namespace
