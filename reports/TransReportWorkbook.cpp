/*
 * Turns the selected sends into text rows, writes them to an .xlsx file and opens such a file on
 * the desktop, as separate steps that the caller has to run in that order. TransWorkbookRows runs
 * one selection and then one count query for each row found, on the connection held in the program
 * state. Headings, row cells and the number columns of the writer are tied together only by
 * position, so a column added or moved has to change in all three.
 */
#include "reports/TransReportWorkbook.h"

#include "core/MyFunc.h"
#include "core/ProgramState.h"
#include "platform/Clock.h"
#include "reports/ReportFormat.h"
#include "reports/TransReportSql.h"
#include "reports/XlsxOut.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

namespace reports {

void OpenWithDesktop(const QString& path, const std::function<void()>& failed, const QString& opener)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    Q_UNUSED(opener);
    // The result is known at once here, so failed runs before this function returns; an empty
    // failed is allowed.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)) && failed)
        failed();
#else
    // The desktop's opener is started on its own and says whether it found a program only by its
    // exit code (its complaint goes to its standard error, which nobody reads): it is watched.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({path});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
        if ((code != 0 || status != QProcess::NormalExit) && failed)
            failed();
        process->deleteLater();
    });
    // A program that cannot be started never emits finished, so this handler reports the failure
    // and deletes the process itself. Other errors are passed over because a crash also ends in
    // finished, and failed would run twice.
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        if (failed)
            failed();
        process->deleteLater();
    });
    // Started only after both handlers are connected, since a failed start may be signalled from
    // within this call.
    process->start();
#endif
}

std::function<void(const QString&, const std::function<void()>&)> OpenWorkbookFile =
    [](const QString& path, const std::function<void()>& failed) { OpenWithDesktop(path, failed); };

QStringList TransWorkbookHeadings()
{
    return {QStringLiteral("Ref. No."),    QStringLiteral("Declaration No."), QStringLiteral("Exporter Code"),
            QStringLiteral("Send Date"),   QStringLiteral("No. of Sent"),     QStringLiteral("Unit Price"),
            QStringLiteral("Amout(Baht)"), QStringLiteral("Remark")};
}

QVector<QStringList> TransWorkbookRows(platform::DbKind kind, const QString& exporter, qint16 option, const QDate& from,
                                       const QDate& to)
{
    QVector<QStringList> out;
    const SqlText sel = WorkbookSelection(kind, exporter, option, from, to);
    if (sel.text.isEmpty())
        return out;
    platform::Connection& own = *core::state().mConnOwn;
    platform::Recordset rs = own.Query(sel.text, sel.params);
    out.reserve(rs.RecordCount());
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const QString transno = MyFunc::dfStr(rs.Field(QStringLiteral("transno")));
        const QString remark = MyFunc::dfStr(rs.Field(QStringLiteral("remark")));
        const QVariant sent = rs.Field(QStringLiteral("senddate"));
        const QDate day = DayOf(sent);
        const SqlText cnt = WorkbookSendCount(kind, transno, exporter, day);
        const platform::Recordset c = own.Query(cnt.text, cnt.params);
        const qint64 sends = c.IsEOF() ? 0 : MyFunc::dfNumber(c.Field(0)).toLongLong();
        QStringList row{transno, MyFunc::dfStr(rs.Field(QStringLiteral("decno"))),
                        MyFunc::dfStr(rs.Field(QStringLiteral("cmcode")))};
        // Three sends give 3, 10 and 30; the price is written out here and has to agree with
        // TransactionReport::kUnitPrice. A manual row blanks the send date and the figures but
        // keeps all eight cells, so the remark stays in the last column.
        if (remark != QLatin1String("Manual"))
            row << day.toString(QStringLiteral("dd/MM/yyyy")) << QString::number(sends) << QStringLiteral("10")
                << QString::number(sends * 10) << QString();
        else
            row << QString() << QString() << QString() << QString() << remark;
        out << row;
    }
    return out;
}

void WriteTransWorkbook(const QVector<QStringList>& rows, const QString& path)
{
    XlsxOut book(path);
    book.addSheet();
    const QStringList heads = TransWorkbookHeadings();
    for (int c = 0; c < heads.size(); ++c)
        book.text(1, c + 1, heads[c]);
    // The figures (number of sends, unit price, amount) are number cells, so they can be summed;
    // the codes and the send date stay texts.
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 0; c < rows[i].size(); ++c) {
            // c counts from 0 while the sheet counts from 1, with the headings in row 1:
            // rows[0][4] goes to row 2, column 5.
            if (c >= 4 && c <= 6)
                book.typed(i + 2, c + 1, rows[i][c]);
            else
                book.text(i + 2, c + 1, rows[i][c]);
        }
    book.commit();
}

QString TransWorkbookFileName()
{
    return QStringLiteral("WEXIL-Transaction-%1.xlsx")
        .arg(platform::Clock::now().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz")));
}

// Each call makes a new name from the clock, so keep the result for both writing and opening.
QString TransWorkbookTempPath() { return QDir::temp().filePath(TransWorkbookFileName()); }

}  // namespace reports
