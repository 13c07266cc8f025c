/*
 * Turns fixed-width text lines into rows of the reference tables. Each line importer cuts its
 * fields by position, counted from 1, converts dates and numbers, and then replaces or updates the
 * row of the same key. The date helpers work in two steps, from the field to a "year/month/day"
 * text and from there to a date or a null value, with BRDateValue as a short cut for plain digits.
 * No transaction is opened here: a delete followed by an insert relies on the caller's, and a
 * field that is no number throws so that the caller can undo the work.
 */
#include "refdownload/RefLines.h"

#include <QDate>

namespace refdownload {

namespace {

// The whole-number value of the leading digits of a text, blanks ignored.
int leadingNumber(const QString& text)
{
    // "2 56" gives 256, "25a6" gives 25, and a text without leading digits gives 0. The callers
    // pass four characters at most, so the value cannot overflow.
    int value = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char(' '))
            continue;
        // isDigit also accepts digits of other scripts, Thai ones among them; the second test
        // stops at those, because subtracting '0' holds for ASCII digits alone.
        if (!c.isDigit() || c.unicode() > 127)
            break;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// Year 0 stands for no year. The empty text leads to something like "/01/01", which DateValue
// turns into a null value.
QString yearText(int year) { return year == 0 ? QString() : QString::number(year); }

// A number field of a line; a field that is no number fails the line.
double number(const QString& field, const char* column)
{
    // Padding is trimmed, but a field that is blank altogether does not convert and so fails the
    // line as well.
    bool ok = false;
    const double v = field.trimmed().toDouble(&ok);
    if (!ok)
        throw platform::Error(platform::err::TypeMismatch,
                              QStringLiteral("%1: \"%2\" is no number").arg(QLatin1String(column), field));
    return v;
}

// The field of a line as a view into it (empty beyond its end), blanks trimmed on both sides.
QStringView fieldView(const QString& line, int start, int width) { return QStringView(line).mid(start - 1, width); }
// Strips plain spaces without copying. The result points into the line and must not outlive it.
QStringView trimmedView(QStringView v)
{
    while (!v.isEmpty() && v.front() == u' ')
        v = v.sliced(1);
    while (!v.isEmpty() && v.back() == u' ')
        v.chop(1);
    return v;
}
// A text of a field: empty, never Null, when the line ends before it.
QString text(QStringView v) { return v.isEmpty() ? QStringLiteral("") : v.toString(); }

// A name trimmed and cut to its column's width (counted).
QString unitName(QStringView field, LineCounts& counts)
{
    QStringView name = trimmedView(field);
    // Measured after trimming, so the padding of a wide field does not count as a cut name.
    if (name.size() > kUnitNameWidth) {
        name.truncate(kUnitNameWidth);
        ++counts.cut;
    }
    return text(name);
}

bool exists(platform::Connection& ref, const QString& sql, const QVariantList& params)
{
    return !ref.Query(sql, params).IsEOF();
}

}  // namespace

// Reads day, month and year in that order and writes them the other way round: "31122556" becomes
// "2013/12/31". The text is not checked here; DateValue rejects impossible dates.
QString ConvBRDate(const QString& text, const QString& defaultDate)
{
    // Just these two full-width forms mean "no date". A shorter field, as from a line that ends
    // early, goes on and ends up as a null value, not as the default.
    if (text == QLatin1String("        ") || text == QLatin1String("00000000"))
        return defaultDate;
    // Year 9999 is taken out before the Buddhist-era rule, which would otherwise make it 9456. The
    // day and month of such a field are disregarded.
    int year = leadingNumber(text.mid(4, 4));
    if (year == 9999)
        return QStringLiteral("9999/12/31");
    // Years above 2500 are read as Buddhist era, 543 ahead of the Gregorian count: 2556 becomes
    // 2013, while 2013 stays.
    if (year > 2500)
        year -= 543;
    return yearText(year) + QLatin1Char('/') + text.mid(2, 2) + QLatin1Char('/') + text.mid(0, 2);
}

// Same conversion as ConvBRDate without a default: blanks or zeros give a text with no year, hence
// a null value from DateValue. Callers that want a default must test the field first.
QString YearRuleDate(const QString& field, bool test9999)
{
    int year = leadingNumber(field.mid(4, 4));
    if (test9999 && year == 9999)
        return QStringLiteral("9999/12/31");
    if (year > 2500)
        year -= 543;
    return yearText(year) + QLatin1Char('/') + field.mid(2, 2) + QLatin1Char('/') + field.mid(0, 2);
}

// Accepts year, month and day parted by slashes, or eight characters without a slash in the order
// year, month, day, such as "20130105". Anything else gives a null value and does not throw.
QVariant DateValue(const QString& dateText)
{
    QString t = dateText.trimmed();
    if (!t.contains(QLatin1Char('/')) && t.size() == 8)
        t = t.left(4) + QLatin1Char('/') + t.mid(4, 2) + QLatin1Char('/') + t.mid(6, 2);
    const QStringList parts = t.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return QVariant();
    int v[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || parts[i].trimmed().isEmpty())
            return QVariant();
    }
    const QDate d(v[0], v[1], v[2]);
    // A year below 100 is refused even where the calendar would accept it, and BRDateValue keeps
    // the same limit.
    if (!d.isValid() || v[0] < 100)
        return QVariant();
    return d;
}

