// The embedded databases: every table and column the program names, keys, seed rows, the demo
// folder and the per-test database fixture.
#include "core/ProgramState.h"
#include "core/mdINIBas.h"
#include "platform/Clock.h"
#include "platform/Codec874.h"
#include "platform/Db.h"
#include "schema/DemoData.h"
#include "schema/EmbeddedSchema.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QSet>

using EmbeddedSchema::Which;
using platform::Connection;
using platform::IsNull;

namespace {

// One expected table: its database, its name and its columns. The list drives three tests: the
// comparison with the real tables, the check that the CustRef tables start empty, and the one on
// date types.
struct TableColumns {
    Which which;
    const char* table;
    // Column names parted by spaces; their order and letter case are free, since the comparison
    // sorts them in lower case.
    const char* columns;
};

// Every table of the four databases with every column the program reads or writes.
const TableColumns kTables[] = {
    {Which::Own, "short_hdr",
     "TRANSNO DECNO CMCODE COMPTAX COMPBRCH DIVISION BROKERTAX BROKERBRCH GOODSNO CONTNO "
     "CONTCODE CONTTYPE VESSEL VOY CARLICENSE CARPROVINCE CARTYPE CARFLAG FLIGHTNO TRANTYPE "
     "LOAD_PORT TOTNUMPACK TOTUNITPACK GROSSWGT GROWU TOTNETW TOTNETWUNIT M3PL_CODE SENDDATE "
     "SENDTIME RCVDATE RCVTIME STATUS USEMANUAL USERNAME EDI_USERID DOCTYPE DEPARDATE compname "
     "cont_by cont_tel addrl1 addrl2 addrl3 city zipcode DISCHARGEPORT"},
    {Which::Own, "short_det",
     "TRANSNO DECLINE TARCL TARST QTY QTY_U DECL_QTY DECL_QTYU NUM_PACK UNIT_PACK WEIGHT WEIGHTU "
     "FOB_VF FOB_VB GROSSD_WGT INVNO INVDATE QTY1 FOB1_VF FOB1_VB EXCH WEIGHT1 refno edistatus "
     "WEIGHT_U item port_l decno EXPORTERTAXNO EXPORTERBRCH cmcode"},
    {Which::Own, "vorna",
     "REC_NO PROFILE RUNNO EDI_USERID OUT_PATH IN_PATH LOG_PATH CONTROLPATH SEND_RCV FILE_RES "
     "RTCTEST RTCPROD RATE START_DATE END_DATE USEVAN FILE_CONT TEST_CMD"},
    {Which::Own, "consedi", "version VANCODE TAX_NO BRANCH USEBROKER SUB_NAME"},
    {Which::Own, "username", "uname Password ulevel UserColor p12"},
    {Which::Own, "tblLogSent", "TRANSNO ITEM FILENAME SENDDATE USERNAME DECNO CMCODE REMARK"},
    {Which::Own, "LOG1", "TRANSNO ITEM DESCR USERNAME UPDDATE UPDTIME"},
    {Which::Own, "response",
     "REFNO ITEM MSGTYPE CONTNO GOODSNO DECNO MESSAGE ERRORCODE SENDID SENDDATE SENDTIME "
     "AUDITTIME"},
    {Which::Own, "printauto", "refno cmcode pathfile refno_status print_status create_time"},
    {Which::Own, "cont_chg", "transno vessel voy load_port"},
    {Which::Own, "SEND_PENDING", "TRANSNO FILENAME SENDDATE SENDTIME LOGDAY STATE OUTPATH"},
    {Which::Own, "SEND_LOCK", "LOCKNAME WORKSTATION PID STARTED BEAT RUNID STALESECONDS PROCSTART"},
    {Which::Own, "SENT_DOC",
     "TRANSNO SEQ FILENAME HANDED ANSWER ANSWERSTAMP STATE DECNO GROSSWGT TOTNETW TOTNUMPACK LINES"},
    {Which::Own, "SENT_ANSWER",
     "TRANSNO ANSWERNO MSGTYPE STAMP ITEM BOUND USERWORD TOLD WRITTEN WORDREAD WORDSTATUS WORDFIGURES TOLDWORD "
     "TOLDKEPT FORMERWORD FORMERREAD FORMERSTATUS FORMERFIGURES"},
    {Which::Own, "SENT_SETTLED", "TRANSNO ANSWERS LASTMOMENT LASTBOUND OWNEDSEQ STATUSNO ACCEPTEDNO FIGURESSEQ"},
    {Which::Own, "SHORT_UNREAD", "TRANSNO DECLINE FIGURE"},
    {Which::Own, "SENT_FILE", "TRANSNO FILEPATH SEQ KEPTSEQ KEPTREAD"},
    {Which::Own, "SENT_DOC_DET",
     "TRANSNO SEQ DECLINE QTY QTY_U DECL_QTY DECL_QTYU NUM_PACK UNIT_PACK WEIGHT WEIGHTU FOB_VF FOB_VB GROSSD_WGT"},
    {Which::Own, "RESPONSE_DUE", "REFNO KIND FOLDER DECNO CMCODE"},
    {Which::Own, "response_file", "FILEPATH FILEHASH"},
    {Which::Export, "hdec",
     "refno dec_no cmcode thaidescr engdescr prefix_th addrl1 addrl2 addrl3 city zipcode TEL fax "
     "cpny_level imp_code cc_code EXTRA_NO seq usecompen Use19 Cancel rec_stat comp_tax "
     "comp_branc aeo_refno broker_tax broker_name broker_tel broker_seq broker_brh decl "
     "tran_mode EXP_TAX_INCEN_ID ccardid ccardname ccardexpire ESTABLIS_N permit1_c permit2_c "
     "ves_name ves_name1 voy depar_date depar_date1 rele_port rele_port1 load_port pur_co des_co "
     "payment_no payment_d payment_time payment_no2 payment_d2 payment_time2 date_t total_tax "
     "deposit PAYFEE1 PayFee1Amnt duty_amt status_code status_code1 status_date status_time "
     "status_time1 status_edit status03_date status03_time status04_date status04_time cscardid "
     "cscard cscardissue cscardexpire cscardposition cscardstatus cscardname factoryno dec_date "
     "eximdate GROSSWGT grosswgt1 printshipping INSP_REQ ASS_REQ CARGOPACKTYPE fob_vf fob_vb "
     "CURR_CODE EXCH_R useshort totpack2 packu2 grosswgt2 growu2 esealno DISCHARGEPORT"},
    {Which::Export, "ddec",
     "refno item tar_cl tar_st tar_se tarst_u typecal txt1 spec_code invqty invqty_u INVQTY1 "
     "invqty_u1 qty qty_u QTY1 qty_u1 Weight weight_u Weight1 WEIGHT_U1 num_pack unit_pack "
     "num_pack1 unit_pack1 fob_vf fob_vb fob_vf1 fob_vb1 fob_assess_b exch_r curr_code free_c "
     "duty_rp duty_srp duty_amtp mark1 mark2 mark3 mark4 mark5 mark6 brand gdes1 gdes2 gdes3 "
     "gdes4 thdes1 thdes2 thdes3 thdes4 BOIF BOI compen REEXP reimp m19 bondf"},
    {Which::Export, "inv_hdr",
     "refno cmcode doctype totpack TOTPACK1 packu GROWU TOTNETW totnetw1 NETWU rele_port "
     "vesname1 M3PL_CODE useautoprint usesignnet usebroker usebroker2 gendec forinchgcurr "
     "packchgcurr landingchgcurr othchgcurr soldcode deliterm deli_port mawb mawb1 fbl_n fbl_n1 "
     "jobcode username brk_branch invexch frich fricurr friexch forch forcurr forexch insch "
     "inscurr insexch fri_diff invnoopt AEO_REFNO_OPTION eximdate DETAIL_OTHCHG INVMEMO"},
    {Which::Export, "inv_det",
     "refno decl item invno invdate gross_wgt gross_wgt1 invcurr invexch frif frib fricurr insf "
     "insb inscurr forf forb forcurr incrb amtf amtf1 PACKCHG_F PACKCHG_B FORINCHG_F FORINCHG_B "
     "LANDINGCHG_F LANDINGCHG_B OTHCHG_F OTHCHG_B epz freezone reimp bond PROATT1 PROATT2 "
     "PRIVILEGE purcty orictry remark impdecno impdecl IMPORTTAX_INCEN_ID cert_expno prdYear "
     "product_id formula_boi pono_det desprn fml_prn FORMULAR_C FORM19TRANS MODEL_VER "
     "MODEL_COMPTAXNO des1 des2 des3 thdes1 thdes2 thdes3 brand"},
    {Which::Export, "invoice",
     "refno invno invcurr invexch fricurr friexch inscurr insexch forinchgcurr packchgcurr "
     "landingchgcurr othchgcurr"},
    {Which::Export, "company",
     "CMCODE PREFIX_TH THAIDESCR ENGDESCR TAX_ID BRANCH_NO ADDRL1 ADDRL2 ADDRL3 CITY ZIPCODE TEL "
     "FAX SEQ CPNY_TYPE CPNY_STAT CPNY_LEVEL CPNY_19BIS IMP_CODE CC_CODE EXTRA_NO SIGNPATH "
     "SENDDECL SENDPDF PATHXML PATHRECV PATHPDF BACKUPPATH BACKUPEXT DIVISION AUTOPRINTPATH "
     "caserial print_product_idx THCODE EADDRL1 EADDRL2 dec_back_form"},
    {Which::Export, "M3PL", "M3PL_CODE M3PL_NAME M3PL_TAXID M3PL_BRANCH USERNAME UPDDATE"},
    {Which::Export, "M3PL_RELATION", "cmcode M3PL_CODE UserName upddate"},
    {Which::Export, "consedi",
     "SENDCONTROL ref_no usebroker COUNTERSERVICE_NAME COUNTERSERVICE_AUTH_NO TAX_NO Name TEL "
     "offsetx offsety"},
    {Which::Export, "tblActivityResponse",
     "Id ReferenceNo Status EntryNo Qty QtyUnit Weight WeightUnit Pack PackUnit InvoiceNo "
     "CanceledDate ContainerNo HBL GoodControlList EntryDate ReleaseDate ReleaseTime LoadedDate "
     "LoadedTime DepartureDate DepartureTime StatDatetime CSVDatetime"},
    {Which::Export, "tblSettings", "cmcode settingmain settinggroup settingitem settingvalue updateby UPDATEDATE"},
    {Which::Export, "PRINTERCTRL", "PRINTERNAME DEC1A DEC1B DEC2A DEC2B BIS19A BIS19B"},
    {Which::Export, "dec_prn", "refno page_no posx posy txt"},
    {Which::Export, "dec_prn2", "refno page_no posx posy txt status"},
    {Which::Export, "dec_prn3", "refno page_no posx posy txt status"},
    {Which::Export, "dec_prn5", "refno page_no posx posy txt rem"},
    {Which::Export, "response", "refno doctype mess1 date_tran time_tran audittime dec_no contno rele_port LOCALPORT"},
    {Which::Export, "response_file", "FILEPATH FILEHASH"},
    {Which::Export, "username", "uname p12"},
    {Which::Export, "invnoseq", "refno seq invno invdate"},
    {Which::Export, "ponumber", "refno invno self_cert_rem"},
    {Which::Export, "permit", "refno invno item permitno permitissue permitdate"},
    {Which::Export, "escard", "cmcode escode esdateb"},
    {Which::Export, "factory", "cmcode factoryno descr"},
    {Which::Export, "dectype", "dectypecode descr"},
    {Which::CustRef, "rfunt", "G_UNITC G_UNITN G_UNITN_S STR_DATE FIN_DATE CRE_AME FLAG"},
    {Which::CustRef, "rfpkg", "G_UNITC G_UNITN G_UNITN_S STR_DATE FIN_DATE CRE_AME"},
    {Which::CustRef, "rfars", "ar_code ar_name"},
    {Which::CustRef, "rfprovince", "province descr"},
    {Which::CustRef, "rfvsl", "VES_NAME VES_REG"},
    {Which::CustRef, "rfecu", "curr_code str_date fin_date factor"},
    {Which::CustRef, "rfipc", "coun_code iso_port port_name"},
    {Which::CustRef, "rficc", "iso_code coun_name"},
    {Which::CustRef, "rfdct", "dec_type descrip"},
    {Which::CustRef, "rficu", "curr_code str_date fin_date exch_r cre_ame"},
    {Which::CustRef, "rftrs", "tar_cl tar_st g_unit des1 des2 des3 des4 des5 str_date fin_date cre_ame"},
    {Which::CustRef, "rftrc", "tar_cl com_ind str_date fin_date cre_ame"},
    {Which::CustRef, "rfpmg",
     "tar_cl tar_st goodtype permit_iss g_des1 g_des2 g_des3 g_des4 ann_no ann_date str_date "
     "fin_date cre_ame"},
    {Which::CustRef, "cvvsl",
     "vslnme voynum callsign dtearv dteshd natcty ctyogn shpcde potfir potdis potlas potldg "
     "numbno npk untpck totctr netreg wgtgrt wgtunt wgtded nmecap"},
    {Which::Goods, "cont_hdr",
     "transno goodsno conttype contno contcode TRANTYPE flightno carlicense carprovince CARFLAG "
     "cartype vessel voy load_port status DEPARDATE"},
    {Which::Goods, "cont_det", "transno decno REFNO EDISTATUS WEIGHT_U"},
    {Which::Goods, "consedi", "Version"},
};

// Works on its own copy, so the caller's list stays as it was. Lower case has to come before the
// sort, which goes by character code: TEL sorts before refno but tel after it, so the same names
// in different case would end up in different places.
QStringList lowerSorted(QStringList names)
{
    for (QString& n : names)
        n = n.toLower();
    names.sort();
    return names;
}

// SQLite keeps tables of its own, such as sqlite_sequence, beside those of the schema; they are
// left out so that the list can be compared with kTables.
QStringList userTables(Connection& c)
{
    QStringList names;
    for (const QString& t : c.Tables())
        if (!t.startsWith(QLatin1String("sqlite_")))
            names << t;
    return names;
}

// Reads the first field of the first row as a number. It serves for a query that yields one
// number, not just for count(*); a demo test reads SENDCONTROL with it.
int count(Connection& c, const QString& sql) { return c.Query(sql).Field(0).toInt(); }

// Each test gets databases of its own from DbEnv, so rows inserted by one are not seen by the
// next. Through db() the tests that run over a list of cases pick the connection each case names.
class SchemaTest : public testing_support::DbEnv {
protected:
    Connection& db(Which w)
    {
        switch (w) {
        case Which::Own: return own();
        case Which::Export: return exportDb();
        case Which::CustRef: return ref();
        case Which::Goods: return goods();
        }
        // The switch covers the four databases and has no default, so a compiler can warn about a
        // new one; this return gives the function a value on the remaining path.
        return own();
    }
};

// Checks both ways: a table or column added to the schema must be entered in kTables, and one
// entered there must exist in the schema.
TEST_F(SchemaTest, EveryTableHasExactlyItsColumns)
{
    QMap<Which, QStringList> expectedTables;
    for (const TableColumns& t : kTables) {
        const QString table = QString::fromLatin1(t.table);
        expectedTables[t.which] << table;
        const QStringList expected = lowerSorted(QString::fromLatin1(t.columns).split(u' ', Qt::SkipEmptyParts));
        // Lists and not sets are compared, so a column named twice in kTables fails too.
        EXPECT_EQ(lowerSorted(db(t.which).Columns(table)), expected) << t.table;
    }
    // Finds the tables that the first loop cannot see: those in a database but not in kTables.
    for (Which w : {Which::Own, Which::Export, Which::CustRef, Which::Goods})
        EXPECT_EQ(lowerSorted(userTables(db(w))), lowerSorted(expectedTables[w])) << int(w);
}

TEST_F(SchemaTest, OwnSeedRows)
{
    platform::Recordset rs = own().Query("select * from consedi");
    ASSERT_EQ(rs.RecordCount(), 1);
    // A new database starts at the structure version of the code, so that it counts as current.
    EXPECT_DOUBLE_EQ(rs["version"].toDouble(), EmbeddedSchema::kStructureVersion);
    EXPECT_EQ(rs["VANCODE"].toString(), "CQFDZ/PDR");
    EXPECT_EQ(rs["BRANCH"].toInt(), 0);
    EXPECT_EQ(rs["USEBROKER"].toInt(), 0);

    rs = own().Query("select * from vorna order by rec_no");
    ASSERT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs["REC_NO"].toInt(), 1);
    EXPECT_EQ(rs["RUNNO"].toInt(), 0);
    // Record 1 starts with these columns null, while records 2 and 3 already have their FILE_RES.
    for (const char* col : {"PROFILE", "FILE_RES", "EDI_USERID", "IN_PATH", "OUT_PATH", "USEVAN"})
        EXPECT_TRUE(IsNull(rs[col])) << col;
    for (int recNo : {2, 3}) {
        // The recordset still stands on record 1, so it moves on before each look.
        rs.MoveNext();
        EXPECT_EQ(rs["REC_NO"].toInt(), recNo);
        EXPECT_EQ(rs["FILE_RES"].toString(), "*.xml");
        EXPECT_EQ(rs["RUNNO"].toInt(), 0);
        EXPECT_TRUE(IsNull(rs["PROFILE"]));
    }

