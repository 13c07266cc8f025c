#include "bench/floor/Floor.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
// The library the project links has the pre-update hook (it tells a row written as it was).
#define SQLITE_ENABLE_PREUPDATE_HOOK
#include <sqlite3.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace benchfloor {
namespace {

int gProblems = 0;

// The recording that captures now (none outside capture()), and what its hooks share between the
// threads of the operation.
std::atomic<Recording*> gCapturing{nullptr};
std::mutex gRecordMutex;

// What the hooks of one connection report to. Those of the connections the operation opened
// itself outlive the recording (such a connection may be open still): they are never freed, and
// their recording is cleared when the capture ends.
struct HookContext {
    std::atomic<Recording*> recording;
    int database;
    sqlite3* db = nullptr;
};
std::vector<HookContext*>& openedContexts()
{
    static std::vector<HookContext*> contexts;
    return contexts;
}

int traceHook(unsigned type, void* context, void* p, void* x)
{
    if (type != SQLITE_TRACE_STMT)
        return 0;
    // A statement run inside a trigger comes as "-- TRIGGER name": the outer one is counted.
    const char* text = static_cast<const char*>(x);
    if (text && text[0] == '-' && text[1] == '-')
        return 0;
    auto* ctx = static_cast<HookContext*>(context);
    if (Recording* r = ctx->recording.load())
        r->onStatement(ctx->database, p, ctx->db);
    return 0;
}

int commitHook(void* context)
{
    auto* ctx = static_cast<HookContext*>(context);
    if (Recording* r = ctx->recording.load())
        r->onCommit(ctx->database, ctx->db);
    return 0;  // the commit goes on
}

void rollbackHook(void* context)
{
    auto* ctx = static_cast<HookContext*>(context);
    if (Recording* r = ctx->recording.load())
        r->onRollback(ctx->database, ctx->db);
}

bool sameValue(sqlite3_value* a, sqlite3_value* b)
{
    const int type = sqlite3_value_type(a);
    if (type != sqlite3_value_type(b))
        return false;
    switch (type) {
    case SQLITE_NULL: return true;
    case SQLITE_INTEGER: return sqlite3_value_int64(a) == sqlite3_value_int64(b);
    case SQLITE_FLOAT: {
        const double x = sqlite3_value_double(a), y = sqlite3_value_double(b);
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default: {
        const void* x = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(a)) : sqlite3_value_blob(a);
        const void* y = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(b)) : sqlite3_value_blob(b);
        const int n = sqlite3_value_bytes(a);
        return n == sqlite3_value_bytes(b) && (n == 0 || std::memcmp(x, y, size_t(n)) == 0);
    }
    }
}

// A row an UPDATE writes back as it was (the same key, every column's value the same) changes
// nothing: the recording counts it so that a transaction of nothing else is no write.
void preupdateHook(void* context, sqlite3* db, int op, const char*, const char*, sqlite3_int64 oldKey,
                   sqlite3_int64 newKey)
{
    bool same = op == SQLITE_UPDATE && oldKey == newKey;
    const int columns = same ? sqlite3_preupdate_count(db) : 0;
    for (int c = 0; c < columns && same; ++c) {
        sqlite3_value* was = nullptr;
        sqlite3_value* now = nullptr;
        same = sqlite3_preupdate_old(db, c, &was) == SQLITE_OK && sqlite3_preupdate_new(db, c, &now) == SQLITE_OK && was
               && now && sameValue(was, now);
    }
    auto* ctx = static_cast<HookContext*>(context);
    if (Recording* r = ctx->recording.load())
        r->onRowWritten(ctx->database, !same);
}

// The hooks of a watched connection, or none (context null).
void hook(sqlite3* db, HookContext* context)
{
    sqlite3_trace_v2(db, context ? SQLITE_TRACE_STMT : 0, context ? traceHook : nullptr, context);
    sqlite3_commit_hook(db, context ? commitHook : nullptr, context);
    sqlite3_rollback_hook(db, context ? rollbackHook : nullptr, context);
    sqlite3_preupdate_hook(db, context ? preupdateHook : nullptr, context);
}

// Called by SQLite for every connection opened in the process while a capture is on.
int openHook(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    if (Recording* r = gCapturing.load())
        r->onOpen(db);
    return SQLITE_OK;
}

