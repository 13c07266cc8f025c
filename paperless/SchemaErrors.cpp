// Recording the errors of a schema-error file against their declarations.
#include "paperless/SchemaErrors.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "decl/SentDocuments.h"
#include "decl/ShortStatus.h"
#include "paperless/AnswerApply.h"
#include "paperless/ResponseFiles.h"
#include "paperless/ResponseTable.h"
#include "platform/Db.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <optional>

namespace SchemaErrors {
namespace {

const QString kUpdateStat = QStringLiteral("(Form) frmViewError::Function UpdateStat");
const QString kCommand1 = QStringLiteral("(Form) frmViewError::Sub Command1_Click");

// The day of characters 1-10, year first ("yyyy-mm-dd" or "yyyy/mm/dd").
QDate DayOf(const QString& errorDate)
{
    const QString d = errorDate.left(10);
    if (d.size() != 10)
        return QDate();
    bool y = false, m = false, dd = false;
    const QDate day(d.mid(0, 4).toInt(&y), d.mid(5, 2).toInt(&m), d.mid(8, 2).toInt(&dd));
    return y && m && dd ? day : QDate();
}

}  // namespace

QVector<ErrorRecord> ReadErrors(const XmlTree& tree)
{
    QVector<ErrorRecord> records;
    for (int i = 1; i <= tree.Count(); ++i)
        if (tree.Text(i) == QLatin1String("DocumentDetails"))
            records.append({tree.Key(i), {}, {}, {}});
    for (int i = 1; i <= tree.Count(); ++i) {
        const QString& name = tree.At(i).text;
        QString ErrorRecord::*field = nullptr;
        if (name == QLatin1String("ReferenceNo"))
            field = &ErrorRecord::refNo;
        else if (name == QLatin1String("ErrorDescription"))
            field = &ErrorRecord::description;
        else if (name == QLatin1String("ErrorDate"))
            field = &ErrorRecord::date;
        const int parent = tree.Parent(i);
        if (!field || parent == 0)
            continue;
        for (ErrorRecord& r : records) {
            if (r.key == tree.Key(parent)) {
                r.*field = tree.ValueOf(i);
                break;
            }
        }
    }
    return records;
}

bool UpdateStat(SendHandOver::UnitOfWork& unit, const XmlTree& tree, QStringList* notices)
{
    platform::Connection& own = unit.conn();
    QHash<QString, bool> answered;  // declarations this file answered: whether the answer moves the status
    bool updated = false;
    for (const ErrorRecord& r : ReadErrors(tree)) {
        const platform::Recordset hdr =
            own.Query(QStringLiteral("select STATUS from short_hdr where transno=?"), {r.refNo});
        if (hdr.IsEOF())
            continue;
        const QString status = MyFunc::dfStr(hdr.Field(QStringLiteral("STATUS")));
        const std::optional<shortdecl::Status> stored = shortdecl::FromLetter(status);
        // An accepted declaration takes no schema error, save for a document sent since that awaits
        // its answer (customs' acceptance stands all the same).
        if (stored == shortdecl::Status::SubGate
            || (stored == shortdecl::Status::Finished && !AnswerApply::DocumentAwaits(own, r.refNo)))
            continue;
        const QDate day = DayOf(r.date);
        if (!day.isValid()) {
            modAutoErrHandler::ProjectErrorHandler(kUpdateStat, platform::err::TypeMismatch,
                                                   QStringLiteral("Type mismatch"), 10000);
            continue;
        }
        const QString time = r.date.mid(11, 8).trimmed();
        const QString message = ResponseTable::CutMessage(r.description);
        // The rejection of a document, as an SDCR is: the file's errors of one declaration are
        // one rejection; one recorded already (the file delivered again) or one that answers an
        // answered document again moves nothing but its response row. One that came while two
        // documents awaited theirs is held and leaves the declaration waiting.
        const auto setStatus = [&] { return AnswerApply::OwnUnkept(own, r.refNo, false, 0, day, time).moved; };
        const QString key = r.refNo.trimmed().toUpper();
        const auto known = answered.constFind(key);
        const int item = ResponseTable::NextItem(own, r.refNo);
        if (known != answered.constEnd()) {
            if (*known)
                setStatus();
        } else {
            // Kept as evidence like any answer: which document it is of is decided again from all of
            // the declaration's answers, and what changed is applied (the export database's part as due).
            const SentDocuments::Received received{QString(), r.date, day, time, message};
            bool moves = false;
            if (!SentDocuments::Repeat(own, r.refNo, received)) {
                SentDocuments::AddEvidence(own, r.refNo, received, item);
                SentDocuments::Settlement settled = SentDocuments::Settle(own, r.refNo);
                if (settled.docs.isEmpty()) {
                    moves = AnswerApply::OwnUnkept(own, r.refNo, false, item, day, time).moved;
                } else {
                    moves = AnswerApply::Own(own, r.refNo, settled);
                    QString filesNotice;
                    AnswerApply::AddDues(own, r.refNo, settled, &filesNotice);
                    if (notices && !filesNotice.isEmpty())
                        *notices << filesNotice;
                }
            }
            answered.insert(key, moves);
        }
        ResponseTable::Store(own, r.refNo, item,
                             {{QStringLiteral("MESSAGE"), message},
                              {QStringLiteral("SENDID"), QString(QLatin1String(""))},
                              {QStringLiteral("SENDDATE"), day},
                              {QStringLiteral("SENDTIME"), time}});
        updated = true;
    }
    return updated;
}

MoveResult RecordAndMove(const XmlTree& tree, const QString& file, SendHandOver::RunHold* hold, QStringList* notices)
{
    int line = 10005;
    try {
        std::optional<SendHandOver::UnitOfWork> unit;
        if (hold)
            unit.emplace(*hold);
        else
            unit.emplace(core::OwnConn(), SendHandOver::UnitOfWork::NoRun{});
        if (!unit->held())
            return MoveResult::Lost;
        QStringList told;
        if (!UpdateStat(*unit, tree, &told))
            return MoveResult::NotSchemaError;
        line = 10010;
        const QFileInfo info(file);
        const QString errorFolder = ResponseFiles::JoinPath(info.absolutePath(), QStringLiteral("error"));
        if (!QFileInfo(errorFolder).isDir())
            QDir().mkdir(errorFolder);
        const QString target = ResponseFiles::FreeNameIn(errorFolder, info.fileName());
        if (target.isEmpty() || !ResponseFiles::CopyReplacing(file, target))
            return MoveResult::CopyFailed;
        line = 10015;
        unit->commit();
        if (notices)
            *notices = told;
    } catch (const platform::Error& e) {
        modAutoErrHandler::ProjectErrorHandler(line == 10005 ? kUpdateStat : kCommand1, e, line);
        return MoveResult::Failed;
    }
    return QFile::remove(file) ? MoveResult::Moved : MoveResult::RemoveFailed;
}

}  // namespace SchemaErrors
