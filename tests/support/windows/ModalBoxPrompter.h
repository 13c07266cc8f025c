#pragma once
// A message box as the user meets it: a window of its own is active while it shows, and the main
// window is active again once it closes (its focus goes back where it was kept), at once or, as a
// window manager may hand it back, later (handBackLater).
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
    // As under a window manager: once a box closed nothing of the program is active, until the test
    // hands the main window back (QApplication::setActiveWindow) after the caller's handling.
    bool handBackLater = false;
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
        QApplication::setActiveWindow(handBackLater ? nullptr : main);
        if (closed)
            closed();
        return answer;
    }
};

}  // namespace testing_support