enum FileCall { kFileSync, kFolderSync, kRename };

// Whether the file behind a descriptor is in a watched folder.
bool watchedDescriptor(Recording* r, int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return false;
    path[n] = 0;
    return r->watches(path);
}

template <typename F> F realCall(const char* name) { return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name)); }

sqlite3* handleOf(platform::Connection& c)
{
    const QVariant h = c.Database().driver()->handle();
    if (qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.data());
}

bool isTransactionControl(const QByteArray& sql)
{
    const QByteArray word = sql.trimmed().left(9).toUpper();
    for (const char* w : {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE"})
        if (word.startsWith(w))
            return true;
    return false;
}

struct FileState {
    qint64 size = 0;
    qint64 modified = 0;
};

QHash<QString, FileState> snapshot(const QStringList& folders)
{
    QHash<QString, FileState> files;
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo fi = it.fileInfo();
            files.insert(fi.filePath(), {fi.size(), fi.lastModified().toMSecsSinceEpoch()});
        }
    }
    return files;
}

// Reads the literal at `p` of SQLite's expanded text (NULL, a number, 'text' or x'blob').
bool readLiteral(const QByteArray& e, qsizetype& p, QVariant* value)
{
    if (p >= e.size())
        return false;
    if (e.mid(p, 4) == "NULL") {
        p += 4;
        *value = QVariant();
        return true;
    }
    if (e.at(p) == '\'') {
        QByteArray text;
        for (++p; p < e.size(); ++p) {
            if (e.at(p) == '\'') {
                if (p + 1 < e.size() && e.at(p + 1) == '\'') {
                    text += '\'';
                    ++p;
                    continue;
                }
                ++p;
                *value = QString::fromUtf8(text);
                return true;
            }
            text += e.at(p);
        }
        return false;
    }
    if ((e.at(p) == 'x' || e.at(p) == 'X') && p + 1 < e.size() && e.at(p + 1) == '\'') {
        const qsizetype end = e.indexOf('\'', p + 2);
        if (end < 0)
            return false;
        *value = QByteArray::fromHex(e.mid(p + 2, end - p - 2));
        p = end + 1;
        return true;
    }
    const qsizetype start = p;
    bool real = false;
    while (p < e.size()) {
        const char c = e.at(p);
        if ((c >= '0' && c <= '9') || c == '-' || c == '+') {
            ++p;
        } else if (c == '.' || c == 'e' || c == 'E') {
            real = true;
            ++p;
        } else if (e.mid(p, 3) == "Inf") {
            real = true;
            p += 3;
        } else {
            break;
        }
    }
    if (p == start)
        return false;
    const QByteArray number = e.mid(start, p - start);
    bool ok = false;
    if (!real) {
        const qint64 n = number.toLongLong(&ok);
        if (ok) {
            *value = n;
            return true;
        }
    }
    const double d = number.toDouble(&ok);
    *value = ok ? QVariant(d) : QVariant(number.startsWith('-') ? -1e308 : 1e308);
    return true;
}

void bindValue(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong: sqlite3_bind_int64(st, i, v.toLongLong()); break;
    case QMetaType::Double: sqlite3_bind_double(st, i, v.toDouble()); break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// Reads every column of a result row as its own type.
void readRow(sqlite3_stmt* st)
{
    const int n = sqlite3_column_count(st);
    for (int c = 0; c < n; ++c) {
        switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER: (void)sqlite3_column_int64(st, c); break;
        case SQLITE_FLOAT: (void)sqlite3_column_double(st, c); break;
        case SQLITE_TEXT:
            (void)sqlite3_column_text(st, c);
            (void)sqlite3_column_bytes(st, c);
            break;
        case SQLITE_BLOB:
            (void)sqlite3_column_blob(st, c);
            (void)sqlite3_column_bytes(st, c);
            break;
        default: break;
        }
    }
}

}  // namespace

bool CpuClock()
{
    static const bool cpu = qgetenv("WEXIL_BENCH_CLOCK") == "cpu";
    return cpu;
}

Stopwatch::Stopwatch() : mStart(now()) {}

