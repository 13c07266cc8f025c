// The reference download window and the Internet access dialog, driven through their handlers
// against a local server.
#include "refdownload/HttpServer.h"
#include "refdownload/LineBuilder.h"
#include "core/mdINIBas.h"
#include "platform/Codec874.h"
#include "ui/ModalDialog.h"
#include "platform/UserSettings.h"
#include "refdownload/RefFiles.h"
#include "refdownload/windows/frmGetRef.h"
#include "refdownload/windows/frmSetInetAccess.h"
#include "schema/DemoRefSite.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "platform/BusyWait.h"
#include "ui/QtPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

using testing_support::FixedLine;
using testing_support::HttpAnswer;
namespace mb = platform::mb;

namespace {

// Runs whole downloads and imports by calling the window's handlers directly, with a local HTTP
// server as the web site and a scripted prompter answering the message boxes. A test sets the
// server's answers, opens the window through open(), ticks Check4 for the rfunt file and calls a
// command; it then checks the requests sent, the closing message, the rows stored and the files
// left. Commands run to their end before they return, so a click meant for the middle of an import
// is queued on a timer or raised from a statement hook. Closed windows go away only when
// flushDeletes() delivers their deferred deletion.
QString s(const char* t) { return QString::fromUtf8(t); }

// Two fixed-width lines, KGM and C62, so an import of this file stores 2 rows. The code fills
// positions 1 to 3 and the name starts at 4. The line is laid out as text first and turned into
// bytes last.
QByteArray unitFile()
{
    return platform::ToAnsi(FixedLine({{1, s("KGM")}, {4, s("กิโลกรัม")}, {39, s("01012556")}}, 60) + s("\r\n")
                            + FixedLine({{1, s("C62")}, {4, s("ชิ้น")}}, 60) + s("\r\n"));
}

// For a person to look at: when WEXIL_WINDOW_SHOTS names a folder, a closing message drawn as the
// program draws it, in the middle of a screen of 1024x768 and one of 1280x800.
void shots(const QString& name, const QString& text)
{
    // Without the variable nothing is drawn, so ordinary runs write no pictures.
    const QString folder = qEnvironmentVariable("WEXIL_WINDOW_SHOTS");
    if (folder.isEmpty())
        return;
    for (const QSize screen : {QSize(1024, 768), QSize(1280, 800)}) {
        QMessageBox box;
        // The same preparation as in the program gives the box its look; show() is used rather
        // than exec(), which would wait here for a click.
        ui::PrepareMessageBox(box, text, mb::OKOnly | mb::Exclamation, QString());
        box.addButton(QMessageBox::Ok);
        box.show();
        // The box is laid out and painted by events, so a few rounds must pass before it is
        // grabbed.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const QPixmap boxShot = box.grab();
        QPixmap shot(screen);
        shot.fill(Qt::darkGray);
        QPainter painter(&shot);
        // Centres the box: one 300 wide on the 1024 screen starts at (1024 - 300) / 2 = 362.
        const QPoint at((screen.width() - boxShot.width()) / 2, (screen.height() - boxShot.height()) / 2);
        painter.drawPixmap(at, boxShot);
        // Painting has to end before the pixmap is saved.
        painter.end();
        // The screen width ends the file name, so the two sizes do not overwrite each other.
        shot.save(QStringLiteral("%1/%2-%3.png").arg(folder, name).arg(screen.width()));
    }
}

// Fixture that ties one window to one local server, a folder rf for the downloaded files and a
// database whose rfunt table starts empty. A window may delete itself during a test, which is why
// it is held by a QPointer.
class WindowTest : public testing_support::DbEnv {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the lines below already use the test folder and the
        // reference database.
        DbEnv::SetUp();
        QDir(folder()).mkpath(s("rf"));
        rf = path(s("rf"));
        // The row counts checked later are then those of the test's own import.
        ref().Execute(s("delete from rfunt"));
        // Keeps the fallback address on the local server, so no test reaches out to a real site.
        refdownload::SetBuiltInDownloadAddress(server.root() + s("/builtin/"));
        // The callback is shared by all windows and captures this fixture; TearDown must take it
        // away before the fixture is gone.
        frmGetRef::GoodsUnitsImported = [this] { ++refreshes; };
        site = server.root() + s("/Download/File/");
    }
    void TearDown() override
    {
        // Does nothing when the window has already deleted itself, as the QPointer is then null.
        // The window goes before the database environment does.
        delete w.data();
        frmGetRef::GoodsUnitsImported = nullptr;
        ui::SetModalHook({});
        DbEnv::TearDown();
    }
    // Loads the form as the program does, then replaces the folder and address it read with those
    // of the test. A test that needs other settings changes them after this call. It does not
    // delete an earlier window, so a loop has to get rid of that one first.
    void open()
    {
        w = new frmGetRef;
        w->Form_Load();
        w->Text1->setText(rf);
        w->Text2->setText(site);
        // Setting Text2 above counts as an edit; without this reset a run would write the address
        // to download.ini.
        w->mAddrChanged = false;
        w->Inet1.TimeoutMs = 3000;
    }
    // A closing window is deleted through a posted event that plain calls never deliver. Sending
    // it here makes w null; until then the labels of a closed window can still be read.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The page is set under ?M=D because the run asks for the listing folder with that query
    // added.
    void listing(const QByteArray& page) { server.set(s("/Download/File/?M=D"), {200, page, 0, false}); }
    int rfuntRows() { return ref().Query(s("select count(*) as n from rfunt")).Field(s("n")).toInt(); }

