/*
 * Loads, saves and erases one provider row of M3PL and builds the texts shown around it.
 * FindProvider marks a row as stored, and StoreProvider goes by that mark to update or insert.
 * CountReferences looks in two databases, and its result feeds DeleteQuestion; the counts only
 * inform, as DeleteProvider does not check them.
 */
#include "masterdata/frm3PLStore.h"

#include "masterdata/frmCompanyStore.h"
#include "core/MyFuncSql.h"
#include "core/NewerStructure.h"

namespace ProviderStore {
std::optional<ProviderRow> FindProvider(platform::Connection& conn, const QString& code)
{
    platform::Recordset rs = conn.Query(QStringLiteral("select * from M3PL where M3PL_CODE=?"), {code});
    if (rs.IsEOF())
        return std::nullopt;
    ProviderRow r;
    r.code = MyFunc::dfStr(rs.Field(QStringLiteral("M3PL_CODE")));
    r.name = rs.Field(QStringLiteral("M3PL_NAME"));
    r.taxId = rs.Field(QStringLiteral("M3PL_TAXID"));
    r.branch = rs.Field(QStringLiteral("M3PL_BRANCH"));
    r.userName = rs.Field(QStringLiteral("UserName"));
    r.updDate = rs.Field(QStringLiteral("upddate"));
    r.stored = true;
    return r;
}

int StoreProvider(platform::Connection& conn, ProviderRow& row, const QString& userName, const QDate& today)
{
    core::ThrowIfNewerStructure();
    // Both statements below take these five values in this order with the code bound last, so a
    // new column must be added to all three places. An empty tax number or branch is stored as
    // Null.
    const QVariantList values = {row.name, platform::NullIfEmpty(row.taxId), platform::NullIfEmpty(row.branch),
                                 userName, today};
    int touched = 0;
    // An update that finds no row is not turned into an insert; the caller sees 0.
    if (row.stored) {
        touched = conn.Execute(QStringLiteral("update M3PL set M3PL_NAME=?, M3PL_TAXID=?, M3PL_BRANCH=?, "
                                              "UserName=?, upddate=? where M3PL_CODE=?"),
                               values + QVariantList{row.code});
    } else {
        touched = conn.Execute(QStringLiteral("insert into M3PL (M3PL_NAME, M3PL_TAXID, M3PL_BRANCH, UserName, "
                                              "upddate, M3PL_CODE) values (?,?,?,?,?,?)"),
                               values + QVariantList{row.code});
    }
    // The row takes the new user and day only once something was written, so it keeps the old
    // stamp after a failure.
    if (touched > 0) {
        row.stored = true;
        row.userName = userName;
        row.updDate = today;
    }
    return touched;
}

int DeleteProvider(platform::Connection& conn, const QString& code)
{
    core::ThrowIfNewerStructure();
    return conn.Execute(QStringLiteral("delete from M3PL where M3PL_CODE=?"), {code});
}

References CountReferences(platform::Connection* own, platform::Connection& exportDb, const QString& code)
{
    References r;
    // Without an own database the count of short declarations stays 0, which means not counted
    // rather than none.
    if (own)
        r.shortDecls =
            CompanyStore::CountRows(*own, QStringLiteral("select count(*) from short_hdr where M3PL_CODE=?"), code);
    r.links =
        CompanyStore::CountRows(exportDb, QStringLiteral("select count(*) from M3PL_RELATION where M3PL_CODE=?"), code);
    return r;
}

QString CodeTooLongText() { return QStringLiteral(u"รหัส 3PL ห้ามเกิน 20 ตัวอักษร"); }
QString CodeMissingText() { return QStringLiteral(u"กรุณาใส่รหัส 3PL ด้วย"); }
QString NameMissingText() { return QStringLiteral(u"กรุณาใส่ชื่อ 3PL ด้วย"); }
QString CloseRefusedText() { return QStringLiteral(u"มีการแก้ไขข้อมูล ห้ามปิด"); }
QString AskSaveTitle() { return QStringLiteral(u"แฟ้ม3PLผ่านพิธีการ"); }

QString DeleteQuestion(const QString& code, const References& refs)
{
    QString text = QStringLiteral(u"ต้องการลบข้อมูลรหัส 3PL ") + code;
    // The arg calls apply to the second literal only, not to text, so a code containing "%1" is
    // left as it is.
    if (refs.any())
        text += QStringLiteral("\r\n")
                + QStringLiteral(u"รหัสนี้ยังถูกใช้ในใบขนสินค้าอย่างย่อ %1 รายการ และในแฟ้มลูกค้า %2 รายการ")
                      .arg(refs.shortDecls)
                      .arg(refs.links);
    return text;
}

}  // namespace ProviderStore
