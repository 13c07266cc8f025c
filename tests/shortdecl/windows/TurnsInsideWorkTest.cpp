// Work that keeps a transaction open while the event loop turns (the workbook import drawing its
// progress, the reference import looking for its cancel, the wait for another program): a write
// another window makes meanwhile is refused and told, never part of the work's transaction; a
// close of the main window meanwhile asks nothing then and is asked once the work has ended; and
// none of the turns escapes the guard. Each kind of statement sent from a progress's turn (the
// turn the work itself makes to draw it) is refused unless it reads.
#include "shortdecl/windows/ImportFixture.h"
#include "core/modAutoErrHandler.h"
#include "paperless/windows/frmSend.h"
#include "platform/BusyWait.h"
#include "platform/Codec874.h"
#include "platform/Process.h"
#include "refdownload/LineBuilder.h"
#include "refdownload/RefImport.h"
#include "shell/windows/MDIForm1.h"
#include "support/ScriptedPrompter.h"
#include "support/TurnStatements.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace {

class TurnsInsideWorkTest : public editor_test::EditorImportTest {
protected:
    void SetUp() override
    {
        EditorImportTest::SetUp();
        window = std::make_unique<MDIForm1>();
        // A send run under way: a close of the program asks first (No, its default, keeps it).
        send = frmSend::Instance();
        send->mRunning = true;
    }
    void TearDown() override
    {
        platform::SetUnmarkedTurnHook({});
        send->mRunning = false;
        delete send;
        window.reset();
        EditorImportTest::TearDown();
    }

    int asked(const QString& text) const { return int(prompter->texts().count(text)); }
    // The workbook import of one line into the editor's declaration, through its progress turns.
    void importOneLine()
    {
        frmShort& e = open();
        const QString file = path(QStringLiteral("several.xlsx"));
        editor_test::writeXlsx(file, {{QStringLiteral("DECNO"), QStringLiteral("DECLINE"), QStringLiteral("QTY"),
                                       QStringLiteral("TOTNUMPACK"), QStringLiteral("TOTUNITPACK")},
                                      {QStringLiteral("A0011234567890"), 1, 4, 3, QStringLiteral("CT")}});
        importFile(e, file);
    }
    // The reference import of a units' file of three lines, through its progress turns.
    void importThreeUnits()
    {
        QDir(folder()).mkpath(QStringLiteral("rf"));
        QStringList lines;
        for (const char* code : {"AAA", "BBB", "CCC"})
            lines << testing_support::FixedLine({{1, QString::fromLatin1(code)},
                                                 {4, QStringLiteral("UNIT")},
                                                 {39, QStringLiteral("0101255631122599AB    ")}});
        writeFile(QStringLiteral("rf/rfunt.txt"), platform::ToAnsi(lines.join(QStringLiteral("\r\n"))));
        refdownload::ImportHooks hooks;
        hooks.cancelRequested = refdownload::RunEventsThenAsk({});
        refdownload::RefImporter importer(ref(), path(QStringLiteral("rf")), hooks);
        EXPECT_EQ(importer.GetRFUNT().outcome, refdownload::ImportReport::Imported);
    }

    std::unique_ptr<MDIForm1> window;
    frmSend* send = nullptr;
};