    testing_support::HttpServer server;
    QPointer<frmGetRef> w;
    QString rf, site;
    int refreshes = 0;
};

TEST_F(WindowTest, OpeningReadsItsSettings)
{
    w = new frmGetRef;
    // Called without open(), so the values checked are those the form finds by itself.
    w->Form_Load();
#ifdef Q_OS_WIN
    EXPECT_EQ(w->Text1->text(), s("C:\\RF"));
#else
    EXPECT_EQ(w->Text1->text(), folder() + s("/rf")) << "a folder of the program folder where drives have no letters";
#endif
    EXPECT_EQ(w->Text2->text(), refdownload::BuiltInDownloadAddress());
    EXPECT_EQ(w->Inet1.AccessType, 1);
    EXPECT_FALSE(w->mAddrChanged);
    EXPECT_EQ(w->windowTitle(), s("รับข้อมูลจากกรมศุล"));
    for (QCheckBox* off : {w->Check5, w->Check8, w->Check9, w->Check11})
        EXPECT_FALSE(off->isEnabled());
    for (QCheckBox* hidden : {w->SSCheck4, w->SSCheck1, w->SSCheck6})
        EXPECT_TRUE(hidden->isHidden());
    EXPECT_EQ(w->Label2.size(), 19);
    // Fits the smallest screens.
    EXPECT_LE(w->minimumSizeHint().width(), 1024);
    // 740 leaves 28 of the 768 rows of a small screen for the window frame and the like.
    EXPECT_LE(w->minimumSizeHint().height(), 740);
    EXPECT_LE(w->size().width(), 1024);
    EXPECT_LE(w->size().height(), 740);
    // The settings are read in Form_Load, so the next set needs a new window.
    delete w.data();

    writeFile(s("download.ini"), "[WEBSITE]\r\nDOWNLOAD=http://site/x/\r\nInetAccessType=2\r\nProxy=proxy:3128\r\n");
    // The folder comes from the user settings, while address, access type and proxy come from
    // download.ini.
    platform::SaveSetting(s("VIZADAROD"), s("REFDIR"), s("DIRNAME"), rf);
    w = new frmGetRef;
    w->Form_Load();
    EXPECT_EQ(w->Text1->text(), rf);
    EXPECT_EQ(w->Text2->text(), s("http://site/x/"));
    EXPECT_EQ(w->Inet1.AccessType, 2);
    EXPECT_EQ(w->Inet1.Proxy, s("proxy:3128"));
    EXPECT_TRUE(prompter->prompts.isEmpty());
    delete w.data();

    // An access type that is no number is reported and leaves the type as it was.
    writeFile(s("download.ini"), "[WEBSITE]\r\nInetAccessType=x\r\n");
    w = new frmGetRef;
    w->Form_Load();
    EXPECT_EQ(w->Inet1.AccessType, 1);
    // A single message, naming the form and the procedure, and the form still opens.
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->prompts[0].text.contains(s("(Form) frmGetRef::Sub Form_Load")));
}