    rs = own().Query("select * from username");
    ASSERT_EQ(rs.RecordCount(), 1);  // no upgrade lock row
    EXPECT_EQ(rs["uname"].toString(), "ADMIN");
    EXPECT_TRUE(IsNull(rs["Password"]));

    // Settings and the first user are seeded; the tables of declarations, responses and logs start
    // empty.
    for (const char* t : {"short_hdr", "short_det", "tblLogSent", "LOG1", "response", "printauto", "cont_chg"})
        EXPECT_EQ(count(own(), QStringLiteral("select count(*) from %1").arg(QLatin1String(t))), 0) << t;
}

TEST_F(SchemaTest, ExportAndGoodsSeedRows)
{
    platform::Recordset rs = exportDb().Query("select * from consedi");
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs["SENDCONTROL"].toInt(), 0);
    EXPECT_EQ(rs["ref_no"].toString(), "0");
    EXPECT_EQ(rs["usebroker"].toInt(), 0);
    rs = goods().Query("select * from consedi");
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_GE(rs["Version"].toDouble(), 3.0);
    for (const char* t : {"hdec", "company", "tblActivityResponse", "username"})
        EXPECT_EQ(count(exportDb(), QStringLiteral("select count(*) from %1").arg(QLatin1String(t))), 0) << t;
    // The names come from kTables, so a CustRef table added there is checked without touching this
    // test.
    for (const TableColumns& t : kTables) {
        if (t.which == Which::CustRef) {
            EXPECT_EQ(count(ref(), QStringLiteral("select count(*) from %1").arg(QLatin1String(t.table))), 0);
        }
    }
}

