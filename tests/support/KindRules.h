#pragma once
// The rules of each server database kind a statement text must keep, as read from the text alone
// (no server runs here): what a kind lacks or takes otherwise. A statement is checked with its
// quoted texts blanked, so that a word inside a value does not count.
#include "platform/Dialect.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace testing_support {

// The statement lower-cased, each quoted text replaced by '' (an empty text stays '').
inline QString KindRulesText(const QString& sql)
{
    QString out;
    out.reserve(sql.size());
    bool quoted = false;
    QString body;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c != QLatin1Char('\'')) {
            if (quoted)
                body += c;
            else
                out += c.toLower();
            continue;
        }
        if (quoted && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('\'')) {
            body += c;
            ++i;
            continue;
        }
        if (quoted) {
            out += body.isEmpty() ? QStringLiteral("''") : QStringLiteral("'x'");
            body.clear();
        }
        quoted = !quoted;
    }
    return out.simplified();
}

// Whether every select of the text names a table at its own level of parentheses.
inline bool EverySelectNamesATable(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("\\b(select|from)\\b|[()]"));
    QVector<int> open;  // per depth: selects without their from yet
    open.resize(1);
    for (QRegularExpressionMatchIterator it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured(0);
        if (w == QLatin1String("(")) {
            open.append(0);
        } else if (w == QLatin1String(")")) {
            if (open.size() > 1) {
                if (open.last() > 0)
                    return false;
                open.removeLast();
            }
        } else if (w == QLatin1String("select")) {
            ++open.last();
        } else if (open.last() > 0) {
            --open.last();
        }
    }
    return open.first() == 0;
}

// The clause a place of the text belongs to: the nearest clause word before it at its own level
// of parentheses ("" when none).
inline QString ClauseAt(const QString& text, qsizetype at)
{
    static const QRegularExpression clause(
        QStringLiteral("\\b(select|from|join|on|where|group|order|having|set|values|into|update|union)\\b"));
    int depth = 0;
    QString found;
    qsizetype i = at;
    while (--i >= 0) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(')')) {
            ++depth;
        } else if (c == QLatin1Char('(')) {
            if (depth == 0)
                return found;
            --depth;
        } else if (depth == 0 && c.isLetter()
                   && (i == 0 || !(text.at(i - 1).isLetterOrNumber() || text.at(i - 1) == u'_'))) {
            const QRegularExpressionMatch m =
                clause.match(text, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch())
                return m.captured(1);
        }
    }
    return found;
}

// Whether a name is given with `as` to a table or a select among a from clause's tables.
inline bool TableAliasWithAs(const QString& text)
{
    static const QRegularExpression as(QStringLiteral("(\\w|\\))\\s+as\\s+\\w"));
    for (QRegularExpressionMatchIterator it = as.globalMatch(text); it.hasNext();) {
        const QString clause = ClauseAt(text, it.next().capturedStart());
        if (clause == QLatin1String("from") || clause == QLatin1String("join"))
            return true;
    }
    return false;
}

// Whether two joins follow each other at one level of parentheses (the kind that wants each join
// but the last inside parentheses of its own).
inline bool JoinsWithoutParentheses(const QString& text)
{
    static const QRegularExpression join(QStringLiteral("\\bjoin\\b"));
    QVector<int> joins{0};  // per depth: the joins since it opened
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = join.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        for (qsizetype i = from; i < m.capturedStart(); ++i) {
            if (text.at(i) == QLatin1Char('('))
                joins.append(0);
            else if (text.at(i) == QLatin1Char(')') && joins.size() > 1)
                joins.removeLast();
        }
        from = m.capturedEnd();
        if (++joins.last() > 1)
            return true;
    }
    return false;
}