TEST_F(WindowTest, DownloadRunFetchesListedFilesAndImportsThem)
{
    writeFile(s("download.ini"), "[WEBSITE]\r\nDOWNLOAD=keep\r\n");
    // Three links: a column sort, the parent folder and the file itself. Only the last one belongs
    // to a ticked box, and its tag is in capitals on purpose.
    listing("<a href=\"?N=D\">Name</a><a href=\"/Download/\">Up</a><A HREF=\"RFUNT.TXT\">RFUNT.TXT</A>");
    server.set(s("/Download/File/RFUNT.TXT"), {200, unitFile(), 0, false});
    writeFile(s("rf/rfunt.zip"), "an old archive the run deletes");
    open();
    w->Check4->setChecked(true);
    w->SSCommand4_Click();
    EXPECT_EQ(server.requests, (QStringList{s("/Download/File/?M=D"), s("/Download/File/RFUNT.TXT")}));
    // The first entry stands for the text before the first link and the second for the sort link,
    // cut at its question mark. /Download/ lost its leading slash in the parse and was joined to
    // the listing folder, so it reads as a subfolder.
    EXPECT_EQ(w->mLinks, (QStringList{QString(), QString(), site + s("Download/"), site + s("RFUNT.TXT")}));
    EXPECT_EQ(rfuntRows(), 2);
    // The callback comes once for the import, not once per stored line.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(prompter->lastText(),
              s("รับข้อมูลเรียบร้อยแล้ว\n\n") + site + s("RFUNT.TXT: download แล้ว\nrfunt: รับข้อมูล 2 รายการ"));
    EXPECT_EQ(prompter->prompts.last().icon(), mb::Information) << "a success report is information";
    EXPECT_EQ(w->Label2[8]->text(), s("2 records"));
    EXPECT_TRUE(w->Label2[8]->font().italic());
    EXPECT_FALSE(QFile::exists(path(s("rf/rfunt.zip"))));
    EXPECT_EQ(platform::GetSetting(s("VIZADAROD"), s("REFDIR"), s("DIRNAME")), rf);
    // The address was not edited: download.ini keeps its own.
    EXPECT_EQ(readFile(s("download.ini")), QByteArray("[WEBSITE]\r\nDOWNLOAD=keep\r\n"));
    // The window has closed but still exists up to here; checks on its labels must stay above this
    // line.
    flushDeletes();
    EXPECT_TRUE(w.isNull());
}

TEST_F(WindowTest, ASlowDownloadKeepsTheWindowLiveAndCountsItsBytes)
{
    writeFile(s("download.ini"), "[WEBSITE]\r\nDOWNLOAD=keep\r\n");
    listing("<A HREF=\"RFUNT.TXT\">RFUNT.TXT</A>");
    QByteArray big;
    // 8000 lines that repeat the same two unit codes: the download is large, yet the table ends
    // with 2 rows.
    for (int i = 0; i < 4000; ++i)
        big += unitFile();
    server.set(s("/Download/File/RFUNT.TXT"), {200, big, 100, false, 400});
    open();
    w->Check4->setChecked(true);
    int ticks = 0;
    QStringList seen;
    QTimer watch;
    // Samples the status text every 5 ms and keeps it only when it changed. The timer can fire
    // only if the download lets events through, since the command below does not return before the
    // end.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ++ticks;
        const QString text = w->Label3->text();
        if (seen.isEmpty() || seen.last() != text)
            seen.append(text);
    });
    watch.start(5);
    w->SSCommand4_Click();
    watch.stop();
    EXPECT_GT(ticks, 10) << "events are processed while the site is slow";
    // Rounds up to whole KB, as the window does: 1025 bytes would read 2.
    const QString kb = QLocale::c().toString((big.size() + 1023) / 1024);
    // The address and the bracket are escaped because they hold characters with a meaning in a
    // pattern. The match has to cover a whole status text; only the bytes received so far are left
    // open.
    const QRegularExpression counting(QRegularExpression::escape(s("กำลัง download ") + site + s("RFUNT.TXT ("))
                                      + s("\\d+ / ") + kb + s(" KB\\)"));
    EXPECT_GE(seen.indexOf(counting), 0) << "the status line counts the bytes: " << qPrintable(seen.join(u'|'));
    EXPECT_EQ(rfuntRows(), 2);
}

TEST(DownloadCount, Texts)
{
    // A total of -1 means the length is unknown, and only the received part is shown. Parts of a
    // KB round up, so 1 byte gives 1 while 0 stays 0, and 5000000 / 1024 = 4882.8 gives 4883.
    EXPECT_EQ(refdownload::DownloadCountText(0, -1), s("(0 KB)"));
    EXPECT_EQ(refdownload::DownloadCountText(1, -1), s("(1 KB)"));
    EXPECT_EQ(refdownload::DownloadCountText(2048, 4096), s("(2 / 4 KB)"));
    EXPECT_EQ(refdownload::DownloadCountText(5000000, 5000000), s("(4883 / 4883 KB)"));
}

