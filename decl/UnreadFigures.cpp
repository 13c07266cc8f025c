#include "decl/UnreadFigures.h"

#include "core/MyFuncSql.h"
#include "decl/QueueRules.h"
#include "decl/ShortRecord.h"
#include "platform/Db.h"

#include <QHash>
#include <QMap>

namespace UnreadFigures {

const QStringList& Columns()
{
    static const QStringList columns = {
        QStringLiteral("QTY"),    QStringLiteral("DECL_QTY"), QStringLiteral("NUM_PACK"),  QStringLiteral("WEIGHT"),
        QStringLiteral("FOB_VF"), QStringLiteral("FOB_VB"),   QStringLiteral("GROSSD_WGT")};
    return columns;
}

QString FigureName(const QString& column)
{
    const int index = int(shortdecl::LineColumnNames().indexOf(column.toUpper()));
    const QString caption = index < 0 ? QString() : QueueRules::LineCaption(index);
    return caption.isEmpty() ? column : caption;
}

QVector<WaitingDeclaration> StillEmpty(platform::Connection& own, const QStringList& refNos,
                                       const QString& statusLetter)
{
    QStringList empty;
    for (const QString& c : Columns())
        empty << QStringLiteral("(u.FIGURE='%1' and d.%1 is null)").arg(c);
    platform::Recordset rs = own.Query(
        QStringLiteral("select u.TRANSNO,u.DECLINE,u.FIGURE from SHORT_UNREAD u,short_hdr h,short_det d where "
                       "h.TRANSNO=u.TRANSNO and d.TRANSNO=u.TRANSNO and d.DECLINE=u.DECLINE and h.STATUS=%1 and (%2) "
                       "order by u.TRANSNO,u.DECLINE")
            .arg(statusLetter, empty.join(QStringLiteral(" or "))));
    // Figures by line, lines in order, per declaration.
    QHash<QString, QMap<qint64, QSet<QString>>> found;
    for (; !rs.IsEOF(); rs.MoveNext())
        found[MyFunc::dfStr(rs.Field(0)).toUpper()][rs.Field(1).toLongLong()].insert(
            MyFunc::dfStr(rs.Field(2)).toUpper());
    QVector<WaitingDeclaration> waiting;
    for (const QString& refNo : refNos) {
        const auto it = found.constFind(refNo.toUpper());
        if (it == found.constEnd())
            continue;
        WaitingDeclaration w{refNo, {}};
        for (auto line = it->constBegin(); line != it->constEnd(); ++line) {
            WaitingLine l{line.key(), {}};
            for (const QString& c : Columns())
                if (line->contains(c))
                    l.figures << c;
            w.lines.append(l);
        }
        waiting.append(w);
    }
    return waiting;
}

void Note(platform::Connection& own, const QString& transno, const QVariant& decline, const QSet<QString>& unread,
          const QSet<QString>& filled)
{
    QStringList touched;
    for (const QString& c : Columns())
        if (unread.contains(c) || filled.contains(c))
            touched << QStringLiteral("'%1'").arg(c);
    if (touched.isEmpty())
        return;
    own.Execute(QStringLiteral("delete from SHORT_UNREAD where TRANSNO=? and DECLINE=? and FIGURE in (%1)")
                    .arg(touched.join(QLatin1Char(','))),
                {transno, decline});
    for (const QString& c : Columns())
        if (unread.contains(c))
            own.Execute(QStringLiteral("insert into SHORT_UNREAD (TRANSNO,DECLINE,FIGURE) values (?,?,?)"),
                        {transno, decline, c});
}

void Renumber(platform::Connection& own, const QString& from, const QString& to)
{
    own.Execute(QStringLiteral("update SHORT_UNREAD set TRANSNO=? where TRANSNO=?"), {to, from});
}

}  // namespace UnreadFigures
