#pragma once
// Stand-ins for the user at the modal windows of our own, installed through the one modal seam
// (ui::SetModalHook). Each returns the hook it replaced.
#include "ui/MFormDeluxe.h"
#include "ui/ModalDialog.h"

#include <QDialog>
#include <functional>

namespace testing_support {

// The modal windows of class Window are handed to drive instead of being shown; every other
// modal window is closed at once with Rejected.
template <class Window, class Drive> ui::ModalHook StandInFor(Drive drive)
{
    return ui::SetModalHook([drive](QDialog& d) {
        auto* window = qobject_cast<Window*>(&d);
        if (!window)
            return int(QDialog::Rejected);
        drive(*window);
        return window->result();
    });
}

// The message box of the record windows answered by the button index (0 to 2) that answer
// returns; -1 closes the box without a click.
inline ui::ModalHook AnswerMBox(std::function<int(MFormDeluxe&)> answer)
{
    return StandInFor<MFormDeluxe>([answer](MFormDeluxe& box) {
        const int index = answer(box);
        if (index >= 0)
            box.pic1_Click(index);
        else if (box.result() != QDialog::Accepted)  // not already closed by a click
            box.reject();
    });
}

}  // namespace testing_support
