/*
 * Loads, checks, cleans, saves and deletes customer rows of `company` together with their links to
 * 3PL providers. A CompanyRecord holds whatever columns the table has as two parallel lists, names
 * and values, so the statements are built from the record and not from a fixed column list.
 * FindCompany or NewCompany makes the record, and StoreCompany writes it under the code it was
 * read with. SaveCheckLines and CleanRecord are separate steps that StoreCompany does not call.
 * The save and the delete each run in one transaction, so the customer and the links change
 * together.
 */
#include "masterdata/frmCompanyStore.h"

#include "core/MyFuncFiles.h"
#include "core/MyFuncSql.h"
#include "core/NewerStructure.h"

#include <QSet>

namespace CompanyStore {
namespace {

// Columns of `company` that hold numbers; every other column is text to the cleaning.
const QStringList kNumberColumns = {
    QStringLiteral("BRANCH_NO"),         QStringLiteral("SEQ"),      QStringLiteral("CPNY_19BIS"),
    QStringLiteral("EXTRA_NO"),          QStringLiteral("SENDDECL"), QStringLiteral("SENDPDF"),
    QStringLiteral("print_product_idx"),
};

// Ignores case because the names compared come from the database, which may spell them differently
// from the list.
bool isNumberColumn(const QString& name)
{
    for (const QString& c : kNumberColumns)
        if (c.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Gives the type the cleaning step works by. The column name is asked first, so a number column
// counts as Integer even when its value is Null or text.
int fieldTypeOf(const QString& name, const QVariant& value)
{
    if (isNumberColumn(name))
        return MyFunc::adType::Integer;
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool: return MyFunc::adType::Numeric;
    case QMetaType::QDate:
    case QMetaType::QDateTime: return MyFunc::adType::DBTimeStamp;
    // Also takes Null values, which carry no type of their own.
    default: return MyFunc::adType::VarWChar;
    }
}

}  // namespace

// ------------------------------------------------------------------ code lists

QVector<CodeRow> TypeList()
{
    return {{QStringLiteral("E"), QStringLiteral("Export")},
            {QStringLiteral("I"), QStringLiteral("Import")},
            {QStringLiteral("F"), QStringLiteral("Forwarder")},
            {QStringLiteral("B"), QStringLiteral("Both import and export")}};
}

QVector<CodeRow> StatusList()
{
    return {{QStringLiteral("AG"), QStringLiteral("Agent")},
            {QStringLiteral("DI"), QStringLiteral("Distributer")},
            {QStringLiteral("CO"), QStringLiteral("Consessionaire")},
            {QStringLiteral("MA"), QStringLiteral("Maker")},
            {QStringLiteral("OT"), QStringLiteral("Other")}};
}

QVector<CodeRow> LevelList()
{
    return {{QStringLiteral("N"), QStringLiteral(u"ระดับธรรมดา")},
            {QStringLiteral("G"), QStringLiteral(u"ระดับพิเศษ")},
            {QStringLiteral("E"), QStringLiteral("Gold card")}};
}

// The match is exact, including case: "E" is found in TypeList at 0, while "e" gives -1.
int FindCode(const QVector<CodeRow>& list, const QString& code)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).code == code)
            return i;
    return -1;
}

QStringList PrefixList()
{
    return {QStringLiteral(u"บริษัท"), QStringLiteral(u"หจก."), QStringLiteral(u"นาย"), QStringLiteral(u"นาง"),
            QStringLiteral(u"น.ส.")};
}

// ------------------------------------------------------------------ messages

QString PrefixTooLongText() { return QStringLiteral(u"คำนำหน้าชื่อไม่เกิน 20 ตัวอักษร"); }
QString CodeTooLongText() { return QStringLiteral(u"รหัสบริษัทต้องไม่เกิน 17 ตัวอักษร"); }
QString TypeWrongText() { return QStringLiteral(u"ประเภทบริษัทไม่ถูกต้อง กรุณาใส่รหัสที่ถูกต้องด้วย"); }
QString StatusWrongText() { return QStringLiteral(u"สถานะบริษัทไม่ถูกต้อง กรุณาใส่รหัสที่ถูกต้องด้วย"); }
QString LevelWrongText() { return QStringLiteral(u"ระดับบริษัทไม่ถูกต้อง กรุณาใส่รหัสที่ถูกต้องด้วย"); }
QString AskSaveText() { return QStringLiteral(u"ท่านได้เพิ่มหรือแก้ไขข้อมูลรายการนี้ ต้องการบันทึกข้อมูล หรือไม่?"); }
QString DeleteQuestionText(const QString& code) { return QStringLiteral(u"ต้องการลบข้อมูลรหัสลูกค้า ") + code; }

