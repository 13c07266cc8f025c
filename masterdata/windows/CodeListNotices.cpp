/*
 * Holds one notifier, built on first use, that senders and listeners share.
 */
#include "masterdata/windows/CodeListNotices.h"

namespace masterdata {

CodeListNotices& CodeListNotices::instance()
{
    static CodeListNotices notices;
    return notices;
}

}  // namespace masterdata
