// Saving: numbering from the VAN counter, the header and line rows, the net total and the totals
// warning, the one transaction around it all, Manual mode.
#include "core/ProgramState.h"
#include "decl/VanSettings.h"
#include "decl/ShortStore.h"
#include "shortdecl/LineFixture.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

using namespace shortdecl;
using namespace shortdecl::ShortStore;

namespace {

// The editor's procedure texts for the save's reports.
const shortdecl::ShortStore::ReportNames kNames{QStringLiteral("(Form) frmShort::Function SaveRecord"),
                                                QStringLiteral("(Form) frmSend::Sub UpdExportDec")};

// Runs Save on records built in memory against small own, export and reference databases, then
// reads the stored rows back. Save checks the record, draws a number from the RUNNO counter of the
// VAN row if the record is new, writes short_hdr and short_det, works out the net total and, in
// Manual mode, writes back to the export declaration. The record is updated in place, so tests
// look at its number, changed flag and totals as well as at the tables. Counter, rows and record
// must go forward together or stay as they were.
const QString kDecNo = QStringLiteral("A0011234567890");

// The fixture holds one export declaration, R1, with three lines. A short record covers some of
// them, and the lines it leaves out still count towards the totals.
class StoreTest : public testing_support::DbEnv {
protected:
    void SetUp() override
    {
        DbEnv::SetUp();
        // Serves as the current VAN name while consedi has no VANCODE.
        testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
        // Rows 1 and 3 carry different profiles, counters and user ids, so the stored header tells
        // which row was used.
        own().Execute("update vorna set PROFILE='ABCD', RUNNO=41, EDI_USERID='EDI1' where REC_NO=1");
        own().Execute("update vorna set PROFILE='NETB', RUNNO=7, EDI_USERID='EDI3' where REC_NO=3");
        exportDb().Execute("insert into company (CMCODE, TAX_ID, BRANCH_NO) values ('CM1', '0105500000001', 0)");
        exportDb().Execute("insert into hdec (refno, dec_no, useshort) values ('R1', 'A0011234567890', 0)");
        exportDb().Execute(
            "insert into inv_hdr (refno, GROWU, NETWU, doctype, TOTNETW) values ('R1', 'KGM', 'KGM', '1', 60)");
        for (int i = 1; i <= 3; ++i) {
            exportDb().Execute("insert into ddec (refno, item, Weight, num_pack) values ('R1', ?, ?, ?)",
                               {i, 10 * i, i});
            exportDb().Execute("insert into inv_det (refno, decl, item, gross_wgt) values ('R1', ?, ?, ?)",
                               {i, i, 11 * i});
        }
        ref().Execute("insert into rfunt (G_UNITC) values ('PCE')");
        ref().Execute("insert into rfunt (G_UNITC) values ('KGM')");
        ref().Execute("insert into rfpkg (G_UNITC) values ('CT')");
    }

    static ShortLine line(int decline, double weight, int packs, double gross)
    {
        ShortLine l = testing_support::BasicLine(decline, weight, packs);
        l[kGrossdWgt] = gross;
        // The surrounding spaces must be gone from the stored INVNO.
        l[kInvno] = QStringLiteral(" INV1 ");
        l[kInvdate] = QDate(2024, 3, 15);
        l[kWeight1] = 10 * decline;
        return l;
    }

    // A new record for line 1 of R1, with totals that agree: packages 6, gross 0 (not compared
    // unless 0: here the lines' 11 plus the rest 55 is compared), net recomputed.
    static ShortRecord newRecord()
    {
        ShortRecord r = testing_support::BasicRecord(kDecNo);
        r.TOTNUMPACK = 6;
        r.GROSSWGT = 66;
        r.TOTNETW = 0.0;
        // This text matches TOTNETW as formatted, which marks the total as not set by the user, so
        // Save recomputes it. A pair that differs keeps the user's figure.
        r.mTotNetW = QStringLiteral("0.000");
        r.mCompTax = QStringLiteral("0105500000001");
        r.mCompBrch = 0;
        r.mBrokerTax = QStringLiteral("0105599999999");
        r.mBrokerBrch = 2;
        r.mDivision = QStringLiteral("DIV");
        r.mChanged = true;
        r.arShortDet = {line(1, 8, 1, 11)};
        return r;
    }