TEST_F(WindowTest, EditedAddressIsStoredAndMissingFilesReported)
{
    writeFile(s("download.ini"), "[WEBSITE]\r\nDOWNLOAD=old\r\n");
    listing("<a href=\"RFUNT.TXT\">RFUNT.TXT</a>");
    open();
    // Text set after open() counts as the user's edit. The trailing space is dropped before the
    // address is stored.
    w->Text2->setText(site + s(" "));
    w->Check4->setChecked(true);
    w->SSCommand4_Click();
    EXPECT_EQ(mdINIBas::GetPrivateProfileString(s("WEBSITE"), s("DOWNLOAD"), QString(), refdownload::DownloadIniPath()),
              site);
    // The server has no answer for RFUNT.TXT, so the report has one line for the failed download
    // and one for the import that found no file.
    EXPECT_EQ(prompter->lastText(),
              s("รับข้อมูลเรียบร้อยแล้ว\n\n") + site + s("RFUNT.TXT: ไม่พบ file บน Web site\nrfunt: ไม่พบ file"));
    EXPECT_EQ(prompter->prompts.last().icon(), mb::Exclamation);
    EXPECT_EQ(rfuntRows(), 0);
}

TEST_F(WindowTest, WithoutALinkTheBuiltInAddressIsAsked)
{
    // OTHER.TXT fits no ticked box, so the run falls back to the built-in address with the plain
    // base name, rfunt.txt.
    listing("<a href=\"OTHER.TXT\">x</a>");
    server.set(s("/builtin/rfunt.txt"), {200, unitFile(), 0, false});
    open();
    w->Check4->setChecked(true);
    w->SSCommand4_Click();
    EXPECT_EQ(server.requests.last(), s("/builtin/rfunt.txt"));
    EXPECT_EQ(rfuntRows(), 2);
}

TEST_F(WindowTest, LinksToAnotherHostAreNotFollowed)
{
    listing("<a href=\"http://elsewhere.invalid/RFUNT.TXT\">x</a>");
    open();
    w->Check4->setChecked(true);
    w->SSCommand4_Click();
    // Only the listing was asked for: the link is turned down before any connection, and the
    // report names it.
    EXPECT_EQ(server.requests, QStringList{s("/Download/File/?M=D")});
    EXPECT_TRUE(prompter->lastText().contains(s("http://elsewhere.invalid/RFUNT.TXT: ไม่ใช่ file ของ Web site ที่กำหนด")));
}

TEST_F(WindowTest, LinksLeavingTheListingFolderAreNotFollowed)
{
    // Both files exist on the server, so a link that was followed would succeed and be noticed.
    server.set(s("/rfunt.txt"), {200, unitFile(), 0, false});
    server.set(s("/Download/rfunt.txt"), {200, unitFile(), 0, false});
    // Besides plain steps upward, the list has percent-encoded dots and slash, a backslash and a
    // harmless-looking ./ form.
    for (const char* link : {"../../rfunt.txt", "../rfunt.txt", "sub/../../rfunt.txt", "%2e%2e/rfunt.txt",
                             "./rfunt.txt", "..%2frfunt.txt", "..\\rfunt.txt"}) {
        SCOPED_TRACE(link);
        // The server and the prompter keep their records across passes, so both are emptied first.
        server.requests.clear();
        prompter->clear();
        listing(QByteArray("<a href=\"") + link + "\">x</a>");
        open();
        w->Check4->setChecked(true);
        w->SSCommand4_Click();
        EXPECT_EQ(server.requests, QStringList{s("/Download/File/?M=D")});
        // Which of the two refusals appears depends on the form of the link: the address may be
        // outside the folder, or the file name itself may be unacceptable.
        EXPECT_TRUE(prompter->lastText().contains(s("ไม่รับ link ที่อยู่นอก folder ของ Web site ที่กำหนด"))
                    || prompter->lastText().contains(s("ไม่รับชื่อ file นี้")))
            << prompter->lastText().toStdString();
        EXPECT_FALSE(prompter->lastText().contains(s("download แล้ว")));
        EXPECT_EQ(prompter->prompts.last().icon(), mb::Exclamation);
        EXPECT_EQ(rfuntRows(), 0);
        delete w.data();
    }
    // The address checks themselves.
    const QString folder = s("http://site/Download/File/");
    EXPECT_TRUE(refdownload::LinkInFolder(folder + s("RFUNT.TXT"), folder));
    // The query of the listing address takes no part in the comparison, and a deeper folder still
    // counts as inside.
    EXPECT_TRUE(refdownload::LinkInFolder(folder + s("sub/RFUNT.TXT"), folder + s("?M=D")));
    // Scheme and host compare without regard to case, and port 80 equals no port for http.
    EXPECT_TRUE(refdownload::LinkInFolder(s("HTTP://SITE:80/Download/File/RFUNT.TXT"), folder));
    // Refused although it leads back into the same folder: a step upward is not resolved, it is
    // turned down.
    EXPECT_FALSE(refdownload::LinkInFolder(folder + s("../File/RFUNT.TXT"), folder));
    // Files begins with File, but the folder must match up to its slash.
    EXPECT_FALSE(refdownload::LinkInFolder(s("http://site/Download/Files/RFUNT.TXT"), folder));
    EXPECT_FALSE(refdownload::LinkInFolder(s("http://site:8080/Download/File/RFUNT.TXT"), folder));
    EXPECT_FALSE(refdownload::LinkInFolder(s("https://site/Download/File/RFUNT.TXT"), folder));
    // The folder address alone names no file in it.
    EXPECT_FALSE(refdownload::LinkInFolder(folder, folder));
}

