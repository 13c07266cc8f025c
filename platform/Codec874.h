#pragma once
// The one place that converts between text and the ANSI code page of the Thai systems (874).
#include <QByteArray>
#include <QString>

namespace platform {

QString FromAnsi(const QByteArray& bytes);
QByteArray ToAnsi(const QString& text);

}  // namespace platform
