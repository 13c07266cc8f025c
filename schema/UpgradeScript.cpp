/*
 * Sends each upgrade statement either to a database connection or to the end of a script file in
 * the program's folder. Both UpdExecSQL functions pass through run, which reads bUpdScript anew on
 * each call, so the flag must hold still while the steps work. A script file that will not open is
 * tried again after a pause, and that pause can be replaced through SetRetryPause.
 */
#include "schema/UpgradeScript.h"

#include "core/ProgramState.h"
#include "platform/BusyWait.h"
#include "platform/Clock.h"
#include "platform/Codec874.h"
#include "platform/Error.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace UpgradeRun {
namespace {

void realPause(int ms)
{
    // Keep the windows painted while waiting (an upgrade step's transaction may be open: the turn
    // is the one every piece of work makes).
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (QCoreApplication::instance())
            platform::TurnEvents(/*userInput=*/true);
        // The short sleep keeps the loop from using a whole processor core between turns.
        QThread::msleep(20);
    }
}

std::function<void(int)>& pauseHook()
{
    // Built on first use and shared by SetRetryPause and AppendScriptLine.
    static std::function<void(int)> hook = realPause;
    return hook;
}

// A database name from the settings file as part of a file name: no folder parts.
QString fileNamePart(const QString& text)
{
    QString out = text;
    // Replaces one character by one, so "a/b:c" becomes "a_b_c".
    for (QChar& c : out)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    return out;
}

QString today() { return platform::Clock::today().toString(QStringLiteral("yyyyMMdd")); }

void run(const platform::ConnectionPtr& conn, const QString& scriptFileName, const QString& sql)
{
    if (core::state().bUpdScript) {
        AppendScriptLine(ScriptFilePath(scriptFileName), sql);
        return;
    }
    // Tested only after the script branch: writing a script needs no connection.
    if (!conn)
        throw platform::Error(91, QStringLiteral("Object variable or With block variable not set"));
    conn->Execute(sql);
}

}  // namespace

void SetRetryPause(std::function<void(int)> pause)
{
    // An empty function brings back realPause, so the hook can be called without a test.
    pauseHook() = pause ? std::move(pause) : std::function<void(int)>(realPause);
}

QString OwnScriptFileName()
{
    return platform::ExeName().trimmed() + QStringLiteral("_SQLSCRIPT_") + today() + QStringLiteral(".sql");
}

QString ExportScriptFileName()
{
    return platform::ExeName().trimmed() + QLatin1Char('_') + fileNamePart(core::state().mDatabaseExport)
           + QStringLiteral("_SQLSCRIPT_") + today() + QStringLiteral(".sql");
}

QString ScriptFilePath(const QString& fileName) { return platform::ProgramFolder() + QLatin1Char('/') + fileName; }

void AppendScriptLine(const QString& path, const QString& sql)
{
    if (!QFileInfo::exists(path)) {
        QFile create(path);
        create.open(QIODevice::WriteOnly);  // a failure shows in the tries below
    }
    QFile file(path);
    int attempts = 0;
    for (;;) {
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            break;
        // Nine failed tries each wait 2000 ms, about 18 seconds in all; the tenth asks the user.
        if (++attempts >= 10) {
            const int answer = platform::MsgBox(QStringLiteral("ไม่สามารถเปิดไฟล์ ") + path + QStringLiteral("\r\n")
                                                    + QStringLiteral("ต้องการยกเลิกการทำงานหรือไม่?"),
                                                platform::mb::YesNo);
            if (answer == platform::mb::Yes)
                break;
            // Any answer but Yes starts a new round of ten tries.
            attempts = 0;
        }
        pauseHook()(2000);
    }
    // Below 10 means the file opened; giving up leaves attempts at 10 and the statement is not
    // written.
    if (attempts < 10) {
        file.write(platform::ToAnsi(sql) + QByteArrayLiteral("\r\n"));
        file.close();
    }
}

void UpdExecSQL(const QString& sql) { run(core::state().mConnOwn, OwnScriptFileName(), sql); }

void UpdExecSQLExport(const QString& sql) { run(core::state().mConnExport, ExportScriptFileName(), sql); }

}  // namespace UpgradeRun