TEST_F(WindowTest, ListingThatFailsEndsTheRun)
{
    writeFile(s("download.ini"), "[WEBSITE]\r\nDOWNLOAD=old\r\n");
    // No listing was set on the server, so the first request already fails.
    open();
    w->Text2->setText(site);  // edited, but the run ends before it is stored
    w->Check4->setChecked(true);
    w->SSCommand4_Click();
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().startsWith(s("ไม่สามารถ download file ได้\n")));
    // After the failure the status line is empty and the commands work again, so the user can
    // correct the address and retry.
    EXPECT_EQ(w->Label3->text(), QString());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(w->SSCommand4->isEnabled());
    EXPECT_EQ(readFile(s("download.ini")), QByteArray("[WEBSITE]\r\nDOWNLOAD=old\r\n"));
    // Not even INDEX.HTM is left behind.
    EXPECT_TRUE(QDir(rf).entryList(QDir::Files).isEmpty());
}

TEST_F(WindowTest, FolderChecks)
{
    open();
    struct Case {
        QString folder, message;
    };
    // A folder of blanks counts as none given. The second one is reported without the trailing
    // backslash it was entered with.
    const QList<Case> cases{{s("   "), s("โปรดใส่ชื่อ directory ที่เก็บข้อมูล text file ด้วย")},
                            {path(s("none")) + s("\\"), s("ไม่พบ directory ") + path(s("none"))}};
    for (const Case& c : cases) {
        // Download and import make the same check, so both handlers run through the same cases.
        for (auto handler : {&frmGetRef::SSCommand4_Click, &frmGetRef::SSCommand1_Click}) {
            prompter->clear();
            w->Text1->setText(c.folder);
            (w->*handler)();
            ASSERT_EQ(prompter->prompts.size(), 1);
            EXPECT_EQ(prompter->lastText(), c.message);
            EXPECT_EQ(prompter->prompts[0].icon(), mb::Critical);
            EXPECT_TRUE(w->Text1->isEnabled());
            EXPECT_TRUE(w->SSCommand1->isEnabled());
        }
    }
    // The check comes before any request and before the folder is stored in the user settings.
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_TRUE(platform::GetSetting(s("VIZADAROD"), s("REFDIR"), s("DIRNAME")).isEmpty());
}

TEST_F(WindowTest, ImportWithoutBoxesStoresTheFolderAndCloses)
{
    open();
    // The trailing slash is removed before the folder is stored.
    w->Text1->setText(rf + s("/"));
    w->SSCommand1_Click();
    EXPECT_EQ(prompter->lastText(), s("รับข้อมูลเรียบร้อยแล้ว"));
    EXPECT_EQ(platform::GetSetting(s("VIZADAROD"), s("REFDIR"), s("DIRNAME")), rf);
    flushDeletes();
    EXPECT_TRUE(w.isNull());
}

TEST_F(WindowTest, CancelDuringTheImport)
{
    writeFile(s("rf/rfunt.txt"), unitFile());
    open();
    w->Check4->setChecked(true);
    // The answer must be queued before the import starts, as the question comes up inside it.
    prompter->answer(mb::Yes);
    // The timer is due at once but fires only when the import first processes events, so the
    // cancel arrives in the middle of it.
    QTimer::singleShot(0, w, [this] { w->SSCommand2_Click(); });
    w->SSCommand1_Click();
    ASSERT_EQ(prompter->prompts.size(), 2);  // the question, then what the cancel left
    EXPECT_EQ(prompter->prompts[0].text, s("ต้องการยกเลิกการรับข้อมูล ?"));
    EXPECT_EQ(prompter->prompts[0].buttons(), mb::YesNo);
    EXPECT_TRUE(prompter->prompts[1].text.startsWith(s("ยกเลิกการรับข้อมูลแล้ว")));
    EXPECT_EQ(rfuntRows(), 0);
    // The counter had already moved to 1 when the cancel took hold, though the table ends with no
    // rows.
    EXPECT_EQ(w->Label2[8]->text(), s("1 records"));
    EXPECT_EQ(refreshes, 0);
}

