/*
 * Lets the user pick a workbook and remembers its folder for next time. The constructor settles
 * the starting folder; ShowModal then splits each choice into Dir1.Path and File1.FileName, and
 * Command1_Click joins them again and checks the file. The loop runs until a handler clears
 * mLoaded.
 */
#include "ui/frmGetFileName.h"

#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/UserSettings.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Where the folder of the file chosen last is kept.
const QString kApp = QStringLiteral("VIZADAROD");
const QString kSection = QStringLiteral("ZUVUVA");
const QString kKey = QStringLiteral("DATAEXPORTPATH");

bool endsWithSeparator(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QDir::separator());
}
}  // namespace

frmGetFileName::frmGetFileName()
{
    // Until a file was chosen, the program folder (where the demo keeps its sample workbook).
    Dir1.Path = QDir::toNativeSeparators(platform::ProgramFolder());
    // Must follow the default above, as it replaces Dir1.Path only when a stored folder still
    // exists.
    Form_Load();
}

QString frmGetFileName::Caption() { return QStringLiteral(u"รับข้อมูลจาก Excel file"); }

QList<platform::FileFilter> frmGetFileName::Filters()
{
    return {{QStringLiteral(u"แฟ้ม Excel"), QStringLiteral("*.xlsx;*.xls")},
            {QStringLiteral(u"ทุกแฟ้ม"), QStringLiteral("*")}};
}

void frmGetFileName::Form_Load()
{
    const QString stored = platform::GetSetting(kApp, kSection, kKey);
    if (stored.isEmpty())
        return;
    // A remembered folder that has since been deleted is ignored, leaving the default.
    if (QFileInfo(stored).isDir())
        Dir1.Path = QDir::toNativeSeparators(stored);
}

std::optional<frmGetFileName::Chosen> frmGetFileName::ShowModal()
{
    mLoaded = true;
    while (mLoaded) {
        const QString chosen = platform::prompter().openFile(Caption(), Dir1.Path, Filters());
        if (chosen.isEmpty()) {
            Command2_Click();
            break;
        }
        const QFileInfo info(chosen);
        Dir1.Path = QDir::toNativeSeparators(info.absolutePath());
        File1.FileName = info.fileName();
        Command1_Click();
    }
    return mChosen;
}

void frmGetFileName::Command1_Click()
{
    const QString folder = Dir1.Path;
    fn = folder + (endsWithSeparator(folder) ? QString() : QString(QDir::separator())) + File1.FileName;
    if (!QFileInfo(fn).isFile()) {
        platform::MsgBox(QStringLiteral(u"ไม่พบแฟ้ม ") + fn, platform::mb::OKOnly);
        return;
    }
    mChosen = Chosen{folder, File1.FileName, fn};
    // Reached only once the file was found, so a refused or cancelled choice leaves the remembered
    // folder as it was.
    platform::SaveSetting(kApp, kSection, kKey, folder);
    mLoaded = false;
}

void frmGetFileName::File1_DblClick() { Command1_Click(); }

void frmGetFileName::Command2_Click()
{
    mChosen.reset();
    mLoaded = false;
}
