#include "core/mdINIBas.h"

#include "core/RunningProcess.h"
#include "core/modAutoErrHandler.h"
#include "platform/Codec874.h"
#include "platform/Error.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace mdINIBas {
namespace {

const QLatin1Char kSpace(' ');

// Removes blanks (spaces only; tabs stay) at both ends.
QString TrimSpaces(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == kSpace)
        ++begin;
    while (end > begin && text.at(end - 1) == kSpace)
        --end;
    return text.mid(begin, end - begin);
}

bool HasLineBreak(const QString& text) { return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')); }

QString Header(const QString& section) { return QLatin1Char('[') + section + QLatin1Char(']'); }

// Finds the section's header and, from there, the key's line. slot is the key's line when true.
bool FindKey(IniLines& table, const QString& section, const QString& key, int& slot)
{
    slot = 0;
    if (!table.FindLine(slot, Header(section), false))
        return false;
    return table.FindLine(slot, key + QLatin1Char('='), true);
}

void Report(const QString& procText, long number, const QString& description, int line)
{
    modAutoErrHandler::ProjectErrorHandler(procText, number, description, line);
}

// A rewrite's temporary: "<name>.wexil-rewrite-<workstation>.<process id>.<8 hexadecimal
// digits>.tmp" beside the file, the workstation's name percent-encoded (its dots too). It names
// its writer: several workstations may run the program from one shared folder, and a temporary is
// removed only when its writer is known to be gone. No other file is ever taken for one: a copy
// the user keeps beside the file ("mirkav.ini.261213", "mirkav.ini.BACKUP") is never removed.
const QLatin1String kTemporaryInfix(".wexil-rewrite-");
const QLatin1String kTemporarySuffix(".tmp");
constexpr int kTemporaryRandomDigits = 8;

QString WorkstationPart(const QString& workstation)
{
    return QString::fromLatin1(workstation.toUtf8().toPercentEncoding(QByteArray(), "."));
}

QString NewTemporaryName(const QString& fileName)
{
    const quint32 random = QRandomGenerator::system()->generate();
    return fileName + kTemporaryInfix + WorkstationPart(core::ThisWorkstation()) + QLatin1Char('.')
           + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('.')
           + QString::number(random, 16).rightJustified(kTemporaryRandomDigits, QLatin1Char('0')) + kTemporarySuffix;
}

// Removes the temporaries of earlier rewrites of a file whose writers are gone (a rewrite stopped
// before its rename by a kill or a power cut); the number removed.
int RemoveGoneWritersTemporaries(const QString& path)
{
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    int removed = 0;
    for (const QString& name : folder.entryList({target.fileName() + kTemporaryInfix + QLatin1Char('*')},
                                                QDir::Files | QDir::Hidden | QDir::System))
        if (const std::optional<RewriteWriter> writer = RewriteTemporaryWriter(target.fileName(), name);
            writer && WriterIsGone(*writer, QFileInfo(folder.filePath(name)).lastModified())
            && QFile::remove(folder.filePath(name)))
            ++removed;
    return removed;
}

// The file a rewrite replaces: a file that is a link is written where the link leads, and the
// link stays.
QString WrittenPath(const QString& file)
{
    const QFileInfo info(ResolvePath(file));
    return info.isSymLink() && !info.canonicalFilePath().isEmpty() ? info.canonicalFilePath() : info.absoluteFilePath();
}

std::filesystem::path FsPath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// Flushes a written file to the disk (where the system allows); false when the flush failed.
bool SyncToDisk(QFile& file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return true;
#endif
}

}  // namespace

std::optional<RewriteWriter> RewriteTemporaryWriter(const QString& fileName, const QString& name)
{
    const QString prefix = fileName + kTemporaryInfix;
    if (!name.startsWith(prefix) || !name.endsWith(kTemporarySuffix))
        return std::nullopt;
    const QStringList parts =
        name.mid(prefix.size(), name.size() - prefix.size() - kTemporarySuffix.size()).split(QLatin1Char('.'));
    if (parts.size() != 3 || parts[0].isEmpty() || parts[2].size() != kTemporaryRandomDigits)
        return std::nullopt;
    for (const QChar c : parts[0])
        if (c.unicode() > 0x7e || c.unicode() <= 0x20)
            return std::nullopt;
    for (const QChar c : parts[2])
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return std::nullopt;
    bool ok = false;
    const qint64 pid = parts[1].toLongLong(&ok);
    if (!ok || pid <= 0 || parts[1] != QString::number(pid))
        return std::nullopt;
    const QString workstation = QString::fromUtf8(QByteArray::fromPercentEncoding(parts[0].toLatin1()));
    if (WorkstationPart(workstation) != parts[0])
        return std::nullopt;
    return RewriteWriter{workstation, pid};
}

bool IsRewriteTemporary(const QString& fileName, const QString& name)
{
    return RewriteTemporaryWriter(fileName, name).has_value();
}

