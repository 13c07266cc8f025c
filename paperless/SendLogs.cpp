// What a send run reads of the VAN's day logs: which document was sent or failed, how many
// send-log rows each gets, where a day's log is.
#include "paperless/SendLogs.h"

#include "paperless/SendTexts.h"
#include "paperless/ShortDocument.h"

#include <QSet>

namespace SendRun {

// Turns the day logs' raw lines into per-document results by matching file names inside them. The
// caller joins the lines of several days, has JudgeLog set the sent and failed flags on its
// documents, and has SendFileLineCounts give the number of send-log rows for each. The two match
// differently: JudgeLog respects case and looks only at a line's first "ebxml", the count ignores
// case and tries every one.
QString DayLogPath(const QString& logFolder, const QDate& day)
{
    const QString folder = logFolder.trimmed();
    if (folder.isEmpty())
        return QString();
    return ShortDocument::JoinPath(folder, day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log"));
}

QString JudgeLog(const QStringList& lines, QVector<WrittenDoc>& docs)
{
    // Documents by file name, grouped by the length of their names.
    QHash<QString, QVector<int>> byName;
    // A line is cut once per distinct name length and looked up in the hash, not compared with
    // each document: 50 names of one length cost one lookup a line.
    QSet<int> lengths;
    for (int i = 0; i < docs.size(); ++i) {
        byName[docs[i].fileName].push_back(i);
        lengths.insert(int(docs[i].fileName.size()));
    }
    QString failures;
    for (const QString& line : lines) {
        const qsizetype p = line.indexOf(QLatin1String("ebxml"));
        if (p < 0)
            continue;
        const QStringView step = QStringView(line).mid(11);
        const bool failed = line.endsWith(QLatin1String("Failed"));
        const bool success = line.endsWith(QLatin1String("Success"));
        for (const int length : lengths) {
            // Only the name's own length is compared, so whatever follows it in the line does not
            // matter.
            const auto it = byName.constFind(line.mid(p, length));
            if (it == byName.constEnd())
                continue;
            for (const int i : *it) {
                WrittenDoc& doc = docs[i];
                QString text;
                if (step.startsWith(QLatin1String("Sign file")) && failed)
                    text = QStringLiteral(u"การลงลายเซ็นต์ล้มเหลว ให้ทำการส่ง Ref No. ") + doc.refNo
                           + QStringLiteral(u" อีกครั้ง");
                else if (step.startsWith(QLatin1String("Compressed")) && failed)
                    text = QStringLiteral(u"การบีบอัดไฟล์ล้มเหลว ให้ตรวจสอบโปรแกรมสำหรับ บีบอัดไฟล์ แล้วทำการส่ง Ref No. ")
                           + doc.refNo + QStringLiteral(u" อีกครั้ง");
                else if (step.startsWith(QLatin1String("SendFile")) && failed)
                    text = QStringLiteral(u"การส่งไฟล์ล้มเหลวให้ทำการส่ง Ref No. ") + doc.refNo + QStringLiteral(u" อีกครั้ง");
                else if (step.startsWith(QLatin1String("SendFile")) && success)
                    doc.sent = true;
                // A taken document can still become sent above, but gains neither the failed flag
                // nor a text. The flags only ever go up: a failure followed by a later success
                // leaves both set.
                if (!text.isEmpty() && !doc.taken) {
                    doc.failed = true;
                    AddFailure(failures, text);
                }
            }
        }
    }
    return failures;
}

QHash<QString, int> SendFileLineCounts(const QStringList& lines, const QVector<WrittenDoc>& docs)
{
    QHash<QString, int> counts;
    QSet<int> lengths;
    for (const WrittenDoc& doc : docs) {
        // The zero entry also makes the name known to the lookup below; names differing only in
        // case share one count.
        counts.insert(doc.fileName.toLower(), 0);
        lengths.insert(int(doc.fileName.size()));
    }
    for (const QString& line : lines) {
        if (!line.contains(QLatin1String("SendFile"), Qt::CaseInsensitive))
            continue;
        const QString lower = line.toLower();
        // Every place a name could start: document names begin with "ebxml".
        QSet<QString> named;
        for (qsizetype p = lower.indexOf(QLatin1String("ebxml")); p >= 0;
             p = lower.indexOf(QLatin1String("ebxml"), p + 1))
            for (const int length : lengths) {
                const QString candidate = lower.mid(p, length);
                if (counts.contains(candidate))
                    named.insert(candidate);
            }
        // The set counts a name once per line, even where the line repeats it or a cut shortened
        // by the line's end yields it again.
        for (const QString& name : named)
            ++counts[name];
    }
    return counts;
}

}  // namespace SendRun
