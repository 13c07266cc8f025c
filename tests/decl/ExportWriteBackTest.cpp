// Writing the shipped figures back into the export declaration: the arithmetic, the kept declared
// values, the header totals and the one transaction.
#include "core/ProgramState.h"
#include "decl/ExportWriteBack.h"
#include "support/TestDatabases.h"

namespace {

// The name is handed to UpdExportDec with each call; the two failure tests at the end expect it,
// in the form "in <name> (Line #: n)", inside the text shown to the user.
const QString kProc = QStringLiteral("(Form) frmSend::Sub UpdExportDec");

using ExportWriteBack::FobTotals;
using ExportWriteBack::HeaderFobTotals;
using ExportWriteBack::RoundHalfEven;
using ExportWriteBack::UpdExportDec;
using testing_support::DbEnv;

// This value joins short_hdr to its short_det lines through TRANSNO. The number below it joins
// short_hdr.DECNO to hdec.dec_no, and the refno of that hdec row then leads to inv_hdr, ddec and
// inv_det.
const QString kRef = QStringLiteral("ABCD000000001");
const QString kDecNo = QStringLiteral("A0011690000123");
using testing_support::Insert;

// ---- arithmetic ----------------------------------------------------------------------------

TEST(WriteBackArithmetic, LineAmountsRoundHalvesToEven)
{
    struct Case {
        double in, out;
    };
    // Ties are judged on the decimal reading of the number, not on its binary value. 2.675 is
    // stored slightly below itself, so rounding the binary value would give 2.67, but the case
    // wants the tie 2.67|5 with its odd 7 and so 2.68. 1.005 is a tie after an even 0 and stays
    // 1.00. 99999.995 carries through all its nines to 100000.
    const Case cases[] = {
        {0.125, 0.12},
        {0.375, 0.38},
        {2.625, 2.62},
        {10.125, 10.12},
        {10.375, 10.38},
        {1.005, 1.00},
        {2.675, 2.68},
        {1.015, 1.02},
        {0.126, 0.13},
        {0.1249, 0.12},
        {-0.125, -0.12},
        {-2.675, -2.68},
        {0.004, 0},
        {0.005, 0},
        {0.0051, 0.01},
        {0.015, 0.02},
        {12, 12},
        {0, 0},
        {1234567.891, 1234567.89},
        {99999.995, 100000.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundHalfEven(c.in, 2), c.out) << c.in;
}

TEST(WriteBackArithmetic, NullAmountsAndKeptValues)
{
    // A Null amount stays Null and does not become 0, so a missing figure can still be told from a
    // zero one.
    EXPECT_TRUE(platform::IsNull(ExportWriteBack::LineFob(QVariant())));
    EXPECT_DOUBLE_EQ(ExportWriteBack::LineFob(10.125).toDouble(), 10.12);
    // Kept returns its first argument unless that is Null, and then the second. An empty text is
    // not Null, so the last check expects it to win over "KGM".
    EXPECT_EQ(ExportWriteBack::Kept(QVariant(), 7), QVariant(7));
    EXPECT_EQ(ExportWriteBack::Kept(5, 7), QVariant(5));
    EXPECT_EQ(ExportWriteBack::Kept(QString(""), QStringLiteral("KGM")), QVariant(QString("")));
}

TEST(WriteBackArithmetic, HeaderTotals)
{
    struct Case {
        const char* name;
        QVariant sumVb, sumVf;
        int currencies;
        QVariant exch;
        double fobVb, fobVf;
    };
    // With more than one currency the foreign sum means nothing, so fobVf is the baht sum over the
    // rate: 1000 / 32.5 = 30.769, giving 30.77 and ignoring the 31. A rate of 0 or Null cannot
    // divide and falls back to the sum. 0.25 / 2 = 0.125 must give 0.13 here, where RoundHalfEven
    // would give 0.12, so the two roundings are not interchangeable.
    const Case cases[] = {
        {"one currency: plain sums", 9750.5, 300.25, 1, 32.5, 9750.5, 300.25},
        {"two currencies: baht over the rate", 1000, 31, 2, 32.5, 1000, 30.77},
        {"rate 0: plain sum", 1000, 31, 2, 0, 1000, 31},
        {"rate Null: plain sum", 1000, 31, 2, QVariant(), 1000, 31},
        {"SRound halves away from zero", 0.25, 9, 2, 2, 0.25, 0.13},
        {"empty sums", QVariant(), QVariant(), 1, QVariant(), 0, 0},
        {"fifteen digits", 0.1 + 0.2, 1.1 + 2.2, 1, QVariant(), 0.3, 3.3},
    };
    for (const Case& c : cases) {
        const FobTotals t = HeaderFobTotals(c.sumVb, c.sumVf, c.currencies, c.exch);
        // The comparison is exact on purpose. 0.1 + 0.2 is 0.30000000000000004 and must come out
        // as 0.3; EXPECT_DOUBLE_EQ tolerates a few units in the last place and would let the
        // difference pass.
        EXPECT_EQ(t.fobVb, c.fobVb) << c.name;
        EXPECT_EQ(t.fobVf, c.fobVf) << c.name;
    }
}

// ---- the write-back ------------------------------------------------------------------------

class WriteBackTest : public DbEnv {
protected:
    // Builds one short declaration of two lines and the export declaration R1 of three items that
    // it amends. Shipped and declared figures mostly differ, so a test can see from a value which
    // side it came from.
    void SetUp() override
    {
        DbEnv::SetUp();
        Insert(own(), "short_hdr",
               {{"TRANSNO", kRef},
                {"DECNO", kDecNo},
                {"STATUS", "A"},
                {"GROSSWGT", 900},
                {"TOTNETW", 800},
                {"TOTNUMPACK", 30}});
        Insert(own(), "short_det",
               {{"TRANSNO", kRef},
                {"DECLINE", 1},
                {"FOB_VB", 10.125},
                {"FOB_VF", 0.375},
                {"NUM_PACK", 10},
                {"UNIT_PACK", "CT"},
                {"WEIGHT", 400},
                {"WEIGHTU", "KGM"},
                {"QTY", 100},
                {"QTY_U", "C62"},
                {"DECL_QTY", 95},
                {"DECL_QTYU", "KGM"},
                {"GROSSD_WGT", 450}});
        Insert(own(), "short_det",
               {{"TRANSNO", kRef},
                {"DECLINE", 2},
                {"FOB_VB", 2000},
                {"FOB_VF", 61.5},
                {"NUM_PACK", QVariant()},
                {"UNIT_PACK", "PK"},
                {"WEIGHT", 400},
                {"WEIGHTU", "KGM"},
                {"QTY", 50},
                {"QTY_U", "C62"},
                {"DECL_QTY", QVariant()},
                {"DECL_QTYU", QVariant()},
                {"GROSSD_WGT", 450}});

        // The header totals equal the sums of the items below: 6500 + 3250 + 3250 = 13000 and 200
        // + 100 + 100 = 400. TheDeclaredFiguresComeBack depends on this, since restoring computes
        // the totals from the items again; change an item's amount and these must follow.
        Insert(exportDb(), "hdec",
               {{"refno", "R1"},
                {"dec_no", kDecNo},
                {"GROSSWGT", 1000},
                {"fob_vf", 400},
                {"fob_vb", 13000},
                {"CURR_CODE", "USD"},
                {"EXCH_R", 32.5},
                {"useshort", 0}});
        Insert(exportDb(), "inv_hdr", {{"refno", "R1"}, {"totpack", 40}, {"TOTNETW", 850}});
        Insert(exportDb(), "ddec",
               {{"refno", "R1"},
                {"item", 1},
                {"fob_vb", 6500},
                {"fob_vf", 200},
                {"num_pack", 20},
                {"unit_pack", "CT"},
                {"Weight", 425},
                {"weight_u", "KGM"},
                {"invqty", 120},
                {"invqty_u", "C62"},
                {"qty", 110},
                {"qty_u", "KGM"},
                {"curr_code", "USD"}});
        Insert(exportDb(), "ddec",
               {{"refno", "R1"},
                {"item", 2},
                {"fob_vb", 3250},
                {"fob_vf", 100},
                {"num_pack", 15},
                {"unit_pack", "PK"},
                {"Weight", 425},
                {"weight_u", "KGM"},
                {"invqty", 60},
                {"invqty_u", "C62"},
                {"qty", 60},
                {"qty_u", "C62"},
                {"curr_code", "USD"}});
        // No short line names item 3, so its own figures must not move, yet its 3250 and 100 still
        // count in the header totals.
        Insert(
            exportDb(), "ddec",
            {{"refno", "R1"}, {"item", 3}, {"fob_vb", 3250}, {"fob_vf", 100}, {"num_pack", 5}, {"curr_code", "USD"}});
        Insert(exportDb(), "inv_det", {{"refno", "R1"}, {"item", 1}, {"gross_wgt", 500}});
        Insert(exportDb(), "inv_det", {{"refno", "R1"}, {"item", 2}, {"gross_wgt", 500}});
    }

    // An empty result is recorded as a failure but does not stop the test, so a caller has to
    // check IsEOF before it reads a field.
    platform::Recordset row(const char* table, const QString& where = QStringLiteral("refno='R1'"))
    {
        platform::Recordset rs =
            exportDb().Query(QStringLiteral("select * from %1 where %2").arg(QLatin1String(table), where));
        EXPECT_FALSE(rs.IsEOF()) << table;
        return rs;
    }
    QVariant value(const char* table, const char* column, const QString& where = QStringLiteral("refno='R1'"))
    {
        platform::Recordset rs = row(table, where);
        // When the row is missing, row() has already reported it; the Null returned here avoids
        // reading a field past the end.
        return rs.IsEOF() ? QVariant() : rs.Field(QLatin1String(column));
    }
    QVariant item(int n, const char* column)
    {
        return value("ddec", column, QStringLiteral("refno='R1' and item=%1").arg(n));
    }
    QVariant invItem(int n, const char* column)
    {
        return value("inv_det", column, QStringLiteral("refno='R1' and item=%1").arg(n));
    }
    // Every value of the export tables, to show that nothing changed.
    QString snapshot()
    {
        QString all;
        for (const char* table : {"hdec", "inv_hdr", "ddec", "inv_det"}) {
            // Selecting all columns takes in the kept ones such as fob_vb1, so a write that only
            // filled a declared value would show as a change too.
            platform::Recordset rs =
                exportDb().Query(QStringLiteral("select * from %1 order by 1").arg(QLatin1String(table)));
            for (; !rs.IsEOF(); rs.MoveNext())
                for (int i = 0; i < rs.FieldCount(); ++i)
                    all += rs.Field(i).toString() + QLatin1Char('|');
        }
        return all;
    }
};

TEST_F(WriteBackTest, FirstWriteBackKeepsTheDeclaredFiguresAndWritesTheShippedOnes)
{
    // With the second argument false the write-back also sets useshort to 1;
    // FlagTrueLeavesUseshortAlone covers the other value.
    UpdExportDec(kRef, false, kProc);
    EXPECT_TRUE(prompter->prompts.isEmpty());

    // Header: gross weight, FOB totals over all three items (one currency), useshort.
    EXPECT_EQ(value("hdec", "grosswgt1").toDouble(), 1000);
    EXPECT_EQ(value("hdec", "GROSSWGT").toDouble(), 900);
    // Two items bring their shipped amounts, already rounded, and item 3 its declared one: 5260.12
    // in baht and, on the next line, 161.88 in foreign currency.
    EXPECT_DOUBLE_EQ(value("hdec", "fob_vb").toDouble(), 10.12 + 2000 + 3250);
    EXPECT_DOUBLE_EQ(value("hdec", "fob_vf").toDouble(), 0.38 + 61.5 + 100);
    EXPECT_EQ(value("hdec", "useshort").toInt(), 1);

    // Invoice header.
    EXPECT_EQ(value("inv_hdr", "totnetw1").toDouble(), 850);
    EXPECT_EQ(value("inv_hdr", "TOTNETW").toDouble(), 800);
    EXPECT_EQ(value("inv_hdr", "TOTPACK1").toDouble(), 40);
    EXPECT_EQ(value("inv_hdr", "totpack").toDouble(), 30);

    // Items: each pair, the declared value kept first.
    struct Pair {
        int item;
        const char* declared;
        QVariant declaredValue;
        const char* current;
        QVariant currentValue;
    };
    const Pair pairs[] = {
        {1, "fob_vb1", 6500, "fob_vb", 10.12},
        {1, "fob_vf1", 200, "fob_vf", 0.38},
        {1, "num_pack1", 20, "num_pack", 10},
        {1, "unit_pack1", "CT", "unit_pack", "CT"},
        {1, "Weight1", 425, "Weight", 400},
        {1, "WEIGHT_U1", "KGM", "weight_u", "KGM"},
        {1, "INVQTY1", 120, "invqty", 100},
        {1, "invqty_u1", "C62", "invqty_u", "C62"},
        {1, "QTY1", 110, "qty", 95},
        {1, "qty_u1", "KGM", "qty_u", "KGM"},
        {2, "num_pack1", 15, "num_pack", QVariant()},  // a Null shipped value is written as Null
        {2, "QTY1", 60, "qty", 60},                    // no DECL_QTY: qty keeps its value, QTY1 still filled
        {2, "qty_u1", "C62", "qty_u", "C62"},
        {2, "fob_vb1", 3250, "fob_vb", 2000},
    };
    for (const Pair& p : pairs) {
        // The values are compared as text because the type read back may differ from the one
        // written in the table above: 6500 as an integer and as a real both give "6500".
        EXPECT_EQ(item(p.item, p.declared).toString(), p.declaredValue.toString()) << p.item << ' ' << p.declared;
        EXPECT_EQ(item(p.item, p.current).toString(), p.currentValue.toString()) << p.item << ' ' << p.current;
        // Null and an empty text both convert to "", so the text comparison alone would accept one
        // for the other; this check tells them apart.
        EXPECT_EQ(platform::IsNull(item(p.item, p.current)), platform::IsNull(p.currentValue)) << p.current;
    }
    // The item the short declaration does not name is untouched.
    EXPECT_EQ(item(3, "fob_vb").toDouble(), 3250);
    // A declared value is copied aside only for an item that is written, so the kept column of
    // item 3 stays Null.
    EXPECT_TRUE(platform::IsNull(item(3, "fob_vb1")));
    EXPECT_EQ(item(3, "num_pack").toInt(), 5);

    for (int n : {1, 2}) {
        EXPECT_EQ(invItem(n, "gross_wgt1").toDouble(), 500);
        EXPECT_EQ(invItem(n, "gross_wgt").toDouble(), 450);
    }
}

// Every figure the write-back writes, as the export declaration holds it now (numbers as numbers).
QString WriteBackFigures(platform::Connection& exp)
{
    // These are the current columns alone, without the kept ones and useshort, so the text can be
    // equal before a write-back and after a restore whatever those hold. The first column listed
    // is the sort key, which puts the rows of ddec and inv_det in item order.
    static const char* const kColumns[][2] = {
        {"hdec", "GROSSWGT,fob_vb,fob_vf"},
        {"inv_hdr", "totnetw,totpack"},
        {"ddec", "item,fob_vb,fob_vf,num_pack,unit_pack,Weight,weight_u,invqty,invqty_u,qty,qty_u"},
        {"inv_det", "item,gross_wgt"},
    };
    QStringList all;
    for (const auto& table : kColumns) {
        for (platform::Recordset rs = exp.Query(
                 QStringLiteral("select %1 from %2 order by 1").arg(QLatin1String(table[1]), QLatin1String(table[0])));
             !rs.IsEOF(); rs.MoveNext()) {
            QStringList row;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const QVariant v = rs.Field(i);
                // Numbers pass through double, so an integer and a real of the same value give the
                // same text, and Null gets a word of its own. QString::number writes six
                // significant digits by default, which is just enough for 5260.12; a longer figure
                // would be compared in rounded form.
                row << (platform::IsNull(v)                ? QStringLiteral("null")
                        : v.typeId() == QMetaType::QString ? v.toString()
                                                           : QString::number(v.toDouble()));
            }
            all << QLatin1String(table[0]) + QLatin1Char(':') + row.join(QLatin1Char('|'));
        }
    }
    return all.join(QLatin1Char('\n'));
}

// The declared figures written back again (a taken-back acceptance): every figure the write-back
// changed takes its declared value, the header's FOB totals are its items' sums again, the item the
// short declaration does not name stays; a later write-back keeps the same declared values; a number
// hdec does not hold changes nothing.
TEST_F(WriteBackTest, TheDeclaredFiguresComeBack)
{
    const QString declared = WriteBackFigures(exportDb());
    UpdExportDec(kRef, false, kProc);
    // Without this the comparison after the restore would also succeed if the write-back had
    // changed nothing.
    ASSERT_NE(WriteBackFigures(exportDb()), declared);
    {
        // The test opens and commits the transaction around RestoreDeclared itself. The call
        // returns the refno of the declaration it restored.
        platform::Transaction t(exportDb());
        EXPECT_EQ(ExportWriteBack::RestoreDeclared(exportDb(), kDecNo), QStringLiteral("R1"));
        t.Commit();
    }
    EXPECT_EQ(WriteBackFigures(exportDb()).toStdString(), declared.toStdString());
    // The second write-back starts from restored figures and must again hold 6500 and 15 as
    // declared, not the shipped 10.12 or Null.
    UpdExportDec(kRef, false, kProc);
    EXPECT_EQ(item(1, "fob_vb1").toDouble(), 6500);
    EXPECT_EQ(item(2, "num_pack1").toInt(), 15);
    const QString written = WriteBackFigures(exportDb());
    // For a number that hdec does not hold the result is an empty string, which is how a caller
    // can tell that nothing was restored.
    EXPECT_EQ(ExportWriteBack::RestoreDeclared(exportDb(), QStringLiteral("A0019999999999")), QString());
    EXPECT_EQ(WriteBackFigures(exportDb()), written);
}

TEST_F(WriteBackTest, SecondWriteBackKeepsTheFirstDeclaredValues)
{
    UpdExportDec(kRef, false, kProc);
    own().Execute(QStringLiteral("update short_hdr set GROSSWGT=880, TOTNETW=780, TOTNUMPACK=28"));
    own().Execute(QStringLiteral("update short_det set FOB_VB=10.375, NUM_PACK=9, GROSSD_WGT=440 where DECLINE=1"));
    UpdExportDec(kRef, false, kProc);

    EXPECT_EQ(value("hdec", "grosswgt1").toDouble(), 1000);
    // The current figure follows the latest shipment while the kept one stays at the first
    // declared value. If the second run copied the current value again, grosswgt1 would become
    // 900.
    EXPECT_EQ(value("hdec", "GROSSWGT").toDouble(), 880);
    EXPECT_EQ(value("inv_hdr", "totnetw1").toDouble(), 850);
    EXPECT_EQ(value("inv_hdr", "TOTNETW").toDouble(), 780);
    EXPECT_EQ(value("inv_hdr", "TOTPACK1").toDouble(), 40);
    EXPECT_EQ(value("inv_hdr", "totpack").toDouble(), 30);  // set only while TOTPACK1 was Null
    EXPECT_EQ(item(1, "fob_vb1").toDouble(), 6500);
    EXPECT_DOUBLE_EQ(item(1, "fob_vb").toDouble(), 10.38);
    EXPECT_EQ(item(1, "num_pack1").toInt(), 20);
    EXPECT_EQ(item(1, "num_pack").toInt(), 9);
    EXPECT_EQ(invItem(1, "gross_wgt1").toDouble(), 500);
    EXPECT_EQ(invItem(1, "gross_wgt").toDouble(), 440);
    EXPECT_DOUBLE_EQ(value("hdec", "fob_vb").toDouble(), 10.38 + 2000 + 3250);
}

TEST_F(WriteBackTest, NoShippedPackagesLeavesThePackageTotals)
{
    // A package total of 0 counts as not given, just like Null: neither may replace the declared
    // 40 or fill TOTPACK1.
    for (const QVariant& packs : {QVariant(0), QVariant()}) {
        exportDb().Execute(QStringLiteral("update inv_hdr set totpack=40, TOTPACK1=null"));
        own().Execute(QStringLiteral("update short_hdr set TOTNUMPACK=?"), {packs});
        UpdExportDec(kRef, false, kProc);
        EXPECT_EQ(value("inv_hdr", "totpack").toDouble(), 40);
        EXPECT_TRUE(platform::IsNull(value("inv_hdr", "TOTPACK1")));
        // The net weight was still written, which shows that the run took place and left out just
        // the package totals.
        EXPECT_EQ(value("inv_hdr", "TOTNETW").toDouble(), 800);
    }
}

TEST_F(WriteBackTest, FlagTrueLeavesUseshortAlone)
{
    UpdExportDec(kRef, true, kProc);
    EXPECT_EQ(value("hdec", "useshort").toInt(), 0);
    EXPECT_DOUBLE_EQ(value("hdec", "fob_vb").toDouble(), 10.12 + 2000 + 3250);
}

TEST_F(WriteBackTest, MixedCurrenciesTakeTheForeignTotalFromTheBahtSum)
{
    // One differing item is enough to make two currencies and switch the foreign total to the
    // division.
    exportDb().Execute(QStringLiteral("update ddec set curr_code='EUR' where item=3"));
    UpdExportDec(kRef, false, kProc);
    const double baht = 10.12 + 2000 + 3250;
    EXPECT_DOUBLE_EQ(value("hdec", "fob_vb").toDouble(), baht);
    // The plain sum would be 161.88, so the result shows which way was taken.
    EXPECT_EQ(value("hdec", "fob_vf").toDouble(), 161.85);  // SRound(5260.12 / 32.5, 2)

    // Without a rate the division is impossible and the foreign total is the plain sum again,
    // although the currencies still differ.
    exportDb().Execute(QStringLiteral("update hdec set EXCH_R=null"));
    UpdExportDec(kRef, false, kProc);
    EXPECT_DOUBLE_EQ(value("hdec", "fob_vf").toDouble(), 0.38 + 61.5 + 100);
}

TEST_F(WriteBackTest, NothingIsWrittenWithoutDeclarationLinesOrExportRow)
{
    const QString before = snapshot();
    UpdExportDec(QStringLiteral("ABCD000000999"), false, kProc);  // unknown Ref. No.
    // This header has a number that hdec does hold, so the lack of lines is the one thing that
    // stops the write-back.
    own().Execute(QStringLiteral("insert into short_hdr (TRANSNO, DECNO) values ('ABCD000000002', ?)"), {kDecNo});
    UpdExportDec(QStringLiteral("ABCD000000002"), false, kProc);  // no lines
    // Here the lines exist and the export row is what cannot be found. None of the three
    // situations is reported as an error, as the check for prompts below shows.
    own().Execute(QStringLiteral("update short_hdr set DECNO='A0019999999999' where transno=?"), {kRef});
    UpdExportDec(kRef, false, kProc);  // hdec does not hold the number
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(WriteBackTest, OnlyTheFirstOfSeveralHeadersWithTheNumberIsAmended)
{
    // Both headers start at 1000 and the shipped gross weight is 900, so counting the rows with
    // 900 gives the number of headers amended.
    Insert(exportDb(), "hdec", {{"refno", "R2"}, {"dec_no", kDecNo}, {"GROSSWGT", 1000}});
    UpdExportDec(kRef, false, kProc);
    EXPECT_EQ(exportDb().Query(QStringLiteral("select * from hdec where GROSSWGT=900")).RecordCount(), 1);
}

// The rows of inv_det with their stored types, in their order.
QString InvoiceItems(platform::Connection& exp)
{
    QString all;
    // SQLite's typeof is read beside each weight because text conversion would merge a Null with
    // an empty text and the number 7 with the text '7'. Ordering by rowid keeps two rows of the
    // same item apart and in a fixed order.
    platform::Recordset rs = exp.Query(QStringLiteral(
        "select rowid,refno,item,gross_wgt1,typeof(gross_wgt1),gross_wgt,typeof(gross_wgt) from inv_det order by rowid"));
    for (; !rs.IsEOF(); rs.MoveNext()) {
        for (int i = 0; i < rs.FieldCount(); ++i)
            all += rs.Field(i).toString() + QLatin1Char('|');
        all += QLatin1Char('\n');
    }
    return all;
}

TEST_F(WriteBackTest, InvoiceItemsAreWrittenAsTheKeepingAndTheWritingOneAfterTheOtherWould)
{
    // Each case: the rows of inv_det (item, gross_wgt1, gross_wgt) and the lines' shipped gross
    // weight. The write-back's rows are compared with what the two updates it stands for give.
    struct Row {
        int item;
        QVariant declared, current;
    };
    struct Case {
        const char* name;
        QVector<Row> rows;
        QVariant shipped;
    };
    // Null alone means "not kept yet": a kept 0 or empty text must survive. For two rows of one
    // item, (Null, 500) and (200, 600) become (500, 450) and (200, 450), so keeping is decided row
    // by row. With no shipped weight, (Null, 500) becomes (500, Null).
    const Case cases[] = {
        {"nothing kept yet", {{1, QVariant(), 500}, {2, QVariant(), 510}}, 450},
        {"kept before", {{1, 300, 500}, {2, 0, 510}}, 450},
        {"no current weight", {{1, QVariant(), QVariant()}, {2, QVariant(), 510}}, 450},
        {"an empty text is kept", {{1, QStringLiteral(""), 500}, {2, QStringLiteral("x"), 510}}, 450.5},
        {"text weights", {{1, QVariant(), QStringLiteral("12kg")}, {2, QVariant(), QStringLiteral("7")}}, 450},
        {"two rows of one item", {{1, QVariant(), 500}, {1, 200, 600}, {2, QVariant(), 510}}, 450},
        {"no shipped weight", {{1, QVariant(), 500}, {2, 250, 510}}, QVariant()},
        {"other items stay", {{3, QVariant(), 500}, {1, QVariant(), 1.25}}, 450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The condition names the declaration and no line, so both lines ship the same weight in a
        // case.
        own().Execute(QStringLiteral("update short_det set GROSSD_WGT=? where TRANSNO=?"), {c.shipped, kRef});
        exportDb().Execute(QStringLiteral("delete from inv_det"));
        for (const Row& r : c.rows)
            Insert(exportDb(), "inv_det",
                   {{"refno", "R1"}, {"item", r.item}, {"gross_wgt1", r.declared}, {"gross_wgt", r.current}});
        QString expected;
        {
            // The block ends without Commit. The two updates serve just to read the expected rows,
            // and UpdExportDec must then start from the rows as they were inserted.
            platform::Transaction undo(exportDb());
            for (int item = 1; item <= 2; ++item) {
                // Keeping has to come before writing: after the second update gross_wgt already
                // holds the shipped weight, and that would be kept as the declared one.
                exportDb().Execute(QStringLiteral("update inv_det set gross_wgt1=gross_wgt where refno=? and item=? "
                                                  "and gross_wgt1 is null"),
                                   {QStringLiteral("R1"), item});
                exportDb().Execute(QStringLiteral("update inv_det set gross_wgt=? where refno=? and item=?"),
                                   {c.shipped, QStringLiteral("R1"), item});
            }
            // The rows are read while the transaction is still open, because its changes do not
            // outlive the block.
            expected = InvoiceItems(exportDb());
        }
        ASSERT_TRUE(UpdExportDec(kRef, false, kProc));
        EXPECT_EQ(InvoiceItems(exportDb()), expected);
    }
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(WriteBackTest, HeaderTotalsTakeTheSumsAndTheCurrencyGroupsAsTheirOwnQueriesGive)
{
    // Each case: the currencies and foreign amounts of the three items (items 1 and 2 get the
    // shipped amounts, item 3 keeps its own). The header's totals are compared with what the sums
    // and the grouping by currency, each a query of its own, give.
    struct Case {
        const char* name;
        QVariant curr[3];
        QVariant fobVf3;
    };
    // The cases aim at places where counting currencies and SQL grouping could disagree: Null,
    // empty text and letters' case. With Null beside USD there are two groups and the rate
    // applies; with Null alone there is one group and the plain sum stands.
    const Case cases[] = {
        {"one currency", {QStringLiteral("USD"), QStringLiteral("USD"), QStringLiteral("USD")}, 100},
        {"two currencies", {QStringLiteral("USD"), QStringLiteral("EUR"), QStringLiteral("USD")}, 100},
        {"a Null currency is a group", {QStringLiteral("USD"), QVariant(), QStringLiteral("USD")}, 100},
        {"only Null currencies", {QVariant(), QVariant(), QVariant()}, 100},
        {"an empty currency", {QStringLiteral(""), QStringLiteral("USD"), QStringLiteral("USD")}, 100},
        {"letters' case", {QStringLiteral("usd"), QStringLiteral("USD"), QStringLiteral("Usd")}, 100},
        {"a Null amount", {QStringLiteral("USD"), QStringLiteral("JPY"), QStringLiteral("EUR")}, QVariant()},
        {"a text amount",
         {QStringLiteral("USD"), QStringLiteral("USD"), QStringLiteral("USD")},
         QStringLiteral("12abc")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i)
            exportDb().Execute(QStringLiteral("update ddec set curr_code=? where refno='R1' and item=?"),
                               {c.curr[i], i + 1});
        // Item 3 is the one to vary, since the write-back replaces the amounts of items 1 and 2
        // with 0.38 and 61.5 in each round.
        exportDb().Execute(QStringLiteral("update ddec set fob_vf=? where refno='R1' and item=3"), {c.fobVf3});
        ASSERT_TRUE(UpdExportDec(kRef, false, kProc));
        // The sums are taken after the write-back, from the items as it left them, because the
        // header totals must include the shipped amounts.
        const platform::Recordset sums = exportDb().Query(
            QStringLiteral("select sum(fob_vb) as sumvb,sum(fob_vf) as sumvf from ddec where refno='R1'"));
        // GROUP BY puts Nulls into one group and so counts them as a currency; count(distinct
        // curr_code) would skip them and give 1 instead of 2 for USD and Null.
        const int groups = exportDb()
                               .Query(QStringLiteral("select curr_code from ddec where refno='R1' group by curr_code"))
                               .RecordCount();
        const FobTotals t = HeaderFobTotals(sums.Field(QStringLiteral("sumvb")), sums.Field(QStringLiteral("sumvf")),
                                            groups, value("hdec", "EXCH_R"));
        EXPECT_EQ(value("hdec", "fob_vb").toDouble(), t.fobVb);
        EXPECT_EQ(value("hdec", "fob_vf").toDouble(), t.fobVf);
    }
    // Without items the sums are Null and no currency is counted.
    exportDb().Execute(QStringLiteral("delete from ddec"));
    // The short lines now find no item to amend, yet the call succeeds and the header is still
    // written, with 0 for both totals as in the "empty sums" case.
    ASSERT_TRUE(UpdExportDec(kRef, false, kProc));
    EXPECT_EQ(value("hdec", "fob_vb").toDouble(), 0);
    EXPECT_EQ(value("hdec", "fob_vf").toDouble(), 0);
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(WriteBackTest, AFailureInTheMiddleLeavesTheExportDeclarationAsItWas)
{
    // The trigger makes any update of inv_det fail, while the other export tables can still be
    // written. The equal snapshots below therefore show that no partial write stays behind.
    exportDb().Execute(QStringLiteral("create trigger fail_inv_det before update on inv_det "
                                      "begin select raise(abort, 'inv_det is locked'); end"));
    const QString before = snapshot();
    UpdExportDec(kRef, false, kProc);
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(prompter->prompts.size(), 1);
    const QString text = prompter->prompts[0].text;
    // The number in the message tells where the run failed: 10025 for this update of inv_det,
    // 10000 in the next test for the read of the short declaration. Both are part of the expected
    // text.
    EXPECT_TRUE(text.contains(QStringLiteral("in (Form) frmSend::Sub UpdExportDec (Line #: 10025)")));
    EXPECT_TRUE(text.contains(QStringLiteral("inv_det is locked")));
}

TEST_F(WriteBackTest, AFailingOwnDatabaseReadIsReported)
{
    // With the table gone, reading the lines fails instead of returning none. That must be
    // reported once, unlike a declaration without lines, which is passed over silently, and the
    // export tables must stay as they were.
    own().Execute(QStringLiteral("drop table short_det"));
    const QString before = snapshot();
    UpdExportDec(kRef, false, kProc);
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(
        prompter->prompts[0].text.contains(QStringLiteral("in (Form) frmSend::Sub UpdExportDec (Line #: 10000)")));
}

}  // namespace
