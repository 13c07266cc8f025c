#pragma once
// Pictures of the message boxes a test saw, for a person to look at: when WEXIL_WINDOW_SHOTS names
// a folder, each box is drawn as the program draws it (ui::PrepareMessageBox) in the middle of the
// send window on a screen of 1024x768 and one of 1280x800, into "<name>-<n>-<width>.png".
#include "paperless/windows/frmSend.h"
#include "platform/Prompter.h"
#include "ui/QtPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace message_shots {

inline void Save(const QString& name, const QStringList& texts, int style = platform::mb::OKOnly)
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
        for (int n = 0; n < texts.size(); ++n) {
            QPixmap shot = window.grab();
            QMessageBox box(&window);
            ui::PrepareMessageBox(box, texts.at(n), style, QString());
            if ((style & 0xF) == platform::mb::YesNoCancel)
                for (const auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
                    box.addButton(button);
            else
                box.addButton(QMessageBox::Ok);
            box.show();
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            const QPixmap boxShot = box.grab();
            QPainter painter(&shot);
            painter.drawPixmap((screen.width() - boxShot.width()) / 2, (screen.height() - boxShot.height()) / 2,
                               boxShot);
            painter.setPen(Qt::black);
            painter.drawRect((screen.width() - boxShot.width()) / 2 - 1, (screen.height() - boxShot.height()) / 2 - 1,
                             boxShot.width() + 1, boxShot.height() + 1);
            painter.end();
            shot.save(QStringLiteral("%1/%2-%3-%4.png").arg(folder, name).arg(n + 1).arg(screen.width()));
        }
    }
}

}  // namespace message_shots
