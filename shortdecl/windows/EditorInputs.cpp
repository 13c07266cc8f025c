/*
 * Line edits that convert between text and nullable values. In both classes an empty field reads
 * as Null, and setting Null empties the field. Number text is interpreted only when value() is
 * called.
 */
#include "shortdecl/windows/EditorInputs.h"

#include "platform/Db.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace shortdecl {

NumberBox::NumberBox(int decimals, QWidget* parent) : QLineEdit(parent), mDecimals(decimals)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QVariant NumberBox::value() const
{
    QString t = text().trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty())
        return QVariant();
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? d : 0.0;
}

void NumberBox::setValue(const QVariant& v)
{
    if (platform::IsNull(v)) {
        clear();
        return;
    }
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    setText(FormatGrouped(ok ? d : 0.0, mDecimals));
}

DateBox::DateBox(QWidget* parent) : QLineEdit(parent) { setInputMask(QStringLiteral("99/99/9999;_")); }

QVariant DateBox::value() const
{
    // An incomplete date, or an impossible one such as 31/02/2024, fails to parse and reads as
    // Null.
    const QDate d = QDate::fromString(text(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QVariant(d) : QVariant();
}

void DateBox::setValue(const QVariant& v)
{
    QDate d;
    if (!platform::IsNull(v)) {
        if (v.typeId() == QMetaType::QDate)
            d = v.toDate();
        else if (v.typeId() == QMetaType::QDateTime)
            d = v.toDateTime().date();
        else
            d = QDateTime::fromString(v.toString().left(19), QStringLiteral("yyyy-MM-dd hh:mm:ss")).date();
        // A text without a time, such as "2024-03-05", fails the 19-character format above and is
        // read from its first ten characters.
        if (!d.isValid())
            d = QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
    }
    if (d.isValid())
        setText(d.toString(QStringLiteral("dd/MM/yyyy")));
    else
        clear();
}

}  // namespace shortdecl
