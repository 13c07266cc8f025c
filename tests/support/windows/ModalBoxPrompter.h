#pragma once
// A message box as the user meets it: a window of its own is active while it shows, and the main
// window is active again once it closes (its focus goes back where it was kept).
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QWidget>
#include <functional>

namespace testing_support {

class ModalBoxPrompter : public ScriptedPrompter {
public:
    QWidget* main = nullptr;
    std::function<void()> shown;   // while each box shows
    std::function<void()> closed;  // after each box closed
    int msgBox(const QString& text, int style, const QString& title) override
    {
        QWidget box;
        box.setWindowTitle(title);
        box.show();
        QApplication::setActiveWindow(&box);
        if (shown)
            shown();
        const int answer = ScriptedPrompter::msgBox(text, style, title);
        box.hide();
        QApplication::setActiveWindow(main);
        if (closed)
            closed();
        return answer;
    }
};

}  // namespace testing_support