// Collects one line for each thing that is wrong instead of stopping at the first; an empty list
// means that no check failed.
QStringList SaveCheckLines(const SaveCheckInput& in)
{
    QStringList lines;
    // The code is saved trimmed: a code of blanks is no code.
    if (in.code.trimmed().isEmpty())
        lines << QStringLiteral(u"กรุณาใส่รหัสลูกค้าด้วย");
    // An empty branch counts as 0; anything else must be a whole number of 0 or more.
    const QString branch = in.branch.toString().trimmed();
    // Starts true and stays so for an empty branch, because the loop then has nothing to look at.
    bool ok = true;
    // Testing each character keeps out what the number conversion alone would accept, such as "+5"
    // or "-1".
    for (const QChar c : branch)
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    // The digits are known to be good, so this only catches a number too large for 64 bits, such
    // as twenty nines. Empty text is left out because the conversion would fail on it.
    if (ok && !branch.isEmpty())
        branch.toLongLong(&ok);
    if (!ok)
        lines << QStringLiteral(u"กรุณาใส่ลำดับที่สาขาด้วย");
    // The paths matter only when declarations are sent at all. With XML on, both the XML and the
    // RECV path are needed, so two lines can come from that one choice.
    if (in.sendDcla) {
        const QString xml = QStringLiteral(u"เลือก ให้มีการส่งไฟล์ XML ต้องใส่ ");
        if (in.sendXml) {
            if (in.pathXml.isEmpty())
                lines << xml + QStringLiteral(u"Path สำหรับเก็บไฟล์ XML");
            if (in.pathRecv.isEmpty())
                lines << xml + QStringLiteral(u"Path สำหรับเก็บไฟล์ RECV");
        }
        if (in.sendPdf && in.pathPdf.isEmpty())
            lines << QStringLiteral(u"เลือก ให้มีการส่งไฟล์ PDF ต้องใส่ Path สำหรับเก็บไฟล์ PDF");
    }
    return lines;
}

QString JoinLines(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")); }

// True when the number at the start of the text is not zero. "007A" and "0.05" give true; "A12",
// "-0" and empty text give false.
bool RefNoOffersSequence(const QVariant& refNo)
{
    // Leading blanks, a sign, digits and a decimal part: what a text-to-number conversion reads.
    const QString text = MyFunc::dfStr(refNo);
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // One decimal point is passed over. A second one falls through to the digit test and ends
        // the number, so "0.0.5" gives false.
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // A single digit other than 0 settles the answer, so the value never has to be converted
        // and cannot overflow.
        if (c != QLatin1Char('0'))
            return true;
    }
    return false;
}

// ------------------------------------------------------------------ the customer row

