#include "reports/XlsxOut.h"

#include "platform/Error.h"

#include <QDir>
#include <cstdio>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <xlsxwriter.h>

namespace reports {

struct XlsxOut::Impl {
    QString target, temp;
    lxw_workbook* wb = nullptr;
    lxw_worksheet* ws = nullptr;
    lxw_format* textFormat = nullptr;
    bool done = false;
};

XlsxOut::XlsxOut(const QString& path) : d(std::make_unique<Impl>())
{
    d->target = path;
    const QFileInfo fi(path);
    QTemporaryFile probe(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".XXXXXX"));
    if (!probe.open())
        throw platform::Error(platform::err::PermissionDenied, QStringLiteral("Cannot write %1").arg(path));
    d->temp = probe.fileName();
    probe.close();
    probe.remove();
    lxw_workbook_options opts{};
    opts.constant_memory = LXW_FALSE;
    d->wb = workbook_new_opt(QFile::encodeName(d->temp).constData(), &opts);
    if (!d->wb)
        throw platform::Error(platform::err::PermissionDenied, QStringLiteral("Cannot write %1").arg(path));
    d->textFormat = workbook_add_format(d->wb);
    format_set_font_name(d->textFormat, "Arial");
    format_set_font_size(d->textFormat, 10);
    format_set_num_format(d->textFormat, "@");
}

XlsxOut::~XlsxOut()
{
    if (!d->done && d->wb) {
        // Close the unfinished workbook into its temporary file and drop it.
        workbook_close(d->wb);
        QFile::remove(d->temp);
    }
}

void XlsxOut::addSheet(const QString& name)
{
    d->ws = workbook_add_worksheet(d->wb, name.isEmpty() ? nullptr : name.toUtf8().constData());
    if (!d->ws)
        throw platform::Error(platform::err::InvalidProcedureCall, QStringLiteral("Invalid sheet name: %1").arg(name));
}

void XlsxOut::text(int row, int col, const QString& value)
{
    if (!d->ws)
        addSheet();
    if (value.isEmpty())
        return;
    if (worksheet_write_string(d->ws, lxw_row_t(row - 1), lxw_col_t(col - 1), value.toUtf8().constData(), d->textFormat) != LXW_NO_ERROR)
        throw platform::Error(platform::err::InvalidProcedureCall, QStringLiteral("Cannot write cell %1,%2").arg(row).arg(col));
}

void XlsxOut::columnWidth(int col, int width256)
{
    if (!d->ws)
        addSheet();
    worksheet_set_column(d->ws, lxw_col_t(col - 1), lxw_col_t(col - 1), width256 / 256.0, nullptr);
}

void XlsxOut::commit()
{
    if (!d->ws)
        addSheet();
    d->done = true;
    const lxw_error e = workbook_close(d->wb);
    d->wb = nullptr;
    if (e != LXW_NO_ERROR) {
        QFile::remove(d->temp);
        throw platform::Error(platform::err::PermissionDenied, QStringLiteral("Cannot write %1: %2").arg(d->target, QString::fromUtf8(lxw_strerror(e))));
    }
    // rename() replaces an existing file in one step; where it cannot, the old file goes first.
    if (std::rename(QFile::encodeName(d->temp).constData(), QFile::encodeName(d->target).constData()) != 0
        && !(QFile::remove(d->target) && QFile::rename(d->temp, d->target))) {
        QFile::remove(d->temp);
        throw platform::Error(platform::err::PermissionDenied, QStringLiteral("Cannot write %1").arg(d->target));
    }
}

}  // namespace reports
