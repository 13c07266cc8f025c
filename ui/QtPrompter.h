#pragma once
#include "platform/Prompter.h"

namespace ui {

// Shows real Qt dialogs.
class QtPrompter : public platform::Prompter {
public:
    int msgBox(const QString& text, int style, const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    QString openFile(const QString& title, const QString& folder,
                     const QList<platform::FileFilter>& filters) override;
    QString saveFile(const QString& title, const QString& suggested,
                     const QList<platform::FileFilter>& filters) override;
    QString folder(const QString& title, const QString& start) override;
    std::optional<QColor> colour(const QColor& initial) override;
};

}  // namespace ui
