#pragma once
// What a document draws, as the text-layer tests compare it with what the extractors read back.
#include "platform/PageDocument.h"

#include <QString>
#include <QStringList>

namespace textlayer_test {

// The standard output of a program (an extractor), or "<program failed>".
QString Output(const QString& program, const QStringList& args, int timeoutMs = 120000);

bool IsThai(QChar c);

// Every line drawn on a document: point texts and the lines of its text boxes as they were broken.
QStringList LinesDrawn(const platform::PageDocument& doc);

// The Thai words of the lines, each once: every blank-separated piece reduced to its longest run
// of Thai letters (the punctuation and digits around a word are not the point here).
QStringList ThaiWordsDrawn(const QStringList& lines);

}  // namespace textlayer_test
