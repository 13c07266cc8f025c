#include "platform/TurnLog.h"

#include "platform/Db.h"
#include "platform/ProgramFolder.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <memory>

namespace platform {

void LogUnmarkedTurns(const QString& logFile)
{
    struct State {
        QElapsedTimer last;
        int more = 0;
    };
    auto state = std::make_shared<State>();
    SetUnmarkedTurnHook([logFile, state] {
        if (state->last.isValid() && !state->last.hasExpired(5000)) {
            ++state->more;
            return;
        }
        QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                       + QStringLiteral(" The event loop turned inside an open database transaction outside the "
                                        "work's own turn (a box or window shown inside the work)");
        if (state->more > 0)
            line += QStringLiteral("; %1 more such turns since the line before").arg(state->more);
        state->more = 0;
        state->last.start();
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        QFile file(logFile);
        if (file.open(QIODevice::Append | QIODevice::Text))
            file.write((line + QLatin1Char('\n')).toUtf8());
    });
}

QString ProgramLogFile() { return ProgramFolder() + QLatin1Char('/') + ExeName() + QStringLiteral(".log"); }

}  // namespace platform