    QVariant ownValue(const QString& sql, const QVariantList& params = {})
    {
        // A missing row gives a marker text instead of null, so a text comparison can tell the two
        // apart. Read as a number the marker is 0, the same as null.
        const platform::Recordset rs = own().Query(sql, params);
        return rs.IsEOF() ? QVariant(QStringLiteral("<no row>")) : rs.Field(0);
    }
    int count(const QString& table) { return ownValue("select count(*) from " + table).toInt(); }
    int runno(int row = 1) { return ownValue("select RUNNO from vorna where REC_NO=?", {row}).toInt(); }
    void addHeader(const QString& transno, const QString& status = QStringLiteral("N"))
    {
        own().Execute("insert into short_hdr (TRANSNO, STATUS) values (?, ?)", {transno, status});
    }
    int errorReports() const
    {
        // Counts by title, so prompts under another title do not disturb the figure.
        int n = 0;
        for (const auto& p : prompter->prompts)
            n += p.title == QStringLiteral("Error");
        return n;
    }
};

}  // namespace

TEST_F(StoreTest, NewRecordIsNumberedAndStored)
{
    ShortRecord rec = newRecord();
    const SaveResult r = Save(rec, kNames);
    ASSERT_TRUE(r.ok);
    // The counter stood at 41, so the new number is 42 padded to nine digits, and RUNNO is left at
    // the number used.
    EXPECT_EQ(r.transno, QStringLiteral("ABCD000000042"));
    EXPECT_EQ(rec.mTransno, r.transno);
    EXPECT_EQ(r.status, QStringLiteral("N"));
    EXPECT_FALSE(rec.mChanged);
    EXPECT_EQ(runno(), 42);
    // The packages agree, 1 on this line plus 2 and 3 on the lines left out making 6, so no
    // warning appears.
    EXPECT_TRUE(prompter->prompts.isEmpty()) << prompter->lastText().toStdString();

    const platform::Recordset h = own().Query("select * from short_hdr where TRANSNO='ABCD000000042'");
    ASSERT_FALSE(h.IsEOF());
    EXPECT_EQ(h.Field("STATUS").toString(), QStringLiteral("N"));
    EXPECT_EQ(h.Field("USEMANUAL").toInt(), 0);
    EXPECT_EQ(h.Field("USERNAME").toString(), QStringLiteral("ADMIN"));
    EXPECT_EQ(h.Field("EDI_USERID").toString(), QStringLiteral("EDI1"));
    EXPECT_EQ(h.Field("DOCTYPE").toString(), QStringLiteral("1"));
    EXPECT_EQ(h.Field("COMPTAX").toString(), QStringLiteral("0105500000001"));
    EXPECT_EQ(h.Field("DIVISION").toString(), QStringLiteral("DIV"));
    EXPECT_EQ(h.Field("BROKERTAX").toString(), QString());  // broker mode off
    for (const char* empty : {"BROKERTAX", "VOY", "M3PL_CODE", "RCVTIME"})
        EXPECT_FALSE(platform::IsNull(h.Field(QLatin1String(empty)))) << empty;  // "" rather than Null
    EXPECT_EQ(h.Field("BROKERBRCH").toInt(), 0);
    EXPECT_EQ(h.Field("CARFLAG").toString(), QStringLiteral("0"));
    // Net total: lines 2 and 3 of the export declaration (20 + 30) plus the line's 8.
    EXPECT_DOUBLE_EQ(h.Field("TOTNETW").toDouble(), 58.0);
    EXPECT_DOUBLE_EQ(rec.TOTNETW.toDouble(), 58.0);
    // The text is refreshed together with the total, to three decimals, so the pair still matches
    // and the total does not pass for one set by the user.
    EXPECT_EQ(rec.mTotNetW, QVariant(QStringLiteral("58.000")));

    const platform::Recordset d = own().Query("select * from short_det where TRANSNO='ABCD000000042'");
    ASSERT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(d.Field("DECLINE").toInt(), 1);
    EXPECT_EQ(d.Field("INVNO").toString(), QStringLiteral("INV1"));  // cleaned
    EXPECT_EQ(d.Field("INVDATE").toDateTime().date(), QDate(2024, 3, 15));
    EXPECT_DOUBLE_EQ(d.Field("WEIGHT1").toDouble(), 10.0);
}