// A cancel confirmed after some lines were stored keeps them, and the window says so before it
// closes: how many lines of which file are in, that the rest of the data is the old one, and that
// the file is to be imported again. A cancel before any line was stored says nothing changed.
TEST_F(WindowTest, ACancelledImportTellsWhatItStored)
{
    // Five lines, so that a cancel after three still leaves some that are not imported.
    QString units;
    for (const char* code : {"KGM", "C62", "PCE", "BOX", "SET"})
        units += FixedLine({{1, s(code)}, {4, s("หน่วย")}}, 60) + s("\r\n");
    writeFile(s("rf/rfunt.txt"), platform::ToAnsi(units));
    const struct {
        int storedBeforeTheClick;
        QStringList told;  // what the closing message says, in order
        int refreshes;
    } cases[] = {
        {0, {s("ยกเลิกการรับข้อมูลแล้ว"), s("ยังเป็นข้อมูลเดิมทั้งหมด"), s("rfunt: ยกเลิก หลังรับข้อมูล 0 รายการ")}, 0},
        {3,
         {s("ยกเลิกการรับข้อมูลแล้ว"), s("แฟ้มรหัสหน่วยสินค้า (rfunt)"), s("เข้าระบบแล้ว 3 รายการ"),
          s("ข้อมูลใหม่ 3 รายการ ที่เหลือยังเป็นข้อมูลเดิม"), s("รับข้อมูลจาก file นี้ใหม่อีกครั้ง"), s("rfunt: ยกเลิก หลังรับข้อมูล 3 รายการ")},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedBeforeTheClick);
        ref().Execute(s("delete from rfunt"));
        prompter->clear();
        refreshes = 0;
        open();
        w->Check4->setChecked(true);
        prompter->answer(mb::Yes);
        // The click on the cancel command comes once the lines before it were sent.
        int inserts = 0;
        // The hook sees the statements of the import and counts the inserts into rfunt. For the
        // case 0 the condition holds at the first statement; for the case 3 it holds at the third
        // insert, which is still carried out, so 3 rows stay.
        platform::SetStatementHooks(
            [&](platform::Connection&, const QString& sql) {
                if (sql.startsWith(s("insert into rfunt")))
                    ++inserts;
                // The flag stands for the click. Once the cancel is confirmed it is not raised
                // again, so the question is asked a single time.
                if (inserts >= c.storedBeforeTheClick && !w->mCancelImport)
                    w->mCancelAsked = true;
            },
            {});
        w->SSCommand1_Click();
        // The hook refers to variables of this pass and must go before they do; it is also removed
        // ahead of the first ASSERT, which could leave the test.
        platform::SetStatementHooks({}, {});
        ASSERT_EQ(prompter->prompts.size(), 2) << prompter->texts().join(s(" | ")).toStdString();
        EXPECT_EQ(prompter->prompts[0].text, s("ต้องการยกเลิกการรับข้อมูล ?"));
        const QString told = prompter->prompts[1].text;
        qsizetype at = 0;
        for (const QString& part : c.told) {
            const qsizetype found = told.indexOf(part, at);
            EXPECT_GE(found, 0) << "not told, or not in its place: " << part.toStdString() << "\n"
                                << told.toStdString();
            // The next part is searched for from here on, which checks the order. The maximum
            // keeps the position when a part was not found and found is -1.
            at = std::max(at, found);
        }
        EXPECT_EQ(prompter->prompts[1].icon(), mb::Exclamation);
        EXPECT_EQ(prompter->prompts[1].buttons(), mb::OKOnly);
        EXPECT_EQ(rfuntRows(), c.storedBeforeTheClick);
        EXPECT_EQ(refreshes, c.refreshes) << "the editor's unit list shows the stored units";
        flushDeletes();
        EXPECT_TRUE(w.isNull()) << "the window closes";
        shots(QStringLiteral("ref-cancel-%1").arg(c.storedBeforeTheClick), told);
    }
}

