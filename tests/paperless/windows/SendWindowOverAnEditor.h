#pragma once
// The send window as the user meets it in the main window: an editor opened first in the area,
// with a field that has the focus, and the send window opened over it; the messages are shown as
// modal boxes over the area.
#include "paperless/windows/frmSend.h"
#include "platform/Prompter.h"
#include "support/windows/ModalBoxPrompter.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace paperless_test {

struct SendWindowOverAnEditor {
    // Opens both in an area of `size`; a fatal failure when the send window is not in front.
    void open(const QSize& size)
    {
        area.resize(size);
        boxes->main = &area;
        platform::SetPrompter(boxes);
        editor = new QWidget;
        field = new QLineEdit(editor);
        (new QVBoxLayout(editor))->addWidget(field);
        area.addSubWindow(editor)->show();
        area.show();
        QApplication::setActiveWindow(&area);
        field->setFocus();
        fieldFocused = field->hasFocus();
        window = frmSend::Open(&area);
        ASSERT_NE(window, nullptr);
        frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(area.activeSubWindow(), frame);
    }

    QMdiArea area;
    std::shared_ptr<testing_support::ModalBoxPrompter> boxes = std::make_shared<testing_support::ModalBoxPrompter>();
    QWidget* editor = nullptr;
    QLineEdit* field = nullptr;
    bool fieldFocused = false;  // the editor's field had the focus before the send window opened
    frmSend* window = nullptr;
    QMdiSubWindow* frame = nullptr;
};

// What keeps the send window's `frame` from being in front in `area` now, each told after `when`:
// another window active, or drawn above it.
inline QStringList NotInFront(const QMdiArea& area, const QMdiSubWindow* frame, const QString& when)
{
    QStringList wrong;
    if (area.activeSubWindow() != frame)
        wrong << when + QStringLiteral(": not active");
    if (area.subWindowList(QMdiArea::StackingOrder).last() != frame)
        wrong << when + QStringLiteral(": drawn below the editor");
    return wrong;
}

// Where the focus is when it is outside the send window `window` (nothing when it is inside), told
// after `when`.
inline QStringList FocusOutside(const QWidget* window, const QString& when)
{
    QWidget* const focus = QApplication::focusWidget();
    if (window->isAncestorOf(focus) || focus == window)
        return {};
    return {when + QStringLiteral(": the focus on ")
            + QLatin1String(focus ? focus->metaObject()->className() : "nothing")};
}

}  // namespace paperless_test
