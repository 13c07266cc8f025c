/*
 * Sends a dialog either to the installed hook, which gets it before any placement, or to exec()
 * after PlaceOnParent has run.
 */
#include "ui/ModalDialog.h"

#include "ui/WindowFit.h"

#include <QDialog>

namespace ui {
namespace {
ModalHook& current()
{
    static ModalHook hook;
    return hook;
}
}  // namespace

int ExecDialog(QDialog& dialog)
{
    if (current())
        return current()(dialog);
    PlaceOnParent(dialog);
    return dialog.exec();
}

ModalHook SetModalHook(ModalHook hook)
{
    ModalHook old = std::move(current());
    current() = std::move(hook);
    return old;
}

}  // namespace ui