TEST_F(StoreTest, NumberingPassesOverTakenNumbers)
{
    // 42 and 43 exist although RUNNO says 41, so the search goes on to 44 and the counter jumps
    // there in one save.
    addHeader("ABCD000000042");
    addHeader("ABCD000000043");
    ShortRecord rec = newRecord();
    ASSERT_TRUE(Save(rec, kNames).ok);
    EXPECT_EQ(rec.mTransno, QStringLiteral("ABCD000000044"));
    EXPECT_EQ(runno(), 44);
}

TEST_F(StoreTest, VanRowFollowsConsedi)
{
    struct Case {
        QVariant vancode;
        int row;
        QString prefix;
        QString vanName;
    };
    // A null code falls back to row 1 and to the stored VAN name. A code that matches no row also
    // numbers from row 1 but keeps its own name, so the name and the row used can disagree.
    const Case cases[] = {
        {QVariant(), 1, "ABCD", "CQFDZ/PDR"},
        {QStringLiteral("VORNA/NETBAY"), 3, "NETB", "VORNA/NETBAY"},
        {QStringLiteral("OTHER VAN"), 1, "ABCD", "OTHER VAN"},
    };
    for (const Case& c : cases) {
        own().Execute("update consedi set VANCODE=?", {c.vancode});
        ShortRecord rec = newRecord();
        ASSERT_TRUE(Save(rec, kNames).ok);
        EXPECT_TRUE(rec.mTransno.startsWith(c.prefix)) << rec.mTransno.toStdString();
        EXPECT_EQ(VanSettings::CurrentVan(own()), c.vanName);
        EXPECT_EQ(ownValue("select EDI_USERID from short_hdr where TRANSNO=?", {rec.mTransno}).toString(),
                  c.row == 3 ? QStringLiteral("EDI3") : QStringLiteral("EDI1"));
    }
    // One case used row 3, taking it from 7 to 8; the other two drew on row 1.
    EXPECT_EQ(runno(3), 8);
}

TEST_F(StoreTest, MissingProfileStoresNothing)
{
    // Without a profile no number can be built, so nothing is written, the counter stays put and
    // the record remains New.
    own().Execute("update vorna set PROFILE=NULL where REC_NO=1");
    ShortRecord rec = newRecord();
    const SaveResult r = Save(rec, kNames);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(rec.mTransno, QStringLiteral("New"));
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts[0].text, QStringLiteral(u"ต้องใส่รหัสนำหน้า Ref. no. ใน PAPERLESS SETUP ก่อน"));
    EXPECT_EQ(prompter->prompts[0].icon(), platform::mb::Exclamation);
    EXPECT_EQ(count("short_hdr"), 0);
    EXPECT_EQ(count("short_det"), 0);
    EXPECT_EQ(runno(), 41);
}