// The start counts from 1, so start 4 and width 8 take characters 4 to 11. Blanks are kept, which
// matters to the importers that compare and store fields unchanged.
QString Field(const QString& line, int start, int width)
{
    // A line that ends before the field gives an empty text, never a Null.
    const QString field = line.mid(start - 1, width);
    return field.isNull() ? QStringLiteral("") : field;
}

// Must give the same result as ConvBRDate followed by DateValue, since both ways serve the same
// fields; a change to the rules there belongs here too.
QVariant BRDateValue(QStringView field, const QString& defaultDate)
{
    // Eight digits, the common case, are read as they stand; anything else takes the general way.
    if (field.size() == 8) {
        int d[8];
        bool digits = true;
        // Stops at the first character that is no digit and leaves the rest of d unset, so d may
        // be read only when digits is still true.
        for (int i = 0; i < 8 && digits; ++i) {
            const char16_t c = field.at(i).unicode();
            digits = c >= u'0' && c <= u'9';
            d[i] = c - u'0';
        }
        if (digits) {
            int year = d[4] * 1000 + d[5] * 100 + d[6] * 10 + d[7];
            const int month = d[2] * 10 + d[3], day = d[0] * 10 + d[1];
            // Eight zeros take the default, as in ConvBRDate. Eight blanks fail the digit test and
            // reach their default by the general way below.
            if (year == 0 && month == 0 && day == 0)
                return DateValue(defaultDate);
            if (year == 9999)
                return QDate(9999, 12, 31);
            if (year > 2500)
                year -= 543;
            const QDate date(year, month, day);
            if (year < 100 || !date.isValid())
                return QVariant();
            return date;
        }
    }
    return DateValue(ConvBRDate(text(field), defaultDate));
}

// The line holds the code in 1 to 3, the name in 4 to 38, the two dates in 39 to 54 and the stamp
// in 55 to 60. A new row gets the stamp as it stands, an updated one the trimmed stamp, which is
// why the single statement binds it twice.
void ImportRfuntLine(platform::Connection& ref, const QString& line, LineCounts& counts)
{
    const QString code = text(trimmedView(fieldView(line, 1, 3)));
    const QVariant str = BRDateValue(fieldView(line, 39, 8), QStringLiteral("1999/01/01"));
    const QVariant fin = BRDateValue(fieldView(line, 47, 8), QStringLiteral("2010/12/31"));
    const QString name = unitName(fieldView(line, 4, 35), counts);
    const QStringView stamp = fieldView(line, 55, 6);
    if (ref.Kind() == platform::DbKind::Sqlite) {
        // One statement: a new code is inserted, a known one (the key compares without letter
        // case) has its name, dates and trimmed stamp replaced.
        ref.Execute(QStringLiteral("insert into rfunt (g_unitc,g_unitn,str_date,fin_date,cre_ame) values (?,?,?,?,?) "
                                   "on conflict(g_unitc) do update set g_unitn=excluded.g_unitn,"
                                   "str_date=excluded.str_date,fin_date=excluded.fin_date,cre_ame=?"),
                    {code, name, str, fin, text(stamp), text(trimmedView(stamp))});
    } else if (exists(ref, QStringLiteral("select * from rfunt where g_unitc=?"), {code})) {
        // Here the code is the last parameter, after the new values, unlike in the insert.
        ref.Execute(QStringLiteral("update rfunt set g_unitn=?,str_date=?,fin_date=?,cre_ame=? where g_unitc=?"),
                    {name, str, fin, text(trimmedView(stamp)), code});
    } else {
        ref.Execute(QStringLiteral("insert into rfunt (g_unitc,g_unitn,str_date,fin_date,cre_ame) values (?,?,?,?,?)"),
                    {code, name, str, fin, text(stamp)});
    }
    // Counts lines written, not different codes: a code that comes twice in the file adds two, and
    // the later line's values remain.
    ++counts.rows;
}

// Also false for an empty line, whose field is empty.
bool IsRfpkgLine(const QString& line) { return !fieldView(line, 1, 2).trimmed().isEmpty(); }