int CompanyRecord::indexOf(const QString& column) const
{
    // Column names are matched without regard to case, as the table may report CMCODE in another
    // spelling than the callers use.
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Reading a column the table lacks gives Null, whereas setValue throws for it, so a value meant to
// be saved cannot vanish unnoticed.
QVariant CompanyRecord::value(const QString& column) const
{
    const int i = indexOf(column);
    return i < 0 ? QVariant() : values.value(i);
}

void CompanyRecord::setValue(const QString& column, const QVariant& value)
{
    const int i = indexOf(column);
    if (i < 0)
        throw platform::Error(platform::err::DbGenericError,
                              QStringLiteral("Item cannot be found in the collection: ") + column);
    values[i] = value;
}

QVector<CompanyListRow> ListCompanies(platform::Connection& conn)
{
    platform::Recordset rs = conn.Query(QStringLiteral("select * from company order by cmcode"));
    QVector<CompanyListRow> rows;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        rows.append(
            {MyFunc::dfStr(rs.Field(QStringLiteral("CMCODE"))), MyFunc::dfStr(rs.Field(QStringLiteral("ENGDESCR")))});
    return rows;
}

std::optional<CompanyRecord> FindCompany(platform::Connection& conn, const QString& code)
{
    platform::Recordset rs = conn.Query(QStringLiteral("select * from company where cmcode=?"), {code});
    if (rs.IsEOF())
        return std::nullopt;
    CompanyRecord r;
    // Names and values are filled in step; the rest of the code relies on the same index meaning
    // the same column in both lists.
    for (int i = 0; i < rs.FieldCount(); ++i) {
        r.names << rs.FieldName(i);
        r.values << rs.Field(i);
    }
    r.stored = true;
    // Remembered apart from the CMCODE value, which may be edited before the save; the update
    // looks the row up by this one.
    r.storedCode = MyFunc::dfStr(r.value(QStringLiteral("CMCODE")));
    return r;
}

CompanyRecord NewCompany(platform::Connection& conn, const QString& code)
{
    CompanyRecord r;
    r.names = conn.Columns(QStringLiteral("company"));
    // Without this check a missing table would only show up later, as a missing CMCODE column.
    if (r.names.isEmpty())
        throw platform::Error(platform::err::DbGenericError, QStringLiteral("Table company not found"));
    // Gives every column a Null place, since setValue writes into an existing entry and does not
    // add one.
    for (int i = 0; i < r.names.size(); ++i)
        r.values << QVariant();
    r.setValue(QStringLiteral("CMCODE"), code);
    return r;
}

// Hands the record to ChkSpecialCode as name, type and value, then takes the values back by
// position. The order and number of the fields must therefore stay the same.
void CleanRecord(CompanyRecord& record)
{
    MyFunc::RecordRow row;
    for (int i = 0; i < record.names.size(); ++i)
        row.append({record.names.at(i), fieldTypeOf(record.names.at(i), record.values.at(i)), record.values.at(i)});
    MyFunc::ChkSpecialCode(row);
    for (int i = 0; i < row.size(); ++i)
        record.values[i] = row.at(i).value;
}

// Saves the customer and, if links are given, replaces the whole set of links. The record is
// updated in place, so a second save of the same record becomes an update.
void StoreCompany(platform::Connection& conn, CompanyRecord& record, const std::optional<QStringList>& links,
                  const QString& userName, const QDate& today)
{
    // Comes before the transaction is opened, so a throw here leaves nothing begun.
    core::ThrowIfNewerStructure();
    const QString code = MyFunc::dfStr(record.value(QStringLiteral("CMCODE")));
    platform::Transaction tx(conn);
    if (record.stored) {
        QStringList sets;
        for (const QString& n : record.names)
            sets << n + QStringLiteral("=?");
        QVariantList params = record.values;
        // Bound last, for the where clause. With a code changed from A01 to A02, the set part
        // carries A02 and the where part A01.
        params << record.storedCode;
        const int touched = conn.Execute(QStringLiteral("update company set ") + sets.join(QLatin1Char(','))
                                             + QStringLiteral(" where CMCODE=?"),
                                         params);
        if (touched == 0)  // another workstation deleted the row meanwhile: store it again
            record.stored = false;
    }
    // Deliberately not an else: an update that touched nothing clears the mark above and must
    // reach this insert in the same call.
    if (!record.stored) {
        const QString marks =
            QStringList(QVector<QString>(record.names.size(), QStringLiteral("?"))).join(QLatin1Char(','));
        conn.Execute(QStringLiteral("insert into company (") + record.names.join(QLatin1Char(','))
                         + QStringLiteral(") values (") + marks + QLatin1Char(')'),
                     record.values);
    }
    // No list at all leaves the links alone, while an empty list removes them all. The two must
    // not be mixed up by callers.
    if (links) {
        conn.Execute(QStringLiteral("delete from M3PL_RELATION where cmcode=?"), {code});
        QSet<QString> written;
        for (const QString& link : *links) {
            // Codes are compared and written in upper case, so "abc", "ABC" and "" together yield
            // a single row for ABC. Blank entries are skipped.
            const QString p = link.toUpper();
            if (p.isEmpty() || written.contains(p))
                continue;
            written.insert(p);
            conn.Execute(
                QStringLiteral("insert into M3PL_RELATION (cmcode,M3PL_CODE,UserName,upddate) values (?,?,?,?)"),
                {code, p, userName, today});
        }
    }
    tx.Commit();
    // Set after the commit. If a statement above throws, storedCode still names the row as it
    // stands in the table.
    record.stored = true;
    record.storedCode = code;
}

// Removes the customer and, only when with3PL is set, its links in the same transaction. A code
// that matches nothing raises no error here.
void DeleteCompany(platform::Connection& conn, const QString& code, bool with3PL)
{
    core::ThrowIfNewerStructure();
    platform::Transaction tx(conn);
    conn.Execute(QStringLiteral("delete from company where cmcode=?"), {code});
    if (with3PL)
        conn.Execute(QStringLiteral("delete from M3PL_RELATION where cmcode=?"), {code});
    tx.Commit();
}

// The statement must have exactly one mark, for the code, and give its count in the first column.
// ProviderStore counts through this function too.
int CountRows(platform::Connection& conn, const QString& sql, const QString& code)
{
    platform::Recordset rs = conn.Query(sql, {code});
    return rs.IsEOF() ? 0 : rs.Field(0).toInt();
}

References CountReferences(platform::Connection* own, platform::Connection& exportDb, const QString& code)
{
    References r;
    // The own database is optional; without it the short declarations stay at 0 and only the links
    // are counted.
    if (own)
        r.shortDecls = CountRows(*own, QStringLiteral("select count(*) from short_hdr where CMCODE=?"), code);
    r.links = CountRows(exportDb, QStringLiteral("select count(*) from M3PL_RELATION where cmcode=?"), code);
    return r;
}

QString DeleteQuestion(const QString& code, const References& refs)
{
    QString text = DeleteQuestionText(code);
    // The second line appears only when something still refers to the code. The arg calls fill
    // that literal alone, so "%1" within a customer code is not replaced.
    if (refs.any())
        text += QStringLiteral("\r\n")
                + QStringLiteral(u"รหัสนี้ยังถูกใช้ในใบขนสินค้าอย่างย่อ %1 รายการ และรหัส 3PL ที่เชื่อมไว้ %2 รายการ")
                      .arg(refs.shortDecls)
                      .arg(refs.links);
    return text;
}

// ------------------------------------------------------------------ 3PL links

QVector<LinkRow> LoadLinks(platform::Connection& conn, const QString& cmcode)
{
    platform::Recordset rs =
        conn.Query(QStringLiteral("select * from M3PL_RELATION where cmcode=? order by M3PL_CODE"), {cmcode});
    QVector<LinkRow> rows;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        const QString code = MyFunc::dfStr(rs.Field(QStringLiteral("M3PL_CODE")));
        // Each link costs one more query for the name. A link whose provider is gone is still
        // listed, with an empty name, so it can be seen and removed.
        rows.append({code, ProviderName(conn, code).value_or(QString())});
    }
    return rows;
}