bool WriterIsGone(const RewriteWriter& writer, const QDateTime& writtenAt)
{
    if (writer.workstation.compare(core::ThisWorkstation(), Qt::CaseInsensitive) != 0
        || writer.pid == QCoreApplication::applicationPid())
        return false;
    if (!core::ProcessRuns(writer.pid))
        return true;
    // The id is used by a process that started after the temporary was written (a second of
    // slack for the clocks' steps): not its writer.
    const QDateTime started = core::ProcessStartedAt(writer.pid);
    return writtenAt.isValid() && started.isValid() && started > writtenAt.addSecs(1);
}

int RemoveRewriteLeftovers(const QString& file) { return RemoveGoneWritersTemporaries(WrittenPath(file)); }

bool HasSection(const QString& section, const QString& file)
{
    if (!ValidStr(section))
        return false;
    IniLines table;
    if (!table.OpenINIFile(file))
        return false;
    int slot = 0;
    return table.FindLine(slot, Header(section), false);
}

bool ValidStr(const QString& name)
{
    return !name.contains(QLatin1Char('[')) && !name.contains(QLatin1Char(']')) && !name.contains(QLatin1Char('='));
}

QString ResolvePath(const QString& file)
{
    if (QFileInfo(file).isAbsolute())
        return file;
    return QDir(platform::ProgramFolder()).filePath(file);
}

bool IniLines::hasText() const
{
    for (const QString& l : mLines)
        if (!l.isEmpty())
            return true;
    return false;
}

bool IniLines::OpenINIFile(const QString& file)
{
    mLines.clear();
    QFile in(ResolvePath(file));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        mLines.clear();
        return false;
    }

    // A file marked with a byte-order mark (saved by an editor as UTF-8 or UTF-16) is read in its
    // own encoding; any other file in code page 874.
    QString all;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        all = QString::fromUtf8(bytes.mid(3));
    else if (bytes.startsWith("\xFF\xFE"))
        all = QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    else if (bytes.startsWith("\xFE\xFF"))
        all = QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    else
        all = platform::FromAnsi(bytes);

    // Lines end at CR LF, CR or LF.
    auto take = [this](const QString& text) {
        if (text.isEmpty())
            return;
        if (text.startsWith(QLatin1Char('[')))
            mLines.append(QString());
        mLines.append(text);
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar c = all.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        take(all.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < all.size() && all.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
        if (mLines.size() > kMaxLines)
            break;
    }
    if (start < all.size())
        take(all.mid(start));

    if (mLines.size() > kMaxLines) {
        mLines.clear();
        return false;
    }
    return true;
}

bool IniLines::SaveINIFile(const QString& file) const
{
    const QString proc = QStringLiteral("(Module) mdINIBas::Sub SaveINIFile");
    const QString path = WrittenPath(file);
    const QFileInfo target(path);

    // The new content goes into a temporary beside the file, which replaces the file when whole.
    QFile out(target.absoluteDir().filePath(NewTemporaryName(target.fileName())));
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        const bool folderMissing = !QFileInfo(target.absolutePath()).isDir();
        Report(proc, folderMissing ? platform::err::PathNotFound : platform::err::PermissionDenied, out.errorString(),
               10100);
        return false;
    }
    if (target.exists())
        out.setPermissions(target.permissions());

    QByteArray bytes;
    for (const QString& l : mLines) {
        bytes += platform::ToAnsi(TrimSpaces(l));
        bytes += "\r\n";
    }
    if (out.write(bytes) != bytes.size() || !SyncToDisk(out)) {
        Report(proc, platform::err::DiskFull, out.errorString(), 10105);
        out.remove();
        return false;
    }
    out.close();
    if (out.error() != QFileDevice::NoError) {
        Report(proc, platform::err::DiskFull, out.errorString(), 10105);
        out.remove();
        return false;
    }
    // rename() puts the whole file in place over the old one in one step.
    std::error_code ec;
    std::filesystem::rename(FsPath(out.fileName()), FsPath(path), ec);
    if (ec) {
        Report(proc, platform::err::PermissionDenied,
               QStringLiteral("Cannot replace %1: %2")
                   .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(ec.message().c_str())),
               10110);
        out.remove();
        return false;
    }
    // A rewrite stopped before its rename on this workstation (a kill, a power cut) left its
    // temporary beside the file: it goes once this rewrite is in place.
    RemoveGoneWritersTemporaries(path);
    return true;
}

bool IniLines::FindLine(int& slot, const QString& text, bool stopAtSection)
{
    const int count = GetLineCnt();
    int lastNonEmpty = 0;
    bool found = false;
    bool stopped = false;
    for (int i = slot + 1; i <= count; ++i) {
        const QString& l = mLines.at(i - 1);
        if (!l.isEmpty())
            lastNonEmpty = i;
        if (stopAtSection && l.startsWith(QLatin1Char('['))) {
            stopped = true;
            break;
        }
        if (l.startsWith(text, Qt::CaseInsensitive)) {
            found = stopped = true;
            break;
        }
    }
    if (!stopped)
        mLines.append(QString());
    slot = lastNonEmpty;
    return found;
}

