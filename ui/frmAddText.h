#pragma once
// The one-line input window: a caption, a label, one text box, OK and Cancel. The answer goes
// to core::state().mInputText; MyFunc::MyInputBox shows it.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmAddText : public QDialog {
    Q_OBJECT
public:
    explicit frmAddText(QWidget* parent = nullptr);

    QLabel* LABEL1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // OK: the answer is the box's text as typed (blanks kept); the window closes.
    void OKButton_Click();
    // Cancel: the answer is an empty text; the window closes.
    void CancelButton_Click();

    // Shows the window modally through the one modal seam (ui::ExecDialog), where tests
    // stand in for the user, and returns when it has closed.
    void ShowModally();
};