// While a file is imported the user's input reaches only the cancel command: a click on another
// window's command (the editor's picker) or on the window's own folder picker runs nothing inside
// the import, and the cancel question comes once the lines before it are stored (No goes on).
TEST_F(WindowTest, OnlyTheCancelCommandTakesInputDuringTheImport)
{
    writeFile(s("rf/rfunt.txt"), unitFile());
    open();
    w->Check4->setChecked(true);
    // The clicks below are sent to real widgets, so both windows are shown.
    w->show();
    QWidget other;
    auto* picker = new QPushButton(s("เลือกใบขน"), &other);
    other.show();
    bool pickerRan = false;
    QObject::connect(picker, &QPushButton::clicked, [&] { pickerRan = true; });
    // What the boxes see of the import: its transaction open or not.
    class Watching : public testing_support::ScriptedPrompter {
    public:
        // The scripted prompter still gives the answers and keeps the texts; this class only notes
        // the state of the transaction before it passes a call on.
        std::shared_ptr<testing_support::ScriptedPrompter> inner;
        std::function<bool()> open;
        QList<bool> openAt;
        int msgBox(const QString& text, int style, const QString& title) override
        {
            openAt << open();
            return inner->msgBox(text, style, title);
        }
        QString folder(const QString& title, const QString& start) override
        {
            openAt << open();
            return inner->folder(title, start);
        }
    };
    auto watching = std::make_shared<Watching>();
    watching->inner = prompter;
    watching->open = [this] { return ref().InTransaction(); };
    // The earlier prompter is kept and put back after the import, because the watcher calls into
    // this test's window and database.
    const auto before = platform::SetPrompter(watching);
    prompter->answer(mb::No);  // to the cancel question: the import goes on
    bool clicked = false;
    QTimer::singleShot(0, w, [&] {
        // Remembers whether the clicks really fell inside the import's transaction; outside it the
        // test would prove nothing.
        clicked = ref().InTransaction();
        QTest::mouseClick(picker, Qt::LeftButton);
        QTest::keyClick(picker, Qt::Key_Space);
        // Had the folder picker run, it would have asked the watcher for a folder and added a
        // third entry to openAt.
        QTest::mouseClick(w->SSCommand3, Qt::LeftButton);
        QTest::mouseClick(w->SSCommand2, Qt::LeftButton);
    });
    w->SSCommand1_Click();
    platform::SetPrompter(before);
    ASSERT_TRUE(clicked) << "the clicks came outside the import's transaction";
    EXPECT_FALSE(pickerRan) << "another window's command ran inside the import";
    ASSERT_EQ(prompter->texts(),
              (QStringList{s("ต้องการยกเลิกการรับข้อมูล ?"), s("รับข้อมูลเรียบร้อยแล้ว\n\nrfunt: รับข้อมูล 2 รายการ")}));
    // Two boxes, the question and the closing report, both with no transaction open: a box waits
    // for the user, and the stored lines must not hang on that wait.
    EXPECT_EQ(watching->openAt, (QList<bool>{false, false})) << "a box shown inside the import's transaction";
    EXPECT_EQ(rfuntRows(), 2);
}

TEST_F(WindowTest, CloseWhenIdleAsksNothing)
{
    open();
    w->show();
    // With no import running there is nothing to cancel, and the same command closes the window.
    w->SSCommand2_Click();
    EXPECT_TRUE(prompter->prompts.isEmpty());
    flushDeletes();
    EXPECT_TRUE(w.isNull());
}

TEST_F(WindowTest, AccessDialogStoresOnlyChanges)
{
    writeFile(s("download.ini"), "[WEBSITE]\r\nDOWNLOAD=x\r\n");
    open();
    QStringList shown;
    // The hook takes the place of the dialog's own event loop: it works the dialog through its
    // handlers and returns the result. The cast holds because this command opens frmSetInetAccess,
    // whose object name is checked further down.
    ui::SetModalHook([&](QDialog& d) {
        auto& dialog = static_cast<frmSetInetAccess&>(d);
        shown.append(d.objectName());
        EXPECT_TRUE(dialog.Option1->isChecked());
        EXPECT_FALSE(dialog.Text1->isEnabled());
        dialog.CancelButton_Click();
        return int(QDialog::Rejected);
    });
    w->SSCommand5_Click();
    EXPECT_EQ(readFile(s("download.ini")), QByteArray("[WEBSITE]\r\nDOWNLOAD=x\r\n"));

    // Confirming without a change must leave download.ini byte for byte as it was, with no new
    // keys.
    ui::SetModalHook([&](QDialog& d) {
        auto& dialog = static_cast<frmSetInetAccess&>(d);
        dialog.OKButton_Click();  // confirmed unchanged
        return int(QDialog::Accepted);
    });
    w->SSCommand5_Click();
    EXPECT_EQ(readFile(s("download.ini")), QByteArray("[WEBSITE]\r\nDOWNLOAD=x\r\n"));

    ui::SetModalHook([&](QDialog& d) {
        auto& dialog = static_cast<frmSetInetAccess&>(d);
        dialog.Option2->setChecked(true);
        // Setting the button from code does not send its click signal, so the handler that enables
        // the proxy field is called by hand.
        dialog.Option2_Click();
        EXPECT_TRUE(dialog.Text1->isEnabled());
        dialog.Text1->setText(s("127.0.0.1:3128"));
        dialog.OKButton_Click();
        return int(QDialog::Accepted);
    });
    w->SSCommand5_Click();
    EXPECT_EQ(shown, QStringList{s("frmSetInetAccess")});
    EXPECT_EQ(w->Inet1.AccessType, 2);
    EXPECT_EQ(w->Inet1.Proxy, s("127.0.0.1:3128"));
    const QString ini = refdownload::DownloadIniPath();
    EXPECT_EQ(mdINIBas::GetPrivateProfileString(s("WEBSITE"), s("InetAccessType"), QString(), ini), s("2"));
    EXPECT_EQ(mdINIBas::GetPrivateProfileString(s("WEBSITE"), s("Proxy"), QString(), ini), s("127.0.0.1:3128"));
}

