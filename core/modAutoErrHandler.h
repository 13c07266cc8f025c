#pragma once
// The single place where a run-time failure becomes visible to the user.
#include "platform/Error.h"

#include <QString>
#include <utility>

namespace modAutoErrHandler {

// The report text for an error (number, procedure text, line, description).
QString ReportText(long number, const QString& procText, int line, const QString& description);
// The version as the report writes it: "v" major "." minor (two digits) " (Build " revision ")";
// a major version of 0 writes no digit. VersionText(4, 0, 46) == "v4.00 (Build 46)".
QString VersionText(int major, int minor, int revision);

// Shows the report (title "Error", critical icon, OK and Cancel, OK default). OK returns to the
// caller; Cancel ends the program at once through platform::EndProgram. A database that stayed busy
// (platform::Error::busy()) is told instead as core::TellBusy tells it, in Thai.
void ProjectErrorHandler(const QString& procText, long number, const QString& description, int line = 0);
void ProjectErrorHandler(const QString& procText, const platform::Error& e, int line = 0);
// Second entry to the same report.
void ShowError(const QString& procText, const platform::Error& e, int line = 0);

}  // namespace modAutoErrHandler

// Runs one step of a procedure that reports and goes on: a platform::Error thrown by the step is
// reported under the procedure text and line, and the step counts as failed (returns false).
template <class F> bool Step(const QString& procText, int line, F&& f)
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (const platform::Error& e) {
        modAutoErrHandler::ProjectErrorHandler(procText, e, line);
        return false;
    }
}