double Stopwatch::ms() const { return double(now() - mStart) / 1e6; }

void Stopwatch::restart() { mStart = now(); }

qint64 Stopwatch::now()
{
    timespec ts{};
    clock_gettime(CpuClock() ? CLOCK_PROCESS_CPUTIME_ID : CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

qint64 FileWork::bytes() const
{
    qint64 n = 0;
    for (const QByteArray& b : written)
        n += b.size();
    return n;
}

bool ValuesFromExpanded(const QByteArray& sql, const QByteArray& expanded, QVariantList* values)
{
    values->clear();
    QHash<QByteArray, int> names;
    qsizetype p = 0;  // in expanded
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const char c = sql.at(i);
        // Quoted texts, identifiers and comments are copied as they are.
        char close = 0;
        if (c == '\'' || c == '"' || c == '`')
            close = c;
        else if (c == '[')
            close = ']';
        if (close) {
            const qsizetype end = sql.indexOf(close, i + 1);
            const qsizetype stop = end < 0 ? sql.size() : end + 1;
            if (expanded.mid(p, stop - i) != sql.mid(i, stop - i))
                return false;
            p += stop - i;
            i = stop - 1;
            continue;
        }
        // A parameter: "?", "?NNN", or ":name", "@name", "$name" (Qt names its placeholders
        // ":0", ":1", ...). SQLite numbers them in order; a name used again has its first number.
        const bool named = (c == ':' || c == '@' || c == '$') && i + 1 < sql.size()
                           && (std::isalnum(static_cast<unsigned char>(sql.at(i + 1))) || sql.at(i + 1) == '_');
        if (c == '?' || named) {
            const qsizetype from = i;
            while (i + 1 < sql.size()
                   && (std::isalnum(static_cast<unsigned char>(sql.at(i + 1))) || sql.at(i + 1) == '_'))
                ++i;
            const QByteArray name = sql.mid(from, i - from + 1);
            int index;
            if (c == '?' && name.size() > 1)
                index = name.mid(1).toInt();
            else if (named && names.contains(name))
                index = names.value(name);
            else
                index = int(values->size()) + 1;
            if (named)
                names.insert(name, index);
            QVariant v;
            if (!readLiteral(expanded, p, &v) || index < 1)
                return false;
            while (values->size() < index)
                values->append(QVariant());
            (*values)[index - 1] = v;
            continue;
        }
        if (p >= expanded.size() || expanded.at(p) != c)
            return false;
        ++p;
    }
    return p == expanded.size();
}

Recording::Recording(QList<platform::Connection*> connections) { setConnections(std::move(connections)); }

void Recording::setConnections(QList<platform::Connection*> connections)
{
    mConnections = std::move(connections);
    mHandles.clear();
    for (platform::Connection* c : mConnections)
        mHandles.append(c ? handleOf(*c) : nullptr);
}

// The hooks live only while capture() runs: the handles may be closed before the recording goes.
Recording::~Recording() = default;

void Recording::setBatches(std::chrono::milliseconds longest, const QByteArray& documentStart)
{
    mBatchLongest = longest;
    mDocumentStart = documentStart;
}

void Recording::watchFolder(const QString& folder)
{
    mFolders.append(folder);
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    mFolderBytes.append(QFile::encodeName(canonical.isEmpty() ? folder : canonical));
}

bool Recording::watches(const char* path) const
{
    const QByteArrayView p(path);
    for (const QByteArray& folder : mFolderBytes)
        if (p.startsWith(folder) && (p.size() == folder.size() || p.at(folder.size()) == '/'))
            return true;
    return false;
}

void Recording::onFileCall(int kind)
{
    const std::lock_guard<std::mutex> lock(gRecordMutex);
    switch (kind) {
    case kFileSync: ++mFiles.fileSyncs; break;
    case kFolderSync: ++mFiles.folderSyncs; break;
    default: ++mFiles.renamed; break;
    }
}

void Recording::onCommit(int database, sqlite3* db)
{
    const std::lock_guard<std::mutex> lock(gRecordMutex);
    ++mCommits;
    // A row changed since the last end of a transaction, as the pre-update hook saw it, or more
    // rows counted changed by SQLite than the hook saw written as they were (a table the hook does
    // not see). A statement that commits itself is counted by SQLite only after its commit: the
    // count is taken again when the next statement starts.
    const qint64 total = sqlite3_total_changes64(db);
    const bool wrote =
        mChanged.value(database) > 0 || total - mChangesAt.value(database, total) > mUnchanged.value(database);
    mRecount.insert(database);
    mUnchanged.remove(database);
    mChanged.remove(database);
    if (!wrote) {
        ++mIdleCommits;
        return;
    }
    const auto last = mLastOf.constFind(database);
    if (last != mLastOf.constEnd())
        mStatements[*last].commitAfter = true;
}

void Recording::onRollback(int database, sqlite3* db)
{
    const std::lock_guard<std::mutex> lock(gRecordMutex);
    Q_UNUSED(db);
    // A transaction taken back whole (a road that applies its work, reads what it left and takes it
    // back) leaves nothing SQLite needs to do again: its statements are not the floor's. Where the
    // road's guarantee is worked out that way (setTakenBackAs) the floor runs in their place the
    // least such a unit needs, and takes it back after its last statement.
    if (const auto begun = mBegunAt.constFind(database); begun != mBegunAt.constEnd()) {
        QList<Statement> kept;
        for (qsizetype i = 0; i < mStatements.size(); ++i)
            if (i < *begun || mStatements.at(i).database != database)
                kept.append(mStatements.at(i));
        mStatements = kept;
        if (mTakenBackUnit) {
            QList<Statement> unit = mTakenBackUnit(mTakenBack);
            for (Statement& s : unit) {
                s.database = database;
                s.commitAfter = false;
                s.takenBackAfter = false;
            }
            if (!unit.isEmpty())
                unit.last().takenBackAfter = true;
            mStatements.append(unit);
        }
        ++mTakenBack;
        mBegunAt.remove(database);
        mLastOf.remove(database);
        // The other connections' last statements, where the removal moved them.
        for (auto last = mLastOf.begin(); last != mLastOf.end(); ++last)
            for (qsizetype i = mStatements.size() - 1; i >= 0; --i)
                if (mStatements.at(i).database == last.key()) {
                    *last = i;
                    break;
                }
    }
    mRecount.insert(database);
    mUnchanged.remove(database);
    mChanged.remove(database);
}

void Recording::onRowWritten(int database, bool changed)
{
    const std::lock_guard<std::mutex> lock(gRecordMutex);
    ++(changed ? mChanged : mUnchanged)[database];
}

void Recording::onOpen(sqlite3* db)
{
    const std::lock_guard<std::mutex> lock(gRecordMutex);
    const int database = int(mHandles.size() + mOpenedFiles.size());
    const char* file = sqlite3_db_filename(db, "main");
    if (!file || !*file)
        return;  // a database in memory: nothing of it lasts
    mOpenedFiles.insert(database, QByteArray(file));
    auto* context = new HookContext{{this}, database, db};
    openedContexts().push_back(context);
    hook(db, context);
}

int Recording::distinctTexts() const
{
    QSet<QByteArray> texts;
    for (const Statement& s : mStatements)
        texts.insert(s.sql);
    return int(texts.size());
}

void Recording::onStatement(int database, void* p, sqlite3* db)
{
    const std::lock_guard<std::mutex> lock(gRecordMutex);
    if (db && (mRecount.remove(database) || !mChangesAt.contains(database)))
        mChangesAt.insert(database, sqlite3_total_changes64(db));
    auto* stmt = static_cast<sqlite3_stmt*>(p);
    Statement s;
    s.database = database;
    s.sql = sqlite3_sql(stmt);
    if (isTransactionControl(s.sql)) {
        if (s.sql.trimmed().toUpper().startsWith("BEGIN"))
            mBegunAt.insert(database, mStatements.size());
        return;
    }
    ++mRan;
    if (sqlite3_bind_parameter_count(stmt) > 0) {
        char* expanded = sqlite3_expanded_sql(stmt);
        const QByteArray text(expanded ? expanded : "");
        sqlite3_free(expanded);
        if (!ValuesFromExpanded(s.sql, text, &s.values)) {
            // Not to be split: the expanded text itself, run as it stands.
            s.sql = text;
            s.values.clear();
        }
    }
    mLastOf.insert(database, mStatements.size());
    mStatements.append(std::move(s));
}

void Recording::capture(const std::function<void()>& operation)
{
    mStatements.clear();
    mFiles = FileWork();
    mOpenedFiles.clear();
    mLastOf.clear();
    mBegunAt.clear();
    mTakenBack = 0;
    mRan = 0;
    const QHash<QString, FileState> before = snapshot(mFolders);
    mCommits = 0;
    mIdleCommits = 0;
    mUnchanged.clear();
    mChanged.clear();
    mChangesAt.clear();
    mRecount.clear();
    std::vector<HookContext> contexts(size_t(mHandles.size()));
    for (int i = 0; i < mHandles.size(); ++i) {
        contexts[size_t(i)].recording = this;
        contexts[size_t(i)].database = i;
        contexts[size_t(i)].db = mHandles[i];
        if (mHandles[i]) {
            hook(mHandles[i], &contexts[size_t(i)]);
        }
    }
    gCapturing = this;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(openHook));
    struct Unhook {
        const QList<sqlite3*>& handles;
        Recording* recording;
        ~Unhook()
        {
            sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(openHook));
            gCapturing = nullptr;
            for (sqlite3* h : handles)
                if (h)
                    hook(h, nullptr);
            const std::lock_guard<std::mutex> lock(gRecordMutex);
            for (HookContext* c : openedContexts())
                if (c->recording.load() == recording)
                    c->recording = nullptr;
        }
    } unhook{mHandles, this};
    operation();
    const QHash<QString, FileState> after = snapshot(mFolders);
    for (auto it = after.begin(); it != after.end(); ++it) {
        const auto was = before.find(it.key());
        if (was != before.end() && was->size == it->size && was->modified == it->modified)
            continue;
        QFile f(it.key());
        if (f.open(QIODevice::ReadOnly))
            mFiles.written.append(f.readAll());
    }
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key())) {
            ++mFiles.removed;
            mFiles.removedSizes << it->size;
        }
}

