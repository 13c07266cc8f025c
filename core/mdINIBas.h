#pragma once
// Reader and writer of the line-based settings files ("mirkav.ini", "download.ini").
//
// Format: ANSI text (code page 874; a file that begins with a UTF-8 or UTF-16 byte-order mark is
// read in that encoding), one entry per line, lines written with CR LF. A section
// header is a line that begins with "["; section "N" is the first line beginning with "[N]"
// (case-insensitive; anything after "]" is ignored). A key line begins with the key name directly
// followed by "=" (case-insensitive, no blanks before the name or the "="); its value is everything
// after the first "=", blanks included. The first matching section and key win; every other line
// is carried along unchanged.
//
// Every call reads the whole file again; a change rewrites it. A rewrite puts out one empty line
// before each header, drops empty lines elsewhere and removes the spaces at both ends of every
// line. It goes through a temporary file that replaces the old one only when complete, so a
// failed write leaves the old file as it was. A relative file name is taken relative to the
// program folder (platform::ProgramFolder()); the process's current folder is never changed.
#include <QDateTime>
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>
#include <optional>

namespace mdINIBas {

// The key's value, or def when the file, the section or the key is missing (or a name holds
// "[", "]" or "=").
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def, const QString& file);
// True when the file can be read and holds the section's header.
bool HasSection(const QString& section, const QString& file);
// Sets the key to value and rewrites the file. A missing section is added at the end of the file.
// A missing or empty file is left alone (no file is created), as is a call whose names hold
// "[", "]" or "=" or whose key or value holds a line break.
void WritePrivateProfileString(const QString& section, const QString& key, const QString& value, const QString& file);
// Deletes the key's first line in the section and rewrites the file; nothing happens when the
// section or the key is missing.
void RemovePrivateProfileString(const QString& section, const QString& key, const QString& file);

// Removes the keys and then writes the entries (in their order) within one section, as the
// single calls would one after the other, and rewrites the file once: a crash leaves the old
// file or the new one, never a part. Nothing is changed, and false returned, when a name is
// invalid, a value holds a line break, or the file is missing or empty.
bool ReplacePrivateProfileKeys(const QString& section, const QStringList& removeKeys,
                               const QList<QPair<QString, QString>>& writeEntries, const QString& file);

// Most lines (slots) a settings file may hold, the empty slot before each header included. A file
// beyond it is treated as unreadable, and a change that would grow a file beyond it is not made.
constexpr int kMaxLines = 32767;

// The writer a rewrite's temporary names: the workstation and the process that wrote it.
struct RewriteWriter {
    QString workstation;
    qint64 pid = 0;
};
// The writer when `name` is the name of a rewrite's temporary of the settings file named
// `fileName` (both without folder): "<fileName>.wexil-rewrite-<workstation>.<process id>.<8
// hexadecimal digits>.tmp", the workstation's name percent-encoded; nothing for any other name.
std::optional<RewriteWriter> RewriteTemporaryWriter(const QString& fileName, const QString& name);
bool IsRewriteTemporary(const QString& fileName, const QString& name);
// True when the writer is known to be gone: a process of this workstation, not this one, that no
// longer runs. A temporary of another workstation is never taken for a leftover (its writer may
// be writing it now). With the time the temporary was last written, a process with the writer's
// id that started after it is another process that got the id since: the writer is gone.
bool WriterIsGone(const RewriteWriter& writer, const QDateTime& writtenAt = QDateTime());
// Removes the temporaries beside the settings file whose writers are gone (a rewrite stopped
// before its rename by a kill or a power cut), and no other file; the number removed. Each rewrite
// does it once it is in place; the program does it at its start.
int RemoveRewriteLeftovers(const QString& file);

// True when the name holds none of "[", "]" and "=".
bool ValidStr(const QString& name);

// The line table of one file, slots numbered from 1. Used by the three operations above; public
// for tests.
class IniLines {
public:
    // Fills the table from the file: every non-empty line its own slot, an empty slot before every
    // line beginning with "[". False (table empty) when the file cannot be read or is too long.
    bool OpenINIFile(const QString& file);
    // Writes every slot, trimmed of spaces, followed by CR LF. Failures are reported through the
    // error reporter; on any failure the file keeps its old content. True when the file was replaced.
    bool SaveINIFile(const QString& file) const;

    // Scans the slots after slot for the first one beginning with text (case-insensitive); with
    // stopAtSection the scan stops, not found, at a header. A scan that ran past the last slot
    // appends one empty slot. slot becomes the last non-empty slot seen (the found line, the header
    // that stopped the scan, or the last non-empty slot; 0 when none).
    bool FindLine(int& slot, const QString& text, bool stopAtSection);
    // Inserts text as slot number slot (0 = after the last slot).
    void AddLine(const QString& text, int slot = 0);
    // Deletes slots first to last (last 0 = first only).
    void RemoveLines(int first, int last = 0);
    int GetLineCnt() const { return int(mLines.size()); }
    // The text of slot (1-based).
    QString line(int slot) const { return mLines.value(slot - 1); }
    void setLine(int slot, const QString& text) { mLines[slot - 1] = text; }
    bool hasText() const;
    // The table as the file would read after SaveINIFile.
    void Reread();

private:
    QStringList mLines;
};

// The path a file argument names: as given when absolute, else inside the program folder.
QString ResolvePath(const QString& file);

}  // namespace mdINIBas
