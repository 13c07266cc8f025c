/*
 * DispTextBox returns 1 whatever it is given; DoDDEC leaves its int unchanged.
 */
#include "decprint/ItemBlock.h"

namespace decprint {

int DispTextBox(DecPrintState&, const QString&, double, double, double, double) { return 1; }
void DoDDEC(DecPrintState&, int&) {}

}  // namespace decprint
