// The editors of the changed flight data and of the revised packages and weight, without
// their windows: search, checks, one-transaction saves, messages after the commit only.
#include "AirDocsFixture.h"
#include "decprint/air/AirChangeEditors.h"

#include <gtest/gtest.h>

using namespace air_test;
using decprint::AirChangeEditor;
using decprint::AirRevisionEditor;

namespace {

// Fixture with three declarations, two of which a search must refuse, and helpers that read the
// stored columns directly. Checks therefore see what reached the database and not what an editor
// holds in its fields.
class AirEditorTest : public AirEnv {
protected:
    void SetUp() override
    {
        AirEnv::SetUp();
        addAir(QStringLiteral("A001"), QStringLiteral("D001"),
               {{QStringLiteral("rele_port1"), QStringLiteral("1203")}});
        // A transport mode of 1 makes S001 a declaration that isn't by air, so both editors refuse
        // it.
        addAir(QStringLiteral("S001"), QStringLiteral("D002"), {{QStringLiteral("tran_mode"), QStringLiteral("1")}});
        // The final false leaves N001 without an invoice header, for the search that must report
        // the missing invoice.
        addAir(QStringLiteral("N001"), QStringLiteral("D003"), {}, {}, false);
    }
    // A column name can't be a bound parameter, so it is put into the statement text; pass only
    // fixed names. The reference is bound.
    QVariant hdec(const char* column, const QString& refno = QStringLiteral("A001"))
    {
        platform::Recordset rs =
            exportDb().Query(QStringLiteral("select %1 from hdec where refno=?").arg(QLatin1String(column)), {refno});
        return rs.Field(0);
    }
    QVariant inv(const char* column)
    {
        return exportDb()
            .Query(QStringLiteral("select %1 from inv_hdr where refno='A001'").arg(QLatin1String(column)))
            .Field(0);
    }
    // Makes updates of one table fail with the text 'refused', which the tests look for in the
    // message. The trigger is named after the table, so a test can drop it and save again.
    void refuseUpdatesOf(const char* table)
    {
        exportDb().Execute(
            QStringLiteral("create trigger refuse_%1 before update on %1 begin select raise(abort, 'refused'); end")
                .arg(QLatin1String(table)));
    }
};

}  // namespace

TEST_F(AirEditorTest, ChangeEditorSearchRefusals)
{
    AirChangeEditor e;
    struct Case {
        QString ref, dec, message;
    };
    // A001 with D002 fails because both values must belong to the same declaration. The last
    // reference contains quotes and must be compared as plain text; if it became part of the SQL
    // it would match rows.
    const Case cases[] = {
        {QString(), QString(), QStringLiteral(u"ต้องใส่ Ref.no หรือ Declaration no. ด้วย")},
        {QStringLiteral("S001"), QString(), QStringLiteral(u"Ref. no. นี้ไม่ใช่การส่งทางอากาศยาน")},
        {QStringLiteral("N001"), QString(), QStringLiteral(u"ไม่พบข้อมูล Invoice")},
        {QStringLiteral("A001"), QStringLiteral("D002"), QStringLiteral(u"ไม่พบข้อมูลใบขน")},
        {QStringLiteral("A001' or '1'='1"), QString(), QStringLiteral(u"ไม่พบข้อมูลใบขน")},
    };
    for (const Case& c : cases) {
        // Drops the messages of the previous case, so the comparison below proves that each
        // refusal shows exactly one.
        prompter->clear();
        e.search = {c.ref, c.dec};
        EXPECT_FALSE(e.Search());
        EXPECT_EQ(prompter->texts(), QStringList{c.message});
        EXPECT_TRUE(e.loadedRefNo.isEmpty());
    }
    // The declaration number alone is enough, and the blanks around it are ignored. The reference
    // found this way ends up in loadedRefNo.
    e.search = {QString(), QStringLiteral(" D001 ")};
    ASSERT_TRUE(e.Search());
    EXPECT_EQ(e.loadedRefNo, u"A001");
    EXPECT_EQ(e.fields.Text3, u"TG 640");
    EXPECT_EQ(e.fields.TDBDate1, QDate(2025, 3, 5));
    EXPECT_FALSE(e.fields.TDBDate2.isValid());
    EXPECT_EQ(e.fields.Text5, u"21712345675");
    EXPECT_EQ(e.fields.Text10, u"1203");
    // a refused search later keeps the loaded declaration
    e.search = {QStringLiteral("S001"), QString()};
    EXPECT_FALSE(e.Search());
    EXPECT_EQ(e.loadedRefNo, u"A001");
    EXPECT_EQ(e.fields.Text3, u"TG 640");
}