void ImportRfpkgLine(platform::Connection& ref, const QString& line, LineCounts& counts)
{
    const QString code = text(trimmedView(fieldView(line, 1, 2)));
    const QString name = unitName(fieldView(line, 3, 130), counts);
    // The line carries no dates, so all package units get this fixed period, and an update sets it
    // again.
    const QDate str(2013, 1, 1), fin(2029, 12, 31);
    if (ref.Kind() == platform::DbKind::Sqlite) {
        // The conflict clause needs a unique key on g_unitc. The other databases take two steps
        // below, a lookup and then an update or insert.
        ref.Execute(QStringLiteral("insert into rfpkg (g_unitc,g_unitn,str_date,fin_date) values (?,?,?,?) "
                                   "on conflict(g_unitc) do update set g_unitn=excluded.g_unitn,"
                                   "str_date=excluded.str_date,fin_date=excluded.fin_date"),
                    {code, name, str, fin});
    } else if (exists(ref, QStringLiteral("select * from rfpkg where g_unitc=?"), {code})) {
        ref.Execute(QStringLiteral("update rfpkg set g_unitn=?,str_date=?,fin_date=? where g_unitc=?"),
                    {name, str, fin, code});
    } else {
        ref.Execute(QStringLiteral("insert into rfpkg (g_unitc,g_unitn,str_date,fin_date) values (?,?,?,?)"),
                    {code, name, str, fin});
    }
    ++counts.rows;
}

void ImportRftrsLine(platform::Connection& ref, const QString& line, LineCounts& counts)
{
    // The defaults are chosen here because YearRuleDate has none. They apply to eight blanks; a
    // line that ends before the field gives an empty text and so a null date.
    const QString strField = Field(line, 314, 8), finField = Field(line, 322, 8);
    const QString blanks(8, QLatin1Char(' '));
    const QVariant str = DateValue(strField == blanks ? QStringLiteral("1999/01/01") : YearRuleDate(strField, false));
    const QVariant fin = DateValue(finField == blanks ? QStringLiteral("9999/12/31") : YearRuleDate(finField, true));
    const QString tarCl = Field(line, 1, 7), tarSt = Field(line, 8, 3);
    // The key fields are compared with their blanks, exactly as the insert below stores them;
    // trimming one side alone would leave the old row beside the new one.
    ref.Execute(QStringLiteral("delete from rftrs where tar_cl=? and tar_st=?"), {tarCl, tarSt});
    ref.Execute(
        QStringLiteral("insert into rftrs (tar_cl,tar_st,g_unit,des1,des2,des3,des4,des5,str_date,fin_date,cre_ame) "
                       "values (?,?,?,?,?,?,?,?,?,?,?)"),
        {tarCl, tarSt, Field(line, 11, 3), Field(line, 14, 60), Field(line, 74, 60), Field(line, 134, 60),
         Field(line, 194, 60), Field(line, 254, 60), str, fin, Field(line, 330, 6)});
    ++counts.rows;
}

// The tariff code alone is the key, so of several lines with one code the last remains. Characters
// 9 to 13 are not read.
void ImportRftrcLine(platform::Connection& ref, const QString& line, LineCounts& counts)
{
    const QString tarCl = Field(line, 1, 7);
    ref.Execute(QStringLiteral("delete from rftrc where tar_cl=?"), {tarCl});
    ref.Execute(QStringLiteral("insert into rftrc (tar_cl,com_ind,str_date,fin_date,cre_ame) values (?,?,?,?,?)"),
                {tarCl, Field(line, 8, 1), DateValue(YearRuleDate(Field(line, 14, 8), true)),
                 DateValue(YearRuleDate(Field(line, 22, 8), true)), Field(line, 30, 6)});
    ++counts.rows;
}

// The three dates fill 233 to 256 without a gap. Blank ones become null values, as there are no
// defaults as in ImportRftrsLine.
void ImportRfpmgLine(platform::Connection& ref, const QString& line, LineCounts& counts)
{
    const QString tarCl = Field(line, 1, 7);
    ref.Execute(QStringLiteral("delete from rfpmg where tar_cl=?"), {tarCl});
    // The creation stamp stands directly after the last date, as in the other files.
    ref.Execute(QStringLiteral("insert into rfpmg (tar_cl,tar_st,goodtype,permit_iss,g_des1,g_des2,g_des3,g_des4,"
                               "ann_no,ann_date,str_date,fin_date,cre_ame) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {tarCl, Field(line, 8, 3), Field(line, 11, 2), Field(line, 13, 10), Field(line, 23, 50),
                 Field(line, 73, 50), Field(line, 123, 50), Field(line, 173, 50), Field(line, 223, 10),
                 DateValue(YearRuleDate(Field(line, 233, 8), true)), DateValue(YearRuleDate(Field(line, 241, 8), true)),
                 DateValue(YearRuleDate(Field(line, 249, 8), true)), Field(line, 257, 6)});
    ++counts.rows;
}