// In each case the first statement must succeed and the second, which repeats the key, must be
// refused. With a key that told case apart, 'abcd000000001' and 'ABCD000000001' would become two
// declarations.
TEST_F(SchemaTest, KeysRefuseDuplicatesRegardlessOfCase)
{
    struct Case {
        Which which;
        // Makes the row to collide with. "select 1" changes nothing and stands where a seeded row
        // already holds the key: user ADMIN, and record 1 of vorna.
        const char* first;
        // Repeats the entire key. The number parts, such as decline or item, stay the same, or the
        // row would rightly be accepted.
        const char* duplicate;
    };
    const Case cases[] = {
        {Which::Own, "insert into short_hdr (transno) values ('abcd000000001')",
         "insert into short_hdr (TRANSNO) values ('ABCD000000001')"},
        {Which::Own, "insert into short_det (transno, decline) values ('abcd000000001', 1)",
         "insert into short_det (transno, decline) values ('ABCD000000001', 1)"},
        {Which::Own, "select 1", "insert into username (uname) values ('admin')"},
        {Which::Own, "select 1", "insert into vorna (rec_no) values (1)"},
        {Which::Own, "insert into tblLogSent (transno, item) values ('x1', 1)",
         "insert into tblLogSent (transno, item) values ('X1', 1)"},
        {Which::Own, "insert into LOG1 (transno, item) values ('x1', 1)",
         "insert into LOG1 (transno, item) values ('X1', 1)"},
        {Which::Own, "insert into response (refno, item) values ('x1', 1)",
         "insert into response (refno, item) values ('X1', 1)"},
        {Which::Export, "insert into hdec (refno) values ('ex1')", "insert into hdec (refno) values ('EX1')"},
        {Which::Export, "insert into ddec (refno, item) values ('ex1', 1)",
         "insert into ddec (refno, item) values ('Ex1', 1)"},
        {Which::Export, "insert into inv_hdr (refno) values ('ex1')", "insert into inv_hdr (refno) values ('EX1')"},
        {Which::Export, "insert into company (cmcode) values ('siam')", "insert into company (cmcode) values ('SIAM')"},
        {Which::Export, "insert into M3PL (m3pl_code) values ('tl')", "insert into M3PL (m3pl_code) values ('TL')"},
        {Which::Export, "insert into M3PL_RELATION (cmcode, m3pl_code) values ('siam', 'tl')",
         "insert into M3PL_RELATION (cmcode, m3pl_code) values ('SIAM', 'Tl')"},
        {Which::Export,
         "insert into tblSettings (cmcode, settingmain, settinggroup, settingitem) "
         "values ('siam', 'VIZADAROD', 'DECL', 'x')",
         "insert into tblSettings (cmcode, settingmain, settinggroup, settingitem) "
         "values ('SIAM', 'vizadarod', 'decl', 'X')"},
        {Which::Export, "insert into PRINTERCTRL (printername) values ('hp')",
         "insert into PRINTERCTRL (printername) values ('HP')"},
        {Which::Export, "insert into username (uname) values ('admin')",
         "insert into username (uname) values ('ADMIN')"},
        {Which::Export, "insert into dectype (dectypecode) values ('b')",
         "insert into dectype (dectypecode) values ('B')"},
        {Which::CustRef, "insert into rfunt (g_unitc) values ('kgm')", "insert into rfunt (G_UNITC) values ('KGM')"},
        {Which::CustRef, "insert into rfpkg (g_unitc) values ('ct')", "insert into rfpkg (G_UNITC) values ('CT')"},
        {Which::CustRef, "insert into rfars (ar_code) values ('2801')", "insert into rfars (ar_code) values ('2801')"},
        {Which::CustRef, "insert into rfprovince (province) values ('bk')",
         "insert into rfprovince (province) values ('BK')"},
        {Which::CustRef, "insert into rficc (iso_code) values ('jp')", "insert into rficc (iso_code) values ('JP')"},
        {Which::CustRef, "insert into rfdct (dec_type) values ('a')", "insert into rfdct (dec_type) values ('A')"},
    };
    for (const Case& c : cases) {
        // Asserted, because without the first row a refusal of the second would prove nothing
        // about the key.
        ASSERT_NO_THROW(db(c.which).Execute(QString::fromLatin1(c.first))) << c.first;
        EXPECT_THROW(db(c.which).Execute(QString::fromLatin1(c.duplicate)), platform::Error) << c.duplicate;
    }
    // A second line or item under the same key prefix is a different row.
    EXPECT_NO_THROW(own().Execute("insert into short_det (transno, decline) values ('ABCD000000001', 2)"));
    // Builds on the rows left by the loop: 'ex1' with item 1 is in ddec, so this row differs from
    // it in the number alone.
    EXPECT_NO_THROW(exportDb().Execute("insert into ddec (refno, item) values ('EX1', 2)"));
}

