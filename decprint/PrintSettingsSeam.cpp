/*
 * Points the print session's two hooks at the option loader and the printer calibration, replacing
 * what they held.
 */
#include "decprint/PrintSettingsSeam.h"

#include "decprint/DecPrintOptionsLoad.h"
#include "decprint/PrinterOffsets.h"

namespace decprint {

void InstallPrintSettings(DecPrintEnv& env)
{
    env.getOption1 = [](DeclarationPrint& w) { GetOption1(w); };
    env.getPrinterCtrl = [](DeclarationPrint& w) { GetPrinterCtrl(w); };
}

}  // namespace decprint
