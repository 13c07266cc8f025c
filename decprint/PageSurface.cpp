#include "decprint/PageSurface.h"

#include "core/MyFuncSql.h"
#include "decprint/Placement.h"
#include "platform/PageCanvas.h"
#include "reports/ReportFormat.h"

namespace decprint {

void At(const PageContext& w, double x, double y)
{
    w.vp->setCurrentX(platform::PageLength::parse(SetPosX(w, x)));
    w.vp->setCurrentY(platform::PageLength::parse(SetPosY(w, y)));
}

void AtRaw(const PageContext& w, double x, double y)
{
    w.vp->setCurrentX(platform::PageLength::parse(XPos(w, x)));
    w.vp->setCurrentY(platform::PageLength::parse(YPos(w, y)));
}

void Box(const PageContext& w, const QString& text, double x, double y, const QString& width, const QString& height,
         bool wrap, bool measureOnly)
{
    w.vp->textBox(text, platform::PageLength::parse(SetPosX(w, x)), platform::PageLength::parse(SetPosY(w, y)),
                  platform::PageLength::parse(width), platform::PageLength::parse(height), wrap, measureOnly);
}

void HalfSpacedBox(const PageContext& w, const QString& text, double x, double y, const QString& width,
                   const QString& height, int align)
{
    w.vp->setTextAlign(align);
    w.vp->setLineSpacing(50);
    Box(w, text, x, y, width, height, true);
    w.vp->setTextAlign(0);
    w.vp->setLineSpacing(100);
}

double LastBoxCm(const PageContext& w) { return w.vp->lastTextBoxHeight() / 1440.0 * 2.54; }

double Num(const QVariant& v) { return reports::Num(v); }
bool NullV(const QVariant& v) { return platform::IsNull(v); }
QString Str(const QVariant& v) { return MyFunc::dfStr(v); }
QString Money(double v) { return reports::FormatNumber(v, 2, 2); }
QString Weight(double v) { return reports::FormatNumber(v, 3, 5); }
QString Whole(double v) { return reports::FormatNumber(v, 0, 0); }
QString Fixed3(double v) { return reports::FormatNumber(v, 3, 3); }

QDateTime DateTimeOf(const QVariant& v)
{
    if (platform::IsNull(v))
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    const QString s = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return dt;
}

QString AmountOrWarn(const PageContext& w, const QVariant& v, QString (*format)(double), const QString& what)
{
    if (platform::IsNull(v)) {
        w.log.warnings << QStringLiteral("%1: no value, left empty").arg(what);
        return QString();
    }
    return format(Num(v));
}

}  // namespace decprint
