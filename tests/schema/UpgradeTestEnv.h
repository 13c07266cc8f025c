#pragma once
// Shared set-up of the structure upgrade tests: databases built from the old-version DDL of
// tests/fixtures/upgrade (or the embedded 4.045 schema) as the program-wide own and export
// connections, a database kind, the run's window hooks recording what they were asked, and no
// real pause between script-file tries.
#include "core/ProgramState.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "schema/EmbeddedSchema.h"
#include "schema/UpgradeRun.h"
#include "schema/UpgradeScript.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QSet>
#include <QStringList>

namespace upgrade_test {

inline QString FixturePath(const QString& name) { return QStringLiteral(WEXIL_TEST_FIXTURES "/upgrade/") + name; }

inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class UpgradeTest : public testing_support::TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        core::ResetState();
        core::state().mDatabaseOwn = QStringLiteral("WEXIL");
        core::state().mDatabaseExport = QStringLiteral("ZIZEDUVIV");
        core::state().mServerName = folder();
        UpgradeRun::SetRetryPause([this](int ms) { pauses << ms; });
        hooks.setMainWindowEnabled = [this](bool on) { events << (on ? "enable" : "disable"); };
        hooks.focusMainWindow = [this] { events << "focus"; };
        hooks.showWait = [this] { events << "wait"; };
        hooks.unloadWait = [this] { events << "unwait"; };
        hooks.closeGeneralRecordset = [this] { events << "closeRs"; };
    }
    void TearDown() override
    {
        UpgradeRun::SetRetryPause({});
        core::ResetState();
        TestEnv::TearDown();
    }

    // A new SQLite database <folder>/<name>.db from a fixture DDL file.
    platform::ConnectionPtr openFromFixture(const QString& name, const QString& fixture)
    {
        const QString file = path(name + QStringLiteral(".db"));
        QFile(file).open(QIODevice::WriteOnly);
        auto conn = std::make_shared<platform::Connection>();
        conn->Open(QStringLiteral("Provider=SQLite;Data Source=") + file);
        const QString ddl = QString::fromUtf8(ReadBytes(FixturePath(fixture)));
        for (const QString& s : EmbeddedSchema::SplitStatements(ddl))
            conn->Execute(s);
        return conn;
    }

    // The old-version own and export databases as the program's connections, of the given kind.
    void useOldDatabases(const QString& dbFormat = QStringLiteral("SQLITE"))
    {
        core::state().mDBFormat = dbFormat;
        core::state().mConnOwn = openFromFixture(QStringLiteral("WEXIL"), QStringLiteral("own_old.sql"));
        core::state().mConnExport = openFromFixture(QStringLiteral("ZIZEDUVIV"), QStringLiteral("export_old.sql"));
    }

    // Fresh embedded databases at 4.050 (in a sub-folder).
    static platform::ConnectionPtr openEmbedded(const QString& dir, EmbeddedSchema::Which which, const QString& name)
    {
        const QString file = EmbeddedSchema::DatabaseFile(dir, name);
        EmbeddedSchema::CreateDatabase(which, file);
        auto conn = std::make_shared<platform::Connection>();
        conn->Open(QStringLiteral("Provider=SQLite;Data Source=") + file);
        return conn;
    }

    platform::Connection& own() { return *core::state().mConnOwn; }
    platform::Connection& exp() { return *core::state().mConnExport; }

    void setVersion(const QVariant& v) { own().Execute(QStringLiteral("update consedi set version=?"), {v}); }
    QVariant storedVersion() { return own().Query(QStringLiteral("select version from consedi")).Field(0); }
    int lockRows()
    {
        return own().Query(QStringLiteral("select * from username where uname='YSYIHRFD'")).RecordCount();
    }
    static QSet<QString> columns(platform::Connection& c, const QString& table)
    {
        QSet<QString> out;
        for (const QString& name : c.Columns(table))
            out << name.toUpper();
        return out;
    }

    QString ownScriptPath() const { return UpgradeRun::ScriptFilePath(UpgradeRun::OwnScriptFileName()); }
    QString exportScriptPath() const { return UpgradeRun::ScriptFilePath(UpgradeRun::ExportScriptFileName()); }
    QStringList scriptLines(const QString& file) const
    {
        QString text = QString::fromLatin1(ReadBytes(file));
        QStringList lines = text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // Answers No to the upgrade question and Yes to the script question.
    void answerScriptMode()
    {
        prompter->answer(platform::mb::No);
        prompter->answer(platform::mb::Yes);
    }

    UpgradeRun::WindowHooks hooks;
    QStringList events;
    QList<int> pauses;
};

}  // namespace upgrade_test