TEST_F(StoreTest, AFailureInTheMiddleLeavesNothingStored)
{
    struct Case {
        const char* name;
        std::function<void(platform::Connection&, ShortRecord&)> arrange;
        const char* cleanup;
    };
    // The cases break the save at different steps: the line inserts, the conversion of a cell, the
    // net total and the search for a free number. Whichever step fails, the work done before it
    // must be undone.
    const Case cases[] = {
        {"lines refused by a trigger",
         [](platform::Connection& c, ShortRecord&) {
             c.Execute(
                 "create trigger no_lines before insert on short_det begin select raise(abort, 'lines refused'); end");
         },
         "drop trigger no_lines"},
        {"a number cell holding text", [](platform::Connection&, ShortRecord& r) { r.arShortDet[0][kFobVf] = "ten"; },
         nullptr},
        {"net total refused",
         [](platform::Connection& c, ShortRecord&) {
             // Fires on an update of TOTNETW and not on the insert, so the header row is already
             // in place when this fails and has to be rolled back.
             c.Execute(
                 "create trigger no_total before update of TOTNETW on short_hdr begin select raise(abort, 'no'); end");
         },
         "drop trigger no_total"},
        {"the Ref. No. look-up fails (no endless retry)",
         [](platform::Connection& c, ShortRecord&) { c.Execute("alter table short_hdr rename to short_hdr_x"); },
         "alter table short_hdr_x rename to short_hdr"},
    };
    for (const Case& c : cases) {
        ShortRecord rec = newRecord();
        c.arrange(own(), rec);
        prompter->clear();
        const SaveResult r = Save(rec, kNames);
        // Take the arrangement away before counting: the last case has renamed short_hdr, and
        // count() needs it under its own name. This also keeps one case's trigger out of the next.
        if (c.cleanup)
            own().Execute(QString::fromLatin1(c.cleanup));
        EXPECT_FALSE(r.ok) << c.name;
        // The record in memory must go back as well as the tables. If it kept the number drawn,
        // the next save would take it for an existing record.
        EXPECT_EQ(rec.mTransno, QStringLiteral("New")) << c.name;
        EXPECT_TRUE(rec.mChanged) << c.name;
        EXPECT_EQ(runno(), 41) << c.name;
        EXPECT_EQ(count("short_hdr"), 0) << c.name;
        EXPECT_EQ(count("short_det"), 0) << c.name;
        // One report per failed save. The assertion also guards the indexing of prompts on the
        // next line.
        ASSERT_EQ(errorReports(), 1) << c.name;
        EXPECT_TRUE(prompter->prompts[0].text.contains("(Form) frmShort::Function SaveRecord")) << c.name;
    }
    // An existing record keeps its stored lines when the rewrite fails.
    addHeader("ABCD000000010");
    own().Execute("insert into short_det (TRANSNO, DECLINE, WEIGHT) values ('ABCD000000010', 1, 3)");
    ShortRecord rec = newRecord();
    rec.mTransno = "ABCD000000010";
    // Text in a number cell cannot be converted, so writing the new line fails and the stored
    // weight of 3 has to survive.
    rec.arShortDet[0][kQty] = "many";
    EXPECT_FALSE(Save(rec, kNames).ok);
    EXPECT_DOUBLE_EQ(ownValue("select WEIGHT from short_det where TRANSNO='ABCD000000010'").toDouble(), 3.0);
}

TEST_F(StoreTest, ARefusedNumberIsPassedOver)
{
    // Stands for another workstation storing 42 between the look-up and the insert.
    own().Execute("create trigger taken before insert on short_hdr when NEW.TRANSNO='ABCD000000042' "
                  "begin select raise(abort, 'UNIQUE constraint failed: short_hdr.TRANSNO'); end");
    // The look-up finds 42 free because no such row exists, the insert is then refused, and the
    // save goes on to 43. The refused try must stay silent, and RUNNO must end at the number
    // really stored.
    ShortRecord rec = newRecord();
    ASSERT_TRUE(Save(rec, kNames).ok);
    EXPECT_EQ(rec.mTransno, QStringLiteral("ABCD000000043"));
    EXPECT_EQ(runno(), 43);
    EXPECT_EQ(errorReports(), 0);

    // A header insert that always fails ends after a bounded number of tries, with one report.
    own().Execute("create trigger refuse_all before insert on short_hdr begin select raise(abort, 'refused'); end");
    // No number can succeed here, so without a limit on the tries Save would not return. The
    // counter stays at 43, and the one header counted is the record stored above.
    ShortRecord again = newRecord();
    EXPECT_FALSE(Save(again, kNames).ok);
    EXPECT_EQ(errorReports(), 1);
    EXPECT_EQ(runno(), 43);
    EXPECT_EQ(count("short_hdr"), 1);
}

