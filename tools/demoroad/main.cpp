// The main road of the demo, headless: a fresh demo folder, its short declaration queued and sent
// with the stand-in VAN program, the customs' acceptance read and written back, and the amended
// export declaration saved as a PDF in the customer's PDF folder. Prints the PDF's path.
//
//     wexil-demo-main-road <fresh demo folder> <stand-in VAN program>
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
    if (argc < 3) {
        std::fprintf(stderr, "usage: wexil-demo-main-road <fresh demo folder> <stand-in VAN program>\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString vanClient = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    platform::SetPrompter(std::make_shared<PrintingPrompter>());
    try {
        DemoData::CreateDemoFolder(folder, vanClient);
        qputenv("WEXIL_HOME", folder.toUtf8());
        const QString ini = shell::SettingsFilePath();
        // The customers' declarations go back to them with a PDF of the amended declaration.
        mdINIBas::WritePrivateProfileString(QStringLiteral("WEXIL"), QStringLiteral("SENDDCLA"), QStringLiteral("Y"),
                                            ini);
        shell::OpenSession({folder, QStringLiteral("ADMIN")});
        core::ProgramState& s = core::state();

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
        SendReceive::Run(run, {QStringLiteral("DEMO000000001")});

        const QString status =
            s.mConnOwn->Query(QStringLiteral("select status from short_hdr where transno='DEMO000000001'"))
                .Field(0)
                .toString();
        const QStringList pdfs = QDir(pdfFolder).entryList({QStringLiteral("*.PDF")}, QDir::Files);
        if (!shortdecl::IsStatus(status, shortdecl::Status::Finished) || pdfs.isEmpty()) {
            std::fprintf(stderr, "the road did not end in a PDF (status %s)\n", qPrintable(status));
            return 1;
        }
        std::printf("%s\n", qPrintable(QDir(pdfFolder).filePath(pdfs.first())));
        return 0;
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
