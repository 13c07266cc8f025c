#include "paperless/EContainerReport.h"

#include "core/MyFuncSql.h"

#include <QLocale>
#include <QSaveFile>

namespace EContainerReport {
namespace {

const QString kSelect = QStringLiteral("select h.*,d.* from short_hdr h,short_det d ");
const QString kEntries = QStringLiteral("where h.transno=d.transno and (d.edistatus='A' or d.edistatus='U')");

}  // namespace

Query OpeningQuery() { return {kSelect + kEntries + QStringLiteral(" order by d.refno"), {}}; }

Query RangeQuery(const QString& from, const QString& to)
{
    QString condition;
    QVariantList params;
    if (!from.isEmpty()) {
        condition = QStringLiteral("d.refno>=?");
        params << from;
    }
    if (!to.isEmpty()) {
        if (!condition.isEmpty())
            condition += QStringLiteral(" and ");
        condition += QStringLiteral("d.refno<=?");
        params << to;
    }
    if (!condition.isEmpty())
        condition = QStringLiteral(" and ") + condition;
    return {kSelect + kEntries + condition + QStringLiteral(" order by d.refno"), params};
}

QVector<RecordsetListModel::Column> Columns()
{
    using D = RecordsetListModel::Display;
    return {{QStringLiteral("Ref. no."), QStringLiteral("REFNO"), D::Plain, 2170},
            {QStringLiteral("Container no."), QStringLiteral("CONTNO"), D::Plain, 2963},
            {QStringLiteral("Declaration no."), QStringLiteral("DECNO"), D::Plain, 2805},
            {QStringLiteral("PORT"), QStringLiteral("LOAD_PORT"), D::Plain, 1402},
            {QStringLiteral("Vessel name"), QStringLiteral("VESSEL"), D::Plain, 6006},
            {QStringLiteral("Dep.Date"), QStringLiteral("DEPARDATE"), D::Date, 1826},
            {QStringLiteral("Cont.code"), QStringLiteral("CONTCODE"), D::Plain, 1799},
            {QStringLiteral("Package"), QStringLiteral("NUM_PACK"), D::Plain, 1693},
            {QStringLiteral("Unit"), QStringLiteral("UNIT_PACK"), D::Plain, 1323},
            {QStringLiteral("Weight"), QStringLiteral("WEIGHT"), D::Weight, 2223},
            {QStringLiteral("Unit"), QStringLiteral("WEIGHT_U"), D::Plain, 1323}};
}

QString WeightText(const QVariant& weight)
{
    if (platform::IsNull(weight))
        return QString();
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(weight.toDouble(), 'f', 3);
}

QString PageHeader(const QString& ediUserId)
{
    return QStringLiteral("User : ") + ediUserId.trimmed() + QStringLiteral("\tE-Container report\t");
}

QString PageFooter() { return QStringLiteral("\tPage: \\p"); }

QString ReportUserId(platform::Connection& conn)
{
    const platform::Recordset rs = conn.Query(QStringLiteral("select * from vorna"));
    return MyFunc::dfStr(rs.Field(QStringLiteral("edi_userid")));
}

QString Html(const RecordsetListModel& list)
{
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n<table border=\"1\">\n<tr>");
    for (int c = 0; c < list.columnCount(); ++c)
        html += QStringLiteral("<th>") + list.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toHtmlEscaped()
                + QStringLiteral("</th>");
    html += QStringLiteral("</tr>\n");
    for (int r = 0; r < list.rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < list.columnCount(); ++c)
            html += QStringLiteral("<td>") + list.data(list.index(r, c), Qt::DisplayRole).toString().toHtmlEscaped()
                    + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n</body></html>\n");
}

bool WriteHtml(const RecordsetListModel& list, const QString& path)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Html(list).toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace EContainerReport