TEST_F(StoreTest, ExistingRecordKeepsNumberAndStatus)
{
    struct Case {
        QVariant stored;
        QString expected;
    };
    // A null and an empty status both become N, while a set status such as E survives the save.
    const Case cases[] = {{QStringLiteral("E"), "E"}, {QVariant(), "N"}, {QStringLiteral(""), "N"}};
    int n = 20;
    for (const Case& c : cases) {
        // Gives 21, 22 and 23. Saving under an existing number must not draw a new one, so RUNNO
        // is still 41 after the loop.
        const QString transno = MakeTransno("ABCD", ++n);
        own().Execute("insert into short_hdr (TRANSNO, STATUS) values (?, ?)", {transno, c.stored});
        own().Execute("insert into short_det (TRANSNO, DECLINE) values (?, 3)", {transno});
        ShortRecord rec = newRecord();
        rec.mTransno = transno;
        rec.mStatus = c.stored.toString();  // as the editor loaded it
        const SaveResult r = Save(rec, kNames);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.status, c.expected);
        EXPECT_EQ(ownValue("select STATUS from short_hdr where TRANSNO=?", {transno}).toString(), c.expected);
        // Line 3 left the grid: gone from short_det.
        EXPECT_EQ(ownValue("select count(*) from short_det where TRANSNO=?", {transno}).toInt(), 1);
    }
    EXPECT_EQ(runno(), 41);

    // A Ref. No. whose row has gone is stored again under it, status N.
    ShortRecord gone = newRecord();
    // 99 lies above the counter of 41, yet RUNNO is not raised, since the number was not drawn
    // from it.
    gone.mTransno = "ABCD000000099";
    ASSERT_TRUE(Save(gone, kNames).ok);
    EXPECT_EQ(ownValue("select STATUS from short_hdr where TRANSNO='ABCD000000099'").toString(), QStringLiteral("N"));
    EXPECT_EQ(runno(), 41);
}

TEST_F(StoreTest, DuplicateLineNumbersEndAsOneRow)
{
    ShortRecord rec = newRecord();
    // Both rows carry line number 1. The later one replaces the earlier, so the stored weight is 9
    // and not 8.
    rec.arShortDet = {line(1, 8, 1, 11), line(1, 9, 2, 11)};
    rec.TOTNUMPACK = 8;  // both rows counted: 1 + 2 + the rest 5
    ASSERT_TRUE(Save(rec, kNames).ok);
    EXPECT_EQ(count("short_det"), 1);
    EXPECT_DOUBLE_EQ(ownValue("select WEIGHT from short_det").toDouble(), 9.0);
    EXPECT_TRUE(prompter->prompts.isEmpty()) << prompter->lastText().toStdString();
}

TEST_F(StoreTest, TotalsWarningAndUserTotal)
{
    ShortRecord rec = newRecord();
    // A gross weight of 0 is compared with the sum of the lines and leads to a warning, which does
    // not stop the save.
    rec.GROSSWGT = 0;
    rec.TOTNUMPACK = 1000;
    rec.TOTNETW = 12.3456;  // differs from mTotNetW: set by the user, kept
    const SaveResult r = Save(rec, kNames);
    ASSERT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(ownValue("select TOTNETW from short_hdr").toDouble(), 12.3456);
    ASSERT_EQ(prompter->prompts.size(), 1);
    const auto& p = prompter->prompts[0];
    EXPECT_EQ(p.icon(), 0);
    EXPECT_EQ(p.buttons(), platform::mb::OKOnly);
    // Gross: line 11 + remaining 22 + 33; packages: the line's 1 only (the user set the total).
    EXPECT_EQ(p.text, QStringLiteral(u"คำเตือน\r\nGross Weight รวม 0.000 ไม่เท่ากับยอดรวมจากรายการ 66.000\r\n"
                                     u"จำนวนหีบห่อรวม 1,000 ไม่เท่ากับยอดรวมจากรายการ 1"));
    // The warning is returned to the caller in the same text as it is shown.
    EXPECT_EQ(r.messages, QStringList{p.text});
    // Commas group the thousands and three decimals are kept, .8915 rounding up to .892.
    EXPECT_EQ(FormatWeight(1234567.8915), QStringLiteral("1,234,567.892"));
}

TEST_F(StoreTest, BrokerModeWritesTheAgent)
{
    // True is stored as -1 in this column. With the mode off, the same record values leave
    // BROKERTAX empty and BROKERBRCH 0, as the test of a new record expects.
    own().Execute("update consedi set USEBROKER=-1");
    ShortRecord rec = newRecord();
    ASSERT_TRUE(Save(rec, kNames).ok);
    EXPECT_EQ(ownValue("select BROKERTAX from short_hdr").toString(), QStringLiteral("0105599999999"));
    EXPECT_EQ(ownValue("select BROKERBRCH from short_hdr").toInt(), 2);
}

