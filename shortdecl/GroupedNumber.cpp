/*
 * Passes number formatting on to MyFunc::FormatGrouped with both arguments unchanged.
 */
#include "shortdecl/GroupedNumber.h"

#include "core/GroupedNumber.h"

namespace shortdecl {

QString FormatGrouped(double value, int decimals) { return MyFunc::FormatGrouped(value, decimals); }

}  // namespace shortdecl
