/*
 * Chains a handler in front of the one already installed: a message goes to the earlier handler
 * first, and a listed text above debug and info level then becomes a non-fatal failure of the
 * running test.
 */
#include "support/windows/QtWarningsFail.h"

#include <QtGlobal>
#include <gtest/gtest.h>

namespace testing_support {
namespace {

QtMessageHandler gPrevious = nullptr;

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (gPrevious)
        gPrevious(type, context, message);
    if (type != QtDebugMsg && type != QtInfoMsg && IsFailingQtWarning(message))
        ADD_FAILURE() << "Qt warning: " << message.toStdString();
}

}  // namespace

const QStringList& FailingQtWarnings()
{
    static const QStringList list = {
        QStringLiteral("commitData called with an editor that does not belong to this view"),
        QStringLiteral("closeEditor called with an editor that does not belong to this view"),
    };
    return list;
}

bool IsFailingQtWarning(const QString& message)
{
    for (const QString& w : FailingQtWarnings())
        if (message.contains(w))
            return true;
    return false;
}

// Call it once: a second call would store handler as its own predecessor, and the next message
// would recurse without end.
void InstallQtWarningsFail() { gPrevious = qInstallMessageHandler(handler); }

}  // namespace testing_support
