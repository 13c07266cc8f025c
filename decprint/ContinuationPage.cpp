/*
 * Defines both continuation-page entry points as no-ops that leave the state untouched.
 */
#include "decprint/ContinuationPage.h"

namespace decprint {

void DoDocument2(DecPrintState&) {}
void CreatePrnMemo(DecPrintState&) {}

}  // namespace decprint
