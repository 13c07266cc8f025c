/*
 * Three functions with empty bodies; calling them changes nothing.
 */
#include "decprint/FrontPage.h"

namespace decprint {

void DoDocument(DecPrintState&) {}
void PrnForm2(DecPrintState&) {}
void DispTot2(DecPrintState&, double, int) {}

}  // namespace decprint
