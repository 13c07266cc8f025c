/*
 * Formats figures by the C locale, whatever the user's regional settings are.
 */
#include "core/GroupedNumber.h"

#include <QLocale>

namespace MyFunc {

QString FormatGrouped(double value, int decimals)
{
    QLocale loc = QLocale::c();
    // QLocale::c() omits group separators by default; resetting the options brings the commas
    // back.
    loc.setNumberOptions(QLocale::DefaultNumberOptions);
    return loc.toString(value, 'f', decimals);
}

}  // namespace MyFunc
