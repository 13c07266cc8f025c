/*
 * Reads and writes registry-style values through QSettings: the native registry on Windows, a
 * single ini file elsewhere. The public setters and getters go through write and read, which split
 * the full key with ParseKey, open the store and address the value by OpenKey::entry. deleteKey2
 * skips the parsing and works below the current user's root. Problems come back as return values,
 * and a malformed key also raises a message box.
 */
#include "core/ModReg.h"

#include "platform/Prompter.h"

#include <QDir>
#include <QList>
#include <QPair>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace ModReg {
namespace {

constexpr int kTextBuffer = 255;  // characters of a text value's buffer, terminating zero included

// A static inside the function is made on first use, so it is ready however early it is called.
QString& fileOverride()
{
    static QString path;
    return path;
}

// The reverse of GetMainKeyHandle; the two lists of names must agree.
QString rootName(Root root)
{
    switch (root) {
    case ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
    case CurrentUser: return QStringLiteral("HKEY_CURRENT_USER");
    case LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case Users: return QStringLiteral("HKEY_USERS");
    case PerformanceData: return QStringLiteral("HKEY_PERFORMANCE_DATA");
    case CurrentConfig: return QStringLiteral("HKEY_CURRENT_CONFIG");
    case DynData: return QStringLiteral("HKEY_DYN_DATA");
    case NoRoot: break;
    }
    return QString();
}

// An open key: the settings store positioned on the key's group.
struct OpenKey {
    // QSettings can't be copied or moved, so the pointer is what lets open return an OpenKey by
    // value.
    std::unique_ptr<QSettings> settings;
    QString group;  // "/"-separated path below the store's top, "" for the store itself
    QString entry(const QString& valueName) const
    {
        return group.isEmpty() ? valueName : group + QLatin1Char('/') + valueName;
    }
};

OpenKey open(Root root, const QString& path)
{
    OpenKey k;
#ifdef Q_OS_WIN
    // The key path is part of the store's own path here, so group stays empty and entry gives the
    // bare value name.
    QString native = rootName(root);
    if (!path.isEmpty())
        native += QLatin1Char('\\') + path;
    k.settings = std::make_unique<QSettings>(native, QSettings::NativeFormat);
#else
    k.settings = std::make_unique<QSettings>(RegistryFile(), QSettings::IniFormat);
    // All roots share one file, so the root name leads the group: Software\App under the current
    // user becomes HKEY_CURRENT_USER/Software/App.
    k.group = rootName(root);
    if (!path.isEmpty())
        k.group += QLatin1Char('/') + QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
    return k;
}

// A key can be read when it holds a value or a sub-key.
bool keyExists(const OpenKey& k)
{
#ifdef Q_OS_WIN
    return k.settings->status() == QSettings::NoError;
#else
    k.settings->beginGroup(k.group);
    // allKeys also lists values in deeper groups, so a key that only has filled sub-keys counts as
    // existing.
    const bool exists = !k.settings->allKeys().isEmpty();
    k.settings->endGroup();
    return exists;
#endif
}

void write(const QString& keyIn, const QString& valueName, const QVariant& value)
{
    QString key = keyIn;
    Root root = NoRoot;
    ParseKey(key, root);
    // Nothing is written for a key without a known root, and the caller gets no sign of it.
    if (root == NoRoot)
        return;
    OpenKey k = open(root, key);
    k.settings->setValue(k.entry(valueName), value);
    // Writes the change out at once instead of at a later moment chosen by QSettings.
    k.settings->sync();
}

// Has two ways to fail: an invalid QVariant for a key without a known root, and the text "Error"
// for a value that is absent, not a number when one is wanted, or too long. Callers of the number
// form must therefore check the type before using the result.
QVariant read(const QString& keyIn, const QString& valueName, bool number)
{
    QString key = keyIn;
    Root root = NoRoot;
    ParseKey(key, root);
    if (root == NoRoot)
        return QVariant();
    const QString error = QStringLiteral("Error");
    OpenKey k = open(root, key);
    if (!keyExists(k) || !k.settings->contains(k.entry(valueName)))
        return error;
    const QVariant v = k.settings->value(k.entry(valueName));
    if (number) {
        bool ok = false;
        // Goes through the text form, since an ini file hands numbers back as text. "42" gives 42,
        // while "abc" or 4294967296, one above the range, gives "Error".
        const quint32 n = v.toString().toUInt(&ok);
        return ok ? QVariant(n) : QVariant(error);
    }
    const QString text = v.toString();
    // Up to 254 characters fit beside the terminating zero. The length is taken before trimming,
    // so outer blanks count.
    if (text.size() >= kTextBuffer)
        return error;
    return text.trimmed();
}

}  // namespace

