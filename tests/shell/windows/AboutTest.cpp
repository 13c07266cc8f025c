// The about box: version line, database lines per kind, the language line and System Info.
#include "core/ProgramState.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "shell/AboutInfo.h"
#include "shell/windows/frmAbout.h"
#include "support/TestDatabases.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPointer>

namespace {

// The AM and PM texts come from the system locale, so the expected strings are built from it too
// and hold on a machine with another language.
QString pm() { return QLocale::system().pmText().toUpper(); }
QString am() { return QLocale::system().amText().toUpper(); }

TEST(AboutInfo, VersionLineAndBuildDate)
{
    // 14:05:09 must turn into 02:05:09 with the PM text, and below, one second past midnight into
    // 12:00:01 with the AM text. The date 31/12 also proves that the day comes before the month,
    // which 03/03 cannot.
    const QString date = AboutInfo::BuildDateText(QDateTime(QDate(2020, 3, 3), QTime(14, 5, 9)));
    EXPECT_EQ(date, QStringLiteral("03/03/2020 02:05:09 ") + pm());
    EXPECT_EQ(AboutInfo::BuildDateText(QDateTime(QDate(2020, 12, 31), QTime(0, 0, 1))),
              QStringLiteral("31/12/2020 12:00:01 ") + am());
    // Three numbers give a version of four parts: 46 lands last, and one of the two zeros is put
    // in by the line itself.
    EXPECT_EQ(AboutInfo::VersionLine(4, 0, 46, date, QStringLiteral("4.045")),
              QStringLiteral("Version 4.0.0.46     (build date 03/03/2020 02:05:09 ") + pm()
                  + QStringLiteral(")     (DBVersion 4.045)"));
}

// File kinds show a path made of server, database name and extension, all in one line, so Label4
// stays empty. Server kinds show the server in Label3 and the own database's name in Label4. An
// empty container name is not left out: it gives "\.MDB" after the folder, or a line ending after
// the colon.
TEST(AboutInfo, DatabaseLinesPerKind)
{
    struct Case {
        QString kind, server, container;
        // The last case leaves these empty: the kind is matched with its case, so "ms access" is
        // no known kind and yields no lines. QString compares null and empty as equal, so either
        // passes.
        AboutInfo::DatabaseLines lines;
    };
    const Case cases[] = {
        {QStringLiteral("MS ACCESS"),
         QStringLiteral("C:\\DATA"),
         QString(),
         {QStringLiteral("Database : C:\\DATA\\WEXIL.MDB"), QString(),
          QStringLiteral("Goods Control List Database  : C:\\DATA\\.MDB"),
          QStringLiteral("Export Database : C:\\DATA\\ZIZEDUVIV.MDB")}},
        {QStringLiteral("SQLITE"),
         QStringLiteral("/srv/Data"),
         QStringLiteral("GOODS"),
         {QDir::toNativeSeparators(QStringLiteral("Database : /srv/Data/WEXIL.db")), QString(),
          QDir::toNativeSeparators(QStringLiteral("Goods Control List Database  : /srv/Data/GOODS.db")),
          QDir::toNativeSeparators(QStringLiteral("Export Database : /srv/Data/ZIZEDUVIV.db"))}},
        {QStringLiteral("MS SQL"),
         QStringLiteral("SRV1"),
         QStringLiteral("GOODS"),
         {QStringLiteral("SQL Server name : SRV1"), QStringLiteral("Database name : WEXIL"),
          QStringLiteral("Goods Control List Database name : GOODS"),
          QStringLiteral("Export Database name : ZIZEDUVIV")}},
        {QStringLiteral("ORACLE"),
         QStringLiteral("ORCL"),
         QString(),
         {QStringLiteral("DataSource name : ORCL"), QStringLiteral("Database name : WEXIL"),
          QStringLiteral("Goods Control List Database name : "), QStringLiteral("Export Database name : ZIZEDUVIV")}},
        {QStringLiteral("ms access"), QStringLiteral("C:\\DATA"), QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        // The container name is the last argument, after the export name, although its line
        // (Label6) comes before the export line (Label7).
        const AboutInfo::DatabaseLines got = AboutInfo::DatabaseLinesFor(c.kind, c.server, QStringLiteral("WEXIL"),
                                                                         QStringLiteral("ZIZEDUVIV"), c.container);
        EXPECT_EQ(got.Label3, c.lines.Label3);
        EXPECT_EQ(got.Label4, c.lines.Label4);
        EXPECT_EQ(got.Label6, c.lines.Label6);
        EXPECT_EQ(got.Label7, c.lines.Label7);
    }
}

TEST(AboutInfo, LanguageLineTakesTheThreeParametersInAnyOrder)
{
    // The character set comes first and the language last, though the line needs them the other
    // way round. The date format must be passed over, and of the two language rows the later one,
    // THAI, is taken.
    platform::Recordset rows({QStringLiteral("PARAMETER"), QStringLiteral("VALUE")},
                             {{QStringLiteral("NLS_CHARACTERSET"), QStringLiteral("TH8TISASCII")},
                              {QStringLiteral("NLS_DATE_FORMAT"), QStringLiteral("DD-MON-RR")},
                              {QStringLiteral("NLS_TERRITORY"), QStringLiteral("THAILAND")},
                              {QStringLiteral("NLS_LANGUAGE"), QStringLiteral("AMERICAN")},
                              {QStringLiteral("NLS_LANGUAGE"), QStringLiteral("THAI")}});
    EXPECT_EQ(AboutInfo::LanguageLine(rows), QStringLiteral("Database language : THAI_THAILAND.TH8TISASCII"));
}

class AboutTest : public testing_support::DbEnv {};

TEST_F(AboutTest, FillsTheWindowForTheEmbeddedKind)
{
    frmAbout w;
    // Called directly, so the labels are filled without showing the window.
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("About ") + platform::ProgramTitle());
    // The build date is the running program file's, not the moment of opening.
    EXPECT_EQ(w.lblVersion->text(),
              QStringLiteral("Version 4.0.0.46     (build date ")
                  + AboutInfo::BuildDateText(QFileInfo(QCoreApplication::applicationFilePath()).lastModified())
                  + QStringLiteral(")     (DBVersion 4.056)"));
    EXPECT_FALSE(w.lblVersion->text().contains(QStringLiteral("12/12/2026 10:30:15")));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("For SQLITE"));
    EXPECT_EQ(w.Label3->text(),
              QStringLiteral("Database : ") + QDir::toNativeSeparators(path(QStringLiteral("WEXIL.db"))));
    EXPECT_EQ(w.Label4->text(), QString());
    EXPECT_EQ(w.Label5->text(), QString());
    EXPECT_EQ(w.Label7->text(),
              QStringLiteral("Export Database : ") + QDir::toNativeSeparators(path(QStringLiteral("ZIZEDUVIV.db"))));
    // Form_Load reports a failure through the prompter, so an empty list shows that the version
    // query went through.
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(AboutTest, BuildDateIsTheProgramFileDateAndNullVersionShowsPointZero)
{
    // The running program's file, wherever the program folder is.
    const QString running = QCoreApplication::applicationFilePath();
    EXPECT_EQ(AboutInfo::ProgramFilePath(), running);
    // Without this difference, a date taken from a file in the program folder could not be told
    // from the running program's own.
    ASSERT_NE(QFileInfo(running).absolutePath(), QFileInfo(folder()).absoluteFilePath());
    // The clock is set to a moment of its own, so a build date that fell back to the current time
    // would not match the file's date.
    platform::Clock::set(QDateTime(QDate(2031, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(AboutInfo::BuildDate(), QFileInfo(running).lastModified());

    writeFile(QStringLiteral("program"), "program");
    QFile program(path(QStringLiteral("program")));
    ASSERT_TRUE(program.open(QIODevice::ReadWrite));
    // Setting the time needs an open file, and the file is closed before its date is read back
    // through FileDateOrNow.
    ASSERT_TRUE(program.setFileTime(QDateTime(QDate(2020, 3, 3), QTime(14, 5, 9)), QFileDevice::FileModificationTime));
    program.close();
    EXPECT_EQ(AboutInfo::BuildDateText(AboutInfo::FileDateOrNow(program.fileName())),
              QStringLiteral("03/03/2020 02:05:09 ") + pm());
    // A file that does not exist gives the clock's time, here the moment set above.
    EXPECT_EQ(AboutInfo::FileDateOrNow(path(QStringLiteral("missing"))), platform::Clock::now());

    // A null version must not stop the window from loading: it is shown as ".000".
    own().Execute(QStringLiteral("update consedi set version=NULL"));
    frmAbout w;
    w.Form_Load();
    EXPECT_EQ(w.lblVersion->text(), QStringLiteral("Version 4.0.0.46     (build date ")
                                        + AboutInfo::BuildDateText(QFileInfo(running).lastModified())
                                        + QStringLiteral(")     (DBVersion .000)"));
}

TEST_F(AboutTest, FailedVersionQueryIsReportedAndTheOtherLinesAreFilled)
{
    // With the table gone the version query fails, while the database lines need only the names
    // kept in the program state.
    own().Execute(QStringLiteral("drop table consedi"));
    // Queued before Form_Load, which asks for it while it runs.
    prompter->answer(platform::mb::OK);
    frmAbout w;
    w.Form_Load();
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral("(Form) frmAbout::Sub Form_Load")));
    // Only the start is compared: the version line is still written after the failed query.
    EXPECT_TRUE(w.lblVersion->text().startsWith(QStringLiteral("Version 4.0.0.46")));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("For SQLITE"));
    EXPECT_FALSE(w.Label3->text().isEmpty());
}

#ifndef Q_OS_WIN
TEST_F(AboutTest, SystemInfoIsUnavailableWithoutARegistry)
{
    frmAbout w;
    // A value other than empty, so the check below proves that a failed read clears it.
    QString value = QStringLiteral("x");
    EXPECT_FALSE(w.GetKeyValue(frmAbout::HKEY_LOCAL_MACHINE,
                               QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"),
                               value));
    EXPECT_EQ(value, QString());
    w.cmdSysInfo_Click();
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->lastText(), QStringLiteral("System Information Is Unavailable At This Time"));
    EXPECT_EQ(prompter->prompts[0].style, platform::mb::OKOnly);
}
#endif

TEST_F(AboutTest, SecondOpeningBringsTheOpenBoxForwardWithoutReadingAgain)
{
    // A QPointer turns null when its object is deleted, which lets the end of the test see that
    // the box is gone.
    QPointer<frmAbout> first = frmAbout::ShowAbout();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    // The kind is changed behind the open box: if the second call loaded the form again, Label1
    // would read "For MS ACCESS".
    core::state().mDBFormat = QStringLiteral("MS ACCESS");
    EXPECT_EQ(frmAbout::ShowAbout(), first.data());
    EXPECT_EQ(first->Label1->text(), QStringLiteral("For SQLITE"));
    first->cmdOK_Click();
    // Closing the box only posts its deletion, and no event loop runs here to carry it out, so the
    // deferred delete is delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}

}  // namespace