TEST_F(StoreTest, LockedOrFaultyRecordsAreNotStored)
{
    ShortRecord locked = newRecord();
    // A locked record is turned away without a prompt, while the fault text of a faulty one comes
    // back in the result.
    locked.mLocked = true;
    EXPECT_FALSE(Save(locked, kNames).ok);
    EXPECT_TRUE(prompter->prompts.isEmpty());

    ShortRecord faulty = newRecord();
    faulty.LOAD_PORT.clear();
    bool warned = false;
    // The callback must not run when the checks refuse the record. For the good record below it
    // does run, although its totals agree and no totals warning is due, so it does not stand for a
    // warning.
    const SaveResult r = Save(faulty, kNames, {[&] { warned = true; }});
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(warned);
    EXPECT_EQ(r.messages, QStringList{QStringLiteral(u"ต้องใส่บรรทุกท่า/ส่งออกที่ ด้วย")});
    EXPECT_EQ(count("short_hdr"), 0);
    EXPECT_EQ(runno(), 41);

    ShortRecord good = newRecord();
    ASSERT_TRUE(Save(good, kNames, {[&] { warned = true; }}).ok);
    EXPECT_TRUE(warned);
}

TEST_F(StoreTest, ManualModeFilesByHand)
{
    ShortRecord rec = newRecord();
    rec.USEMANUAL = true;
    const SaveResult r = Save(rec, kNames);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.status, QStringLiteral("A"));
    EXPECT_EQ(ownValue("select STATUS from short_hdr").toString(), QStringLiteral("A"));
    // True is stored as -1 here, whereas useshort in the export database is set to 1.
    EXPECT_EQ(ownValue("select USEMANUAL from short_hdr").toInt(), -1);
    EXPECT_EQ(ownValue("select REMARK from tblLogSent where TRANSNO=?", {rec.mTransno}).toString(),
              QStringLiteral("Manual"));
    // hdec has the column useshort: the flag is false and the write-back sets it.
    EXPECT_FALSE(core::state().bFieldsComplete);
    const platform::Recordset d = exportDb().Query("select Weight, Weight1 from ddec where refno='R1' and item=1");
    // The write-back replaces the declaration's weight of 10 with the line's 8 and puts the line's
    // kWeight1, 10, in Weight1.
    EXPECT_DOUBLE_EQ(d.Field("Weight").toDouble(), 8.0);
    EXPECT_DOUBLE_EQ(d.Field("Weight1").toDouble(), 10.0);
    EXPECT_EQ(exportDb().Query("select useshort from hdec where refno='R1'").Field(0).toInt(), 1);
    EXPECT_EQ(errorReports(), 0);

    // An existing record in Paperless mode keeps its status A; Manual sets A on every save.
    rec.USEMANUAL = false;
    ASSERT_TRUE(Save(rec, kNames).ok);
    EXPECT_EQ(ownValue("select STATUS from short_hdr").toString(), QStringLiteral("A"));
    EXPECT_EQ(ownValue("select USEMANUAL from short_hdr").toInt(), 0);
}

namespace {

TEST_F(StoreTest, ASaveLooksUpPerRecordAndWritesOneStatementPerLine)
{
    ShortRecord r = newRecord();
    r.arShortDet.clear();
    for (int i = 1; i <= 200; ++i)
        r.arShortDet << line(i, 1, 1, 1);
    r.arShortDet << line(7, 2, 1, 1);  // a repeated line number: one row, the later line
    // Read after the record is built, so the differences below cover the one save and nothing of
    // the setup.
    const long long refRuns = ref().RunCount(), ownRuns = own().RunCount(), exportRuns = exportDb().RunCount();
    const SaveResult result = Save(r, kNames);
    ASSERT_TRUE(result.ok) << result.messages.join(" | ").toStdString();
    // The reference tables hold three codes between them, so three look-ups are enough; one per
    // row would run into the hundreds.
    EXPECT_LE(ref().RunCount() - refRuns, 3) << "each unit looked up once";
    EXPECT_LE(exportDb().RunCount() - exportRuns, 6);
    // Allows one statement for each stored line and twelve for the rest of the save. A delete or
    // look-up added per line would go past 212.
    EXPECT_LE(own().RunCount() - ownRuns, 200 + 12);
    EXPECT_EQ(count("short_det"), 200);
    EXPECT_DOUBLE_EQ(ownValue("select WEIGHT from short_det where DECLINE=7").toDouble(), 2);
}

}  // namespace
