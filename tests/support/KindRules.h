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
        {
            // A compare with an empty text matches nothing (it is Null) unless the Null is asked too.
            static const QRegularExpression empty(QStringLiteral("([\\w.]+)\\s*(=|<>|!=)\\s*''"));
            for (QRegularExpressionMatchIterator it = empty.globalMatch(t); it.hasNext();) {
                const QString column = it.next().captured(1);
                if (!t.contains(column + QStringLiteral(" is null"))
                    && !t.contains(column + QStringLiteral(" is not null")))
                    faults << QStringLiteral("a compare of %1 with an empty text").arg(column);
            }
        }
        fault(has("with\\s*\\(\\s*nolock"), "with (nolock)");
        break;
    case DbKind::Access:
        fault(!EverySelectNamesATable(t), "a select that names no table");
        fault(has("\\b(coalesce|nvl)\\s*\\("), "coalesce (none on this kind)");
        fault(has("\\bcase\\s+when\\b"), "case (none on this kind)");
        fault(has("\\|\\|"), "|| (& joins texts)");
        fault(has("\\bvalues\\s*\\([^()]*\\)\\s*,\\s*\\("), "several rows of values");
        fault(has("\\b(substr|substring|length|upper|lower)\\s*\\("), "a text function of another kind");
        fault(has("\\bmerge\\b"), "merge");
        break;
    case DbKind::MsSql:
        fault(has("\\|\\|"), "|| (+ joins texts)");
        fault(has("\\b(nvl|substr|length)\\s*\\("), "a function of another kind");
        fault(has("\\bfrom\\s+dual\\b"), "dual");
        break;
    default: break;
    }
    faults.removeDuplicates();
    return faults;
}

}  // namespace testing_support
