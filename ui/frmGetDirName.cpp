#include "ui/frmGetDirName.h"

#include "platform/Prompter.h"

#include <QDir>
#include <QFileInfo>

frmGetDirName::frmGetDirName() { Dir1.Path = QDir::toNativeSeparators(QDir::currentPath()); }

std::optional<QString> frmGetDirName::ShowModal()
{
    mLoaded = true;
    while (mLoaded) {
        const QString chosen = platform::prompter().folder(QString(), Dir1.Path);
        if (chosen.isEmpty()) {
            Command2_Click();
            break;
        }
        Dir1.Path = QDir::toNativeSeparators(chosen);
        Command1_Click();
    }
    return mChosen;
}

void frmGetDirName::Command1_Click()
{
    fn = Dir1.Path;
    if (fn.isEmpty() || !QFileInfo(fn).isDir()) {
        platform::MsgBox(QStringLiteral(u"ไม่พบ Directory ") + fn, platform::mb::OKOnly);
        return;
    }
    mChosen = fn;
    mLoaded = false;
}

void frmGetDirName::Command2_Click()
{
    mChosen.reset();
    mLoaded = false;
}
