/*
 * Holds one process-wide set of openers, built at the first call.
 */
#include "paperless/windows/BrowserOpeners.h"

namespace paperless {

BrowserOpeners& browserOpeners()
{
    static BrowserOpeners openers;
    return openers;
}

}  // namespace paperless