double Recording::replayMs()
{
    QVector<QHash<QByteArray, sqlite3_stmt*>> prepared;
    return replay(prepared, false);
}

double Recording::warmReplayMs() { return replay(mWarm, true); }

void Recording::endWarm()
{
    for (auto& texts : mWarm)
        for (sqlite3_stmt* st : std::as_const(texts))
            sqlite3_finalize(st);
    mWarm.clear();
}

namespace {

// Removes the files as the response run removes its own: from up to eight threads, each taking
// the next file, one more thread for every sixteen files.
void removeLikeTheRun(const QStringList& paths)
{
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        for (qsizetype i = next++; i < paths.size(); i = next++)
            ::unlink(QFile::encodeName(paths.at(i)).constData());
    };
    constexpr qsizetype kFilesPerWorker = 16;
    constexpr qsizetype kMostWorkers = 8;
    std::vector<std::thread> workers;
    for (qsizetype w = 1; w < std::min(kMostWorkers, paths.size() / kFilesPerWorker + 1); ++w)
        workers.emplace_back(work);
    work();
    for (std::thread& t : workers)
        t.join();
}

}  // namespace

double Recording::replay(QVector<QHash<QByteArray, sqlite3_stmt*>>& prepared, bool keep)
{
    // The files to remove exist before the timing starts.
    if (!mScratchDir)
        mScratchDir = std::make_unique<QTemporaryDir>();
    const QString round = mScratchDir->filePath(QString::number(++mRound));
    QDir().mkpath(round);
    // They hold as many bytes as the removed files did and are on the disk, as those were: removing
    // a file whose blocks are on the disk costs more than removing one just made empty.
    QStringList toRemove;
    for (int i = 0; i < mFiles.removed; ++i) {
        toRemove << round + QStringLiteral("/old%1").arg(i);
        QFile f(toRemove.last());
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(qsizetype(mFiles.removedSizes.value(i)), 'x'));
    }
    if (!toRemove.isEmpty())
        SettleFiles(round);
    mFailures = 0;

    const Stopwatch t;
    // The connections the operation opened itself come after the watched ones: they are opened
    // again (as the operation opened them), and their statements go after all others (a writer
    // of its own would wait on the watched connections' transactions).
    QVector<sqlite3*> handles(mHandles.begin(), mHandles.end());
    for (auto it = mOpenedFiles.constBegin(); it != mOpenedFiles.constEnd(); ++it) {
        if (handles.size() <= it.key())
            handles.resize(it.key() + 1, nullptr);
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(it.value().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 5000);
            handles[it.key()] = db;
        } else {
            sqlite3_close(db);
        }
    }
    prepared.resize(handles.size());
    QVector<bool> begun(handles.size(), false);
    QByteArray firstFailure;
    // A road that stores documents in batches: where its documents begin, and where the road
    // committed after the last of them.
    QList<qsizetype> documentStarts;
    qsizetype documentsEnd = -1;
    if (mBatchLongest.count() > 0) {
        for (qsizetype i = 0; i < mStatements.size(); ++i)
            if (!mOpenedFiles.contains(mStatements.at(i).database) && mStatements.at(i).sql.startsWith(mDocumentStart))
                documentStarts << i;
        if (!documentStarts.isEmpty()) {
            const int database = mStatements.at(documentStarts.last()).database;
            for (qsizetype i = documentStarts.last(); i < mStatements.size() && documentsEnd < 0; ++i)
                if (mStatements.at(i).database == database && mStatements.at(i).commitAfter)
                    documentsEnd = i;
        }
        if (documentsEnd < 0)
            documentStarts.clear();
    }
    const int count = int(mFiles.written.size());
    const int renamed = std::min(mFiles.renamed, count);
    const auto nameOf = [&](int i, bool part) {
        return QFile::encodeName(round + QStringLiteral("/f%1").arg(i) + (part ? QStringLiteral(".part") : QString()));
    };
    // Writes file n (beside its name when it goes into place by a rename), flushed when asked.
    const auto writeFile = [&](int n, bool flush) {
        const QByteArray& bytes = mFiles.written.at(n);
        const int fd = ::open(nameOf(n, n < renamed).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return;
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t w = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (w <= 0)
                break;
            done += w;
        }
        if (flush)
            ::fdatasync(fd);
        ::close(fd);
    };
    // The files of the documents' batches, written before each batch's commit and flushed once
    // after the last batch's commit, before they go in place: one flush of the file system, the
    // least that puts them all on the disk.
    int filesWritten = 0;
    const auto writeBatch = [&](int documentsDone) {
        for (; filesWritten < std::min(documentsDone, count); ++filesWritten)
            writeFile(filesWritten, false);
    };
    const auto flushBatches = [&] { SettleFiles(round); };
    qsizetype nextStart = 0;  // in documentStarts
    // The documents' batch open now, timed as the run times its batches: by the wall clock, also
    // where the benchmark reads the processor time (WEXIL_BENCH_CLOCK=cpu).
    QElapsedTimer batchLasted;
    batchLasted.start();
    for (const bool opened : {false, true})
        for (qsizetype i = 0; i < mStatements.size(); ++i) {
            const Statement& s = mStatements.at(i);
            if (mOpenedFiles.contains(s.database) != opened)
                continue;
            sqlite3* db = handles.value(s.database);
            if (!db)
                continue;
            const bool inDocuments =
                !opened && !documentStarts.isEmpty() && i >= documentStarts.first() && i < documentsEnd;
            if (nextStart < documentStarts.size() && i == documentStarts.at(nextStart)) {
                // A batch has lasted its time: its files reach the disk, then it is committed.
                if (nextStart == 0 || !begun[s.database]) {
                    batchLasted.restart();
                } else if (batchLasted.elapsed() >= mBatchLongest.count()) {
                    writeBatch(int(nextStart));
                    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
                    begun[s.database] = false;
                    batchLasted.restart();
                }
                ++nextStart;
            }
            if (!begun[s.database]) {
                sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
                begun[s.database] = true;
            }
            sqlite3_stmt*& st = prepared[s.database][s.sql];
            if (!st && sqlite3_prepare_v2(db, s.sql.constData(), int(s.sql.size()), &st, nullptr) != SQLITE_OK) {
                if (mFailures++ == 0)
                    firstFailure = s.sql.left(120) + " -- " + sqlite3_errmsg(db);
                continue;
            }
            for (int i = 0; i < s.values.size(); ++i)
                bindValue(st, i + 1, s.values.at(i));
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                readRow(st);
            if (rc != SQLITE_DONE && mFailures++ == 0)
                firstFailure = s.sql.left(120) + " -- " + sqlite3_errmsg(db);
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            // The operation took its transaction back here (setTakenBackAs): so does the floor.
            if (s.takenBackAfter) {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                begun[s.database] = false;
                continue;
            }
            // The operation committed here: so does the floor, a durable commit as its own (among
            // documents stored in batches, only where a batch ends).
            if (s.commitAfter && !inDocuments) {
                if (i == documentsEnd)
                    writeBatch(int(documentStarts.size()));
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
                begun[s.database] = false;
                if (i == documentsEnd)
                    flushBatches();
            }
        }
    for (int d = 0; d < handles.size(); ++d) {
        const bool opened = mOpenedFiles.contains(d);
        if (!keep || opened) {
            for (sqlite3_stmt* st : std::as_const(prepared[d]))
                sqlite3_finalize(st);
            prepared[d].clear();
        }
        if (begun[d])
            sqlite3_exec(handles[d], "COMMIT", nullptr, nullptr, nullptr);
        if (opened)
            sqlite3_close(handles[d]);
    }
    if (!mFiles.written.isEmpty() || mFiles.removed > 0) {
        // The other files (all of them but for documents stored in batches) are made beside their
        // names, to be renamed into place as the operation renamed its own; the first are flushed
        // one by one as the operation flushed its own (each before it is closed).
        const bool batches = !documentStarts.isEmpty();
        for (int n = filesWritten; n < count; ++n)
            writeFile(n, !batches && n < mFiles.fileSyncs);
        removeLikeTheRun(toRemove);
        // The flushes of the whole file system, as many as the operation's: all but the last
        // before the renames, the last after them (for documents stored in batches only the last:
        // the batches flushed their files).
        const int folderSyncs = batches ? std::min(mFiles.folderSyncs, 1) : mFiles.folderSyncs;
        const int dir = folderSyncs > 0 ? ::open(QFile::encodeName(round).constData(), O_RDONLY | O_DIRECTORY) : -1;
        for (int i = 0; i + 1 < folderSyncs && dir >= 0; ++i)
            ::syncfs(dir);
        for (int n = 0; n < renamed; ++n)
            ::rename(nameOf(n, true).constData(), nameOf(n, false).constData());
        if (dir >= 0) {
            ::syncfs(dir);
            ::close(dir);
        }
    }
    const double ms = t.ms();
    QDir(round).removeRecursively();
    if (mFailures > 0)
        Problem("the floor's replay: %d of %lld statements failed; the first: %s", mFailures,
                (long long)mStatements.size(), firstFailure.constData());
    return ms;
}