TEST_F(TurnsInsideWorkTest, AWriteOrACloseFromAnotherWindowWaitsForTheWork)
{
    const struct {
        const char* what;
        std::function<platform::Connection&()> conn;  // the connection the work keeps its transaction on
        QString otherWrite;                           // what another window saves there meanwhile
        QString otherStored;                          // finds that save stored
        std::function<void()> work;
        QString workStored;  // finds the work's own writes stored
    } roads[] = {
        {"the workbook import", [this]() -> platform::Connection& { return own(); },
         QStringLiteral("update vorna set EDI_USERID='OTHER' where REC_NO=2"),
         QStringLiteral("select * from vorna where REC_NO=2 and EDI_USERID='OTHER'"), [this] { importOneLine(); },
         QStringLiteral("select * from short_det where TRANSNO='ABCD000000042' and DECLINE=1")},
        {"the reference import", [this]() -> platform::Connection& { return ref(); },
         QStringLiteral("insert into rfpkg (G_UNITC, G_UNITN) values ('ZZ', 'OTHER')"),
         QStringLiteral("select * from rfpkg where G_UNITC='ZZ'"), [this] { importThreeUnits(); },
         QStringLiteral("select * from rfunt where G_UNITC='CCC'")},
        {"a wait for another program", [this]() -> platform::Connection& { return own(); },
         QStringLiteral("update vorna set EDI_USERID='WAITING' where REC_NO=2"),
         QStringLiteral("select * from vorna where REC_NO=2 and EDI_USERID='WAITING'"),
         [this] {
             platform::Transaction t(own());
             own().Execute("update vorna set EDI_USERID='WORK' where REC_NO=1");
             EXPECT_TRUE(platform::RunAndWait(QStringLiteral("sh"), QStringLiteral("-c \"sleep 0.2\""), folder()));
             t.Commit();
         },
         QStringLiteral("select * from vorna where REC_NO=1 and EDI_USERID='WORK'")},
    };
    const QString question = frmSend::EndDuringRunQuestion();
    const QString refusal = QStringLiteral(u"ยังบันทึกข้อมูลนี้ไม่ได้");
    for (const auto& road : roads) {
        SCOPED_TRACE(road.what);
        prompter->clear();
        int unmarked = 0;
        platform::SetUnmarkedTurnHook([&] { ++unmarked; });
        // At the first turn of the event loop inside the work's transaction, another window saves
        // (and tells what failed, as the windows do), and the user closes the main window.
        bool acted = false;
        bool closed = false;
        platform::Connection& conn = road.conn();
        QTimer other;
        QObject::connect(&other, &QTimer::timeout, [&] {
            if (acted || !conn.InTransaction())
                return;
            acted = true;
            other.stop();
            Step(QStringLiteral("(Form) frmOther::Save"), 10000, [&] { conn.Execute(road.otherWrite); });
            closed = window->close();
        });
        other.start(0);
        road.work();
        other.stop();
        platform::SetUnmarkedTurnHook({});

        ASSERT_TRUE(acted) << "no turn of the event loop inside the work's transaction";
        EXPECT_FALSE(conn.InTransaction());
        EXPECT_EQ(unmarked, 0) << "turns inside the work's transaction that the guard does not see";
        EXPECT_FALSE(conn.Query(road.workStored).IsEOF()) << "the work stored nothing";
        EXPECT_TRUE(conn.Query(road.otherStored).IsEOF()) << "the other window's save joined the work";
        EXPECT_EQ(prompter->texts().filter(refusal).size(), 1)
            << "the refusal was not told: " << prompter->texts().join('\n').toStdString();
        EXPECT_FALSE(closed);
        EXPECT_EQ(asked(question), 0) << "the close was asked while the work held the database";
        QElapsedTimer waited;
        waited.start();
        while (asked(question) == 0 && waited.elapsed() < 10000) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        EXPECT_EQ(asked(question), 1) << "the close was not asked after the work";
    }
}

