#include "decl/AnswerRule.h"

#include <algorithm>
#include <numeric>

namespace AnswerRule {
namespace {

const QString kAccepted = QStringLiteral("SDCA");

// A group with what places it: the last document handed over when its first answer was read, and
// the user's word.
struct Placed {
    Group group;
    int bound = 0;
    int word = 0;
};

// The groups' documents among `seqs` (ascending). A group finds its own document when one is left
// for it after those of the groups before it, within its bound; a further one goes with the group
// before it (`extras` counts them).
struct Solved {
    QVector<QVector<int>> docs;
    int extras = 0;
    bool wordSetAside = false;
};

Solved solve(const QVector<int>& seqs, const QVector<Placed>& groups)
{
    const int n = int(seqs.size());
    Solved s;
    s.docs.resize(groups.size());
    const auto indexOf = [&](int bound) {
        return int(std::upper_bound(seqs.begin(), seqs.end(), bound) - seqs.begin()) - 1;
    };
    QVector<int> own;                      // the groups with a document of their own
    QVector<int> host(groups.size(), -1);  // the group a further answer goes with
    QVector<int> lo, hi;
    for (int i = 0; i < groups.size(); ++i) {
        const int highest = std::min(indexOf(groups.at(i).bound), n - 1);
        const int next = own.isEmpty() ? 0 : lo.last() + 1;
        if (next > highest) {
            ++s.extras;
            host[i] = own.isEmpty() ? -1 : own.last();
            continue;
        }
        own << i;
        lo << next;
        hi << highest;
    }
    // A group leaves room for the groups after it.
    for (int k = int(own.size()) - 2; k >= 0; --k)
        hi[k] = std::min(hi.at(k), hi.at(k + 1) - 1);
    // The user's word where the answers leave room for it.
    for (int k = 0; k < own.size(); ++k) {
        const int word = groups.at(own.at(k)).word;
        if (word == 0)
            continue;
        const int at = int(std::find(seqs.begin(), seqs.end(), word) - seqs.begin());
        if (at < lo.at(k) || at > hi.at(k)) {
            s.wordSetAside = true;
            continue;
        }
        lo[k] = hi[k] = at;
        for (int j = k + 1; j < own.size(); ++j)
            lo[j] = std::max(lo.at(j), lo.at(j - 1) + 1);
        for (int j = k - 1; j >= 0; --j)
            hi[j] = std::min(hi.at(j), hi.at(j + 1) - 1);
    }
    for (int k = 0; k < own.size(); ++k)
        for (int d = lo.at(k); d <= hi.at(k); ++d)
            s.docs[own.at(k)] << seqs.at(d);
    for (int i = 0; i < groups.size(); ++i)
        if (host.at(i) >= 0)
            s.docs[i] = s.docs.at(host.at(i));
    return s;
}

// The answers in customs' order, those of one second together (a stamp naming no moment: alone,
// after the others).
QVector<Placed> grouped(const QVector<Answer>& answers)
{
    QVector<int> order(answers.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const QDateTime& x = answers.at(a).made;
        const QDateTime& y = answers.at(b).made;
        if (x.isValid() != y.isValid())
            return x.isValid();
        return x.isValid() && x < y;
    });
    QVector<Placed> groups;
    for (const int i : order) {
        const Answer& a = answers.at(i);
        // A rejection and an acceptance of one second: one answer. Two of one type are two.
        bool sameMoment = false;
        if (!groups.isEmpty() && a.made.isValid()) {
            const QDateTime& first = answers.at(groups.last().group.answers.first()).made;
            sameMoment = first.isValid() && first.toSecsSinceEpoch() == a.made.toSecsSinceEpoch();
            for (const int other : groups.last().group.answers)
                sameMoment = sameMoment && answers.at(other).msgType != a.msgType;
        }
        if (!sameMoment)
            groups.append({{}, a.bound, a.word});
        Placed& p = groups.last();
        p.group.answers << i;
        p.bound = std::min(p.bound, a.bound);
        if (a.word != 0)
            p.word = a.word;
        if (p.group.standing < 0 || a.msgType == kAccepted || answers.at(p.group.standing).msgType != kAccepted)
            p.group.standing = i;
    }
    return groups;
}

}  // namespace

int Assignment::standingOn(int seq) const
{
    int standing = -1;
    for (const Group& g : groups)
        if (g.doc() == seq)
            standing = g.standing;
    return standing;
}

Assignment Assign(const QVector<Doc>& docs, const QVector<Answer>& answers)
{
    QVector<Placed> groups = grouped(answers);
    QVector<int> seqs, doubtful;
    for (const Doc& d : docs)
        (d.doubtful ? doubtful : seqs) << d.seq;
    std::sort(seqs.begin(), seqs.end());
    std::sort(doubtful.begin(), doubtful.end());
    Solved solved = solve(seqs, groups);
    // More answers than documents: the evidence takes back a document the marks called not gone,
    // oldest first, where it gives a further answer a document of its own.
    for (const int seq : std::as_const(doubtful)) {
        if (solved.extras == 0)
            break;
        QVector<int> more = seqs;
        more.insert(std::upper_bound(more.begin(), more.end(), seq), seq);
        Solved tried = solve(more, groups);
        if (tried.extras < solved.extras) {
            seqs = more;
            solved = tried;
        }
    }
    Assignment result;
    result.wordSetAside = solved.wordSetAside;
    for (int i = 0; i < groups.size(); ++i) {
        Group g = groups.at(i).group;
        g.docs = solved.docs.at(i);
        if (g.docs.size() == 1) {
            // Told when its document was the last that went when it was read.
            const auto last = std::upper_bound(seqs.begin(), seqs.end(), groups.at(i).bound);
            g.told = last != seqs.begin() && *(last - 1) == g.docs.first();
            if (g.told)
                result.statusGroup = i;
        }
        if (g.held() && result.heldGroup < 0)
            result.heldGroup = i;
        result.groups << g;
    }
    for (const Group& g : std::as_const(result.groups))
        if (g.doc() != 0 && answers.at(g.standing).msgType == kAccepted)
            result.figuresDoc = g.doc();
    return result;
}

Changes Apply(const Assignment& assignment, const QVector<Answer>& answers, const Applied& applied)
{
    Changes changes;
    // Each answer of a told group is told once; its standing answer last among those told together.
    for (const Group& g : assignment.groups) {
        if (!g.told)
            continue;
        for (const int a : g.answers)
            if (a != g.standing && !applied.told.value(a))
                changes.tell << a;
        if (!applied.told.value(g.standing))
            changes.tell << g.standing;
    }
    if (!changes.tell.isEmpty() && assignment.statusGroup >= 0)
        changes.accepted = answers.at(assignment.groups.at(assignment.statusGroup).standing).msgType == kAccepted;
    if (assignment.figuresDoc != 0 && assignment.figuresDoc != applied.figuresDoc)
        changes.writeBack = assignment.figuresDoc;
    return changes;
}

}  // namespace AnswerRule
