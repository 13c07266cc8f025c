// The main road of the demo, headless: a fresh demo folder, its short declaration queued and sent
// with the stand-in VAN program, the customs' acceptance read and written back, and the amended
// export declaration saved as a PDF in the customer's PDF folder. Prints the PDF's path.
// With --existing the road runs again on a demo folder it made before, as the folder stands (for
// instance after one of its declarations was changed).
//
//     wexil-demo-main-road <fresh demo folder> <stand-in VAN program>
//     wexil-demo-main-road --existing <demo folder>
#include "core/ProgramState.h"
#include "core/mdINIBas.h"
#include "decl/ShortStatus.h"
#include "paperless/SendReceive.h"
#include "platform/Prompter.h"
#include "schema/DemoData.h"
#include "shell/Session.h"
#include "shell/StartupSettings.h"

#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

// Messages of the run go to the standard error; every box takes its default button.
class PrintingPrompter : public platform::Prompter {
public:
    int msgBox(const QString& text, int style, const QString&) override
    {
        std::fprintf(stderr, "[message] %s\n", qPrintable(text));
        return platform::DefaultAnswerOf(style);
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString openFile(const QString&, const QString&, const QList<platform::FileFilter>&) override { return QString(); }
    QString saveFile(const QString&, const QString&, const QList<platform::FileFilter>&) override { return QString(); }
    QString folder(const QString&, const QString&) override { return QString(); }
    std::optional<QColor> colour(const QColor&) override { return std::nullopt; }
};

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const bool existing = argc == 3 && QByteArray(argv[1]) == "--existing";
    if (argc != 3) {
        std::fprintf(stderr, "usage: wexil-demo-main-road <fresh demo folder> <stand-in VAN program>\n"
                             "       wexil-demo-main-road --existing <demo folder>\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[existing ? 2 : 1])).absolutePath();
    platform::SetPrompter(std::make_shared<PrintingPrompter>());
    try {
        if (existing) {
            if (!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("mirkav.ini")))) {
                std::fprintf(stderr, "not a demo folder: %s\n", qPrintable(folder));
                return 2;
            }
        } else {
            DemoData::CreateDemoFolder(folder, QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath());
        }
        qputenv("WEXIL_HOME", folder.toUtf8());
        shell::OpenSession({folder, QStringLiteral("ADMIN")});
        core::ProgramState& s = core::state();
        // Nothing is changed in a folder without the demo's short declaration.
        if (s.mConnOwn->Query(QStringLiteral("select count(*) from short_hdr where transno='DEMO000000001'"))
                .Field(0)
                .toInt()
            != 1) {
            std::fprintf(stderr, "no demo short declaration DEMO000000001 in %s\n", qPrintable(folder));
            return 2;
        }
        // The customers' declarations go back to them with a PDF of the amended declaration (the
        // setting as the start-up reads it).
        mdINIBas::WritePrivateProfileString(QStringLiteral("WEXIL"), QStringLiteral("SENDDCLA"), QStringLiteral("Y"),
                                            shell::SettingsFilePath());
        s.bSendDcla = true;

        const QString pdfFolder = QDir(folder).filePath(QStringLiteral("pdf"));
        s.mConnExport->Execute(QStringLiteral("update company set SENDPDF=1, PATHPDF=?"),
                               {QDir::toNativeSeparators(pdfFolder)});
        s.mConnOwn->Execute(QStringLiteral("update short_hdr set status=? where transno='DEMO000000001'"),
                            {shortdecl::ToLetter(shortdecl::Status::Outbox)});

        // What the run reports goes to the standard error.
        SendReceive::Context run;
        QObject::connect(&run, &SendReceive::Context::pdfProgress,
                         [](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
        QObject::connect(&run, &SendReceive::Context::pdfWarnings, [](const QStringList& warnings) {
            for (const QString& w : warnings)
                std::fprintf(stderr, "[warning] %s\n", qPrintable(w));
        });
        QString saved;  // the PDF this run wrote (a folder used before may hold older ones)
        QObject::connect(&run, &SendReceive::Context::pdfSaved, [&saved](const QString& path) { saved = path; });
        SendReceive::Run(run, {QStringLiteral("DEMO000000001")});

        const QString status =
            s.mConnOwn->Query(QStringLiteral("select status from short_hdr where transno='DEMO000000001'"))
                .Field(0)
                .toString();
        if (!shortdecl::IsStatus(status, shortdecl::Status::Finished) || saved.isEmpty()) {
            std::fprintf(stderr, "the road did not end in a PDF (status %s)\n", qPrintable(status));
            return 1;
        }
        std::printf("%s\n", qPrintable(saved));
        return 0;
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
