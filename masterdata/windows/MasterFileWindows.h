#pragma once
// What the master-file windows share: the connections they work on, their single instances,
// picture buttons, two-column code combos and the question about unsaved changes.
#include <QPointer>
#include <QStringList>
#include <QStyle>
#include <QVector>

class QComboBox;
class QPushButton;
class QWidget;

namespace masterdata {

// Shows a window's single instance: the open one, or a new one (a window of its own, unloaded
// when closed) once its Form_Load succeeded. Returns it, or nullptr when it could not load.
template <class W> W* SingleInstance(QPointer<W>& slot, QWidget* parent)
{
    if (!slot) {
        auto* w = new W(parent);
        w->setWindowFlag(Qt::Window);
        w->setAttribute(Qt::WA_DeleteOnClose);
        if (!w->Form_Load()) {
            delete w;
            return nullptr;
        }
        slot = w;
    }
    return slot.data();
}
// Shows, raises and activates a window when there is one.
void ShowOnTop(QWidget* window);

// A picture button without caption: icon, tooltip, no default; a click leaves the focus (and
// the checks that run when it leaves a field) where it is.
QPushButton* PictureButton(QWidget* owner, const char* name, QStyle::StandardPixmap icon, const QString& tip);
// An editable combo whose drop-down lists rows of columns under headers; its text is column 0.
QComboBox* CodeCombo(QWidget* parent, const char* name, const QStringList& headers);
// Replaces the combo's rows, keeping its text.
void FillCodeCombo(QComboBox* box, const QVector<QStringList>& rows);

// The question about unsaved changes ("ท่านได้เพิ่มหรือแก้ไขข้อมูลรายการนี้ ...") centred over a
// window, with the third button "กลับไปทำงานต่อ" only when asked for. Returns the button chosen
// (0 save, 1 don't save, 2 back to work) or -1 when none was (or the box failed, reported under
// procText).
int AskSaveBox(QWidget& over, const QString& title, bool withBackToWork, const QString& procText);

}  // namespace masterdata