// Case is ignored in keys and in ordinary columns such as status, but a password has to match
// letter for letter. The difference lies in the columns of the schema, as the queries use a plain
// = for both.
TEST_F(SchemaTest, TextComparesWithoutCaseButPasswordsExactly)
{
    own().Execute("insert into short_hdr (transno, status) values ('ABCD000000001', 'N')");
    EXPECT_EQ(count(own(), "select count(*) from short_hdr where status='n' and transno='abcd000000001'"), 1);
    EXPECT_EQ(count(own(), "select count(*) from username where uname='admin'"), 1);
    own().Execute("insert into username (uname, password) values ('BOB', 'ABC')");
    EXPECT_EQ(count(own(), "select count(*) from username where password='abc'"), 0);
    // Shows that BOB's row is stored with its password, so the 0 above comes from the comparison
    // and not from a failed insert.
    EXPECT_EQ(count(own(), "select count(*) from username where password='ABC'"), 1);
}

TEST_F(SchemaTest, DateColumnsAndOnlyThemAreDeclaredAsDates)
{
    // tblActivityResponse keeps its dates as short texts ("yyyy-mm-dd", "hh:mm:ss").
    const QSet<QString> textDates{"canceleddate", "entrydate", "releasedate", "loadeddate", "departuredate"};
    // Date columns whose names do not end in "date". The names in both sets are in lower case, as
    // a column's name is lowered before the look-up.
    const QSet<QString> otherDates{"create_time", "ccardexpire", "depar_date1",  "payment_d",    "payment_d2",
                                   "date_t",      "cscardissue", "cscardexpire", "statdatetime", "csvdatetime",
                                   "date_tran",   "esdateb",     "dtearv",       "dteshd",       "started",
                                   "beat",        "handed"};
    int dateColumns = 0;
    for (const TableColumns& t : kTables) {
        // table_info gives one row per column with its name and declared type; for a table that
        // does not exist SQLite gives no rows and no error.
        platform::Recordset rs = db(t.which).Query(QStringLiteral("pragma table_info(%1)").arg(QLatin1String(t.table)));
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const QString name = rs["name"].toString().toLower();
            // DEPARDATE ends in "date" and counts as a date; ReleaseDate does so too but is among
            // the text dates; ccardexpire counts through the second set. The exceptions go by
            // column name and not by table, so a real date column named like one of the text dates
            // would need this rule changed.
            const bool isDate =
                (name.endsWith(QLatin1String("date")) && !textDates.contains(name)) || otherDates.contains(name);
            const QString type = rs["type"].toString();
            // Two booleans are compared, so it fails for a date declared as text as well as for a
            // text declared as a date.
            EXPECT_EQ(type == "DATE" || type == "DATETIME", isDate)
                << t.table << "." << name.toStdString() << " " << type.toStdString();
            dateColumns += isDate;
        }
    }
    // The total guards the loop itself: a table that gave no columns would pass unseen but lower
    // the count. A date column added to a table in kTables raises it, and the number here must
    // follow.
    EXPECT_EQ(dateColumns, 56);
}