TEST(InetAccessDialog, PresetAndSwitch)
{
    refdownload::Inet inet;
    // A type of 0 is shown as the second option, and OK then writes 2 back into inet.
    inet.AccessType = 0;
    inet.Proxy = QStringLiteral("p:1");
    {
        frmSetInetAccess d(inet);
        EXPECT_EQ(d.windowTitle(), s("กำหนดการเชื่อมต่อ Internet"));
        EXPECT_TRUE(d.Option2->isChecked());
        EXPECT_TRUE(d.Text1->isEnabled());
        d.OKButton_Click();
    }
    EXPECT_EQ(inet.AccessType, 2);
    {
        frmSetInetAccess d(inet);
        d.Option1->setChecked(true);
        d.Option1_Click();
        EXPECT_FALSE(d.Text1->isEnabled());
        // Switching to the first option only disables the field; the proxy text stays and is still
        // in inet after OK, ready for a switch back.
        EXPECT_EQ(d.Text1->text(), s("p:1"));
        d.OKButton_Click();
    }
    EXPECT_EQ(inet.AccessType, 1);
    EXPECT_EQ(inet.Proxy, s("p:1"));
}

TEST_F(WindowTest, DemoSiteEndToEnd)
{
    DemoRefSite::WriteDemoSite(folder());
    EXPECT_EQ(mdINIBas::GetPrivateProfileString(s("WEBSITE"), s("DOWNLOAD"), QString(), refdownload::DownloadIniPath()),
              DemoRefSite::DownloadAddress());
    // Serves the written demo folder itself, while open() points the window at this server instead
    // of the address in download.ini.
    server.serveFolder(path(s("refsite")));
    ref().Execute(s("delete from rfpkg"));
    open();
    w->Check4->setChecked(true);
    w->SSCommand4_Click();
    EXPECT_EQ(server.requests, (QStringList{s("/Download/File/?M=D"), s("/Download/File/RFUNT.ZIP")}));
    // The archive is downloaded, unpacked into rf and imported in one run; the 6 records are the
    // units of the demo file.
    EXPECT_EQ(prompter->lastText(),
              s("รับข้อมูลเรียบร้อยแล้ว\n\n") + site + s("RFUNT.ZIP: download แล้ว\nrfunt: รับข้อมูล 6 รายการ"));
    // The Thai name has to come through archive, byte encoding and table unchanged.
    EXPECT_EQ(ref().Query(s("select * from rfunt where g_unitc='KGM'")).Field(s("G_UNITN")).toString(), s("กิโลกรัม"));
    EXPECT_TRUE(QFile::exists(path(s("rf/RFUNT.TXT"))));
}

}  // namespace

namespace {

TEST_F(WindowTest, HostileLinkNameIsRefused)
{
    // The link starts with rfunt, so it is taken for the ticked file, but its colon and backslash
    // make the name unacceptable.
    listing("<a href=\"rfunt:..\\evil\">x</a>");
    open();
    w->Check4->setChecked(true);
    w->SSCommand4_Click();
    EXPECT_EQ(server.requests, QStringList{s("/Download/File/?M=D")});
    EXPECT_TRUE(prompter->lastText().contains(s("rfunt:..\\evil: ไม่รับชื่อ file นี้")))
        << prompter->lastText().toStdString();
    // Only the saved listing is in the folder; the refused link left nothing.
    EXPECT_EQ(QDir(rf).entryList(QDir::Files), QStringList{s("INDEX.HTM")});
}

}  // namespace
