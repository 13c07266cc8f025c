#include "reports/XlsxOut.h"

#include "platform/Error.h"
#include "platform/WriteWatch.h"

#include <QDir>
#include <cmath>
#include <cstdio>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <vector>
#include <xlsxwriter.h>
#include <zip.h>

namespace reports {

struct XlsxOut::Impl {
    QString target, temp;
    lxw_workbook* wb = nullptr;
    lxw_worksheet* ws = nullptr;
    lxw_format* textFormat = nullptr;
    lxw_format* numberFormat = nullptr;
    bool done = false;
    // Column widths set on each sheet (sheet number from 1 -> column from 1 -> width in 1/256).
    QMap<int, QMap<int, int>> widths;
    int sheets = 0;
};

namespace {

// The width attribute as the file keeps it: characters, exact to 1/256.
QByteArray WidthText(int width256) { return QByteArray::number(width256 / 256.0, 'g', 12); }

// Rewrites the width of every <col> element of a sheet whose columns all have a set width.
QByteArray ExactColumnWidths(const QByteArray& xml, const QMap<int, int>& widths)
{
    static const QRegularExpression col(QStringLiteral("<col\\b[^>]*>"));
    static const QRegularExpression minRe(QStringLiteral("\\bmin=\"(\\d+)\""));
    static const QRegularExpression maxRe(QStringLiteral("\\bmax=\"(\\d+)\""));
    static const QRegularExpression widthRe(QStringLiteral("\\bwidth=\"[^\"]*\""));
    const QString text = QString::fromUtf8(xml);
    QString out;
    qsizetype last = 0;
    for (auto it = col.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        QString element = m.captured(0);
        const auto mn = minRe.match(element), mx = maxRe.match(element);
        if (mn.hasMatch() && mx.hasMatch()) {
            const int a = mn.captured(1).toInt(), b = mx.captured(1).toInt();
            const int w = widths.value(a, -1);
            bool same = w >= 0;
            for (int c = a; same && c <= b; ++c)
                same = widths.value(c, -1) == w;
            if (same)
                element.replace(widthRe, QStringLiteral("width=\"%1\"").arg(QString::fromLatin1(WidthText(w))));
        }
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += element;
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out.toUtf8();
}

// Applies the set widths to the sheets of a closed workbook file.
void WriteExactWidths(const QString& path, const QMap<int, QMap<int, int>>& widths)
{
    if (widths.isEmpty())
        return;
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), 0, &error);
    if (!za)
        throw platform::Error(platform::err::PermissionDenied, QStringLiteral("Cannot write %1").arg(path));
    std::vector<QByteArray> keep;  // the replaced entries' bytes live until zip_close
    keep.reserve(widths.size());
    bool ok = true;
    for (auto s = widths.cbegin(); ok && s != widths.cend(); ++s) {
        const QByteArray name = "xl/worksheets/sheet" + QByteArray::number(s.key()) + ".xml";
        const zip_int64_t index = zip_name_locate(za, name.constData(), 0);
        zip_stat_t st;
        if (index < 0 || zip_stat_index(za, zip_uint64_t(index), 0, &st) != 0) {
            ok = false;
            break;
        }
        QByteArray xml(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t* f = zip_fopen_index(za, zip_uint64_t(index), 0);
        ok = f && zip_fread(f, xml.data(), st.size) == zip_int64_t(st.size);
        if (f)
            zip_fclose(f);
        if (!ok)
            break;
        keep.push_back(ExactColumnWidths(xml, s.value()));
        zip_source_t* src = zip_source_buffer(za, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        ok = src && zip_file_replace(za, zip_uint64_t(index), src, 0) == 0;
        if (!ok && src)
            zip_source_free(src);
    }
    if (!ok) {
        zip_discard(za);
        throw platform::Error(platform::err::PermissionDenied, QStringLiteral("Cannot write %1").arg(path));
    }
    if (zip_close(za) != 0) {
        zip_discard(za);
        throw platform::Error(platform::err::PermissionDenied, QStringLiteral("Cannot write %1").arg(path));
    }
}

}  // namespace

XlsxOut::XlsxOut(const QString& path) : d(std::make_unique<Impl>())
{
    d->target = path;
    const QFileInfo fi(path);
    // A write of this workbook that was killed left its hidden temporary: it goes now.
    const QDir folder(fi.absolutePath());
    // (".<name>.XXXXXX", and libzip's ".<name>.XXXXXX.XXXXXX" of the width rewrite).
    const QString stale = QStringLiteral(".") + fi.fileName() + QStringLiteral(".??????*");
    for (const QString& name : folder.entryList({stale}, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(folder.filePath(name));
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
    d->numberFormat = workbook_add_format(d->wb);
    format_set_font_name(d->numberFormat, "Arial");
    format_set_font_size(d->numberFormat, 10);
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
    ++d->sheets;
}

void XlsxOut::text(int row, int col, const QString& value)
{
    if (!d->ws)
        addSheet();
    if (value.isEmpty())
        return;
    if (worksheet_write_string(d->ws, lxw_row_t(row - 1), lxw_col_t(col - 1), value.toUtf8().constData(), d->textFormat)
        != LXW_NO_ERROR)
        throw platform::Error(platform::err::InvalidProcedureCall,
                              QStringLiteral("Cannot write cell %1,%2").arg(row).arg(col));
}

void XlsxOut::number(int row, int col, double value)
{
    if (!d->ws)
        addSheet();
    if (worksheet_write_number(d->ws, lxw_row_t(row - 1), lxw_col_t(col - 1), value, d->numberFormat) != LXW_NO_ERROR)
        throw platform::Error(platform::err::InvalidProcedureCall,
                              QStringLiteral("Cannot write cell %1,%2").arg(row).arg(col));
}

void XlsxOut::typed(int row, int col, const QString& value)
{
    bool ok = false;
    const double v = value.toDouble(&ok);
    // Only a text that is the plain form of its number: "12", "10.5", "-3"; not "007", "1e3",
    // " 5" or "1,000".
    if (ok && std::isfinite(v) && value == QString::number(v, 'g', 15))
        number(row, col, v);
    else
        text(row, col, value);
}

void XlsxOut::columnWidth(int col, int width256)
{
    if (!d->ws)
        addSheet();
    // The width given here is replaced in the file by the exact one at commit.
    worksheet_set_column(d->ws, lxw_col_t(col - 1), lxw_col_t(col - 1), width256 / 256.0, nullptr);
    d->widths[d->sheets][col] = width256;
}

void XlsxOut::commit()
{
    if (!d->ws)
        addSheet();
    d->done = true;
    // The file's bytes go to the disk from here on; it has its name at the end.
    platform::WriteWatch::Span watch;
    watch.begin();
    const lxw_error e = workbook_close(d->wb);
    d->wb = nullptr;
    if (e != LXW_NO_ERROR) {
        QFile::remove(d->temp);
        throw platform::Error(platform::err::PermissionDenied,
                              QStringLiteral("Cannot write %1: %2").arg(d->target, QString::fromUtf8(lxw_strerror(e))));
    }
    try {
        WriteExactWidths(d->temp, d->widths);
    } catch (...) {
        QFile::remove(d->temp);
        throw;
    }
    // rename() replaces an existing file in one step; where it cannot, the old file goes first.
    if (std::rename(QFile::encodeName(d->temp).constData(), QFile::encodeName(d->target).constData()) != 0
        && !(QFile::remove(d->target) && QFile::rename(d->temp, d->target))) {
        QFile::remove(d->temp);
        throw platform::Error(platform::err::PermissionDenied, QStringLiteral("Cannot write %1").arg(d->target));
    }
    watch.end();
}

}  // namespace reports