// Code that runs on this fixture takes its connections, database names and user from
// core::state(), so the fixture has to fill them in before a test begins.
TEST_F(SchemaTest, FixtureSetsTheStateOfALoggedInSession)
{
    const core::ProgramState& s = core::state();
    EXPECT_EQ(s.mDBFormat, "SQLITE");
    EXPECT_EQ(s.mServerName, folder());
    EXPECT_EQ(s.mDatabaseOwn, "WEXIL");
    EXPECT_EQ(s.mDatabaseExport, "ZIZEDUVIV");
    EXPECT_EQ(s.mDatabaseContainer, "GOODSCTL");
    EXPECT_EQ(s.mUserName, "ADMIN");
    for (const auto& c : {s.mConnOwn, s.mConnExport, s.mConnRef, s.mConnGoods}) {
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->IsOpen());
        EXPECT_EQ(c->Kind(), platform::DbKind::Sqlite);
    }
    // This file name is fixed: CreateAll() takes names for the other databases but none for this
    // one.
    EXPECT_TRUE(QFile::exists(path("CUST_REF.db")));
    const QString ini = path("mirkav.ini");
    EXPECT_EQ(mdINIBas::GetPrivateProfileString("DATABASE", "FORMAT", "", ini), "SQLITE");
    // The settings file holds the folder with the separators of the platform, while mServerName
    // has folder() as it is; on Windows the two texts can differ.
    EXPECT_EQ(mdINIBas::GetPrivateProfileString("DATABASE", "SERVERNAME", "", ini), QDir::toNativeSeparators(folder()));
}

