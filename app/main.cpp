#include "platform/Error.h"
#include "platform/ProgramFolder.h"
#include "platform/TurnLog.h"
#include "schema/DemoData.h"
#include "ui/LoadedWindows.h"
#include "shell/windows/MDIForm1.h"
#include "shortdecl/ImportWorkbook.h"
#include "shell/windows/frmSplash.h"
#include "ui/QtPrompter.h"
#include "ui/ThaiDialogTexts.h"
#include "ui/WindowFit.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>

namespace {

// The stand-in VAN send/receive program built beside the program.
QString VanClientProgram()
{
#ifdef Q_OS_WIN
    return QCoreApplication::applicationDirPath() + QStringLiteral("/wexil-van-client.exe");
#else
    return QCoreApplication::applicationDirPath() + QStringLiteral("/wexil-van-client");
#endif
}

// "--create-demo <folder>": creates a demo program folder and ends.
int createDemo(const QString& folder)
{
    try {
        DemoData::CreateDemoFolder(folder, VanClientProgram());
        shortdecl::ImportWorkbook::WriteSampleWorkbook(folder + QStringLiteral("/sample-import.xlsx"));
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    std::printf("%s\n", qPrintable(QStringLiteral("Demo program folder created: ") + folder));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The demo folder needs no display.
    for (int i = 1; i < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]) != QLatin1String("--create-demo"))
            continue;
        QCoreApplication core(argc, argv);
        if (i + 1 >= argc) {
            std::fprintf(stderr, "usage: %s --create-demo <folder>\n", qPrintable(platform::ExeName()));
            return 2;
        }
        return createDemo(QString::fromLocal8Bit(argv[i + 1]));
    }

    QApplication app(argc, argv);
    platform::SetPrompter(std::make_shared<ui::QtPrompter>());
    // A turn of the event loop inside a unit of work that is not the work's own is written to the
    // program's log.
    platform::LogUnmarkedTurns(platform::ProgramLogFile());
    // Qt's own file and folder dialogs speak Thai like the rest of the program.
    ui::InstallThaiDialogTexts(app);

    ui::SetProgramLook(app);

    ui::WatchLoadedWindows();
    auto* splash = new frmSplash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    return app.exec();
}
