#pragma once
// Line writer for the documents handed to the VAN: one primitive writes one whole line ending in
// CR LF, indented with one TAB per nesting level. There is one current output and one depth for
// the whole program, so a document is written from StartXml to the closing of its output before
// another is begun.
//
// Element values are Unicode text (the database gives Unicode); ConvThaiUTF8 writes them as UTF-8:
// control characters (below U+0020) dropped, & ' " < > as their entities, a no-break space as a
// blank, every other character (Thai letters, and the euro sign, ellipsis, curly quotes, bullet
// and dashes of the Thai code page's 0x80-0x9F range) as its UTF-8 bytes.
#include <QByteArray>
#include <QString>
#include <QVariant>

class QIODevice;

namespace ModXml {

// Makes a device the current output (nullptr: none) and clears the failure flag.
void SetOutput(QIODevice* device);
// Makes a byte array the current output: the lines are appended to it (never a failure).
void SetOutputBuffer(QByteArray* buffer);
// Whether a primitive failed to write since SetOutput (no output, or a write error).
bool WriteFailed();

// <?xml version="1.0" encoding="UTF-8"?>, never indented; the depth becomes 0.
void StartXml();
// Indentation, "<" + tag + ">" (the tag unconverted: it may carry attributes); depth + 1 after.
void OpenTag(const QString& tag);
// Indentation, "<tag>" + ConvThaiUTF8(value) + "</tag>"; a Null or empty value gives "<tag></tag>".
void WriteTag(const QString& tag, const QVariant& value);
// Depth - 1 (not below 0) before; indentation, "</" + tag + ">".
void CloseTag(const QString& tag);
// The same for tags given as Latin-1 literals and values as text: nothing is converted but the
// value (as ConvThaiUTF8 does).
void OpenTag(QLatin1String tag);
void WriteTag(QLatin1String tag, QStringView value);
void CloseTag(QLatin1String tag);
// The current depth.
qint16 Depth();

// The UTF-8 bytes of a value's text (dfStr: Null gives ""), converted character by character.
QByteArray ConvThaiUTF8(const QVariant& value);
// The bytes of one character (a surrogate pair counts as one).
QByteArray ConvThaiUTF8Char(char32_t c);

}  // namespace ModXml
