#pragma once
// Pictures of the message boxes a test saw, for a person to look at: when WEXIL_WINDOW_SHOTS names
// a folder, each box is drawn as the program draws it (ui::PrepareMessageBox, its buttons as the
// style offers them) in the middle of the send window on a screen of 1024x768 and one of 1280x800,
// into "<name>-<n>-<width>.png".
#include "paperless/windows/frmSend.h"
#include "platform/Prompter.h"
#include "support/ScriptedPrompter.h"
#include "ui/QtPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace message_shots {

// Each box with its own style.
inline void Save(const QString& name, const QList<testing_support::Prompt>& prompts)
{
    const QString folder = qEnvironmentVariable("WEXIL_WINDOW_SHOTS");
    if (folder.isEmpty())
        return;
    for (const QSize screen : {QSize(1024, 768), QSize(1280, 800)}) {
        frmSend window;
        window.Form_Load();
        window.resize(screen);
        window.show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        int n = 0;
        for (const testing_support::Prompt& prompt : prompts) {
            if (prompt.kind != testing_support::Prompt::Message)
                continue;
            QPixmap shot = window.grab();
            QMessageBox box(&window);
            ui::PrepareMessageBox(box, prompt.text, prompt.style, prompt.title, QRect(QPoint(0, 0), screen));
            for (const int answer : platform::ButtonsOf(prompt.style)) {
                QMessageBox::StandardButton button = QMessageBox::Ok;
                switch (answer) {
                case platform::mb::Cancel: button = QMessageBox::Cancel; break;
                case platform::mb::Abort: button = QMessageBox::Abort; break;
                case platform::mb::Retry: button = QMessageBox::Retry; break;
                case platform::mb::Ignore: button = QMessageBox::Ignore; break;
                case platform::mb::Yes: button = QMessageBox::Yes; break;
                case platform::mb::No: button = QMessageBox::No; break;
                default: break;
                }
                QAbstractButton* added = box.addButton(button);
                if (answer == platform::DefaultAnswerOf(prompt.style))
                    box.setDefaultButton(static_cast<QPushButton*>(added));
            }
            box.show();
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            const QPixmap boxShot = box.grab();
            const QPoint at((screen.width() - boxShot.width()) / 2, (screen.height() - boxShot.height()) / 2);
            QPainter painter(&shot);
            painter.drawPixmap(at, boxShot);
            painter.setPen(Qt::black);
            painter.drawRect(at.x() - 1, at.y() - 1, boxShot.width() + 1, boxShot.height() + 1);
            painter.end();
            shot.save(QStringLiteral("%1/%2-%3-%4.png").arg(folder, name).arg(++n).arg(screen.width()));
        }
    }
}

// Each text in a box of `style`.
inline void Save(const QString& name, const QStringList& texts, int style = platform::mb::OKOnly)
{
    QList<testing_support::Prompt> prompts;
    for (const QString& text : texts)
        prompts.append({testing_support::Prompt::Message, text, QString(), style});
    Save(name, prompts);
}

}  // namespace message_shots
