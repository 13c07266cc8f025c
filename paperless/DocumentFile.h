#pragma once
// A document file written beside its final name ("<name>.part", which no "*.xml" pattern lists)
// and put in place by a rename when complete: a reader, such as the VAN client program, sees the
// whole document or none. Not committed, the partial file is removed.
//
// Unlike QSaveFile it does not flush every file to the disk; the send run writes many documents
// and flushes them together (SyncFolder) before the VAN client program takes them.
#include <QFile>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class DocumentFile {
public:
    explicit DocumentFile(const QString& path);
    ~DocumentFile();
    DocumentFile(const DocumentFile&) = delete;
    DocumentFile& operator=(const DocumentFile&) = delete;

    bool open();
    QIODevice* device() { return &mTemp; }
    // Instead of open() and the device: writes the whole partial file at once (with as few calls
    // to the system as it takes).
    // With `flushed`, the partial file is flushed to the disk before it is closed.
    bool writeWhole(const QByteArray& bytes, bool flushed = false);
    // Closes the partial file and renames it to the final name, replacing a file of that name.
    bool commit();
    // Closes the partial file and keeps it beside its final name, for a rename later.
    bool keep();
    QString errorString() const { return mError.isEmpty() ? mTemp.errorString() : mError; }

    // A whole file written the same way and put in place: false when it could not be (nothing
    // of it is left then); the reason in `error`.
    static bool WriteWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                           bool flushed = false);
    // The same, the file flushed to the disk before it is put in place. A stop before the rename
    // leaves "<name>.part", which the next write of that name replaces (not a name drawn at random
    // that nothing would ever come back to).
    static bool WriteWholeFlushed(const QString& path, const QByteArray& bytes, QString* error = nullptr);

    // Flushes what was written into a folder's file system to the disk (where the system allows;
    // elsewhere nothing is done). False when the flush failed.
    static bool SyncFolder(const QString& folder);
    // Puts the names written into a folder (a file renamed there, one removed) on the disk, so that
    // nothing recorded after relies on a name a power cut may take back. False when the system
    // refused.
    static bool SyncNames(const QString& folder);
    // Flushes one file's content to the disk (where the system allows; elsewhere nothing is
    // done). False when it could not be flushed.
    static bool SyncFile(const QString& path);
    // What a folder holds, read at once (one reading of the folder in place of a look at each
    // name): the files (a link counts as what it leads to, as a look at its name tells) and the
    // other names that are there (folders among them). Nothing where the folder cannot be read or
    // the system reads no folder this way.
    struct FolderNames {
        QSet<QString> files, others;
        bool exists(const QString& name) const { return files.contains(name) || others.contains(name); }
    };
    static std::optional<FolderNames> ReadFolder(const QString& folder);
    // Why a file operation failed, in Thai, from the system's error number.
    static QString FailureText(int code);
    // Renames a file to a name no file has: never replaces a file that is there (false then, both
    // stay as they are), nor removes one; why it could not, in Thai, in `why`. Where the folder's
    // file system has no exclusive rename (shares, FAT), the name is looked at and the file renamed
    // to it in one step: nothing else ever lies under the name, a reader sees the whole file or
    // none. That look holds because files are put in place one at a time (the send run's lock).
    static bool RenameNoReplace(const QString& from, const QString& to, QString* why = nullptr);
    // For tests: called at each step of RenameNoReplace where the system has no exclusive rename
    // ("look", before the look at the name; "rename", after it) and once the file is in place
    // ("placed"), with the final name. Unix only.
    static void SetPlacingHook(std::function<void(const char* step, const QString& target)> hook);

private:
    QString mPath;
    QFile mTemp;
    QString mError;
    bool mDone = false;
    bool mWhole = false;  // written by writeWhole
};