// ------------------------------------------------------------------ creation

class SchemaCreationTest : public testing_support::TestEnv {};

// A semicolon ends a statement only outside quotes and comments. Of the seven in this script three
// do so; two stand in comments and two in quoted text. The fourth statement is closed by the end
// of the script, and the comments are dropped, not handed to a neighbouring statement.
TEST_F(SchemaCreationTest, SplitsStatementsOutsideQuotesAndComments)
{
    const QStringList s =
        EmbeddedSchema::SplitStatements("-- heading; not a statement\n"
                                        "create table t (a text); -- trailing; comment\n"
                                        "insert into t values ('x;y'); insert into t values ('it''s; fine');\n"
                                        "insert into \"t\" values ('--not a comment')\n");
    ASSERT_EQ(s.size(), 4);
    EXPECT_EQ(s[0], "create table t (a text)");
    EXPECT_EQ(s[1], "insert into t values ('x;y')");
    // The doubled quote stands for one quote within the text, so the semicolon after it is still
    // inside.
    EXPECT_EQ(s[2], "insert into t values ('it''s; fine')");
    EXPECT_EQ(s[3], "insert into \"t\" values ('--not a comment')");
}

TEST_F(SchemaCreationTest, CreatesEachDatabaseAndRefusesAnExistingFile)
{
    const QString sub = path("data");
    // The test does not make the folder data itself, so CreateAll() has to. CUST_REF.db comes with
    // the others though the call does not name it.
    EmbeddedSchema::CreateAll(sub, "OWN1", "EXP1", "");
    EXPECT_TRUE(QFile::exists(sub + "/OWN1.db"));
    EXPECT_TRUE(QFile::exists(sub + "/EXP1.db"));
    EXPECT_TRUE(QFile::exists(sub + "/CUST_REF.db"));
    EXPECT_EQ(QDir(sub).entryList(QDir::Files).size(), 3);  // no goods-control-list database

    // A second creation touches nothing, not even the files that do not exist yet.
    const QByteArray before = readFile("data/OWN1.db");
    // OWN1.db exists while EXP2.db and GOODS2.db do not. For these two to be absent afterwards,
    // the call has to refuse before it makes anything, or take back what it made.
    EXPECT_THROW(EmbeddedSchema::CreateAll(sub, "OWN1", "EXP2", "GOODS2"), platform::Error);
    EXPECT_FALSE(QFile::exists(sub + "/EXP2.db"));
    EXPECT_FALSE(QFile::exists(sub + "/GOODS2.db"));
    EXPECT_THROW(EmbeddedSchema::CreateDatabase(Which::Own, sub + "/OWN1.db"), platform::Error);
    // Compared byte by byte, so a refusal that had still opened and rewritten the file would fail
    // here.
    EXPECT_EQ(readFile("data/OWN1.db"), before);

    // A database that cannot be created leaves no file behind.
    EXPECT_THROW(EmbeddedSchema::CreateDatabase(Which::Goods, path("missing/GOODS.db")), platform::Error);
    EXPECT_FALSE(QFile::exists(path("missing/GOODS.db")));
}

// ------------------------------------------------------------------ demo folder

