#pragma once
// The one-line input window: a caption, a label, one text box, OK and Cancel. MyFunc::MyInputBox
// shows it and returns its answer.
#include <QDialog>
#include <QString>
#include <optional>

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
    // Cancel: there is no answer; the window closes.
    void CancelButton_Click();

    // The answer: what setAnswer set until OK or Cancel closes the window.
    const std::optional<QString>& Answer() const { return mAnswer; }
    void setAnswer(const std::optional<QString>& answer) { mAnswer = answer; }

    // Shows the window modally through the one modal seam (ui::ExecDialog), where tests
    // stand in for the user, and returns when it has closed.
    void ShowModally();

private:
    std::optional<QString> mAnswer;
};
