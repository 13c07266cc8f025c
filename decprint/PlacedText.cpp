/*
 * Turns the rows of a placed-text query into plain values, so that callers no longer depend on the
 * recordset.
 */
#include "decprint/PlacedText.h"

#include "core/MyFuncSql.h"

namespace decprint {

QVector<PlacedText> PlacedTexts(const platform::Recordset& rsIn)
{
    // Walking the rows moves the cursor, which the const parameter does not allow, so a copy is
    // walked.
    platform::Recordset rs = rsIn;
    QVector<PlacedText> rows;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        PlacedText t;
        t.page_no = MyFunc::dfNumber(rs.Field(QStringLiteral("page_no"))).toInt();
        t.posx = MyFunc::dfNumber(rs.Field(QStringLiteral("posx"))).toDouble();
        t.posy = MyFunc::dfNumber(rs.Field(QStringLiteral("posy"))).toDouble();
        t.txt = MyFunc::dfStr(rs.Field(QStringLiteral("txt")));
        if (rs.HasField(QStringLiteral("status")))
            t.status = MyFunc::dfStr(rs.Field(QStringLiteral("status")));
        rows.append(t);
    }
    return rows;
}

QVector<PlacedText> ReadPlacedTexts(platform::Connection& conn, const QString& table, const QVariant& refno)
{
    // A table name cannot be a bound parameter, so it is spliced into the statement; refno is
    // bound.
    return PlacedTexts(conn.Query(QStringLiteral("select * from %1 where refno=?").arg(table), {refno}));
}

}  // namespace decprint