class DemoFolderTest : public testing_support::TestEnv {
protected:
    // OpenTestDatabases() leaves the connections in core::state(), which outlives the test, so
    // they are closed before the base cleans up. Two of the tests here open none, and closing has
    // to cope with that.
    void TearDown() override
    {
        testing_support::CloseTestDatabases();
        TestEnv::TearDown();
    }
};

TEST_F(DemoFolderTest, WritesASettingsFileInCodePage874WithCrLf)
{
    // The Thai folder name gets into SERVERNAME, so the settings file has characters whose bytes
    // depend on the encoding.
    const QString demo = path(QStringLiteral("เดโม"));
    DemoData::CreateDemoFolder(demo);
    QFile f(demo + "/mirkav.ini");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\r\n[DATABASE]\r\n"));
    // As many line feeds as CR LF pairs means that no line ends in a bare line feed.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    // In code page 874 each of these Thai characters is one byte; in UTF-8 it would be three, and
    // the bytes looked for would not be found.
    EXPECT_TRUE(bytes.contains(platform::ToAnsi(QStringLiteral("เดโม"))));
    const QString ini = demo + "/mirkav.ini";
    // The default "?" tells an absent key from one with an empty value; USERID is expected to be
    // absent.
    auto get = [&](const char* key) { return mdINIBas::GetPrivateProfileString("DATABASE", key, "?", ini); };
    EXPECT_EQ(get("SERVERNAME"), QDir::toNativeSeparators(demo));
    EXPECT_EQ(get("FORMAT"), "SQLITE");
    EXPECT_EQ(get("DATABASEWEXIL"), "WEXIL");
    EXPECT_EQ(get("DATABASEEXPORT"), "ZIZEDUVIV");
    EXPECT_EQ(get("DATABASECONTAINER"), "GOODSCTL");
    EXPECT_EQ(get("USERID"), "?");
    for (const char* sub : {"van/out", "van/in", "van/log", "van/control", "backup"})
        EXPECT_TRUE(QDir(demo + "/" + sub).exists()) << sub;
}

// The demo rows refer to each other by number and code, partly across separate database files. The
// queries look for rows whose partner is missing and expect to find none.
TEST_F(DemoFolderTest, HoldsConsistentRowsToWalkTheMainRoad)
{
    const QString demo = path("demo");
    DemoData::CreateDemoFolder(demo);
    testing_support::OpenTestDatabases(demo);
    const core::ProgramState& s = core::state();
    // The references stay valid as long as core::state() holds the connections, that is until
    // TearDown() closes them.
    Connection& own = *s.mConnOwn;
    Connection& ex = *s.mConnExport;
    Connection& ref = *s.mConnRef;
    Connection& goods = *s.mConnGoods;

    const struct {
        Connection* c;
        const char* table;
        // A lower bound, so that the demo may get more rows; it also shows that the searches for
        // broken links below do not pass on empty tables.
        int atLeast;
    } counts[] = {{&ex, "company", 3},     {&ex, "hdec", 3},       {&ex, "ddec", 5},      {&ex, "inv_hdr", 3},
                  {&ex, "inv_det", 5},     {&ex, "invoice", 3},    {&ex, "M3PL", 2},      {&ex, "M3PL_RELATION", 3},
                  {&ref, "rfunt", 5},      {&ref, "rfpkg", 5},     {&ref, "rfars", 3},    {&ref, "rfprovince", 3},
                  {&ref, "rfvsl", 3},      {&ref, "rfecu", 3},     {&ref, "rficu", 3},    {&goods, "cont_hdr", 1},
                  {&goods, "cont_det", 1}, {&own, "short_hdr", 1}, {&own, "short_det", 1}};
    for (const auto& c : counts)
        EXPECT_GE(count(*c.c, QStringLiteral("select count(*) from %1").arg(QLatin1String(c.table))), c.atLeast)
            << c.table;

    // Thai customer names; every declaration belongs to a customer and has its invoice header.
    EXPECT_EQ(ex.Query("select thaidescr from company where cmcode='SIAMRICE'").Field(0).toString(),
              QStringLiteral("สยามข้าวไทย จำกัด"));
    EXPECT_EQ(count(ex, "select count(*) from hdec h where not exists (select 1 from company c where c.cmcode=h.cmcode)"
                        " or not exists (select 1 from inv_hdr i where i.refno=h.refno)"),
              0);
    // Every item has its invoice line under both links, and baht values follow the rate.
    EXPECT_EQ(count(ex, "select count(*) from ddec d where not exists (select 1 from inv_det i where i.refno=d.refno"
                        " and i.decl=d.item and i.item=d.item)"),
              0);
    // The half cent leaves room for binary fractions but not for a wrong rounding: 1000 at 35.1234
    // must be stored as 35123.40, while 35123.41 is 0.01 off and gets counted.
    EXPECT_EQ(count(ex, "select count(*) from ddec where abs(fob_vb - round(fob_vf * exch_r, 2)) > 0.005"), 0);
    EXPECT_EQ(count(ex, "select count(*) from M3PL_RELATION r where not exists (select 1 from M3PL m where "
                        "m.m3pl_code=r.m3pl_code) or not exists (select 1 from company c where c.cmcode=r.cmcode)"),
              0);
    // Here count() gives not a number of rows but the value of SENDCONTROL, which is 0 in a new
    // database and 1 in the demo.
    EXPECT_EQ(count(ex, "select SENDCONTROL from consedi"), 1);

    // The short declaration carries the VAN profile and the last number given out.
    platform::Recordset van = own.Query("select * from vorna where rec_no=1");
    EXPECT_EQ(van["PROFILE"].toString(), "DEMO");
    EXPECT_EQ(van["USEVAN"].toInt(), 1);
    // Rebuilds the reference from the settings: the profile and RUNNO padded to nine digits, so
    // DEMO and 1 give DEMO000000001. That it equals the stored one shows that RUNNO has counted
    // this declaration, and the next number is not yet taken by it.
    const QString transno = van["PROFILE"].toString() + QString::number(van["RUNNO"].toInt()).rightJustified(9, u'0');
    platform::Recordset hdr = own.Query("select * from short_hdr");
    EXPECT_EQ(hdr["TRANSNO"].toString(), transno);
    EXPECT_EQ(hdr["STATUS"].toString(), "N");
    const QString decno = hdr["DECNO"].toString();
    EXPECT_EQ(count(ex, QStringLiteral("select count(*) from hdec where dec_no='%1'").arg(decno)), 1);
    platform::Recordset lines = own.Query("select * from short_det order by decline");
    // The row counts above ask for at least one line, so the loop has something to check.
    for (; !lines.IsEOF(); lines.MoveNext()) {
        EXPECT_LE(lines["QTY"].toDouble(), lines["QTY1"].toDouble());
        // A line finds its source by two values: the declaration number leads to the refno in
        // hdec, and DECLINE equals the item in ddec.
        EXPECT_EQ(count(ex, QStringLiteral("select count(*) from ddec d, hdec h where d.refno=h.refno and "
                                           "h.dec_no='%1' and d.item=%2")
                                .arg(decno)
                                .arg(lines["DECLINE"].toInt())),
                  1);
    }
    EXPECT_EQ(count(goods, "select count(*) from cont_det where decno='A2801691200011'"), 1);
    EXPECT_EQ(own.Query("select version from consedi").Field(0).toDouble(), EmbeddedSchema::kStructureVersion);
}