TEST_F(AirEditorTest, ChangeEditorWritesOnlyFilledFieldsAfterCommit)
{
    AirChangeEditor e;
    e.search = {QStringLiteral("A001"), QString()};
    ASSERT_TRUE(e.Search());
    prompter->clear();
    e.OK();  // nothing edited: no write, no message
    EXPECT_TRUE(prompter->prompts.isEmpty());

    e.fields.Text4 = QStringLiteral("TG 642");
    // Set by hand because no window does it here. Without it OK neither writes nor reports, as the
    // call above shows.
    e.changed = true;
    e.OK();
    EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"แก้ไขข้อมูลเรียบร้อยแล้ว")});
    EXPECT_EQ(prompter->prompts[0].icon(), platform::mb::Information);
    EXPECT_EQ(hdec("ves_name1").toString(), u"TG 642");
    // The new departure date was never filled in, so its column must stay Null instead of getting
    // an invalid date.
    EXPECT_TRUE(platform::IsNull(hdec("depar_date1")));
    EXPECT_EQ(hdec("rele_port1").toString(), u"1203");
    EXPECT_TRUE(platform::IsNull(inv("mawb1")));

    // a cleared field keeps the stored value; the others are written
    e.fields.Text4.clear();
    e.fields.TDBDate2 = QDate(2025, 3, 6);
    // Text6 and Text8 go to the invoice header while the date goes to hdec, so this save covers
    // both tables.
    e.fields.Text6 = QStringLiteral("M2");
    e.fields.Text8 = QStringLiteral("H2");
    e.changed = true;
    ASSERT_TRUE(e.SaveRecord());
    // A successful save resets the flag, so another OK without edits would write nothing.
    EXPECT_FALSE(e.changed);
    // The value comes from the first save: an emptied Text4 means leave the column alone, not
    // erase it.
    EXPECT_EQ(hdec("ves_name1").toString(), u"TG 642");
    EXPECT_EQ(hdec("depar_date1").toDateTime().date(), QDate(2025, 3, 6));
    EXPECT_EQ(inv("mawb1").toString(), u"M2");
    EXPECT_EQ(inv("fbl_n1").toString(), u"H2");
}

TEST_F(AirEditorTest, ChangeEditorSaveIsAllOrNothing)
{
    AirChangeEditor e;
    e.search = {QStringLiteral("A001"), QString()};
    ASSERT_TRUE(e.Search());
    // One edit for each table, so a half-finished save would show up as TG 650 in hdec.
    e.fields.Text4 = QStringLiteral("TG 650");
    e.fields.Text6 = QStringLiteral("M9");
    e.changed = true;

    // the invoice header refuses the update: reported, no success, the flight not written
    refuseUpdatesOf("inv_hdr");
    prompter->clear();
    e.OK();
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().contains(u"refused"));
    EXPECT_TRUE(prompter->lastText().contains(u"frmChangeAirDoc::Function SaveRecord"));
    EXPECT_TRUE(platform::IsNull(hdec("ves_name1")));
    // The flag survives a failed save, so the edits still count as unsaved and the save can be
    // repeated.
    EXPECT_TRUE(e.changed);

    // the invoice header vanished: its message, and the declaration row rolled back too
    exportDb().Execute(QStringLiteral("drop trigger refuse_inv_hdr"));
    // An update that matches no row is no SQL error, so the editor has to notice the missing
    // header itself and undo the hdec change.
    exportDb().Execute(QStringLiteral("delete from inv_hdr where refno='A001'"));
    prompter->clear();
    EXPECT_FALSE(e.SaveRecord());
    EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"ไม่พบข้อมูล Invoice Ref.no. : A001")});
    EXPECT_TRUE(platform::IsNull(hdec("ves_name1")));
}

