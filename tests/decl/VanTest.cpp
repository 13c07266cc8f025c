// VAN settings rows, the profile check and lookup, the useshort probe, the connection error box
// and the one-line file writer.
#include "core/ProgramState.h"
#include "decl/Module4.h"
#include "decl/VanSettings.h"
#include "platform/Codec874.h"
#include "platform/UserSettings.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFileInfo>

namespace {

using testing_support::DbEnv;

// Fixture over the program's own database. Rows of vorna hold one VAN each, keyed by rec_no, with
// the reference prefix in PROFILE; consedi names the VAN in use in VANCODE. Tests set up both
// tables with the helpers and then call the settings or lookup code, which reads the tables again.
class VanTest : public DbEnv {
protected:
    // An update, so a deleted row stays missing. The value is a QVariant because Null and empty
    // text are treated differently when row one takes its prefix.
    void setProfile(int recNo, const QVariant& profile)
    {
        own().Execute(QStringLiteral("update vorna set PROFILE=? where rec_no=?"), {profile, recNo});
    }
    // There is no where clause: every consedi row gets the code, and nothing happens when the
    // table is empty. Tests that delete the row must set the code first or insert a new row.
    void setVanCode(const QVariant& code) { own().Execute(QStringLiteral("update consedi set VANCODE=?"), {code}); }
    // Rows 1 and 2 get different prefixes so a mix-up between VANs shows. Row 3 stays Null to
    // cover a known VAN without a profile.
    void setStandardProfiles()
    {
        setProfile(1, QStringLiteral("ABCD"));
        setProfile(2, QStringLiteral("TSXX"));
        setProfile(3, QVariant());
    }
    // A missing row gives a marker text instead of Null, so a check for Null can't pass just
    // because the row is absent.
    QVariant vornaValue(int recNo, const QString& column)
    {
        platform::Recordset rs = own().Query(QStringLiteral("select * from vorna where rec_no=?"), {recNo});
        return rs.IsEOF() ? QVariant(QStringLiteral("<no row>")) : rs.Field(column);
    }
};

// ---- names and rows ------------------------------------------------------------------------

TEST(VanNames, RowNumbersAndShownNames)
{
    // The two name functions differ on unknown codes. "VORNA", for example, has row number 0, is
    // shown as CQFDZ/PDR, yet is reloaded as VORNA. Empty and Null give CQFDZ/PDR from both.
    struct Case {
        QVariant code;
        int recNo;
        QString shown;
        QString reloaded;
    };
    const Case cases[] = {
        {QStringLiteral("CQFDZ/PDR"), 1, QStringLiteral("CQFDZ/PDR"), QStringLiteral("CQFDZ/PDR")},
        {QStringLiteral("VORNA/TRADESIAM"), 2, QStringLiteral("VORNA/TRADESIAM"), QStringLiteral("VORNA/TRADESIAM")},
        {QStringLiteral("VORNA/NETBAY"), 3, QStringLiteral("VORNA/NETBAY"), QStringLiteral("VORNA/NETBAY")},
        {QString(), 0, QStringLiteral("CQFDZ/PDR"), QStringLiteral("CQFDZ/PDR")},
        {QVariant(), 0, QStringLiteral("CQFDZ/PDR"), QStringLiteral("CQFDZ/PDR")},
        {QStringLiteral("VORNA"), 0, QStringLiteral("CQFDZ/PDR"), QStringLiteral("VORNA")},
        {QStringLiteral("CAT"), 0, QStringLiteral("CQFDZ/PDR"), QStringLiteral("CAT")},
        {QStringLiteral("vorna/netbay"), 0, QStringLiteral("vorna/netbay"), QStringLiteral("vorna/netbay")},
    };
    for (const Case& c : cases) {
        // Null becomes an empty string here, so VanRecNo gets the same input for the Null and the
        // empty case. The name functions below take the QVariant itself.
        const QString code = c.code.toString();
        EXPECT_EQ(VanSettings::VanRecNo(code), c.recNo) << code.toStdString();
        EXPECT_EQ(VanSettings::ShownVanName(c.code), c.shown) << code.toStdString();
        EXPECT_EQ(VanSettings::VanNameOfCode(c.code), c.reloaded) << code.toStdString();
        // 0 means that the code names no row, so only real row numbers are turned back into a
        // name, for example VORNA/TRADESIAM to 2 and back.
        if (c.recNo != 0) {
            EXPECT_EQ(VanSettings::VanNameOfRecNo(c.recNo), code);
        }
    }
    // One past the last row number gives an empty name, not the first VAN.
    EXPECT_EQ(VanSettings::VanNameOfRecNo(4), QString());
}

TEST_F(VanTest, TheVanInUseIsReadFromConsediAndWithoutARowFromTheStoredChoice)
{
    struct Case {
        const char* what;
        // When false, consedi stays empty and the code of the case isn't used.
        bool row;
        QVariant code;   // VANCODE of the consedi row
        // Read only when consedi has no row. The first cases set it to VORNA/NETBAY to show that a
        // row wins even when its code is Null or empty.
        QString newVan;  // the per-user value NEWVAN
        QString expected;
    };
    const Case cases[] = {
        {"a named VAN", true, QStringLiteral("VORNA/TRADESIAM"), QStringLiteral("VORNA/NETBAY"),
         QStringLiteral("VORNA/TRADESIAM")},
        {"Null", true, QVariant(), QStringLiteral("VORNA/NETBAY"), QStringLiteral("CQFDZ/PDR")},
        {"empty", true, QString(""), QStringLiteral("VORNA/NETBAY"), QStringLiteral("CQFDZ/PDR")},
        {"another text as it stands", true, QStringLiteral("CAT"), QString(), QStringLiteral("CAT")},
        {"no row: the stored choice", false, QVariant(), QStringLiteral("VORNA/NETBAY"),
         QStringLiteral("VORNA/NETBAY")},
        {"no row, nothing stored", false, QVariant(), QString(), QStringLiteral("CQFDZ/PDR")},
        {"no row, an unknown choice", false, QVariant(), QStringLiteral("vorna/netbay"), QStringLiteral("CQFDZ/PDR")},
    };
    for (const Case& c : cases) {
        // Clears the row of the previous case, so CurrentVan meets exactly one row or none.
        own().Execute(QStringLiteral("delete from consedi"));
        if (c.row)
            own().Execute(QStringLiteral("insert into consedi (VANCODE) values (?)"), {c.code});
        // Saved for each case, empty ones too; otherwise the choice of an earlier case would still
        // be stored.
        platform::SaveSetting(QStringLiteral("ZAZIDADI"), QStringLiteral("EDI"), QStringLiteral("NEWVAN"), c.newVan);
        EXPECT_EQ(VanSettings::CurrentVan(own()), c.expected) << c.what;
    }
    // Without the table CurrentVan lets the database error through. CheckVan and GetVanProfile
    // turn the same failure into false or an empty result.
    own().Execute(QStringLiteral("drop table consedi"));
    EXPECT_THROW(VanSettings::CurrentVan(own()), platform::Error);
}

TEST_F(VanTest, VanNameFromTheStoredChoice)
{
    // Matching is exact. "cqfdz/pdr" gives the first VAN only because unknown texts fall back to
    // it, as "vorna/netbay" shows.
    const QList<QPair<QString, QString>> cases = {
        {"", "CQFDZ/PDR"},
        {"cqfdz/pdr", "CQFDZ/PDR"},
        {"VORNA/TRADESIAM", "VORNA/TRADESIAM"},
        {"VORNA/NETBAY", "VORNA/NETBAY"},
        {"vorna/netbay", "CQFDZ/PDR"},
        {"OTHER VAN", "CQFDZ/PDR"},
    };
    for (const auto& [stored, van] : cases)
        EXPECT_EQ(VanSettings::VanNameFromSetting(stored), van) << qPrintable(stored);
}

TEST_F(VanTest, MissingRowsAreCreatedAndRowOneTakesTheOldPrefix)
{
    own().Execute(QStringLiteral("delete from vorna"));
    // The blanks around the old prefix show that it is trimmed when row one takes it over further
    // down.
    own().Execute(QStringLiteral("update consedi set SUB_NAME=' AB1 '"));
    VanSettings::CreateMissingVanRows();
    EXPECT_EQ(own().Query(QStringLiteral("select * from vorna")).RecordCount(), 3);
    EXPECT_TRUE(platform::IsNull(vornaValue(1, QStringLiteral("FILE_RES"))));
    EXPECT_TRUE(platform::IsNull(vornaValue(1, QStringLiteral("PROFILE"))));  // Null is left alone
    // The marker of a missing row would also convert to 0, so the checks of the other columns are
    // what prove that the row exists.
    EXPECT_EQ(vornaValue(1, QStringLiteral("RUNNO")).toInt(), 0);
    // The VORNA rows start with a result file mask, while row one has Null there.
    for (int recNo : {2, 3}) {
        EXPECT_EQ(vornaValue(recNo, QStringLiteral("FILE_RES")).toString(), QStringLiteral("*.xml"));
        EXPECT_EQ(vornaValue(recNo, QStringLiteral("RUNNO")).toInt(), 0);
    }

    // Empty text, unlike Null, asks for the old prefix: the next call turns ' AB1 ' from SUB_NAME
    // into AB1.
    setProfile(1, QString(""));
    VanSettings::CreateMissingVanRows();
    EXPECT_EQ(vornaValue(1, QStringLiteral("PROFILE")).toString(), QStringLiteral("AB1"));

    // Existing rows keep what they hold.
    own().Execute(QStringLiteral("update vorna set RUNNO=17, FILE_RES='*.res' where rec_no=2"));
    VanSettings::CreateMissingVanRows();
    EXPECT_EQ(vornaValue(2, QStringLiteral("RUNNO")).toInt(), 17);
    EXPECT_EQ(vornaValue(2, QStringLiteral("FILE_RES")).toString(), QStringLiteral("*.res"));
    EXPECT_EQ(vornaValue(1, QStringLiteral("PROFILE")).toString(), QStringLiteral("AB1"));
}

// ---- CheckVan ------------------------------------------------------------------------------

TEST_F(VanTest, CheckVanComparesThePrefixWithTheNamedVansProfile)
{
    setStandardProfiles();
    // The VAN is passed by name here, so consedi plays no part in the result.
    struct Case {
        const char* refNo;
        QString van;
        bool expected;
    };
    // The start of the reference must equal the whole profile. "ABC" is too short for ABCD and
    // fails, while "ABCD" passes without any digits after it.
    const Case cases[] = {
        {"ABCD000000001", QStringLiteral("CQFDZ/PDR"), true},
        {"TSXX000000001", QStringLiteral("VORNA/TRADESIAM"), true},
        {"ABCD000000001", QStringLiteral("VORNA/TRADESIAM"), false},  // another VAN's prefix
        {"ABCD000000001", QStringLiteral("VORNA/NETBAY"), false},     // Null profile
        {"ABCD000000001", QString(), false},                          // no VAN
        {"ABCD000000001", QStringLiteral("cqfdz/pdr"), false},        // names compare exactly
        {"ABCD000000001", QStringLiteral("CAT"), false},
        {"abcd000000001", QStringLiteral("CQFDZ/PDR"), false},  // case counts
        {"ABC", QStringLiteral("CQFDZ/PDR"), false},
        {"ABCD", QStringLiteral("CQFDZ/PDR"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Module4::CheckVan(QString::fromLatin1(c.refNo), c.van), c.expected)
            << c.refNo << ' ' << c.van.toStdString();
}

TEST_F(VanTest, CheckVanDoesNotTrimAndFailsQuietly)
{
    // The trailing blank belongs to the prefix: "TSX " matches "TSX 000000001" but not
    // "TSX0000000001".
    setProfile(2, QStringLiteral("TSX "));
    EXPECT_FALSE(Module4::CheckVan(QStringLiteral("TSX0000000001"), QStringLiteral("VORNA/TRADESIAM")));
    EXPECT_TRUE(Module4::CheckVan(QStringLiteral("TSX 000000001"), QStringLiteral("VORNA/TRADESIAM")));

    own().Execute(QStringLiteral("delete from vorna where rec_no=1"));
    EXPECT_FALSE(Module4::CheckVan(QStringLiteral("ABCD000000001"), QStringLiteral("CQFDZ/PDR")));
    // The reference checked next was accepted a few lines above, so the false can only come from
    // the missing table.
    own().Execute(QStringLiteral("drop table vorna"));
    EXPECT_FALSE(Module4::CheckVan(QStringLiteral("TSX 000000001"), QStringLiteral("VORNA/TRADESIAM")));
    // Neither the missing row nor the failed query may open a message box.
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

// Without a VAN argument, CheckVan takes the one named in consedi.
TEST_F(VanTest, CheckVanOfTheVanInUseFollowsConsediAtOnce)
{
    setStandardProfiles();
    struct Case {
        QVariant code;
        const char* refNo;
        bool expected;
    };
    const Case cases[] = {
        {QStringLiteral("CQFDZ/PDR"), "ABCD000000001", true},
        {QStringLiteral("VORNA/TRADESIAM"), "ABCD000000001", false},
        {QStringLiteral("VORNA/TRADESIAM"), "TSXX000000001", true},
        {QVariant(), "ABCD000000001", true},  // Null is the first VAN
        {QStringLiteral("CAT"), "ABCD000000001", false},
    };
    for (const Case& c : cases) {
        // Written straight to the table with no reload call in between, so a VAN remembered from
        // the previous case would give wrong results.
        setVanCode(c.code);
        EXPECT_EQ(Module4::CheckVan(QString::fromLatin1(c.refNo)), c.expected)
            << c.refNo << ' ' << c.code.toString().toStdString();
    }
    // The last check uses a reference that matches row 1, which is still there; the false comes
    // from being unable to read the VAN in use.
    own().Execute(QStringLiteral("drop table consedi"));
    EXPECT_FALSE(Module4::CheckVan(QStringLiteral("ABCD000000001")));
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

// ---- GetVanProfile -------------------------------------------------------------------------

TEST_F(VanTest, GetVanProfileFollowsConsedi)
{
    setStandardProfiles();
    struct Case {
        QVariant code;
        QString expected;
    };
    // Null and empty codes give no profile here. That differs from CheckVan, which takes a Null
    // code as the first VAN and accepts an ABCD reference.
    const Case cases[] = {
        {QStringLiteral("CQFDZ/PDR"), QStringLiteral("ABCD")},
        {QStringLiteral("VORNA/TRADESIAM"), QStringLiteral("TSXX")},
        {QStringLiteral("VORNA/NETBAY"), QString()},  // Null profile
        {QString(""), QString()},
        {QVariant(), QString()},
        {QStringLiteral("CAT"), QString()},
        {QStringLiteral("VORNA"), QString()},
    };
    for (const Case& c : cases) {
        setVanCode(c.code);
        // QString compares null and empty strings as equal, so callers can rely on emptiness but
        // not on isNull.
        EXPECT_EQ(Module4::GetVanProfile(), c.expected) << c.code.toString().toStdString();
    }
}

TEST_F(VanTest, GetVanProfileGivesEmptyForMissingRowsAndFailures)
{
    setStandardProfiles();
    setVanCode(QStringLiteral("VORNA/TRADESIAM"));
    // consedi still names row 2, which no longer exists.
    own().Execute(QStringLiteral("delete from vorna where rec_no=2"));
    EXPECT_EQ(Module4::GetVanProfile(), QString());

    setVanCode(QStringLiteral("CQFDZ/PDR"));
    // Row 1 keeps its profile ABCD, so the empty result shows that no VAN is assumed when consedi
    // has no row.
    own().Execute(QStringLiteral("delete from consedi"));
    EXPECT_EQ(Module4::GetVanProfile(), QString());

    own().Execute(QStringLiteral("drop table consedi"));
    EXPECT_EQ(Module4::GetVanProfile(), QString());
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

// ---- CheckFieldMiss ------------------------------------------------------------------------

TEST(FieldMiss, ProbeStatementPerDatabaseKind)
{
    // Each dialect limits the probe to one row in its own way: rownum for Oracle, top for the
    // Microsoft databases and limit for SQLite.
    EXPECT_EQ(Module4::FieldMissSql(QStringLiteral("ORACLE")),
              QStringLiteral("select useshort from hdec where rownum = 1"));
    EXPECT_EQ(Module4::FieldMissSql(QStringLiteral("MS SQL")), QStringLiteral("select top 1 useshort from hdec"));
    EXPECT_EQ(Module4::FieldMissSql(QStringLiteral("MS ACCESS")), QStringLiteral("select top 1 useshort from hdec"));
    EXPECT_EQ(Module4::FieldMissSql(QStringLiteral("SQLITE")), QStringLiteral("select useshort from hdec limit 1"));
}

TEST_F(VanTest, CheckFieldMissNeedsTheColumnAndARow)
{
    // The probe runs without an error on the empty table, but a result without rows also counts as
    // missing.
    EXPECT_FALSE(Module4::CheckFieldMiss());  // column, no row
    exportDb().Execute(QStringLiteral("insert into hdec (refno, dec_no) values ('R1', 'D1')"));
    EXPECT_TRUE(Module4::CheckFieldMiss());
    // Now the statement itself fails, since the column is unknown. The failure becomes false and
    // no message is shown.
    exportDb().Execute(QStringLiteral("alter table hdec drop column useshort"));
    EXPECT_FALSE(Module4::CheckFieldMiss());  // row, no column
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

// ---- ShowADOError --------------------------------------------------------------------------

TEST(ADOError, TextFromTheConnectionErrorsOrTheFailure)
{
    // Listed connection errors take precedence: each gives one line ending in CRLF, and the number
    // 5 and its text are dropped.
    const QList<platform::DbErrorEntry> two = {{-2147217900, QStringLiteral("Syntax error")},
                                               {-2147467259, QStringLiteral("Second")}};
    EXPECT_EQ(Module4::ADOErrorText(two, 5, QStringLiteral("ignored")),
              QStringLiteral("-2147217900 - Syntax error\r\n-2147467259 - Second\r\n"));
    // With no listed errors the failure's own number and text are used, this time without a line
    // end.
    EXPECT_EQ(Module4::ADOErrorText({}, 3021, QStringLiteral("No current record")),
              QStringLiteral("3021 - No current record"));
    // The cancel number silences only this fallback. The next check passes the same number with
    // one listed error, and that error is still shown.
    EXPECT_EQ(Module4::ADOErrorText({}, -2147217842, QStringLiteral("Operation cancelled")), QString());
    EXPECT_EQ(Module4::ADOErrorText(two.mid(0, 1), -2147217842, QStringLiteral("x")),
              QStringLiteral("-2147217900 - Syntax error\r\n"));
}

TEST_F(VanTest, ShowADOErrorShowsTheOwnConnectionsErrorsInAPlainBox)
{
    try {
        own().Execute(QStringLiteral("select * from no_such_table"));
        FAIL() << "statement did not fail";
    } catch (const platform::Error& e) {
        // Called while the connection still holds the errors of the failed statement. Another
        // statement on own() before this could clear them.
        Module4::ShowADOError(e);
        ASSERT_EQ(prompter->prompts.size(), 1);
        EXPECT_EQ(prompter->prompts[0].style, platform::mb::OKOnly);
        EXPECT_TRUE(prompter->prompts[0].text.startsWith(QString::number(e.number()) + QStringLiteral(" - ")));
        EXPECT_TRUE(prompter->prompts[0].text.contains(QStringLiteral("no_such_table")));
        // The closing CRLF shows that the text came from the connection's error list, because the
        // fallback text has none.
        EXPECT_TRUE(prompter->prompts[0].text.endsWith(QStringLiteral("\r\n")));
    }
    prompter->clear();
    // Needed before the cancel check: entries left from no_such_table would be shown even for the
    // cancel number.
    own().Query(QStringLiteral("select * from vorna"));  // clears the connection's errors
    Module4::ShowADOError(platform::Error(-2147217842, QStringLiteral("Operation cancelled")));
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

// ---- create_File ---------------------------------------------------------------------------

TEST_F(VanTest, CreateFileWritesOneAnsiLine)
{
    const QString file = path(QStringLiteral("ErrorHandle.log"));
    // Existing content shows that the file is replaced and not appended to.
    writeFile(QStringLiteral("ErrorHandle.log"), "old content\r\nmore\r\n");
    EXPECT_TRUE(Module4::create_File(file, QStringLiteral(u"บันทึกข้อผิดพลาด")));
    // Compared as bytes, so Thai text written in UTF-8 would fail here.
    EXPECT_EQ(readFile(QStringLiteral("ErrorHandle.log")), platform::ToAnsi(QStringLiteral(u"บันทึกข้อผิดพลาด\r\n")));

    // The parent folder doesn't exist. The writer must report false, leave the folder uncreated
    // and show no message.
    const QString missing = path(QStringLiteral("no_folder/ErrorHandle.log"));
    EXPECT_FALSE(Module4::create_File(missing, QStringLiteral("x")));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("no_folder"))));
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

}  // namespace
