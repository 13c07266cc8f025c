#pragma once
// What the VAN's day logs tell a send run: which of its documents were sent or failed, how many
// send-log rows each gets, and where a day's log is.
#include "paperless/WrittenDoc.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace SendRun {

// Judges the trimmed lines of a VAN day log: a line concerns a document when, from its first
// "ebxml", it holds the document's file name (case-sensitive); the step is read from character 12
// ("Sign file", "Compressed", "SendFile") and the result from the line's end. "SendFile" ending in
// "Success" marks the document sent; a step ending in "Failed" marks it failed and adds its failure
// text (one line per failing log line, CR LF between them); not of a document judged taken
// (WrittenDoc::taken), whose failures are of before it was taken. Returns the failure text.
QString JudgeLog(const QStringList& lines, QVector<WrittenDoc>& docs);

// For each written document (by its file name in lower case), the number of log lines that hold
// "SendFile" and the file name, both without regard to case: the send-log rows it gets.
QHash<QString, int> SendFileLineCounts(const QStringList& lines, const QVector<WrittenDoc>& docs);

// The VAN's day log of a date in its log folder: the folder without surrounding blanks, then
// "yyyymmdd.log". An empty log folder means no log: the empty path.
QString DayLogPath(const QString& logFolder, const QDate& day);

}  // namespace SendRun
