#pragma once
// What a composition reports besides its pages: the statements that failed and the values it left
// out. Composers never show a box; the window or the unattended road shows or returns the log.
#include "platform/Error.h"
#include "reports/FieldWarnings.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <exception>
#include <utility>

namespace decprint {

// One failed statement of a composition: the procedure text ("(Form) frmPrintDec1::Sub DoDDEC")
// and the message.
struct ComposeIssue {
    QString section;
    QString message;
};

struct ComposeLog {
    QVector<ComposeIssue> issues;   // failed statements, in order
    reports::WarningList warnings;  // values left empty, skipped barcodes and the like (each once)
};

// Runs one statement of a composer: a platform::Error (or std::exception) it throws is collected
// under the procedure text and the statement counts as failed.
template <class F> bool Trap(QVector<ComposeIssue>& issues, const QString& procText, F&& f)
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (const platform::Error& e) {
        issues.append({procText, e.description()});
    } catch (const std::exception& e) {
        issues.append({procText, QString::fromLocal8Bit(e.what())});
    }
    return false;
}
template <class F> bool Trap(ComposeLog& log, const QString& procText, F&& f)
{
    return Trap(log.issues, procText, std::forward<F>(f));
}

}  // namespace decprint
