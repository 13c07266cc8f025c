#include "platform/PageLength.h"

#include <QRegularExpression>

namespace platform {

PageLength PageLength::parse(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)\s*(cm|mm|in|pt|%)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text);
    if (!m.hasMatch())
        throw Error(err::InvalidProcedureCall,
                    QStringLiteral("Invalid length: \"%1\"").arg(text));
    bool ok = false;
    const double v = m.captured(1).toDouble(&ok);
    if (!ok)
        throw Error(err::InvalidProcedureCall, QStringLiteral("Invalid length: \"%1\"").arg(text));
    const QString unit = m.captured(2).toLower();
    PageLength len;
    if (unit == QLatin1String("cm"))
        len.mValue = v;
    else if (unit == QLatin1String("mm"))
        len.mValue = v / 10.0;
    else if (unit == QLatin1String("in"))
        len.mValue = v * 2.54;
    else if (unit == QLatin1String("pt"))
        len.mValue = v * 2.54 / 72.0;
    else if (unit == QLatin1String("%"))
        return percent(v);
    else
        len.mValue = TwipsToCm(v);
    return len;
}

PageLength PageLength::percent(double p)
{
    PageLength len;
    len.mValue = p;
    len.mUnit = Unit::Percent;
    return len;
}

QString CmText(double cm)
{
    QString s = QString::number(cm, 'f', 10);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s + QStringLiteral("cm");
}

}  // namespace platform
