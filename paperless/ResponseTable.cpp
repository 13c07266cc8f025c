// Numbering and storing the rows of table response.
#include "paperless/ResponseTable.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"

#include <QStringList>

namespace ResponseTable {

// Builds the SQL for table response and runs its inserts and updates. Store looks the key up
// first, then either hands over to Add or updates the row in place. Column names become part of
// the statement text, while values are bound by position, so both lists must keep the same order.
QString HighestItemSql(const platform::Dialect& dialect)
{
    return dialect.FirstRow(QStringLiteral("item"), QStringLiteral(" from response where refno=? order by item desc"));
}

int NextItem(platform::Connection& conn, const QString& refno)
{
    const platform::Recordset rs = conn.Query(HighestItemSql(core::dialect()), {refno});
    // Gaps are not refilled: items 1, 2 and 5 give 6.
    return rs.IsEOF() ? 1 : MyFunc::dfNumber(rs.Field(QStringLiteral("item"))).toInt() + 1;
}

QString CutMessage(const QString& message) { return message.left(kMessageLength); }

void Add(platform::Connection& conn, const QString& refno, int item, const Columns& columns)
{
    QStringList names;
    QVariantList values{refno, item};
    for (const auto& [name, value] : columns) {
        names << name;
        values << value;
    }
    // Columns MESSAGE and SENDID give "(refno,item,MESSAGE,SENDID) values (?,?,?,?)"; with no
    // columns only the key is inserted.
    conn.Execute(QStringLiteral("insert into response (refno,item%1%2) values (?,?%3)")
                     .arg(names.isEmpty() ? QString() : QStringLiteral(","), names.join(QLatin1Char(',')),
                          QStringLiteral(",?").repeated(names.size())),
                 values);
}

void Store(platform::Connection& conn, const QString& refno, int item, const Columns& columns)
{
    const platform::Recordset rs =
        conn.Query(QStringLiteral("select refno from response where refno=? and item=?"), {refno, item});
    if (rs.IsEOF()) {
        Add(conn, refno, item, columns);
        return;
    }
    QStringList names;
    QVariantList values;
    for (const auto& [name, value] : columns) {
        names << name;
        values << value;
    }
    // Without columns the set list would be malformed, so an existing row stays untouched.
    if (!names.isEmpty()) {
        // The key is bound last because its placeholders follow those of the set list.
        conn.Execute(
            QStringLiteral("update response set %1=? where refno=? and item=?").arg(names.join(QStringLiteral("=?,"))),
            values + QVariantList{refno, item});
    }
}

QString ListSql()
{
    return QStringLiteral("select * from response where refno=? order by senddate desc,sendtime desc");
}

QString ListWithStampsSql()
{
    // The left join keeps responses that have no matching answer.
    return QStringLiteral(
        "select r.*,a.STAMP as ANSWERSTAMP from response r left join SENT_ANSWER a on "
        "(a.TRANSNO=r.REFNO and a.ITEM=r.ITEM) where r.REFNO=? order by r.SENDDATE desc,r.SENDTIME desc");
}

}  // namespace ResponseTable
