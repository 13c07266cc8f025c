#include "core/modAutoErrHandler.h"

#include "core/BusyDatabase.h"
#include "core/NewerStructure.h"
#include "platform/ExitHook.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"

namespace modAutoErrHandler {
namespace {

// Line numbers of the reporter's own steps, as its reports name them.
constexpr int kLineBuild = 10010;
constexpr int kLineShow = 10050;
constexpr int kLineShowError = 10085;

const QString kCrLf = QStringLiteral("\r\n");

// Reports in progress. A failure inside a report is reported once more; a failure inside that
// second report is dropped, so a broken message box cannot recurse without end.
int gDepth = 0;

struct DepthGuard {
    DepthGuard() { ++gDepth; }
    ~DepthGuard() { --gDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

// The reporter's own trap: errors with a positive number are reported under its own name,
// negative ones are ignored.
void ReportOwnFailure(const QString& procText, const platform::Error& e, int line)
{
    if (e.number() > 0 && gDepth <= 1)
        ProjectErrorHandler(procText, e, line);
}

}  // namespace

QString VersionText(int major, int minor, int revision)
{
    // Formats "#", "0#" and "#0": no digit for a major version of 0, at least two digits for the
    // minor version, at least one for the revision.
    const QString majorText = major == 0 ? QString() : QString::number(major);
    const QString minorText = QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0'));
    return QStringLiteral("v") + majorText + QLatin1Char('.') + minorText + QStringLiteral(" (Build ")
           + QString::number(revision) + QLatin1Char(')');
}

QString ReportText(long number, const QString& procText, int line, const QString& description)
{
    QString text = QStringLiteral("Error ") + QString::number(number) + QStringLiteral(" in ") + procText;
    if (line != 0)
        text += QStringLiteral(" (Line #: ") + QString::number(line) + QLatin1Char(')');
    text += kCrLf + QStringLiteral("while running ") + platform::ExeName() + QStringLiteral(".exe ")
            + VersionText(platform::kVersionMajor, platform::kVersionMinor, platform::kVersionRevision);
    text += kCrLf + kCrLf + QStringLiteral("Error = '") + description + QLatin1Char('\'');
    text += kCrLf + QStringLiteral(" ( Click 'OK' to continue)    ");
    return text;
}

void ProjectErrorHandler(const QString& procText, long number, const QString& description, int line)
{
    const QString ownText = QStringLiteral("(Module) modAutoErrHandler::Sub ProjectErrorHandler");
    DepthGuard guard;

    QString text;
    try {
        text = ReportText(number, procText, line, description);
    } catch (const platform::Error& e) {
        ReportOwnFailure(ownText, e, kLineBuild);
        return;  // nothing to show
    }

    int answer = platform::mb::OK;
    try {
        answer = platform::MsgBox(text, platform::mb::OKCancel | platform::mb::Critical | platform::mb::DefaultButton1,
                                  QStringLiteral("Error"));
    } catch (const platform::Error& e) {
        ReportOwnFailure(ownText, e, kLineShow);
    }

    if (answer == platform::mb::Cancel)
        platform::EndProgram();
}

void ProjectErrorHandler(const QString& procText, const platform::Error& e, int line)
{
    // Another workstation writing is a moment, not a failure of this step: the user is told who
    // writes and to try again.
    if (e.busy()) {
        core::TellBusy();
        return;
    }
    // A write refused on a database a later program updated: told as it is, in Thai, not as a fault.
    if (e.number() == platform::err::NewerStructure) {
        platform::MsgBox(core::RefusedText(e.description()), platform::mb::OKOnly | platform::mb::Exclamation);
        return;
    }
    ProjectErrorHandler(procText, e.number(), e.description(), line);
}

void ShowError(const QString& procText, const platform::Error& e, int line)
{
    try {
        ProjectErrorHandler(procText, e, line);
    } catch (const platform::Error& own) {
        ReportOwnFailure(QStringLiteral("(Module) modAutoErrHandler::Sub ShowError"), own, kLineShowError);
    }
}

}  // namespace modAutoErrHandler
