/*
 * Turns a list of entries into a zip file: each entry becomes a libzip source, over its own bytes
 * or over a callback that makes zeros as they are asked for, and is then added under its UTF-8
 * name and given its Unix mode. libzip reads the sources in zip_close, not when they are added, so
 * the entries and the zero counters must outlive that call.
 */
#pragma once
// Archives no packer of the program writes: entries with Unix file types (links, devices) and
// entries of a given expanded size, built with libzip directly.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <zip.h>

namespace testing_support {

struct RawZipEntry {
    QString name;
    QByteArray data;
    unsigned unixMode = 0100644u;  // 0120777 for a symbolic link (data: the link's target)
    qint64 zeros = 0;              // when > 0: the entry holds this many zero bytes instead of data
};

// Writes the archive; false when libzip refuses.
inline bool WriteRawZip(const QString& path, const QList<RawZipEntry>& entries)
{
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za)
        return false;
    struct Zeros {
        qint64 left;
    };
    // The callback's FREE command deletes nothing, so these counters belong to this function and
    // are deleted on both ways out once the archive is opened.
    QList<Zeros*> zeroStates;
    for (const RawZipEntry& e : entries) {
        zip_source_t* src = nullptr;
        if (e.zeros > 0) {
            auto* state = new Zeros{e.zeros};
            zeroStates.append(state);
            src = zip_source_function(
                za,
                [](void* ud, void* data, zip_uint64_t len, zip_source_cmd_t cmd) -> zip_int64_t {
                    auto* z = static_cast<Zeros*>(ud);
                    switch (cmd) {
                    case ZIP_SOURCE_OPEN: return 0;
                    case ZIP_SOURCE_READ: {
                        // Hands out no more than what is left: with 10000 zeros and a buffer of
                        // 8192, the reads return 8192, 1808 and then 0, which ends the entry.
                        const zip_uint64_t n = std::min<zip_uint64_t>(len, zip_uint64_t(z->left));
                        memset(data, 0, n);
                        z->left -= qint64(n);
                        return zip_int64_t(n);
                    }
                    case ZIP_SOURCE_CLOSE: return 0;
                    case ZIP_SOURCE_STAT: {
                        auto* st = static_cast<zip_stat_t*>(data);
                        // No field is marked valid, so the size is not announced and the reads
                        // alone decide it.
                        zip_stat_init(st);
                        return sizeof(zip_stat_t);
                    }
                    case ZIP_SOURCE_ERROR: return 2 * sizeof(int);
                    case ZIP_SOURCE_FREE: return 0;
                    case ZIP_SOURCE_SUPPORTS:
                        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
                    default: return -1;
                    }
                },
                state);
        } else {
            src = zip_source_buffer(za, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        }
        const zip_int64_t index = src ? zip_file_add(za, e.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) : -1;
        // Unix keeps the mode in the upper 16 bits of the attributes: 0120777 (0xA1FF) becomes
        // 0xA1FF0000. A negative index stops here before it is cast to unsigned.
        if (index < 0
            || zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                                zip_uint32_t(e.unixMode) << 16)
                   != 0) {
            zip_discard(za);
            qDeleteAll(zeroStates);
            return false;
        }
    }
    const bool ok = zip_close(za) == 0;
    // A failed zip_close leaves the archive open, so it still has to be discarded.
    if (!ok)
        zip_discard(za);
    qDeleteAll(zeroStates);
    return ok;
}

}  // namespace testing_support