void IniLines::AddLine(const QString& text, int slot)
{
    if (slot < 0 || slot > GetLineCnt() + 1) {
        Report(QStringLiteral("(Module) mdINIBas::Sub AddLine"), platform::err::SubscriptOutOfRange,
               QStringLiteral("Subscript out of range"), 10200);
        return;
    }
    if (slot == 0)
        mLines.append(text);
    else
        mLines.insert(slot - 1, text);
}

void IniLines::RemoveLines(int first, int last)
{
    if (last == 0)
        last = first;
    if (first < 1 || last < first || last > GetLineCnt()) {
        Report(QStringLiteral("(Module) mdINIBas::Sub RemoveLines"), platform::err::SubscriptOutOfRange,
               QStringLiteral("Subscript out of range"), 10250);
        return;
    }
    mLines.remove(first - 1, last - first + 1);
}

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def, const QString& file)
{
    if (!ValidStr(section) || !ValidStr(key))
        return def;
    IniLines table;
    table.OpenINIFile(file);
    int slot = 0;
    if (!FindKey(table, section, key, slot))
        return def;
    const QString l = table.line(slot);
    return l.mid(l.indexOf(QLatin1Char('=')) + 1);
}

namespace {

bool WritableEntry(const QString& section, const QString& key, const QString& value)
{
    // A line break would split the entry and change the file's structure.
    return ValidStr(section) && ValidStr(key) && !HasLineBreak(section) && !HasLineBreak(key) && !HasLineBreak(value);
}

// Sets the key in the table; false when nothing changed (an empty table gets no section).
bool WriteEntry(IniLines& table, const QString& section, const QString& key, const QString& value)
{
    const QString entry = key + QLatin1Char('=') + value;
    int slot = 0;
    if (!table.FindLine(slot, Header(section), false)) {
        if (!table.hasText())
            return false;  // missing or empty file: nothing is created
        // The failed search left one empty slot at the end; a second one makes two empty lines.
        table.AddLine(QString());
        table.AddLine(Header(section));
        table.AddLine(entry);
    } else {
        const int header = slot;
        if (table.FindLine(slot, key + QLatin1Char('='), true))
            table.setLine(slot, entry);
        else
            table.AddLine(entry, header + 1);
    }
    return true;
}

// Deletes the key's first line in the section; false when there is none.
bool RemoveEntry(IniLines& table, const QString& section, const QString& key)
{
    int slot = 0;
    if (!FindKey(table, section, key, slot))
        return false;
    table.RemoveLines(slot);
    return true;
}

}  // namespace

void IniLines::Reread()
{
    // What SaveINIFile writes and OpenINIFile reads back: lines trimmed of spaces, empty lines
    // dropped, an empty slot before every header.
    const QStringList written = mLines;
    mLines.clear();
    for (const QString& l : written) {
        const QString text = TrimSpaces(l);
        if (text.isEmpty())
            continue;
        if (text.startsWith(QLatin1Char('[')))
            mLines.append(QString());
        mLines.append(text);
    }
}

void WritePrivateProfileString(const QString& section, const QString& key, const QString& value, const QString& file)
{
    if (!WritableEntry(section, key, value))
        return;
    IniLines table;
    if (!table.OpenINIFile(file))
        return;
    if (!WriteEntry(table, section, key, value))
        return;
    if (table.GetLineCnt() > kMaxLines)
        return;
    table.SaveINIFile(file);
}

void RemovePrivateProfileString(const QString& section, const QString& key, const QString& file)
{
    if (!ValidStr(section) || !ValidStr(key))
        return;
    IniLines table;
    if (!table.OpenINIFile(file))
        return;
    if (!RemoveEntry(table, section, key))
        return;
    table.SaveINIFile(file);
}

bool ReplacePrivateProfileKeys(const QString& section, const QStringList& removeKeys,
                               const QList<QPair<QString, QString>>& writeEntries, const QString& file)
{
    if (!ValidStr(section))
        return false;
    for (const QString& key : removeKeys)
        if (!ValidStr(key))
            return false;
    for (const auto& [key, value] : writeEntries)
        if (!WritableEntry(section, key, value))
            return false;
    IniLines table;
    if (!table.OpenINIFile(file) || !table.hasText())
        return false;
    // The same steps as the single calls, each on the table as the file would read after the
    // step before it.
    bool first = true;
    auto next = [&] {
        if (!first)
            table.Reread();
        first = false;
    };
    for (const QString& key : removeKeys) {
        next();
        RemoveEntry(table, section, key);
    }
    for (const auto& [key, value] : writeEntries) {
        next();
        WriteEntry(table, section, key, value);
    }
    if (table.GetLineCnt() > kMaxLines)
        return false;
    return table.SaveINIFile(file);
}

}  // namespace mdINIBas