// Nothing means that there is no such provider, which callers can tell from a provider whose name
// is empty.
std::optional<QString> ProviderName(platform::Connection& conn, const QString& code)
{
    platform::Recordset rs = conn.Query(QStringLiteral("select * from M3PL where M3PL_CODE=?"), {code});
    if (rs.IsEOF())
        return std::nullopt;
    return MyFunc::dfStr(rs.Field(QStringLiteral("M3PL_NAME")));
}

// Returns the providers in the same LinkRow form as LoadLinks, a code with its name, sorted by
// code.
QVector<LinkRow> ListProviders(platform::Connection& conn)
{
    platform::Recordset rs = conn.Query(QStringLiteral("select * from M3PL order by M3PL_CODE"));
    QVector<LinkRow> rows;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        rows.append({MyFunc::dfStr(rs.Field(QStringLiteral("M3PL_CODE"))),
                     MyFunc::dfStr(rs.Field(QStringLiteral("M3PL_NAME")))});
    return rows;
}

QString LinkCodeCaption() { return QStringLiteral(u"รหัส 3PL"); }
QString LinkNameCaption() { return QStringLiteral(u"ชื่อ 3PL"); }
QString LinkEmptyText(const QString& caption) { return QStringLiteral(u"ต้องใส่ ") + caption + QStringLiteral(u" ด้วย"); }
QString LinkMissingText(const QString& code) { return QStringLiteral(u"ไม่พบรหัส 3 PL : ") + code; }

}  // namespace CompanyStore