// The workbook import's boxes (a record's totals warning, "คำเตือน") come once its transaction is
// over: another window's save while one is on screen is a save of its own, never part of the import.
TEST_F(TurnsInsideWorkTest, TheWorkbookImportShowsItsBoxesAfterItsTransaction)
{
    class Watching : public testing_support::ScriptedPrompter {
    public:
        std::shared_ptr<testing_support::ScriptedPrompter> inner;
        std::function<void(const QString&)> shown;
        int msgBox(const QString& text, int style, const QString& title) override
        {
            shown(text);
            return inner->msgBox(text, style, title);
        }
        QString openFile(const QString& title, const QString& folder, const QList<platform::FileFilter>& f) override
        {
            return inner->openFile(title, folder, f);
        }
    };
    auto watching = std::make_shared<Watching>();
    watching->inner = prompter;
    QStringList insideTheImport;
    int saves = 0;
    watching->shown = [&](const QString& text) {
        if (own().InTransaction())
            insideTheImport << text;
        // Another window saves while the box is on screen.
        if (text.startsWith(QStringLiteral(u"คำเตือน")))
            saves += Step(QStringLiteral("(Form) frmOther::Save"), 10000, [&] {
                own().Execute(QStringLiteral("update vorna set EDI_USERID='WHILEBOX' where REC_NO=2"));
            });
    };
    const auto before = platform::SetPrompter(watching);
    frmShort& e = open();
    const QString file = path(QStringLiteral("warned.xlsx"));
    editor_test::writeXlsx(file, {{QStringLiteral("DECNO"), QStringLiteral("DECLINE"), QStringLiteral("QTY"),
                                   QStringLiteral("TOTNUMPACK"), QStringLiteral("TOTUNITPACK")},
                                  {QStringLiteral("A0011234567890"), 1, 4, 3, QStringLiteral("CT")}});
    importFile(e, file);
    platform::SetPrompter(before);
    ASSERT_FALSE(prompter->texts().filter(QStringLiteral(u"คำเตือน")).isEmpty())
        << "no warning to show: " << prompter->texts().join('\n').toStdString();
    EXPECT_TRUE(insideTheImport.isEmpty())
        << "shown inside the import's transaction: " << insideTheImport.join('\n').toStdString();
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(own().InTransaction());
    EXPECT_FALSE(own().Query(QStringLiteral("select * from vorna where REC_NO=2 and EDI_USERID='WHILEBOX'")).IsEOF());
    EXPECT_FALSE(own().Query(QStringLiteral("select * from short_det where DECLINE=1")).IsEOF())
        << "the import stored nothing";
}

// The progress of a work, as the work draws it (the workbook import's line in the editor, the
// reference import's look for its cancel): at its first turn inside the work's transaction, each
// kind of statement is sent on the work's connection. Only reads go through; the work goes on and
// stores what it imported; and no turn of the progress is one the guard does not see.
TEST_F(TurnsInsideWorkTest, AProgressTurnInsideTheWorkMayOnlyRead)
{
    const struct {
        const char* what;
        std::function<platform::Connection&()> conn;
        std::function<void()> work;
        QString workStored;
    } roads[] = {
        {"the workbook import's progress", [this]() -> platform::Connection& { return own(); },
         [this] { importOneLine(); },
         QStringLiteral("select * from short_det where TRANSNO='ABCD000000042' and DECLINE=1")},
        {"the reference import's progress", [this]() -> platform::Connection& { return ref(); },
         [this] { importThreeUnits(); }, QStringLiteral("select * from rfunt where G_UNITC='CCC'")},
    };
    send->mRunning = false;  // nothing asked at a close
    for (const auto& road : roads) {
        platform::Connection& conn = road.conn();
        conn.Execute(QStringLiteral("create table t (k integer primary key, n integer)"));
        for (const testing_support::TurnStatement& c : testing_support::TurnStatements()) {
            SCOPED_TRACE(std::string(road.what) + ": " + c.what);
            conn.Execute(QStringLiteral("delete from t"));
            conn.Execute(QStringLiteral("insert into t (k, n) values (1, 0)"));
            int unmarked = 0;
            platform::SetUnmarkedTurnHook([&] { ++unmarked; });
            std::optional<platform::Error> refused;
            bool ran = false;
            bool acted = false;
            QTimer other;
            QObject::connect(&other, &QTimer::timeout, [&] {
                if (acted || !conn.InTransaction())
                    return;
                acted = true;
                other.stop();
                try {
                    c.statement(conn);
                    ran = true;
                } catch (const platform::Error& e) {
                    refused = e;
                }
            });
            other.start(0);
            road.work();
            other.stop();
            platform::SetUnmarkedTurnHook({});

            ASSERT_TRUE(acted) << "no turn of the progress inside the work's transaction";
            EXPECT_EQ(unmarked, 0) << "turns of the progress that the guard does not see";
            EXPECT_FALSE(conn.InTransaction());
            EXPECT_FALSE(conn.Query(road.workStored).IsEOF()) << "the work stored nothing";
            EXPECT_TRUE(conn.Query(QStringLiteral("select k from t where k=2")).IsEOF());
            EXPECT_EQ(conn.Query(QStringLiteral("select n from t where k=1")).Field(0).toInt(), 0);
            testing_support::ExpectTurnVerdict(c, ran, refused);
        }
    }
}

}  // namespace