// An empty path brings the default location back. On Windows open doesn't consult this file.
void SetRegistryFile(const QString& path) { fileOverride() = path; }

QString RegistryFile()
{
    if (!fileOverride().isEmpty())
        return fileOverride();
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // Falls back to the home directory when the platform names no configuration directory.
    return QDir(dir.isEmpty() ? QDir::homePath() : dir).filePath(QStringLiteral("registry.ini"));
}

// Matches the full name exactly, including case; anything else gives NoRoot.
Root GetMainKeyHandle(const QString& rootName)
{
    static const QList<QPair<QString, Root>> roots{{QStringLiteral("HKEY_CLASSES_ROOT"), ClassesRoot},
                                                   {QStringLiteral("HKEY_CURRENT_USER"), CurrentUser},
                                                   {QStringLiteral("HKEY_LOCAL_MACHINE"), LocalMachine},
                                                   {QStringLiteral("HKEY_USERS"), Users},
                                                   {QStringLiteral("HKEY_PERFORMANCE_DATA"), PerformanceData},
                                                   {QStringLiteral("HKEY_CURRENT_CONFIG"), CurrentConfig},
                                                   {QStringLiteral("HKEY_DYN_DATA"), DynData}};
    for (const auto& r : roots)
        if (r.first == rootName)
            return r.second;
    return NoRoot;
}

// Splits key in place: HKEY_CURRENT_USER\Software\App gives CurrentUser and leaves Software\App,
// and a bare root name leaves an empty key. A malformed key is reported and left as it was. A
// well-formed key with an unknown HKEY_ name gives NoRoot without a message.
void ParseKey(QString& key, Root& root)
{
    const qsizetype p = key.indexOf(QLatin1Char('\\'));
    if (!key.startsWith(QLatin1String("HKEY_")) || key.endsWith(QLatin1Char('\\'))) {
        platform::MsgBox(QStringLiteral("Incorrect Format:\n\n") + key, platform::mb::OKOnly);
        root = NoRoot;
        return;
    }
    if (p < 0) {
        root = GetMainKeyHandle(key);
        key.clear();
    } else {
        root = GetMainKeyHandle(key.left(p));
        key = key.mid(p + 1);
    }
}

void SetDWORDValue(const QString& key, const QString& valueName, quint32 value) { write(key, valueName, value); }

void SetStringValue(const QString& key, const QString& valueName, const QString& value)
{
    write(key, valueName, value);
}

QVariant GetDWORDValue(const QString& key, const QString& valueName) { return read(key, valueName, true); }

QVariant GetStringValue(const QString& key, const QString& valueName) { return read(key, valueName, false); }

// subKey starts below HKEY_CURRENT_USER and must not carry the root name. QSettings::remove also
// drops settings nested under the removed name.
void deleteKey2(const QString& subKey, const QString& valueName)
{
    OpenKey k = open(CurrentUser, subKey);
    k.settings->remove(k.entry(valueName));
    k.settings->sync();
}

QString ErrorMsg(long code)
{
    switch (code) {
    case 1009:
    case 1015: return QStringLiteral("The Registry Database is corrupt!");
    case 2:
    case 1010: return QStringLiteral("Bad Key Name");
    case 1011: return QStringLiteral("Can't Open Key");
    case 4:
    case 1012: return QStringLiteral("Can't Read Key");
    case 5: return QStringLiteral("Access to this key is denied");
    case 1013: return QStringLiteral("Can't Write Key");
    case 8:
    case 14: return QStringLiteral("Out of memory");
    case 87: return QStringLiteral("Invalid Parameter");
    case 234: return QStringLiteral("There is more data than the buffer has been allocated to hold.");
    default: break;
    }
    // A code that isn't negative gets a blank where the minus sign would stand, so 7 follows three
    // spaces and -7 follows two.
    return QStringLiteral("Undefined Error Code:  ") + (code >= 0 ? QStringLiteral(" ") : QString())
           + QString::number(code);
}

}  // namespace ModReg
