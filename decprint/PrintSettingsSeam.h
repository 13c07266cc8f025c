#pragma once
// Where the print window's session takes the print options of a customer and the printer
// calibration from.
#include "decprint/DecPrintSession.h"

namespace decprint {

// Sets env.getOption1 and env.getPrinterCtrl to the program's option loader and printer
// calibration.
void InstallPrintSettings(DecPrintEnv& env);

}  // namespace decprint
