#include "ui/MyFuncInput.h"

#include "ui/frmAddText.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

namespace MyFunc {

std::optional<QString> MyInputBox(const QString& prompt, const QString& defaultText)
{
    // The window is loaded afresh for each question and unloaded when it returns.
    frmAddText window(QApplication::activeWindow());
    window.setWindowTitle(prompt);
    window.LABEL1->setText(prompt);
    window.Text1->setText(defaultText);
    window.setAnswer(defaultText);
    window.ShowModally();
    return window.Answer();
}

}  // namespace MyFunc
