/*
 * Checks how print settings are read, saved, seeded and batched, in the per-user store or in
 * tblSettings, with the program-wide bGetSettingDB choosing between them. The fixture ties a
 * DeclarationPrint to the export database and customer C001; a test then puts values in one store
 * or both, calls the functions through that object, and counts or reads back table rows. The mode
 * has to be chosen before the first call, because it decides which store answers. The final test
 * needs no database: it compares the SQL text and parameters built for several database kinds.
 */
#include "decprint/PrintSettings.h"

#include "core/ProgramState.h"
#include "platform/Clock.h"
#include "platform/UserSettings.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

using namespace decprint;
using testing_support::DbEnv;

namespace {

const QString kApp = QStringLiteral("VIZADAROD");
const QString kDecl = QStringLiteral("DECL");

class PrintSettingsTest : public DbEnv {
protected:
    void SetUp() override
    {
        // The base goes first, so that whatever it prepares is in place before exportDb() is asked
        // for below.
        DbEnv::SetUp();
        // A bare pointer to the environment's connection; tests set it to null to stand for having
        // no connection.
        w.db.mConnData = &exportDb();
        // Calls that name no customer work on this code. A fifth argument such as C002 takes its
        // place for that call only.
        w.data.mCmcode = QStringLiteral("C001");
    }

    void perCustomer(bool on) { core::state().bGetSettingDB = on; }

    // `where` is pasted into the statement as it stands, so a value that holds an apostrophe has
    // to go through `params` and a question mark. The default condition 1=1 counts the whole
    // table.
    int rows(const QString& where = QStringLiteral("1=1"), const QVariantList& params = {})
    {
        return exportDb()
            .Query(QStringLiteral("select count(*) from tblSettings where ") + where, params)
            .Field(0)
            .toInt();
    }

    // Looks up by customer and item alone, without settingmain or settinggroup, so it suits tests
    // that keep an item under one group. The result may be at its end when nothing matches.
    platform::Recordset row(const QString& cmcode, const QString& item)
    {
        return exportDb().Query(QStringLiteral("select * from tblSettings where cmcode=? and settingitem=?"),
                                {cmcode, item});
    }

