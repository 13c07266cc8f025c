/*
 * Sends the status signal through one shared object, created on first use.
 */
#include "ui/StatusEvents.h"

namespace ui {

StatusEvents& StatusEvents::instance()
{
    static StatusEvents events;
    return events;
}

void StatusEvents::Notify() { emit instance().statusesChanged(); }

}  // namespace ui