// Brings the rate to the scale the table uses: a field of "28.5" is stored as 0.285 for JPY and as
// 0.0285 for IDR, and unchanged for other codes. A field that is no number throws whatever the
// code.
double ExchangeRate(const QString& currCode, const QString& rateField)
{
    const double rate = number(rateField, "exch_r");
    // The rate table matches its codes without regard to letter case; so does the scale.
    if (currCode.compare(QLatin1String("JPY"), Qt::CaseInsensitive) == 0)
        return rate / 100.0;
    if (currCode.compare(QLatin1String("IDR"), Qt::CaseInsensitive) == 0)
        return rate / 1000.0;
    return rate;
}

void ImportRficuLine(platform::Connection& ref, const QString& line, LineCounts& counts)
{
    const QString code = Field(line, 1, 3);
    const QVariant str = DateValue(YearRuleDate(Field(line, 4, 8), false));
    const QVariant fin = DateValue(YearRuleDate(Field(line, 12, 8), false));
    // Worked out before the delete, so a bad rate throws while the old row is still in place.
    const double rate = ExchangeRate(code, Field(line, 20, 11));
    // The rate of the same start replaced: a delete that finds no row changes nothing.
    ref.Execute(QStringLiteral("delete from rficu where curr_code=? and str_date=?"), {code, str});
    ref.Execute(QStringLiteral("insert into rficu (curr_code,str_date,fin_date,exch_r,cre_ame) values (?,?,?,?,?)"),
                {code, str, fin, rate, Field(line, 31, 6)});
    ++counts.rows;
}

// The four parameters come in the order name, voyage, call sign and arrival date, and
// ImportCvvslLine's key list must keep it.
QString DeleteOneVesselCallSql(const platform::Dialect& dialect)
{
    const QString match = QStringLiteral("vslnme=? and voynum=? and callsign=? and dtearv=?");
    switch (dialect.kind()) {
    // A limit directly on a delete is an optional feature of SQLite, so the inner select picks one
    // rowid. When nothing matches it yields null and no row is deleted.
    case platform::DbKind::Sqlite:
        return QStringLiteral("delete from cvvsl where rowid=(select rowid from cvvsl where %1 limit 1)").arg(match);
    case platform::DbKind::MsSql: return QStringLiteral("delete top (1) from cvvsl where %1").arg(match);
    case platform::DbKind::Oracle:
        return QStringLiteral("delete from cvvsl where rowid=(select rowid from cvvsl where %1 and rownum=1)")
            .arg(match);
    default:
        // Access has no row limit on a delete: every matching row goes.
        return QStringLiteral("delete from cvvsl where %1").arg(match);
    }
}

void ImportCvvslLine(platform::Connection& ref, const QString& line, LineCounts& counts)
{
    // These dates already stand as year, month, day and go straight to DateValue, with no
    // Buddhist-era subtraction.
    const QVariantList key{Field(line, 1, 35), Field(line, 36, 10), Field(line, 46, 7), DateValue(Field(line, 53, 8))};
    // The order is that of the column list in the insert, 21 values in all. Any number field that
    // does not convert throws while the list is being built, before a row is deleted.
    const QVariantList values{key[0],
                              key[1],
                              key[2],
                              key[3],
                              DateValue(Field(line, 61, 8)),
                              Field(line, 69, 2),
                              Field(line, 71, 2),
                              Field(line, 73, 13),
                              Field(line, 86, 5),
                              Field(line, 91, 5),
                              Field(line, 96, 5),
                              Field(line, 101, 4),
                              number(Field(line, 105, 4), "numbno"),
                              number(Field(line, 109, 8), "npk"),
                              Field(line, 117, 3),
                              number(Field(line, 120, 5), "totctr"),
                              number(Field(line, 125, 7), "netreg"),
                              number(Field(line, 132, 15), "wgtgrt"),
                              Field(line, 147, 3),
                              number(Field(line, 150, 15), "wgtded"),
                              Field(line, 165, 35)};
    // Takes away one row for the one about to be added: where the table holds two rows of this
    // key, two remain afterwards, except on Access, where both go and one is left.
    ref.Execute(DeleteOneVesselCallSql(ref.dialect()), key);
    ref.Execute(
        QStringLiteral("insert into cvvsl (vslnme,voynum,callsign,dtearv,dteshd,natcty,ctyogn,shpcde,potfir,potdis,"
                       "potlas,potldg,numbno,npk,untpck,totctr,netreg,wgtgrt,wgtunt,wgtded,nmecap) "
                       "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        values);
    ++counts.rows;
}

}  // namespace refdownload