void SettleFiles(const QString& folder)
{
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::syncfs(dir);
        ::close(dir);
    }
}

double Median(QVector<double> ms)
{
    if (ms.isEmpty())
        return 0;
    std::sort(ms.begin(), ms.end());
    const qsizetype mid = ms.size() / 2;
    return ms.size() % 2 ? ms.at(mid) : (ms.at(mid - 1) + ms.at(mid)) / 2;
}

double MedianMs(int runs, const std::function<void()>& before, const std::function<void()>& action)
{
    QVector<double> ms;
    for (int r = 0; r < std::max(1, runs); ++r) {
        if (before)
            before();
        const Stopwatch t;
        action();
        ms << t.ms();
    }
    return Median(ms);
}

double MedianReplayMs(Recording& recording, int runs, const std::function<void()>& before)
{
    if (before)
        before();
    recording.warmReplayMs();  // prepares the statements, as the project's capture run did
    QVector<double> ms;
    for (int r = 0; r < std::max(1, runs); ++r) {
        if (before)
            before();
        ms << recording.warmReplayMs();
    }
    recording.endWarm();
    return Median(ms);
}

Figures Measure(Recording& recording, int runs, const std::function<void()>& before,
                const std::function<void()>& action)
{
    Figures f;
    f.firstMs = MedianMs(1, before, action);
    // The warm runs before the trace: the process holds no recording of the road while it is
    // timed (at 100,000 rows the recording alone is larger than the road's own memory).
    f.warmMs = MedianMs(runs, before, action);
    if (before)
        before();
    recording.capture(action);
    if (before)
        before();
    f.firstFloorMs = recording.replayMs();
    f.warmFloorMs = MedianReplayMs(recording, runs, before);
    return f;
}

