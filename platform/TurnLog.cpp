/*
 * Writes a timed line to a log when the event loop turns inside an open transaction outside the
 * work's own turn. The installed hook keeps the time of the last line and a count of the turns
 * held back since, and puts that count into the next line. Each line goes to standard error and to
 * the given log, or to the user's own folder when that log cannot be written.
 */
#include "platform/TurnLog.h"

#include "platform/Clock.h"
#include "platform/Db.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>
#include <memory>
#include <optional>

namespace platform {

namespace {

bool AppendTo(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    return f.open(QIODevice::Append | QIODevice::Text) && f.write(bytes) == bytes.size();
}

}  // namespace

void LogUnmarkedTurns(const QString& logFile)
{
    struct State {
        std::optional<qint64> last;  // the steady clock when a line was last written
        int more = 0;
    };
    // Shared with the hook, which runs after this function has returned and needs the same state
    // at each turn.
    auto state = std::make_shared<State>();
    SetUnmarkedTurnHook([logFile, state] {
        const qint64 now = Clock::steadyMs();
        // After a line at 0 ms, turns at 1000 and 4999 are only counted; one at 5000 is written
        // and tells of 2 more.
        if (state->last && now - *state->last < 5000) {
            ++state->more;
            return;
        }
        QString line = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                       + QStringLiteral(" The event loop turned inside an open database transaction outside the "
                                        "work's own turn (a box or window shown inside the work)");
        if (state->more > 0)
            line += QStringLiteral("; %1 more such turns since the line before").arg(state->more);
        state->more = 0;
        state->last = now;
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
        if (AppendTo(logFile, bytes))
            return;
        const QString user = UserLogFile(logFile);
        // Opening a file for appending creates the file but not its folder.
        QDir().mkpath(QFileInfo(user).absolutePath());
        AppendTo(user, bytes);
    });
}

QString ProgramLogFile() { return ProgramFolder() + QLatin1Char('/') + ExeName() + QStringLiteral(".log"); }

QString UserLogFile(const QString& logFile)
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QLatin1Char('/')
           + QFileInfo(logFile).fileName();
}

}  // namespace platform
