// Benchmark of the declaration print options with the settings kept per customer: the first load
// of a customer (every key read and taken over from the per-user store into tblSettings) and a
// later load (one query of the customer's rows), per customer, beside the floor: the same
// statements for all customers in one SQLite transaction.
//
//     bench_print_settings [customers]
#include "core/ProgramState.h"
#include "decprint/DecPrintOptionsLoad.h"
#include "decprint/PrintSettings.h"
#include "platform/Clock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Compares the cost of loading print options from a per-customer store and from a per-user one.
// main runs GetOption1 over the same customers twice, so the second pass finds what the first one
// stored, and floorMs then runs comparable SQL on the same connection. The flag bGetSettingDB
// chooses the store and is off only during the last timing. Customer numbers are padded to five
// digits, so 7 gives CUST00007.
QString customer(int i) { return QStringLiteral("CUST%1").arg(i, 5, 10, QLatin1Char('0')); }

// Returns the total milliseconds for all customers, commit included; main divides by the number of
// customers when printing.
double floorMs(platform::Connection& conn, int customers, const QStringList& keys)
{
    QElapsedTimer timer;
    timer.start();
    platform::Transaction t(conn);
    const QDateTime now = platform::Clock::now();
    for (int i = 1; i <= customers; ++i) {
        // The prefix keeps these rows apart from those the measured loads wrote: FLOORCUST00001
        // has none yet, so the first select comes back empty.
        const QString c = QStringLiteral("FLOOR") + customer(i);
        conn.Query(QStringLiteral("select settingitem, settingvalue from tblSettings where cmcode=? and "
                                  "settingmain=? and settinggroup=?"),
                   {c, QStringLiteral("VIZADAROD"), QStringLiteral("DECL")});
        for (const QString& k : keys)
            conn.Execute(QStringLiteral("insert into tblSettings (cmcode,settingmain,settinggroup,settingitem,"
                                        "settingvalue,updateby,UPDATEDATE) values (?,?,?,?,?,?,?)"),
                         {c, QStringLiteral("VIZADAROD"), QStringLiteral("DECL"), k, QStringLiteral(""),
                          QStringLiteral("ADMIN"), now});
        conn.Query(QStringLiteral("select settingitem, settingvalue from tblSettings where cmcode=? and "
                                  "settingmain=? and settinggroup=?"),
                   {c, QStringLiteral("VIZADAROD"), QStringLiteral("DECL")});
    }
    t.Commit();
    return double(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int customers = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 300;
    QTemporaryDir dir;
    qputenv("HOME", dir.path().toUtf8());
    // Has to precede the first QSettings object, since setPath does not affect existing ones. It
    // keeps the per-user store inside the temporary folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    platform::SetPrompter(std::make_shared<testing_support::ScriptedPrompter>());
    testing_support::CreateTestDatabases(dir.path());
    testing_support::OpenTestDatabases(dir.path());
    core::state().bGetSettingDB = true;

    // One object serves all the passes, so w.log gathers the issues of every load.
    decprint::DeclarationPrint w;
    w.db.mConnData = &core::ExportConn();
    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i <= customers; ++i) {
        w.data.mCmcode = customer(i);
        decprint::GetOption1(w);
    }
    const double first = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    for (int i = 1; i <= customers; ++i) {
        w.data.mCmcode = customer(i);
        decprint::GetOption1(w);
    }
    const double later = double(timer.nsecsElapsed()) / 1e6;
    const double floor = floorMs(core::ExportConn(), customers, decprint::OptionKeys());
    // the same loads with the settings kept per user
    core::state().bGetSettingDB = false;
    timer.restart();
    // mCmcode stays at the last customer here. The same load is repeated so that the average is
    // over as many loads as in the other passes.
    for (int i = 1; i <= customers; ++i)
        decprint::GetOption1(w);
    const double perUser = double(timer.nsecsElapsed()) / 1e6;
    core::state().bGetSettingDB = true;
    std::printf("customers %d, keys %lld, issues %lld\n", customers,
                static_cast<long long>(decprint::OptionKeys().size()), static_cast<long long>(w.log.issues.size()));
    std::printf("first load   %8.3f ms per customer\n", first / customers);
    std::printf("later load   %8.3f ms per customer\n", later / customers);
    std::printf("floor        %8.3f ms per customer (select, inserts, select in one transaction)\n", floor / customers);
    std::printf("per user     %8.3f ms per load (settings kept per user)\n", perUser / customers);
    testing_support::CloseTestDatabases();
    // An issue logged in any pass turns the exit code to 1.
    return w.log.issues.isEmpty() ? 0 : 1;
}
