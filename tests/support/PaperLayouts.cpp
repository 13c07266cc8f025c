#include "support/PaperLayouts.h"

#include "core/ProgramState.h"
#include "platform/UserSettings.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace testing_support {

void UsePaperLayout(int paper)
{
    platform::SaveSetting(QStringLiteral("VIZADAROD"), QStringLiteral("DECL"), QStringLiteral("PAPER"),
                          QString::number(paper));
    for (const char* name : {"export.gif", "expext.gif"}) {
        const QString file = core::state().mAppPath + QString::fromLatin1(name);
        QFile::remove(file);
        if (paper != 1)
            continue;
        // White paper with a thin grey frame (seen on the smoke pages), 100 pixels an inch.
        QImage sheet(835, 1170, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        p.setPen(QColor(200, 200, 200));
        p.drawRect(20, 20, sheet.width() - 41, sheet.height() - 41);
        p.end();
        // The loader reads a picture by its contents, whatever its name says.
        EXPECT_TRUE(sheet.save(file, "PNG")) << file.toStdString();
    }
}

}  // namespace testing_support