    // GoogleTest builds a new fixture for each test, so issues logged by one test are not counted
    // in another.
    DeclarationPrint w;
};

TEST_F(PrintSettingsTest, PerUserStoreWhenTheSwitchIsOff)
{
    perCustomer(false);
    // Nothing is stored yet: the answer is an empty string, and the row count below shows that
    // this read adds no row either.
    EXPECT_EQ(GetSettingDB(w, kApp, kDecl, QStringLiteral("FONTSIZE")), QString());
    EXPECT_TRUE(SaveSettingDB(w, kApp, kDecl, QStringLiteral("FONTSIZE"), QStringLiteral("10")));
    EXPECT_EQ(GetSettingDB(w, kApp, kDecl, QStringLiteral("FONTSIZE")), QStringLiteral("10"));
    EXPECT_EQ(platform::GetSetting(kApp, kDecl, QStringLiteral("FONTSIZE")), QStringLiteral("10"));
    EXPECT_EQ(rows(), 0);
    // no connection is needed at all
    w.db.mConnData = nullptr;
    EXPECT_EQ(GetSettingDB(w, kApp, kDecl, QStringLiteral("FONTSIZE")), QStringLiteral("10"));
    EXPECT_TRUE(w.log.issues.isEmpty());
}

// In table mode a missing row is filled from the user's own value on the first read. After that
// the row decides, whatever happens in the user store.
TEST_F(PrintSettingsTest, FirstReadTakesTheUsersValueOverOnceWithUserAndTime)
{
    perCustomer(true);
    // The value is put in the user store only, so the 2 read next can have come from nowhere else.
    platform::SaveSetting(kApp, kDecl, QStringLiteral("PRINTCCARD"), QStringLiteral("2"));
    EXPECT_EQ(GetSettingDB(w, kApp, kDecl, QStringLiteral("PRINTCCARD")), QStringLiteral("2"));
    platform::Recordset r = row(QStringLiteral("C001"), QStringLiteral("PRINTCCARD"));
    // An assertion that stops the test, because the field checks below need a row to read.
    ASSERT_FALSE(r.IsEOF());
    EXPECT_EQ(r.Field(QStringLiteral("settingvalue")).toString(), QStringLiteral("2"));
    EXPECT_EQ(r.Field(QStringLiteral("settingmain")).toString(), kApp);
    EXPECT_EQ(r.Field(QStringLiteral("settinggroup")).toString(), kDecl);
    // The row carries the current user and the platform clock's time; the save test further down
    // changes both and expects the stamp to follow.
    EXPECT_EQ(r.Field(QStringLiteral("updateby")).toString(), QStringLiteral("ADMIN"));
    EXPECT_EQ(r.Field(QStringLiteral("UPDATEDATE")).toDateTime(), defaultNow());

    // the user's value changes later: the customer keeps the value taken over, no second row
    platform::SaveSetting(kApp, kDecl, QStringLiteral("PRINTCCARD"), QStringLiteral("0"));
    EXPECT_EQ(GetSettingDB(w, kApp, kDecl, QStringLiteral("PRINTCCARD")), QStringLiteral("2"));
    EXPECT_EQ(rows(), 1);
}

TEST_F(PrintSettingsTest, NothingAnywhereAddsAnEmptyRowAndAStoredEmptyValueStaysEmpty)
{
    perCustomer(true);
    EXPECT_EQ(GetSettingDB(w, kApp, kDecl, QStringLiteral("FOCTEXT")), QString());
    // The empty answer is stored as well: the read leaves a row with an empty value behind, so the
    // setting now counts as present for this customer.
    EXPECT_EQ(rows(QStringLiteral("settingitem='FOCTEXT' and settingvalue=''")), 1);

    // The row exists but its value is null. With a 1 waiting in the user store, the read must
    // still give an empty string: the existence of the row decides, not whether it holds a value.
    testing_support::Insert(exportDb(), "tblSettings",
                            {{"cmcode", "C001"},
                             {"settingmain", kApp},
                             {"settinggroup", kDecl},
                             {"settingitem", "PRINTBARCODE"},
                             {"settingvalue", QVariant()}});
    platform::SaveSetting(kApp, kDecl, QStringLiteral("PRINTBARCODE"), QStringLiteral("1"));
    EXPECT_EQ(GetSettingDB(w, kApp, kDecl, QStringLiteral("PRINTBARCODE")), QString());
    EXPECT_EQ(rows(QStringLiteral("settingitem='PRINTBARCODE'")), 1);
}

// Three saves make two rows: C001 gets 10, C002 gets 11, and the third save turns C001's 10 into
// 13 without touching C002.
TEST_F(PrintSettingsTest, SaveUpdatesTheOneRowOfTheCustomerOnly)
{
    perCustomer(true);
    EXPECT_TRUE(SaveSettingDB(w, kApp, kDecl, QStringLiteral("FONTSIZE"), QStringLiteral("10")));
    EXPECT_TRUE(
        SaveSettingDB(w, kApp, kDecl, QStringLiteral("FONTSIZE"), QStringLiteral("11"), QStringLiteral("C002")));
    // User and clock both move on between the saves, so the checks below can tell a rewritten
    // stamp from the one left by the first save.
    core::state().mUserName = QStringLiteral("SOMCHAI");
    platform::Clock::set(defaultNow().addDays(1));
    EXPECT_TRUE(SaveSettingDB(w, kApp, kDecl, QStringLiteral("FONTSIZE"), QStringLiteral("13")));

    EXPECT_EQ(rows(), 2);
    platform::Recordset r = row(QStringLiteral("C001"), QStringLiteral("FONTSIZE"));
    EXPECT_EQ(r.Field(QStringLiteral("settingvalue")).toString(), QStringLiteral("13"));
    EXPECT_EQ(r.Field(QStringLiteral("updateby")).toString(), QStringLiteral("SOMCHAI"));
    EXPECT_EQ(r.Field(QStringLiteral("UPDATEDATE")).toDateTime(), defaultNow().addDays(1));
    EXPECT_EQ(row(QStringLiteral("C002"), QStringLiteral("FONTSIZE")).Field(QStringLiteral("settingvalue")).toString(),
              QStringLiteral("11"));
    EXPECT_EQ(GetSettingDB(w, kApp, kDecl, QStringLiteral("FONTSIZE"), QStringLiteral("C002")), QStringLiteral("11"));
    // the per-user store is not written in table mode
    EXPECT_EQ(platform::GetSetting(kApp, kDecl, QStringLiteral("FONTSIZE")), QString());
}

// Apostrophes stand in the customer code, the item and the value at once. Saving and reading must
// both treat them as plain data, or the statement would break or the row would not be found again.
TEST_F(PrintSettingsTest, QuotesInCustomerAndKeyAreStoredAndFoundAgain)
{
    perCustomer(true);
    w.data.mCmcode = QStringLiteral("O'NEIL");
    EXPECT_TRUE(SaveSettingDB(w, kApp, QStringLiteral("PRINTERDEC"), QStringLiteral("PRINTER'NAME"),
                              QStringLiteral("HP 'Laser'")));
    EXPECT_EQ(GetSettingDB(w, kApp, QStringLiteral("PRINTERDEC"), QStringLiteral("PRINTER'NAME")),
              QStringLiteral("HP 'Laser'"));
    EXPECT_EQ(rows(QStringLiteral("cmcode=?"), {QStringLiteral("O'NEIL")}), 1);
    EXPECT_TRUE(w.log.issues.isEmpty());
}

TEST_F(PrintSettingsTest, EmptyCustomerCodeIsAKeyOfItsOwn)
{
    perCustomer(true);
    w.data.mCmcode.clear();
    EXPECT_TRUE(SaveSettingDB(w, kApp, kDecl, QStringLiteral("PRINTSHORT"), QStringLiteral("1")));
    // In SQL a null never equals an empty string, so this count also shows that the code is stored
    // as an empty string and not as null.
    EXPECT_EQ(rows(QStringLiteral("cmcode=''")), 1);
}

// The three keys start in different states: PRINTSHORT is only in the user store, PRINTBARCODE
// already has a row, and FOCTEXT is nowhere. One call returns all three and adds just the two
// missing rows, 1 + 2 = 3.
TEST_F(PrintSettingsTest, SeveralKeysAreSeededOnceInOneGo)
{
    perCustomer(true);
    platform::SaveSetting(kApp, kDecl, QStringLiteral("PRINTSHORT"), QStringLiteral("1"));
    testing_support::Insert(exportDb(), "tblSettings",
                            {{"cmcode", "C001"},
                             {"settingmain", kApp},
                             {"settinggroup", kDecl},
                             {"settingitem", "PRINTBARCODE"},
                             {"settingvalue", "1"}});
    const QStringList keys{QStringLiteral("PRINTSHORT"), QStringLiteral("PRINTBARCODE"), QStringLiteral("FOCTEXT")};
    QHash<QString, QString> v = ReadPrintSettings(w, kApp, kDecl, keys);
    EXPECT_EQ(v.value(QStringLiteral("PRINTSHORT")), QStringLiteral("1"));
    EXPECT_EQ(v.value(QStringLiteral("PRINTBARCODE")), QStringLiteral("1"));
    // QHash::value gives an empty string for an absent key too, so it is the row count below that
    // shows FOCTEXT was seeded.
    EXPECT_EQ(v.value(QStringLiteral("FOCTEXT")), QString());
    EXPECT_EQ(rows(), 3);
    v = ReadPrintSettings(w, kApp, kDecl, keys);
    EXPECT_EQ(rows(), 3);
    // another customer has none of them yet
    ReadPrintSettings(w, kApp, kDecl, keys, QStringLiteral("C002"));
    // Seeding is per customer: C002 gets three rows of its own beside the three of C001.
    EXPECT_EQ(rows(QStringLiteral("cmcode='C002'")), 3);
}

// The plain insert at the end differs from the stored key in letter case only (c001, printccard),
// so its refusal also shows that the unique key ignores case.
TEST_F(PrintSettingsTest, ASecondSeedOfTheSameKeyAddsNothingAndKeepsTheFirstValue)
{
    // Two workstations meeting the same missing setting: the second insert does nothing.
    const QDateTime now = defaultNow();
    for (const char* value : {"1", "2"}) {
        // The seed statement is run directly, because a read through GetSettingDB would find the
        // first row and have nothing to add.
        const SettingsSql s =
            SeedSettingSql(platform::DbKind::Sqlite, QStringLiteral("C001"), kApp, kDecl, QStringLiteral("PRINTCCARD"),
                           QLatin1String(value), QStringLiteral("ADMIN"), now);
        exportDb().Execute(s.text, s.params);
    }
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(
        row(QStringLiteral("C001"), QStringLiteral("PRINTCCARD")).Field(QStringLiteral("settingvalue")).toString(),
        QStringLiteral("1"));
    // the unique key refuses a plain second row
    EXPECT_THROW(
        testing_support::Insert(
            exportDb(), "tblSettings",
            {{"cmcode", "c001"}, {"settingmain", kApp}, {"settinggroup", kDecl}, {"settingitem", "printccard"}}),
        platform::Error);
}

TEST_F(PrintSettingsTest, AnUnreadableTableGivesEmptyAndIsReportedWithoutUsingTheUserStore)
{
    perCustomer(true);
    platform::SaveSetting(kApp, kDecl, QStringLiteral("PRINTSHORT"), QStringLiteral("1"));
    // With the table gone, the read and the save below both fail inside the database.
    exportDb().Execute(QStringLiteral("drop table tblSettings"));
    EXPECT_EQ(GetSettingDB(w, kApp, kDecl, QStringLiteral("PRINTSHORT")), QString());
    EXPECT_FALSE(SaveSettingDB(w, kApp, kDecl, QStringLiteral("PRINTSHORT"), QStringLiteral("0")));
    // Each failed call logs one issue, in call order. The size is asserted first because the next
    // lines index into the list.
    ASSERT_EQ(w.log.issues.size(), 2);
    EXPECT_EQ(w.log.issues[0].section, QStringLiteral("(Form) frmPrintDec1::Function GetSettingDB"));
    EXPECT_EQ(w.log.issues[1].section, QStringLiteral("(Form) frmPrintDec1::Sub SaveSettingDB"));
    // Still 1 and not 0: the failed save did not fall back to the user store.
    EXPECT_EQ(platform::GetSetting(kApp, kDecl, QStringLiteral("PRINTSHORT")), QStringLiteral("1"));
    // and no connection at all
    w.db.mConnData = nullptr;
    // In table mode a null connection is reported as a third issue, whereas the per-user mode
    // works without one.
    EXPECT_EQ(GetSettingDB(w, kApp, kDecl, QStringLiteral("PRINTSHORT")), QString());
    EXPECT_EQ(w.log.issues.size(), 3);
}

TEST_F(PrintSettingsTest, ABatchLeftWithoutCommitWritesNothing)
{
    perCustomer(true);
    {
        // The batch ends at the closing brace without Commit, so both writes made through the same
        // object are dropped.
        PrintSettingsBatch batch(w);
        WritePrintSetting(w, kApp, kDecl, QStringLiteral("PRINTSHORT"), QStringLiteral("1"));
        WritePrintSetting(w, kApp, kDecl, QStringLiteral("PRINTBARCODE"), QStringLiteral("1"));
    }
    EXPECT_EQ(rows(), 0);
    {
        PrintSettingsBatch batch(w);
        WritePrintSetting(w, kApp, kDecl, QStringLiteral("PRINTSHORT"), QStringLiteral("1"));
        batch.Commit();
    }
    // One row and not three: the committed batch brings back nothing from the abandoned one.
    EXPECT_EQ(rows(), 1);
}

TEST(PrintSettingsSqlTest, ServerKindsKeepOneStatementPerWrite)
{
    const QDateTime t(QDate(2026, 1, 2), QTime(3, 4, 5));
    // Each argument is a different letter, so a swapped parameter shows up in the comparison
    // below.
    const auto up = [&](platform::DbKind k) {
        return UpsertSettingSql(k, QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("G"), QStringLiteral("I"),
                                QStringLiteral("V"), QStringLiteral("U"), t);
    };
    const SettingsSql ms = up(platform::DbKind::MsSql);
    EXPECT_TRUE(ms.text.startsWith(QLatin1String("merge tblSettings with (holdlock) as t using (select ? as cmcode")));
    EXPECT_EQ(ms.params.size(), 10);
    // Parameters are matched to question marks by position, so the two counts have to agree.
    EXPECT_EQ(ms.text.count(QLatin1Char('?')), 10);
    const SettingsSql ora = up(platform::DbKind::Oracle);
    EXPECT_TRUE(ora.text.contains(QLatin1String("from dual) s on (t.cmcode=s.cmcode")));
    EXPECT_EQ(ora.text.count(QLatin1Char('?')), ora.params.size());
    const SettingsSql acc = up(platform::DbKind::Access);
    // A plain update, which changes nothing when no row matches. The new value, user and time come
    // first and the four key parts after them, and the parameter list must keep that order.
    EXPECT_EQ(acc.text, QStringLiteral("update tblSettings set settingvalue=?, updateby=?, UPDATEDATE=? where "
                                       "cmcode=? and settingmain=? and settinggroup=? and settingitem=?"));
    EXPECT_EQ(acc.params, (QVariantList{QStringLiteral("V"), QStringLiteral("U"), t, QStringLiteral("C"),
                                        QStringLiteral("A"), QStringLiteral("G"), QStringLiteral("I")}));
    const SettingsSql seedMs =
        SeedSettingSql(platform::DbKind::MsSql, QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("G"),
                       QStringLiteral("I"), QStringLiteral("V"), QStringLiteral("U"), t);
    // The check and the insert share one statement, and the lock hints hold the checked key until
    // the work is done, so two sessions cannot both find it missing and both add it.
    EXPECT_TRUE(
        seedMs.text.contains(QLatin1String("where not exists (select 1 from tblSettings with (updlock, holdlock)")));
    EXPECT_EQ(seedMs.text.count(QLatin1Char('?')), seedMs.params.size());
    // Without a single apostrophe in the text, no value can have been written in as a quoted
    // literal; they all travel as parameters.
    for (const SettingsSql& s : {ms, ora, acc, seedMs})
        EXPECT_FALSE(s.text.contains(QLatin1Char('\''))) << s.text.toStdString();
}

}  // namespace