// What a statement breaks of a server kind's rules, one line a fault; empty when it keeps them.
inline QStringList KindFaults(platform::DbKind kind, const QString& sql)
{
    using platform::DbKind;
    const QString t = KindRulesText(sql);
    QStringList faults;
    const auto has = [&](const char* pattern) {
        return QRegularExpression(QLatin1String(pattern)).match(t).hasMatch();
    };
    const auto fault = [&](bool broken, const char* what) {
        if (broken)
            faults << QLatin1String(what);
    };
    // A date written as a text in the statement (what the kind reads by its own settings, if at all).
    const auto dateAsText = [&] {
        static const QRegularExpression date(
            QStringLiteral("(to_date\\s*\\(\\s*)?'\\d{4}[-/]\\d\\d?[-/]\\d\\d?([ t]\\d\\d?:\\d\\d(:\\d\\d)?)?'"),
            QRegularExpression::CaseInsensitiveOption);
        for (QRegularExpressionMatchIterator it = date.globalMatch(sql); it.hasNext();)
            if (it.next().captured(1).isEmpty())
                return true;
        return false;
    };
    // A transaction's opening, end or savepoint: each kind words them its own way.
    if (has("^(begin|commit|rollback|savepoint|save|release|end)\\b") && !has("^begin\\b.*\\bend\\b")) {
        fault(has("^begin\\s+(immediate|deferred|exclusive)\\b"), "begin immediate (the embedded kind's)");
        fault(has("^end\\b"), "end (the embedded kind's end of a transaction)");
        fault(has("^release\\b"), "release (a savepoint stays until its transaction ends)");
        switch (kind) {
        case DbKind::Oracle:
            fault(has("^save\\b"), "save transaction (savepoint on this kind)");
            fault(has("^rollback\\s+tran"), "rollback transaction (rollback to savepoint on this kind)");
            fault(has("^begin(\\s+(tran|transaction|work))?\\s*;?$"),
                  "begin (a block on this kind; a transaction begins by itself)");
            break;
        case DbKind::MsSql:
            fault(has("^savepoint\\b"), "savepoint (save transaction on this kind)");
            fault(has("^rollback\\s+(work\\s+)?to\\b"), "rollback to (rollback transaction on this kind)");
            break;
        case DbKind::Access:
            fault(has("^(savepoint|save)\\b") || has("^rollback\\s+to\\b") || has("^rollback\\s+tran\\w*\\s+\\w"),
                  "a savepoint (none on this kind)");
            break;
        default: break;
        }
        faults.removeDuplicates();
        return faults;
    }
    // The embedded kind's own words.
    fault(has("\\blimit\\s+\\d"), "limit (the embedded kind's first rows)");
    fault(has("\\bif\\s+not\\s+exists\\b"), "if not exists");
    fault(has("\\binsert\\s+or\\b"), "insert or");
    fault(has("^pragma\\b"), "pragma");
    fault(has("\\b(ifnull|group_concat|strftime|julianday|printf)\\s*\\("), "a function of the embedded kind");
    fault(has("\\bcollate\\s+nocase\\b"), "collate nocase");
    switch (kind) {
    case DbKind::Oracle:
        fault(!EverySelectNamesATable(t), "a select that names no table");
        fault(has("\\btop\\s+\\d"), "top");
        fault(has("\\bvalues\\s*\\([^()]*\\)\\s*,\\s*\\("), "several rows of values");
        fault(has("\\b(coalesce|nvl)\\s*\\([^()]*,\\s*''\\s*\\)"), "an empty text for a Null (it is Null)");
        fault(has("\\|\\|\\s*''|''\\s*\\|\\|"), "an empty text joined");
        fault(has("^\\s*insert\\b.*''") || has("\\bset\\b.*=\\s*''"), "an empty text stored (it is Null)");
        {
            // A compare with an empty text matches nothing (it is Null) unless the Null is asked too.
            static const QRegularExpression empty(
                QStringLiteral("(([\\w.]+)|\\S)\\s*(=|<>|!=|<|>)\\s*''|''\\s*(=|<>|!=|<|>)|\\bin\\s*\\([^()]*''"));
            for (QRegularExpressionMatchIterator it = empty.globalMatch(t); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                if (ClauseAt(t, m.capturedStart()) == QLatin1String("set"))
                    continue;
                const QString column = m.captured(2);
                if (column.isEmpty()
                    || (!t.contains(column + QStringLiteral(" is null"))
                        && !t.contains(column + QStringLiteral(" is not null"))))
                    faults << QStringLiteral("a compare with an empty text (it is Null)");
            }
        }
        fault(has("with\\s*\\(\\s*nolock"), "with (nolock)");
        fault(TableAliasWithAs(t), "as before a table's name");
        fault(has("\\b(size|level|comment|uid|file|mode|session|access|resource|successful|online|offline|user|"
                  "validate|share|synonym|trigger|exclusive|identified|audit|cluster|option|minus)\\b"),
              "a reserved word as a name");
        fault(has("\\b[a-z_][a-z0-9_$#]{30,}\\b"), "a name over 30 characters");
        fault(has("\\b(isnull|len|getdate|charindex|datediff|dateadd|iif|nz|datalength)\\s*\\("),
              "a function of another kind");
        fault(has("\\b(true|false)\\b"), "a boolean literal");
        fault(dateAsText(), "a date written as a text");
        break;
    case DbKind::Access:
        fault(!EverySelectNamesATable(t), "a select that names no table");
        fault(has("\\b(coalesce|nvl)\\s*\\("), "coalesce (none on this kind)");
        fault(has("\\bcase\\s+when\\b"), "case (none on this kind)");
        fault(has("\\|\\|"), "|| (& joins texts)");
        fault(has("\\bvalues\\s*\\([^()]*\\)\\s*,\\s*\\("), "several rows of values");
        fault(has("\\b(substr|substring|length|upper|lower|cast|getdate|charindex)\\s*\\("),
              "a function of another kind");
        fault(has("\\bmerge\\b"), "merge");
        fault(JoinsWithoutParentheses(t), "joins without parentheses");
        fault(has("(?<!inner |left |right |outer )\\bjoin\\b"), "a join of no side");
        fault(has("\\bcount\\s*\\(\\s*distinct\\b"), "count(distinct)");
        fault(has("\\bvalues\\s*\\([^)]*\\bselect\\b"), "a select among the values");
        fault(dateAsText(), "a date written as a text (#yyyy/mm/dd#)");
        break;
    case DbKind::MsSql:
        fault(has("\\|\\|"), "|| (+ joins texts)");
        fault(has("\\b(nvl|substr|length|to_date|to_char|iif|nz)\\s*\\("), "a function of another kind");
        fault(has("\\bfrom\\s+dual\\b"), "dual");
        fault(has("\\b(true|false)\\b"), "a boolean literal");
        fault(has("\\brownum\\b"), "rownum");
        break;
    default: break;
    }
    faults.removeDuplicates();
    return faults;
}

}  // namespace testing_support
