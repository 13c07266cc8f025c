/*
 * Collects the text a document draws, reduces it to distinct Thai words, and runs the outside
 * programs whose output it can be compared with.
 */
#include "textlayer/DrawnText.h"

#include <QProcess>
#include <variant>

namespace textlayer_test {

QString Output(const QString& program, const QStringList& args, int timeoutMs)
{
    QProcess p;
    p.start(program, args);
    // A program that cannot start or runs out of time fails the wait; the marker text then stands
    // in for its output.
    if (!p.waitForFinished(timeoutMs) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool IsThai(QChar c) { return c.unicode() >= 0x0E00 && c.unicode() <= 0x0E7F; }

QStringList LinesDrawn(const platform::PageDocument& doc)
{
    QStringList lines;
    for (const platform::Page& page : doc.pages) {
        const QVector<platform::PageOp> ops = platform::OpsOf(page);
        for (const platform::PageOp& op : ops) {
            // Text boxes give one entry for each broken line; operations of other kinds add
            // nothing.
            if (const auto* t = std::get_if<platform::TextOp>(&op))
                lines << t->text;
            else if (const auto* b = std::get_if<platform::TextBoxOp>(&op))
                lines << b->layout->lines();
        }
    }
    return lines;
}

QStringList ThaiWordsDrawn(const QStringList& lines)
{
    QStringList words;
    for (const QString& line : lines)
        for (const QString& w : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            QString best, run;
            // The added blank ends a run that reaches the end of the piece, so it is compared too.
            for (const QChar c : w + QLatin1Char(' ')) {
                if (IsThai(c)) {
                    run += c;
                    continue;
                }
                // The first of two equally long runs stays: runs of 2, 3 and 3 letters give the
                // second.
                if (run.size() > best.size())
                    best = run;
                run.clear();
            }
            if (best.size() > 1 && !words.contains(best))
                words << best;
        }
    return words;
}

}  // namespace textlayer_test
