// The customer file's rules without the window: save checks, code lists, ref_no, the write of
// a customer with its 3PL links in one transaction, the delete and its reference counts.
#include "masterdata/frmCompanyStore.h"
#include "support/TestDatabases.h"

#include <QDate>

using namespace CompanyStore;

namespace {

// Both helpers query the export database directly, so a test compares what was really written and
// not what a CompanyRecord still holds in memory.
class CompanyStoreTest : public testing_support::DbEnv {
protected:
    // The codes come back sorted, so an expected list has to be in code order, whatever order the
    // links were given or inserted in.
    QStringList links(const QString& code)
    {
        platform::Recordset rs = exportDb().Query(
            QStringLiteral("select M3PL_CODE from M3PL_RELATION where cmcode=? order by M3PL_CODE"), {code});
        QStringList out;
        for (; !rs.IsEOF(); rs.MoveNext())
            out << rs.Field(0).toString();
        return out;
    }
    QVariant stored(const QString& code, const QString& column)
    {
        platform::Recordset rs = exportDb().Query(QStringLiteral("select * from company where cmcode=?"), {code});
        return rs.IsEOF() ? QVariant(QStringLiteral("<none>")) : rs.Field(column);
    }
};

// One row of the table below: the name is printed when the row fails, and lines is the complete
// expected result, so a surplus line fails as well as a missing one.
struct CheckCase {
    const char* name;
    SaveCheckInput in;
    QStringList lines;
};

TEST(CompanySaveChecks, LinesInOrder)
{
    const QString xml = QStringLiteral(u"เลือก ให้มีการส่งไฟล์ XML ต้องใส่ Path สำหรับเก็บไฟล์ XML");
    const QString recv = QStringLiteral(u"เลือก ให้มีการส่งไฟล์ XML ต้องใส่ Path สำหรับเก็บไฟล์ RECV");
    const QString pdf = QStringLiteral(u"เลือก ให้มีการส่งไฟล์ PDF ต้องใส่ Path สำหรับเก็บไฟล์ PDF");
    const QString noCode = QStringLiteral(u"กรุณาใส่รหัสลูกค้าด้วย");
    const QString badBranch = QStringLiteral(u"กรุณาใส่ลำดับที่สาขาด้วย");
    // Fills the input by position: code, branch, the send switch, XML with its two folders, then
    // PDF with its folder. The branch is a QVariant because the cases pass whole numbers, a
    // fraction, typed text and Null through the same check.
    const auto in = [](QString code, QVariant branch, bool dcla, bool x, QString px, QString pr, bool p, QString pp) {
        SaveCheckInput i;
        i.code = code;
        i.branch = branch;
        i.sendDcla = dcla;
        i.sendXml = x;
        i.pathXml = px;
        i.pathRecv = pr;
        i.sendPdf = p;
        i.pathPdf = pp;
        return i;
    };
    const QString A = QStringLiteral("A");
    const QString f = QStringLiteral("/f");
    // A branch passes when it is empty, blank, Null or made of digits only, with blanks around it
    // allowed: " 00012 " is fine, while "1e3", "12a", 1.5 and anything below zero are refused. The
    // folder lines depend on the send switch: with it off, XML and PDF may both be ticked without
    // a folder. The lines keep a fixed order of code, branch, XML, RECV, PDF, so the last case
    // expects all five in that order.
    const CheckCase cases[] = {
        {"empty code and branch -1", in({}, -1, false, false, {}, {}, false, {}), {noCode, badBranch}},
        {"branch typed -1", in(A, QStringLiteral("-1"), false, false, {}, {}, false, {}), {badBranch}},
        {"branch 0", in(A, 0, false, false, {}, {}, false, {}), {}},
        {"branch empty", in(A, QString(), false, false, {}, {}, false, {}), {}},
        {"branch Null", in(A, QVariant(), false, false, {}, {}, false, {}), {}},
        {"code of blanks", in(QStringLiteral("   "), 0, false, false, {}, {}, false, {}), {noCode}},
        {"branch -1.5", in(A, QStringLiteral("-1.5"), false, false, {}, {}, false, {}), {badBranch}},
        {"branch 1.5", in(A, QStringLiteral("1.5"), false, false, {}, {}, false, {}), {badBranch}},
        {"branch -0.5", in(A, -0.5, false, false, {}, {}, false, {}), {badBranch}},
        {"branch 12a", in(A, QStringLiteral("12a"), false, false, {}, {}, false, {}), {badBranch}},
        {"branch 1e3", in(A, QStringLiteral("1e3"), false, false, {}, {}, false, {}), {badBranch}},
        {"branch 00012 with blanks", in(A, QStringLiteral(" 00012 "), false, false, {}, {}, false, {}), {}},
        {"branch blanks", in(A, QStringLiteral("   "), false, false, {}, {}, false, {}), {}},
        {"all three folders", in(A, 1, true, true, {}, {}, true, {}), {xml, recv, pdf}},
        {"send switch off", in(A, 1, false, true, {}, {}, true, {}), {}},
        {"pdf with folder, xml off", in(A, 1, true, false, {}, {}, true, f), {}},
        {"xml with recv only", in(A, 1, true, true, {}, f, false, {}), {xml}},
        {"everything", in({}, -5, true, true, {}, {}, true, {}), {noCode, badBranch, xml, recv, pdf}},
    };
    for (const CheckCase& c : cases)
        EXPECT_EQ(SaveCheckLines(c.in), c.lines) << c.name;
    // The break is CR LF and stands only between the lines, with none after the last.
    EXPECT_EQ(JoinLines({noCode, badBranch}), noCode + QStringLiteral("\r\n") + badBranch);
}

// The positions matter as well as the contents, since FindCode returns an index into the same list
// that is then used to read the description.
TEST(CompanyCodeLists, RowsAndLookup)
{
    EXPECT_EQ(TypeList().size(), 4);
    EXPECT_EQ(StatusList().size(), 5);
    EXPECT_EQ(LevelList().size(), 3);
    EXPECT_EQ(FindCode(TypeList(), QStringLiteral("B")), 3);
    EXPECT_EQ(TypeList().at(3).description, QStringLiteral("Both import and export"));
    EXPECT_EQ(FindCode(StatusList(), QStringLiteral("AG")), 0);
    // The match is exact. "AG" is row 0, but neither the lower-case "ag" nor the beginning "A" is
    // found, and both give -1. A caller that accepts lower-case typing must upper-case the text
    // first.
    EXPECT_EQ(FindCode(StatusList(), QStringLiteral("ag")), -1);
    EXPECT_EQ(FindCode(StatusList(), QStringLiteral("A")), -1);
    // The index is used without a check for -1, which holds only because "E" is known to be in the
    // list.
    EXPECT_EQ(LevelList().at(FindCode(LevelList(), QStringLiteral("E"))).description, QStringLiteral("Gold card"));
    EXPECT_EQ(LevelList().at(0).description, QStringLiteral(u"ระดับธรรมดา"));
    EXPECT_EQ(PrefixList(), (QStringList{QStringLiteral(u"บริษัท"), QStringLiteral(u"หจก."), QStringLiteral(u"นาย"),
                                         QStringLiteral(u"นาง"), QStringLiteral(u"น.ส.")}));
}

// The results fit reading the number at the start of the text and offering the sequence when it
// isn't zero. "1A" reads as 1 and " 7" as 7, so both offer it; "00A9" stops at the A with 0, and
// "A1" has no leading number at all. "0.5" shows that the value isn't cut to a whole number first,
// as that would give 0. Null and empty text count as zero.
TEST(CompanyRefNo, SequenceOfferedByTheNumberValue)
{
    const struct {
        QVariant value;
        bool offered;
    } cases[] = {
        {QStringLiteral("0"), false},
        {QStringLiteral("000"), false},
        {QStringLiteral(""), false},
        {QVariant(), false},
        {QStringLiteral("A1"), false},
        {QStringLiteral("12"), true},
        {QStringLiteral("1A"), true},
        {QStringLiteral(" 7"), true},
        {QStringLiteral("0.5"), true},
        {QStringLiteral("00A9"), false},
        {5, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RefNoOffersSequence(c.value), c.offered) << c.value.toString().toStdString();
}

TEST_F(CompanyStoreTest, NewCustomerIsInsertedWithCleanedTextsAndItsLinks)
{
    // NewCompany only prepares a record in memory. The stored flag stays false until StoreCompany
    // has written the row.
    CompanyRecord r = NewCompany(exportDb(), QStringLiteral("ABC1"));
    EXPECT_FALSE(r.stored);
    r.setValue(QStringLiteral("THAIDESCR"), QStringLiteral("  ชื่อ\t "));
    r.setValue(QStringLiteral("BRANCH_NO"), 3);
    // Cleaning comes before the write and takes the blanks and the tab off both ends of the
    // description, so the row holds the bare word.
    CleanRecord(r);
    // The four entries end as two links: codes are upper-cased, the empty one is dropped, and
    // "abc" and "ABC" become the same code and are written once. What is left is ABC and X2.
    StoreCompany(exportDb(), r,
                 QStringList{QStringLiteral("abc"), QString(), QStringLiteral("ABC"), QStringLiteral("x2")},
                 QStringLiteral("ANN"), QDate(2026, 12, 12));
    // The record is passed by reference and marked as stored, so a later call with the same record
    // can treat it as an existing customer.
    EXPECT_TRUE(r.stored);
    EXPECT_EQ(stored(QStringLiteral("ABC1"), QStringLiteral("THAIDESCR")).toString(), QStringLiteral(u"ชื่อ"));
    EXPECT_EQ(stored(QStringLiteral("ABC1"), QStringLiteral("BRANCH_NO")).toInt(), 3);
    EXPECT_EQ(links(QStringLiteral("ABC1")), (QStringList{QStringLiteral("ABC"), QStringLiteral("X2")}));
    // The user name and the date passed to StoreCompany end up on the link row itself.
    platform::Recordset rs =
        exportDb().Query(QStringLiteral("select UserName, upddate from M3PL_RELATION where M3PL_CODE='ABC'"));
    EXPECT_EQ(rs.Field(0).toString(), QStringLiteral("ANN"));
    EXPECT_EQ(rs.Field(1).toDateTime().date(), QDate(2026, 12, 12));
}

TEST_F(CompanyStoreTest, UpdateKeepsOtherColumnsAndLinksOnlyWhenGiven)
{
    exportDb().Execute(QStringLiteral(
        "insert into company (CMCODE, ENGDESCR, AUTOPRINTPATH, SENDDECL) values ('C1', 'Old', '/auto', 1)"));
    exportDb().Execute(QStringLiteral("insert into M3PL_RELATION (cmcode, M3PL_CODE) values ('C1', 'P1')"));
    // The dereference needs a found customer, which the insert above provides.
    CompanyRecord r = *FindCompany(exportDb(), QStringLiteral("C1"));
    r.setValue(QStringLiteral("ENGDESCR"), QStringLiteral("New"));
    // No list and an empty list mean different things. std::nullopt leaves the links as they are,
    // so P1 survives here; the empty QStringList further down removes them all.
    StoreCompany(exportDb(), r, std::nullopt, QStringLiteral("ANN"), QDate(2026, 12, 12));
    EXPECT_EQ(stored(QStringLiteral("C1"), QStringLiteral("ENGDESCR")).toString(), QStringLiteral("New"));
    // The test never sets this column, so its old value shows that an update doesn't blank what
    // the caller left alone.
    EXPECT_EQ(stored(QStringLiteral("C1"), QStringLiteral("AUTOPRINTPATH")).toString(), QStringLiteral("/auto"));
    EXPECT_EQ(links(QStringLiteral("C1")), QStringList{QStringLiteral("P1")});
    // An emptied grid removes every link.
    StoreCompany(exportDb(), r, QStringList(), QStringLiteral("ANN"), QDate(2026, 12, 12));
    // The same record is stored a second time, now with the empty list, and P1 goes.
    EXPECT_TRUE(links(QStringLiteral("C1")).isEmpty());
}

TEST_F(CompanyStoreTest, AFailingLinkWriteLeavesCustomerAndLinksAsTheyWere)
{
    exportDb().Execute(QStringLiteral("insert into company (CMCODE, ENGDESCR) values ('C1', 'Old')"));
    exportDb().Execute(QStringLiteral("insert into M3PL_RELATION (cmcode, M3PL_CODE) values ('C1', 'P1')"));
    // A trigger stands for a write the database refuses half-way.
    exportDb().Execute(QStringLiteral("create trigger refuse before insert on M3PL_RELATION when new.M3PL_CODE='BAD' "
                                      "begin select raise(abort, 'refused'); end"));
    // The record is read after the trigger exists, but the trigger fires only for the link code
    // BAD, so the customer row itself can still be updated.
    CompanyRecord r = *FindCompany(exportDb(), QStringLiteral("C1"));
    r.setValue(QStringLiteral("ENGDESCR"), QStringLiteral("New"));
    // P2 is acceptable and BAD is refused, so the failure comes from the links and not from the
    // customer's own columns. The database error must reach the caller as platform::Error.
    EXPECT_THROW(StoreCompany(exportDb(), r, QStringList{QStringLiteral("P2"), QStringLiteral("BAD")},
                              QStringLiteral("ANN"), QDate(2026, 12, 12)),
                 platform::Error);
    // Both tables have to be back as they were: ENGDESCR is Old again, P1 is still linked and P2
    // is not there. Checking one table alone would miss a write that was only half undone.
    EXPECT_EQ(stored(QStringLiteral("C1"), QStringLiteral("ENGDESCR")).toString(), QStringLiteral("Old"));
    EXPECT_EQ(links(QStringLiteral("C1")), QStringList{QStringLiteral("P1")});
}

TEST_F(CompanyStoreTest, DeleteRemovesLinksOnlyWith3PLAndCountsReferences)
{
    exportDb().Execute(QStringLiteral("insert into company (CMCODE) values ('C1')"));
    exportDb().Execute(QStringLiteral("insert into company (CMCODE) values ('C2')"));
    exportDb().Execute(QStringLiteral("insert into M3PL_RELATION (cmcode, M3PL_CODE) values ('C1', 'P1')"));
    exportDb().Execute(QStringLiteral("insert into M3PL_RELATION (cmcode, M3PL_CODE) values ('C1', 'P2')"));
    exportDb().Execute(QStringLiteral("insert into M3PL_RELATION (cmcode, M3PL_CODE) values ('C2', 'P1')"));
    // The short declarations are in the program's own database, while customers and links are in
    // the export database. That is why CountReferences takes both.
    own().Execute(QStringLiteral("insert into short_hdr (TRANSNO, CMCODE) values ('T1', 'C1')"));
    const References refs = CountReferences(&own(), exportDb(), QStringLiteral("C1"));
    // One declaration and two links belong to C1. The third link row has the same provider P1 but
    // belongs to C2, so it must not be counted.
    EXPECT_EQ(refs.shortDecls, 1);
    EXPECT_EQ(refs.links, 2);
    EXPECT_EQ(
        DeleteQuestion(QStringLiteral("C1"), refs),
        QStringLiteral(u"ต้องการลบข้อมูลรหัสลูกค้า C1\r\nรหัสนี้ยังถูกใช้ในใบขนสินค้าอย่างย่อ 1 รายการ และรหัส 3PL ที่เชื่อมไว้ 2 รายการ"));
    // C9 occurs nowhere, both counts are zero, and the question shrinks to its first line without
    // a trailing line break.
    EXPECT_EQ(DeleteQuestion(QStringLiteral("C9"), CountReferences(&own(), exportDb(), QStringLiteral("C9"))),
              QStringLiteral(u"ต้องการลบข้อมูลรหัสลูกค้า C9"));

    // The last argument decides about the links. With false only the customer row goes and C2's
    // link to P1 stays behind; with true, as for C1 below, the links are removed too.
    DeleteCompany(exportDb(), QStringLiteral("C2"), false);
    EXPECT_EQ(stored(QStringLiteral("C2"), QStringLiteral("CMCODE")).toString(), QStringLiteral("<none>"));
    EXPECT_EQ(links(QStringLiteral("C2")), QStringList{QStringLiteral("P1")});
    DeleteCompany(exportDb(), QStringLiteral("C1"), true);
    EXPECT_TRUE(links(QStringLiteral("C1")).isEmpty());
}

TEST_F(CompanyStoreTest, LinksShowProviderNamesAndKeepMissingProviders)
{
    // The providers are P1 and P0, while C1 is linked to P1 and to GONE, which has no provider
    // row.
    exportDb().Execute(QStringLiteral("insert into M3PL (M3PL_CODE, M3PL_NAME) values ('P1', 'One')"));
    exportDb().Execute(QStringLiteral("insert into M3PL (M3PL_CODE, M3PL_NAME) values ('P0', 'Zero')"));
    exportDb().Execute(QStringLiteral("insert into M3PL_RELATION (cmcode, M3PL_CODE) values ('C1', 'P1')"));
    exportDb().Execute(QStringLiteral("insert into M3PL_RELATION (cmcode, M3PL_CODE) values ('C1', 'GONE')"));
    const QVector<LinkRow> rows = LoadLinks(exportDb(), QStringLiteral("C1"));
    ASSERT_EQ(rows.size(), 2);
    // The links are sorted by code, so GONE comes first although it was inserted last. Its row is
    // kept with an empty name, so a link isn't lost from view because its provider is missing.
    EXPECT_EQ(rows.at(0).code, QStringLiteral("GONE"));
    EXPECT_EQ(rows.at(0).name, QString());
    EXPECT_EQ(rows.at(1).name, QStringLiteral("One"));
    EXPECT_TRUE(LoadLinks(exportDb(), QStringLiteral("C2")).isEmpty());
    const QVector<LinkRow> all = ListProviders(exportDb());
    ASSERT_EQ(all.size(), 2);
    // The providers are sorted by code as well: P0 was inserted second and is listed first.
    EXPECT_EQ(all.at(0).code, QStringLiteral("P0"));
    EXPECT_EQ(LinkEmptyText(LinkCodeCaption()), QStringLiteral(u"ต้องใส่ รหัส 3PL ด้วย"));
    // The code is put into the message as typed, without upper-casing.
    EXPECT_EQ(LinkMissingText(QStringLiteral("zz")), QStringLiteral(u"ไม่พบรหัส 3 PL : zz"));
}

}  // namespace