// The day is fixed before the folder is made, as the dates are counted from the clock. 1 March
// 2028 follows a leap day, so the offsets cross it: 4 days before is 26 February and 9 days before
// is 21 February.
TEST_F(DemoFolderTest, DatesLieAroundTheDayTheDemoIsMade)
{
    const QDate today(2028, 3, 1);
    platform::Clock::set(QDateTime(today, QTime(9, 0)));
    const QString demo = path("demo");
    DemoData::CreateDemoFolder(demo);
    testing_support::OpenTestDatabases(demo);
    Connection& ex = *core::state().mConnExport;
    auto day = [](const QVariant& v) { return v.toDateTime().date(); };

    // Every declaration left in the last days: within the two months an export-declaration list
    // shows by default.
    platform::Recordset hdec = ex.Query("select dec_date, depar_date from hdec order by depar_date");
    ASSERT_EQ(hdec.RecordCount(), 4);  // three declarations and the long one of the print demo
    // The query sorts by departure, so the first row is the earliest one, 26 February, and
    // MoveLast() below goes to the latest, 28 February.
    EXPECT_EQ(day(hdec["depar_date"]), today.addDays(-4));
    EXPECT_EQ(day(hdec["dec_date"]), today.addDays(-9));
    hdec.MoveLast();
    EXPECT_EQ(day(hdec["depar_date"]), today.addDays(-2));
    // Exchange rates, VAN settings and goods documents are valid around those days.
    platform::Recordset rate =
        core::state().mConnRef->Query("select str_date, fin_date from rficu where curr_code='USD'");
    // Valid from 19 February to 20 March, which takes in the day of the demo and the declaration
    // date checked above, 21 February.
    EXPECT_EQ(day(rate["str_date"]), today.addDays(-11));
    EXPECT_EQ(day(rate["fin_date"]), today.addDays(19));
    platform::Recordset van = core::state().mConnOwn->Query("select START_DATE, END_DATE from vorna where rec_no=1");
    // Bounds and not exact days: the VAN settings need to be valid from that declaration date on
    // and for at least a year to come.
    EXPECT_LE(day(van["START_DATE"]), today.addDays(-9));
    EXPECT_GE(day(van["END_DATE"]), today.addYears(1));
    // The earliest goods document departs on 26 February, the same day as the earliest
    // declaration.
    EXPECT_EQ(
        day(core::state().mConnGoods->Query("select DEPARDATE from cont_hdr order by DEPARDATE limit 1").Field(0)),
        today.addDays(-4));
    EXPECT_EQ(day(core::state().mConnOwn->Query("select INVDATE from short_det where DECLINE=1").Field(0)),
              today.addDays(-9));  // the day before its declaration
}

// The refusal has to leave the folder whole. The settings file is compared by its bytes, and the
// database must still exist: a clean-up after a failed creation must not take files that an
// earlier one made.
TEST_F(DemoFolderTest, RefusesAFolderThatHoldsASettingsFile)
{
    const QString demo = path("demo");
    DemoData::CreateDemoFolder(demo);
    const QByteArray before = readFile("demo/mirkav.ini");
    EXPECT_THROW(DemoData::CreateDemoFolder(demo), platform::Error);
    EXPECT_EQ(readFile("demo/mirkav.ini"), before);
    EXPECT_TRUE(QFile::exists(demo + "/WEXIL.db"));
}

}  // namespace
