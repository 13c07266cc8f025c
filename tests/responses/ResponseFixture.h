/*
 * Each test gets two seeded databases: its own with two short declarations, and the export
 * database with their counterparts, paired by the same declaration number. Setting up also points
 * the VAN row at an inbound folder, so a test drops files there, runs the reader and checks the
 * outcome through the small query helpers. The derived fixture adds a backup folder and takes out
 * the wait between retries. That wait belongs to ResponseFiles and not to the fixture, so it must
 * be put back at teardown.
 */
#pragma once
// Databases and folders for the response tests: a declaration with lines and its export
// declaration, a customer, and a VAN row whose inbound folder is "in" of the test folder.
#include "paperless/ResponseFiles.h"
#include "support/TestDatabases.h"

#include <QDir>

namespace responses_test {

using testing_support::Insert;

// With no row the result is an invalid QVariant, which toInt() turns into 0 and toString() into an
// empty text.
inline QVariant Value(platform::Connection& conn, const QString& sql, const QVariantList& params = {})
{
    const platform::Recordset rs = conn.Query(sql, params);
    return rs.IsEOF() ? QVariant() : rs.Field(0);
}

const QString kRef1 = QStringLiteral("ABCD000000001");
const QString kRef2 = QStringLiteral("ABCD000000002");
const QString kDec1 = QStringLiteral("A0011690000123");
const QString kDec2 = QStringLiteral("A0011690000456");

class ResponseDb : public testing_support::DbEnv {
protected:
    void SetUp() override
    {
        DbEnv::SetUp();
        // A database exception while seeding becomes a fatal failure, and then gtest skips the
        // test body.
        ASSERT_NO_THROW(seed());
    }

    // A declaration in status W with two lines; its export declaration with three items.
    void addDeclaration(const QString& ref, const QString& decNo, const QString& exportRef, const QString& status = "W")
    {
        Insert(own(), "short_hdr",
               {{"TRANSNO", ref},
                {"DECNO", decNo},
                {"CMCODE", "C001"},
                {"STATUS", status},
                {"GROSSWGT", 900},
                {"TOTNETW", 800},
                {"TOTNUMPACK", 30}});
        Insert(own(), "short_det",
               {{"TRANSNO", ref},
                {"DECLINE", 1},
                {"FOB_VB", 1000},
                {"FOB_VF", 30},
                {"NUM_PACK", 10},
                {"UNIT_PACK", "CT"},
                {"WEIGHT", 100},
                {"WEIGHTU", "KGM"},
                {"QTY", 5},
                {"QTY_U", "C62"}});
        Insert(own(), "short_det",
               {{"TRANSNO", ref},
                {"DECLINE", 2},
                {"FOB_VB", 2000},
                {"FOB_VF", 60},
                {"NUM_PACK", 20},
                {"UNIT_PACK", "CT"},
                {"WEIGHT", 200},
                {"WEIGHTU", "KGM"},
                {"QTY", 7},
                {"QTY_U", "C62"}});
        // The gross weight of 1000 differs from the 900 in short_hdr, so a test can see whether
        // the write-back took place.
        Insert(exportDb(), "hdec",
               {{"refno", exportRef}, {"dec_no", decNo}, {"GROSSWGT", 1000}, {"status_code", "0409"}});
        // Items 1 and 2 have a matching line and item 3 has none, so an acceptance leaves item 3
        // with its own 40 packages.
        for (int item = 1; item <= 3; ++item)
            Insert(exportDb(), "ddec",
                   {{"refno", exportRef},
                    {"item", item},
                    {"fob_vb", 5000},
                    {"fob_vf", 150},
                    {"num_pack", 40},
                    {"unit_pack", "CT"},
                    {"Weight", 300},
                    {"weight_u", "KGM"},
                    {"qty", 9},
                    {"qty_u", "C62"}});
    }

    void seed()
    {
        addDeclaration(kRef1, kDec1, QStringLiteral("E1"));
        addDeclaration(kRef2, kDec2, QStringLiteral("E2"));
        Insert(exportDb(), "company", {{"CMCODE", "C001"}, {"TAX_ID", "0105500000001"}});
        QDir(folder()).mkdir(QStringLiteral("in"));
        // This is an update, so the row with REC_NO 2 must already be there when seeding starts.
        own().Execute(QStringLiteral("update vorna set IN_PATH=?, FILE_RES='*.xml' where REC_NO=2"), {inbound()});
    }

    QString inbound() const { return path(QStringLiteral("in")); }
    QVariant ownValue(const QString& sql, const QVariantList& params = {}) { return Value(own(), sql, params); }
    QVariant exportValue(const QString& sql, const QVariantList& params = {}) { return Value(exportDb(), sql, params); }
    QString status(const QString& ref)
    {
        return ownValue(QStringLiteral("select STATUS from short_hdr where TRANSNO=?"), {ref}).toString();
    }
    int responses(const QString& ref)
    {
        return ownValue(QStringLiteral("select count(*) from response where REFNO=?"), {ref}).toInt();
    }
};

// Reading with no wait between retries and backups of what is read kept in the test's folder.
class ReadingWithBackups : public ResponseDb {
protected:
    void SetUp() override
    {
        ResponseDb::SetUp();
        ResponseFiles::SetRetryWait([] {});
        // The company row must exist first, hence the base SetUp before this. The backup folder
        // itself is not created here; the reading makes it.
        exportDb().Execute(QStringLiteral("update company set BACKUPPATH=?, BACKUPEXT='bak'"),
                           {path(QStringLiteral("backup"))});
    }
    void TearDown() override
    {
        // Tests may install lambdas that capture their local counters by reference. Those locals
        // are gone by now, so the hook must not outlive the test.
        ResponseFiles::SetRetryWait({});
        ResponseDb::TearDown();
    }
};

}  // namespace responses_test
