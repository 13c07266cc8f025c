/*
 * Supplies the data behind a picker of export declarations. ListSql chooses a statement by export
 * system and database kind, ReadList turns its rows into ListRow values, and Search and TakenRefno
 * then work on that vector alone, without the database. The statements alias their columns to the
 * same five names, which ReadList depends on. Row indexes refer to the vector, so it must keep the
 * order the list shows.
 */
#include "shortdecl/ExportPick.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "platform/Db.h"

namespace ExportPick {

const QStringList& ColumnNames()
{
    static const QStringList names = {QStringLiteral("EXDECNO"), QStringLiteral("CMCODE"), QStringLiteral("VES_NAME"),
                                      QStringLiteral("DEPAR_DATE"), QStringLiteral("REFNO")};
    return names;
}

const QStringList& ColumnCaptions()
{
    static const QStringList captions = {QStringLiteral(u"เลขที่ใบขน"), QStringLiteral(u"รหัสบริษัท"),
                                         QStringLiteral(u"ชื่อเรือ"), QStringLiteral(u"วันส่งออก"),
                                         QStringLiteral("REF.NO.")};
    return captions;
}

QDate DefaultFromDate(const QDate& today)
{
    // QDate::addMonths keeps the day when the month has it and otherwise takes the month's last day.
    return today.addMonths(-2);
}

QString ListSql(const QDate& from)
{
    const core::ProgramState& st = core::state();
    // Tested before the database kind, so with "Y" the HEXENT statement is used on every kind and
    // from has no effect.
    if (st.mUseExportRU2000 == QLatin1String("Y"))
        return QStringLiteral("select dclno as EXDECNO,exptrcode as CMCODE,vslname as VES_NAME,"
                              "exdate as DEPAR_DATE,jobno as REFNO from HEXENT where dclno<>'' and dclno is not null "
                              "order by exdate desc,vslname");
    // Oracle treats '' as Null, so a not-equal test against '' would match no row there; the
    // comparison with '0' is used instead. 5 March 2024 enters as '2024, 03, 05'.
    if (core::dialect().is(platform::DbKind::Oracle))
        return QStringLiteral("select dec_no as EXDECNO,CMCODE,VES_NAME,"
                              "DEPAR_DATE,REFNO from hdec where (dec_no >= '0' and dec_no is not null) and "
                              "(cancel=0 or cancel is null) and depar_date >= to_date('")
               + from.toString(QStringLiteral("yyyy, MM, dd"))
               + QStringLiteral("' , 'yyyy, mm, dd') order by depar_date desc,ves_name");
    return QStringLiteral("select dec_no as EXDECNO,CMCODE,VES_NAME,"
                          "DEPAR_DATE,REFNO from hdec where (dec_no<>'' and dec_no is not null) and "
                          "(cancel=0 or cancel is null)")
           + QStringLiteral(" and depar_date>=") + MyFunc::FmtDate2(from)
           + QStringLiteral(" order by depar_date desc,ves_name");
}

QVector<ListRow> ReadList(platform::Connection& exportDb, const QString& sql)
{
    QVector<ListRow> rows;
    for (platform::Recordset rs = exportDb.Query(sql); !rs.IsEOF(); rs.MoveNext()) {
        ListRow row;
        row.EXDECNO = MyFunc::dfStr(rs.Field(QStringLiteral("EXDECNO")));
        row.CMCODE = MyFunc::dfStr(rs.Field(QStringLiteral("CMCODE")));
        row.VES_NAME = MyFunc::dfStr(rs.Field(QStringLiteral("VES_NAME")));
        const QVariant date = rs.Field(QStringLiteral("DEPAR_DATE"));
        // A Null date becomes an invalid QVariant, the single form a row uses for no date.
        row.DEPAR_DATE = platform::IsNull(date) ? QVariant() : date;
        row.REFNO = MyFunc::dfStr(rs.Field(QStringLiteral("REFNO")));
        rows << row;
    }
    return rows;
}

SearchOutcome Search(const QVector<ListRow>& rows, const QString& text)
{
    if (text.isEmpty() || rows.isEmpty())
        return {};
    // Text A01 gives n = 3 and finds the first row in list order that starts so, such as A0123; a
    // number shorter than n cannot match. A text of blanks gives n = 0 and ends at PastEnd.
    const qsizetype n = text.trimmed().size();
    for (int i = 0; i < rows.size(); ++i) {
        if (text == rows.at(i).EXDECNO.left(n))
            return {SearchOutcome::Found, i};
    }
    return {SearchOutcome::PastEnd, -1};
}

std::optional<QString> TakenRefno(const QVector<ListRow>& rows, int currentRow)
{
    // The range test has to come first, since at() needs a valid index and Search gives -1 for
    // PastEnd.
    if (currentRow < 0 || currentRow >= rows.size() || rows.at(currentRow).EXDECNO.isEmpty())
        return std::nullopt;
    return rows.at(currentRow).REFNO;
}

}  // namespace ExportPick