TEST_F(AirEditorTest, RevisionEditorOffersInvoiceUnitsAndChecksTheSave)
{
    AirRevisionEditor e;
    e.search = {QStringLiteral("A001"), QString()};
    ASSERT_TRUE(e.Search());
    EXPECT_TRUE(e.frameEnabled);
    EXPECT_EQ(e.fields.TDBNumber36, 0);
    EXPECT_EQ(e.fields.TDBNumber19, 0.0);
    // Nothing is stored for this declaration yet, so the units come from the invoice while both
    // numbers start at 0.
    EXPECT_EQ(e.fields.TDBCombo37, u"CT");
    EXPECT_EQ(e.fields.TDBCombo44, u"KGM");
    // A package count of 0 counts as missing, but a weight of 0 doesn't, so only one problem is
    // listed.
    EXPECT_EQ(e.SaveProblems(), QStringLiteral(u"ต้องใส่ จำนวนหีบห่อรวม ด้วย"));
    EXPECT_FALSE(e.OK());
    EXPECT_EQ(prompter->prompts.last().icon(), platform::mb::Critical);

    // With both units cleared, three problems are listed, joined by CRLF with none after the last.
    e.fields.TDBCombo37.clear();
    e.fields.TDBCombo44.clear();
    EXPECT_EQ(e.SaveProblems(), QStringLiteral(u"ต้องใส่ จำนวนหีบห่อรวม ด้วย\r\nต้องใส่ หน่วยนับของ จำนวนหีบห่อรวม ด้วย\r\n"
                                               u"ต้องใส่ หน่วยนับของ Total Gross Weight ด้วย"));
    // Only a weight without any value is a problem. That is why the field can be reset and differs
    // from 0.0.
    e.fields.TDBNumber19.reset();
    EXPECT_TRUE(e.SaveProblems().contains(QStringLiteral(u"ต้องใส่ Total Gross Weight ด้วย")));

    prompter->clear();
    e.fields.TDBCombo37 = QStringLiteral("XX");
    EXPECT_FALSE(e.PackageUnitValid());
    e.fields.TDBCombo37 = QStringLiteral("CT");
    EXPECT_TRUE(e.PackageUnitValid());
    e.fields.TDBCombo44 = QStringLiteral("LBR");
    EXPECT_FALSE(e.WeightUnitValid());
    e.fields.TDBCombo44 = QStringLiteral("GRM");
    EXPECT_TRUE(e.WeightUnitValid());
    // Two messages for four checks: the accepted units CT and GRM showed none.
    EXPECT_EQ(prompter->texts(), (QStringList{QStringLiteral(u"ไม่พบรหัสหน่วยหีบห่อ"),
                                              QStringLiteral(u"หน่วยน้ำหนักของ Total Gross Weight ไม่ถูกต้อง")}));
}

TEST_F(AirEditorTest, RevisionEditorSavesAllFourAfterTheCommit)
{
    AirRevisionEditor e;
    e.search = {QStringLiteral("A001"), QString()};
    ASSERT_TRUE(e.Search());
    e.fields.TDBNumber36 = 12;
    e.fields.TDBCombo37 = QStringLiteral("CT");
    e.fields.TDBNumber19 = 0.0;  // a weight of 0 is accepted
    e.fields.TDBCombo44 = QStringLiteral("KGM");

    // The save must fail as a whole, with one error message and no success message. The same
    // editor then saves once the trigger is gone.
    refuseUpdatesOf("hdec");
    prompter->clear();
    EXPECT_FALSE(e.OK());
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().contains(u"refused"));
    EXPECT_TRUE(platform::IsNull(hdec("totpack2")));

    exportDb().Execute(QStringLiteral("drop trigger refuse_hdec"));
    prompter->clear();
    // Three decimals show that the weight is stored without being rounded to fewer.
    e.fields.TDBNumber19 = 250.125;
    EXPECT_TRUE(e.OK());
    EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"บันทึกข้อมูลเรียบร้อยแล้ว")});
    EXPECT_EQ(hdec("totpack2").toInt(), 12);
    EXPECT_EQ(hdec("packu2").toString(), u"CT");
    EXPECT_DOUBLE_EQ(hdec("grosswgt2").toDouble(), 250.125);
    EXPECT_EQ(hdec("growu2").toString(), u"KGM");

    // stored units win over the invoice's on the next search
    AirRevisionEditor again;
    // A leftover text set before the search, to show that loading replaces it.
    again.fields.TDBCombo44 = QStringLiteral("old");
    again.search = {QStringLiteral("A001"), QString()};
    ASSERT_TRUE(again.Search());
    // The saved count is loaded now, where the first search gave 0.
    EXPECT_EQ(again.fields.TDBNumber36, 12);
    EXPECT_EQ(again.fields.TDBCombo44, u"KGM");

    // a sea declaration loads nothing; OK then closes without saving
    prompter->clear();
    again.search = {QStringLiteral("S001"), QString()};
    EXPECT_FALSE(again.Search());
    // Unlike AirChangeEditor, which keeps the loaded declaration after a refused search, this
    // editor drops it, so a later OK can't save to the earlier one.
    EXPECT_TRUE(again.loadedRefNo.isEmpty());
    EXPECT_TRUE(again.OK());
    // The only message is the refusal from the search; OK returned true without reporting a save.
    EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"Ref. no. นี้ไม่ใช่การส่งทางอากาศยาน")});
}
