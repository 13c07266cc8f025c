#pragma once
#include "platform/Prompter.h"

#include <QRect>

#include <memory>

class QInputDialog;
class QMessageBox;
class QWidget;

namespace ui {

// Fills a message box as msgBox shows it: title, icon and a text that wraps within the box
// (long paths and addresses may break after a separator). The buttons are msgBox's. A text taller
// than the screen's usable area (`available`; empty: that of the box's parent) scrolls inside
// the box, which stays within that area.
void PrepareMessageBox(QMessageBox& box, const QString& text, int style, const QString& title,
                       const QRect& available = QRect());
// The text with break opportunities (zero-width spaces) after the separators of long runs
// without spaces: paths and addresses wrap instead of being cut.
QString WrappableText(const QString& text);

// The one-line input box as inputBox shows it: the prompt, the suggested text, Thai buttons.
std::unique_ptr<QInputDialog> MakeInputDialog(QWidget* parent, const QString& prompt, const QString& title,
                                              const QString& defaultText);

// Shows real Qt dialogs.
class QtPrompter : public platform::Prompter {
public:
    int msgBox(const QString& text, int style, const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString openFile(const QString& title, const QString& folder, const QList<platform::FileFilter>& filters) override;
    QString saveFile(const QString& title, const QString& suggested,
                     const QList<platform::FileFilter>& filters) override;
    QString folder(const QString& title, const QString& start) override;
    std::optional<QColor> colour(const QColor& initial) override;
};

}  // namespace ui
