/*
 * Asks for a folder in a loop: ShowModal puts each choice in Dir1.Path and lets the OK or Cancel
 * handler decide whether the loop ends, with mLoaded as the signal between them.
 */
#include "ui/frmGetDirName.h"

#include "platform/Prompter.h"

#include <QDir>
#include <QFileInfo>

frmGetDirName::frmGetDirName(const QString& boxPath) { Dir1.Path = QDir::toNativeSeparators(StartFolder(boxPath)); }

QString frmGetDirName::StartFolder(const QString& boxPath)
{
    const QString path = boxPath.trimmed();
    if (!path.isEmpty()) {
        const QFileInfo info(QDir::fromNativeSeparators(path));
        if (info.isDir())
            return info.absoluteFilePath();
        // A file's path (an archive to write): its folder.
        const QFileInfo parent(info.absolutePath());
        // A path such as /data/out.zip gives /data when that exists; a relative file path is not
        // resolved and falls through to the working folder.
        if (info.isAbsolute() && parent.isDir())
            return parent.absoluteFilePath();
    }
    return QDir::currentPath();
}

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
        // mLoaded stays true here, so ShowModal asks again, starting from the refused folder.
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