namespace {

QByteArray ratioText(double project, double floor)
{
    return floor > 0 ? QByteArray::number(project / floor, 'f', 2) + 'x' : QByteArray("-");
}

}  // namespace

void Report(const char* road, const QString& size, const Figures& f)
{
    static bool header = false;
    if (!header) {
        std::printf("%-34s %16s %10s %10s %7s | %10s %10s %7s\n", "road", "size", "warm ms", "floor ms", "ratio",
                    "first ms", "floor ms", "ratio");
        if (CpuClock())
            std::printf("(processor time of the process, WEXIL_BENCH_CLOCK=cpu)\n");
        header = true;
    }
    std::printf("%-34s %16s %10.2f %10.2f %7s | %10.2f %10.2f %7s", road, size.toUtf8().constData(), f.warmMs,
                f.warmFloorMs, ratioText(f.warmMs, f.warmFloorMs).constData(), f.firstMs, f.firstFloorMs,
                ratioText(f.firstMs, f.firstFloorMs).constData());
    if (f.goalMs > 0)
        std::printf("   goal < %.0f ms: warm %s, first %s", f.goalMs, f.warmMs < f.goalMs ? "met" : "MISSED",
                    f.firstMs < f.goalMs ? "met" : "MISSED");
    std::printf("\n");
    std::fflush(stdout);
}

