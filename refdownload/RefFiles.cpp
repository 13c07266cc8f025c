/*
 * Holds the naming and address rules of the download: which names may touch the disk, which links
 * count as inside a listing's folder, and how files are found whatever their letter case. The
 * functions work on plain strings and folder listings; the one state kept between calls is the
 * built-in address. Names from the settings file pass the same check as names taken from
 * addresses.
 */
#include "refdownload/RefFiles.h"

#include "core/mdINIBas.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QLocale>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace refdownload {

namespace {
// Handing out a reference to the one static string lets the getter and the setter share it; it is
// created at first use.
QString& builtInAddress()
{
    static QString address = QStringLiteral("http://www.customs.go.th/Download/File/");
    return address;
}
}  // namespace

QString DownloadIniPath() { return platform::ProgramFolder() + QStringLiteral("/download.ini"); }

QString BuiltInDownloadAddress() { return builtInAddress(); }
void SetBuiltInDownloadAddress(const QString& address) { builtInAddress() = address; }

std::optional<QString> GetDefFn(int number, const QString& defaultName)
{
    const QString value = mdINIBas::GetPrivateProfileString(
        QStringLiteral("FILE"), QStringLiteral("FILE") + QString::number(number), defaultName, DownloadIniPath());
    // The default passes through the same check, so an unsuitable default gives nothing as well.
    return CleanRemoteName(value.trimmed());
}

std::optional<QString> CleanRemoteName(const QString& name)
{
    // ".." is refused anywhere, so "a..b" fails too.
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return std::nullopt;
    for (const QChar c : name) {
        if (c.unicode() < 32 || c.unicode() == 127 || QStringLiteral("/\\:*?\"<>|").contains(c))
            return std::nullopt;
    }
    // Windows drops a trailing space or dot, so the file would end up under another name than the
    // one checked.
    if (name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('.')))
        return std::nullopt;
    return name;
}

// A query is not cut off: ".../LIST.TXT?x=1" gives "LIST.TXT?x=1", which CleanRemoteName then
// refuses for its "?".
QString SaveNameOfAddress(const QString& address)
{
    const qsizetype slash = address.lastIndexOf(QLatin1Char('/'));
    const QString last = slash < 0 ? QString() : address.mid(slash + 1);
    if (last.isEmpty() || last.startsWith(QLatin1Char('?')))
        return QStringLiteral("INDEX.HTM");
    return last;
}

QString BaseAddressOf(const QString& address)
{
    if (address.endsWith(QLatin1Char('/')))
        return address;
    const qsizetype slash = address.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? address : address.left(slash + 1);
}

bool IsAbsoluteAddress(const QString& address)
{
    return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
           || address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// A relative link has no host and so answers false; scheme and port are not compared.
bool SameHost(const QString& link, const QString& siteAddress)
{
    const QString a = QUrl(link).host();
    return !a.isEmpty() && a.compare(QUrl(siteAddress).host(), Qt::CaseInsensitive) == 0;
}

bool LinkInFolder(const QString& link, const QString& listingAddress)
{
    const QUrl url(link);
    QString rawPath = QUrl::fromPercentEncoding(url.path(QUrl::FullyEncoded).toUtf8());
    rawPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Dot segments are looked for before resolving, because resolving would fold them away;
    // decoding first makes "%2e%2e" show as "..".
    for (const QString& segment : rawPath.split(QLatin1Char('/'))) {
        if (segment == QLatin1String("..") || segment == QLatin1String("."))
            return false;
    }
    const QUrl folder(BaseAddressOf(listingAddress));
    if (!url.isValid() || !folder.isValid() || url.scheme().compare(folder.scheme(), Qt::CaseInsensitive) != 0
        || url.host().compare(folder.host(), Qt::CaseInsensitive) != 0
        || url.port(url.scheme() == QLatin1String("https") ? 443 : 80)
               != folder.port(folder.scheme() == QLatin1String("https") ? 443 : 80))
        return false;
    const QString path = folder.resolved(url).path(QUrl::FullyDecoded);
    QString base = folder.path(QUrl::FullyDecoded);
    // The closing "/" keeps "/Files/a" from passing as part of "/File"; the size test below
    // excludes the folder itself.
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return path.startsWith(base) && path.size() > base.size();
}

QString FindFileNoCase(const QString& folder, const QString& name)
{
    if (name.isEmpty())
        return QString();
    const QString exact = folder + QLatin1Char('/') + name;
    if (QFileInfo(exact).isFile())
        return exact;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return folder + QLatin1Char('/') + e;
    }
    return QString();
}

// A failed deletion does not stop the loop, and a folder without a match answers true.
bool RemoveFileNoCase(const QString& folder, const QString& name)
{
    bool ok = true;
    for (const QString& e : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (e.compare(name, Qt::CaseInsensitive) == 0 && !QFile::remove(folder + QLatin1Char('/') + e))
            ok = false;
    }
    return ok;
}

QString RefDirOf(const QString& folderText)
{
    QString dir = folderText.trimmed();
    // A lone "/" is kept, since dropping it would turn the root into an empty path.
    if (dir.endsWith(QLatin1Char('\\')) || (dir.endsWith(QLatin1Char('/')) && dir.size() > 1))
        dir.chop(1);
    return dir;
}

QString DownloadCountText(qint64 received, qint64 total)
{
    const QLocale c = QLocale::c();
    // Rounds up to whole KB: 1 byte gives 1, 1024 give 1 and 1025 give 2.
    const auto kb = [&](qint64 bytes) { return c.toString((bytes + 1023) / 1024); };
    if (total > 0)
        return QStringLiteral("(%1 / %2 KB)").arg(kb(received), kb(total));
    return QStringLiteral("(%1 KB)").arg(kb(received));
}

}  // namespace refdownload
