#include "decprint/PrintSettingsSeam.h"

namespace decprint {

void InstallPrintSettings(DecPrintEnv& env)
{
    // Until the print settings store is part of the program the options keep their defaults and
    // no calibration applies.
    env.getOption1 = nullptr;
    env.getPrinterCtrl = nullptr;
}

}  // namespace decprint