void Problem(const char* format, ...)
{
    ++gProblems;
    std::fflush(stdout);
    std::fputs("PROBLEM: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

int ExitCode() { return gProblems > 0 ? 1 : 0; }

}  // namespace benchfloor

// The calls of the file system a floor counts while it captures an operation: flushes and renames
// of files in the watched folders (the database's own flushes are its commits, replayed as such),
// and flushes of the whole file system. They go on to the system's own.
extern "C" {

int fsync(int fd)
{
    static const auto real = benchfloor::realCall<int (*)(int)>("fsync");
    if (benchfloor::Recording* r = benchfloor::gCapturing.load(); r && benchfloor::watchedDescriptor(r, fd))
        r->onFileCall(benchfloor::kFileSync);
    return real(fd);
}

int fdatasync(int fd)
{
    static const auto real = benchfloor::realCall<int (*)(int)>("fdatasync");
    if (benchfloor::Recording* r = benchfloor::gCapturing.load(); r && benchfloor::watchedDescriptor(r, fd))
        r->onFileCall(benchfloor::kFileSync);
    return real(fd);
}

int syncfs(int fd) noexcept
{
    static const auto real = benchfloor::realCall<int (*)(int)>("syncfs");
    if (benchfloor::Recording* r = benchfloor::gCapturing.load(); r && benchfloor::watchedDescriptor(r, fd))
        r->onFileCall(benchfloor::kFolderSync);
    return real(fd);
}

int rename(const char* from, const char* to) noexcept
{
    static const auto real = benchfloor::realCall<int (*)(const char*, const char*)>("rename");
    const int rc = real(from, to);
    if (benchfloor::Recording* r = benchfloor::gCapturing.load(); r && rc == 0 && to && r->watches(to))
        r->onFileCall(benchfloor::kRename);
    return rc;
}

int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept
{
    static const auto real = benchfloor::realCall<int (*)(int, const char*, int, const char*)>("renameat");
    const int rc = real(fromDir, from, toDir, to);
    if (benchfloor::Recording* r = benchfloor::gCapturing.load(); r && rc == 0 && to && r->watches(to))
        r->onFileCall(benchfloor::kRename);
    return rc;
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) noexcept
{
    static const auto real =
        benchfloor::realCall<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    const int rc = real(fromDir, from, toDir, to, flags);
    if (benchfloor::Recording* r = benchfloor::gCapturing.load(); r && rc == 0 && to && r->watches(to))
        r->onFileCall(benchfloor::kRename);
    return rc;
}

}  // extern "C"
