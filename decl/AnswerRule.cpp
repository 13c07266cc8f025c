#include "decl/AnswerRule.h"

#include <QHash>
#include <QTimeZone>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace AnswerRule {
namespace {

const QString kAccepted = QStringLiteral("SDCA");

// A group with what places it: the last document handed over when its first answer was read, and
// the user's word.
struct Placed {
    Group group;
    int bound = 0;
    int word = 0;
    bool wordsClash = false;  // its answers carry the user's words for different documents
    int wordRead = 0;         // the answers read when the word was given (0: every one)
    bool accepts = false;     // one of its answers is customs' acceptance
};

// An answer joined to a group: its acceptance, and the user's word (a word for another document
// than the group's makes the group one no place keeps).
void joinWord(Placed& p, const Answer& a)
{
    p.accepts = p.accepts || a.msgType == kAccepted;
    if (a.word == 0)
        return;
    p.wordsClash = p.wordsClash || (p.word != 0 && p.word != a.word);
    p.word = a.word;
    p.wordRead = a.wordRead;
}

// The answer `i` as a group of its own.
Placed aloneOf(const QVector<Answer>& answers, int i)
{
    Placed alone{{}, answers.at(i).bound, 0};
    joinWord(alone, answers.at(i));
    alone.group.answers << i;
    alone.group.standing = i;
    return alone;
}

// What the weighing in hand costs, where the caller counts it (Assign's Weighing).
thread_local Weighing* tWeighing = nullptr;

void countOrder()
{
    if (tWeighing)
        ++tWeighing->orders;
}

void countStep()
{
    if (tWeighing)
        ++tWeighing->steps;
}

// The groups' documents among `seqs` (ascending). A group finds its own document when one is left
// for it after those of the groups before it, within its bound; a further one goes with the group
// before it (`extras` counts them).
struct Solved {
    QVector<QVector<int>> docs;
    int extras = 0;
    QVector<bool> extra;  // per group: it goes with the group before it
    bool wordSetAside = false;
};

Solved solve(const QVector<int>& seqs, const QVector<Placed>& groups)
{
    const int n = int(seqs.size());
    Solved s;
    s.docs.resize(groups.size());
    s.extra.resize(groups.size());
    const auto indexOf = [&](int bound) {
        return int(std::upper_bound(seqs.begin(), seqs.end(), bound) - seqs.begin()) - 1;
    };
    // Scratch arrays as plain vectors: read and written in place, never shared.
    std::vector<int> own;                              // the groups with a document of their own
    std::vector<int> host(size_t(groups.size()), -1);  // the group a further answer goes with
    std::vector<int> lo, hi;
    own.reserve(groups.size());
    lo.reserve(groups.size());
    hi.reserve(groups.size());
    // Each group's bound as a document index, and its first answer, found once.
    std::vector<int> boundAt(size_t(groups.size())), firstAnswer(size_t(groups.size()));
    for (int i = 0; i < groups.size(); ++i) {
        boundAt[i] = indexOf(groups.at(i).bound);
        const QVector<int>& answers = groups.at(i).group.answers;
        firstAnswer[i] =
            answers.isEmpty() ? std::numeric_limits<int>::max() : *std::min_element(answers.begin(), answers.end());
    }
    // The latest first answer of a group: a word was given before some group was read when it is
    // no earlier than the answers read then.
    const int lastFirstAnswer = firstAnswer.empty() ? std::numeric_limits<int>::min()
                                                    : *std::max_element(firstAnswer.begin(), firstAnswer.end());
    // Customs answers the documents in order: a group is of no later document than those after it
    // may be of.
    std::vector<int> highestOf(size_t(groups.size()));
    for (int i = int(groups.size()) - 1; i >= 0; --i) {
        highestOf[i] = std::min(boundAt.at(i), n - 1);
        if (i + 1 < groups.size())
            highestOf[i] = std::min(highestOf.at(i), highestOf.at(i + 1));
    }
    // The further answers of the groups `in` that leave a document accepted and then rejected (a
    // rejection going with the document of the group before it, an acceptance among that document's
    // answers), the group `w` bound to the document index `at` where w >= 0 (-1: that place fits no
    // order). A document rejected again, or accepted after its rejection, is as customs may answer.
    // The groups `in`, with the highest document index each may be of among them, and their
    // further answers without a bound word (furtherAmong(.., -1, -1)), counted once.
    // The walk through the groups `in` keeps, before each group, the further answers counted, the
    // next document index and whether the document of the group before has an acceptance; the walk
    // without a bound word is kept whole (`base`), so that a walk binding one group starts from it
    // at that group and rejoins it where its state is the same again.
    struct Walk {
        int count = 0;
        int next = 0;
        bool accepted = false;
    };
    struct Among {
        std::vector<char> in;
        std::vector<int> highest;
        std::vector<Walk> base;  // per group, before it; the last one after every group
    };
    const auto step = [&](const Among& among, Walk& walk, int j) {
        if (walk.next > among.highest.at(j)) {
            walk.count += walk.accepted && !groups.at(j).accepts ? 1 : 0;
            walk.accepted = walk.accepted || groups.at(j).accepts;
        } else {
            ++walk.next;
            walk.accepted = groups.at(j).accepts;
        }
    };
    const auto amongOf = [&](std::vector<char> in) {
        Among among{std::move(in), std::vector<int>(size_t(groups.size())),
                    std::vector<Walk>(size_t(groups.size()) + 1)};
        for (int j = int(groups.size()) - 1, low = n - 1; j >= 0; --j) {
            if (among.in.at(j))
                low = std::min(low, boundAt.at(j));
            among.highest[j] = low;
        }
        Walk walk;
        for (int j = 0; j < groups.size(); ++j) {
            among.base[j] = walk;
            if (among.in.at(j)) {
                countStep();
                step(among, walk, j);
            }
        }
        among.base.back() = walk;
        return among;
    };
    const auto furtherAmong = [&](const Among& among, int w, int at) {
        const std::vector<char>& in = among.in;
        if (!in.at(w))
            return among.base.back().count;
        Walk walk = among.base.at(w);
        countStep();
        if (walk.next > 0 && at == walk.next - 1) {
            walk.count += walk.accepted && !groups.at(w).accepts ? 1 : 0;
            walk.accepted = walk.accepted || groups.at(w).accepts;
        } else if (at < walk.next || at > among.highest.at(w)) {
            return -1;
        } else {
            walk.next = at + 1;
            walk.accepted = groups.at(w).accepts;
        }
        for (int j = w + 1; j < groups.size(); ++j) {
            const Walk& same = among.base.at(j);
            if (walk.next == same.next && walk.accepted == same.accepted)
                return walk.count + among.base.back().count - same.count;
            if (!in.at(j))
                continue;
            countStep();
            step(among, walk, j);
        }
        return walk.count;
    };
    const auto furtherOf = [](const Among& among) { return among.base.back().count; };
    // Whether customs' answers read after the user's word of the group `w` (for the document index
    // `at`) leave it no place: where the place the answers read before it give the word leaves no
    // document accepted and then rejected, and the later ones make one so (a later rejection left no
    // document of its own but one accepted before it). A word given once those answers were read
    // says what the user knows of them, and stands.
    std::optional<Among> all;
    QHash<int, Among> readBefore;  // by the answers read when a word was given: the groups read before
    const auto contradicted = [&](int w, int at) {
        const int read = groups.at(w).wordRead;
        if (read <= 0)
            return false;
        if (lastFirstAnswer < read)
            return false;
        if (!all)
            all = amongOf(std::vector<char>(size_t(groups.size()), 1));
        auto before = readBefore.find(read);
        if (before == readBefore.end()) {
            std::vector<char> in(size_t(groups.size()));
            for (int j = 0; j < groups.size(); ++j)
                in[j] = firstAnswer.at(j) < read;
            before = readBefore.insert(read, amongOf(std::move(in)));
        }
        const int withAll = furtherAmong(*all, w, at);
        const int withBefore = furtherAmong(*before, w, at);
        if (withAll < 0 || withBefore < 0)
            return false;
        return withAll - furtherOf(*all) > withBefore - furtherOf(*before);
    };
    // The user's word binds its answer's place: a group with a word takes that document, as its own
    // or, where the group before it has it, as a further answer of it; a word no document here
    // leaves room for, or one customs' later answers contradict, is set aside (a place no word fits
    // is weighed only where none fits).
    const auto wordAt = [&](int i) {
        const int word = groups.at(i).word;
        if (word == 0)
            return -1;
        const auto found = std::lower_bound(seqs.begin(), seqs.end(), word);
        return found != seqs.end() && *found == word ? int(found - seqs.begin()) : n;
    };
    std::vector<int> pin;  // per own group: the document index a word binds it to (-1: none)
    pin.reserve(groups.size());
    for (int i = 0; i < groups.size(); ++i) {
        countStep();
        s.wordSetAside = s.wordSetAside || groups.at(i).wordsClash;
        const int highest = highestOf.at(i);
        const int next = own.empty() ? 0 : lo.back() + 1;
        int at = wordAt(i);
        if (at >= 0 && at < n && contradicted(i, at)) {
            s.wordSetAside = true;
            at = -1;
        }
        if (at >= 0 && !own.empty() && at == lo.back()) {
            // Of the document of the group before it, again.
            if (pin.back() >= 0 && pin.back() != at)
                s.wordSetAside = true;
            pin.back() = at;
            ++s.extras;
            s.extra[i] = true;
            host[i] = own.back();
            continue;
        }
        if (next > highest) {
            s.wordSetAside = s.wordSetAside || groups.at(i).word != 0;
            ++s.extras;
            s.extra[i] = true;
            host[i] = own.empty() ? -1 : own.back();
            continue;
        }
        own.push_back(i);
        if (at >= next && at <= highest) {
            lo.push_back(at);
            pin.push_back(at);
        } else {
            s.wordSetAside = s.wordSetAside || groups.at(i).word != 0;
            lo.push_back(next);
            pin.push_back(-1);
        }
        hi.push_back(highest);
    }
    // A group leaves room for the groups after it.
    for (int k = int(own.size()) - 2; k >= 0; --k)
        hi[k] = std::min(hi.at(k), hi.at(k + 1) - 1);
    // The words where the answers leave room for them.
    for (int k = 0; k < int(own.size()); ++k) {
        const int at = pin.at(k);
        if (at < 0)
            continue;
        if (at < lo.at(k) || at > hi.at(k)) {
            s.wordSetAside = true;
            continue;
        }
        // Each group's lowest stays above the one before it, and its highest below the one after
        // it: the bounds move only as far as they are pushed.
        lo[k] = hi[k] = at;
        for (int j = k + 1; j < int(own.size()) && lo.at(j) <= lo.at(j - 1); ++j)
            lo[j] = lo.at(j - 1) + 1;
        for (int j = k - 1; j >= 0 && hi.at(j) >= hi.at(j + 1); --j)
            hi[j] = hi.at(j + 1) - 1;
    }
    for (int k = 0; k < int(own.size()); ++k)
        if (lo.at(k) <= hi.at(k))
            s.docs[own.at(k)] = QVector<int>(seqs.begin() + lo.at(k), seqs.begin() + hi.at(k) + 1);
    // Fewer answers than documents: the last document an answer may be of (a document handed over
    // after every answer was read owns none) may have been answered more than once while the answers
    // of earlier ones are still to come, so a group from which on every group may be of it (no word
    // naming another) may be of it.
    const int top = groups.isEmpty() ? -1 : highestOf.back();
    if (s.extras == 0 && top >= 0 && int(own.size()) < top + 1) {
        int from = int(own.size());
        while (from > 0 && highestOf.at(own.at(from - 1)) >= top && (pin.at(from - 1) < 0 || pin.at(from - 1) == top))
            --from;
        for (int k = from; k < int(own.size()); ++k)
            if (pin.at(k) < 0 && !s.docs.at(own.at(k)).contains(seqs.at(top)))
                s.docs[own.at(k)] << seqs.at(top);
    }
    for (int i = 0; i < groups.size(); ++i)
        if (host.at(i) >= 0)
            s.docs[i] = s.docs.at(host.at(i));
    return s;
}

// The answers `which` that name a moment, in customs' order, those of one second together.
QVector<Placed> grouped(const QVector<Answer>& answers, QVector<int> order)
{
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return answers.at(a).made < answers.at(b).made; });
    QVector<Placed> groups;
    for (const int i : std::as_const(order)) {
        const Answer& a = answers.at(i);
        // A rejection and an acceptance of one second: one answer. Two of one type are two.
        bool sameMoment = false;
        if (!groups.isEmpty()) {
            const QDateTime& first = answers.at(groups.last().group.answers.first()).made;
            sameMoment = first.toSecsSinceEpoch() == a.made.toSecsSinceEpoch();
            for (const int other : groups.last().group.answers)
                sameMoment = sameMoment && answers.at(other).msgType != a.msgType;
        }
        if (!sameMoment)
            groups.append({{}, a.bound, 0});
        Placed& p = groups.last();
        p.group.answers << i;
        p.bound = std::min(p.bound, a.bound);
        joinWord(p, a);
        if (p.group.standing < 0 || a.msgType == kAccepted || answers.at(p.group.standing).msgType != kAccepted)
            p.group.standing = i;
    }
    return groups;
}

// No place is weighed: each answer is held among the documents handed over before it was read,
// save where the user's word names one of them; no status is told and no figures are written back.
Assignment undecided(const QVector<Doc>& docs, const QVector<Placed>& groups)
{
    Assignment none;
    none.statusUnknown = true;
    for (const Placed& p : groups) {
        Group g = p.group;
        for (const Doc& d : docs)
            if (d.seq <= p.bound)
                g.docs << d.seq;
        std::sort(g.docs.begin(), g.docs.end());
        if (p.word != 0 && g.docs.contains(p.word))
            g.docs = {p.word};
        if (none.heldGroup < 0 && g.held())
            none.heldGroup = int(none.groups.size());
        none.groups << g;
    }
    return none;
}

// More documents the user's word called never reached than this, where the answers outnumber the
// others: which of them went is not weighed, and the answers are held.
constexpr int kMostDoubtful = 8;

// Which document each group is of, the groups given in customs' order; the documents taken back
// are not among those given. With `byWords`, which of the documents went is not weighed at all (too
// many were taken back to weigh each choice): an answer the user's word places is of that document,
// any other held among those customs' order leaves it.

Assignment assignOrdered(const QVector<Doc>& docs, const QVector<Placed>& groups, const QVector<Answer>& answers,
                         int* early = nullptr, bool byWords = false)
{
    QVector<int> seqs, doubtful;
    seqs.reserve(docs.size());
    for (const Doc& d : docs)
        (d.doubtful ? doubtful : seqs) << d.seq;
    std::sort(seqs.begin(), seqs.end());
    std::sort(doubtful.begin(), doubtful.end());
    Solved solved = solve(seqs, groups);
    // More answers than documents: the evidence takes back documents the user's word called never
    // reached where they give further answers documents of their own: as few further answers as
    // may be, the word kept where it may be, as few documents taken back as will do. Where several
    // choices of documents do that alike, an answer they place on different documents is held among
    // them: the evidence says one of them went, not which.
    QVector<QVector<int>> alike;  // the documents each choice counts as gone
    QVector<Solved> alikeSolved;
    bool wordsOnly = false;  // which documents went was not weighed
    if (byWords || (solved.extras > 0 && !doubtful.isEmpty())) {
        const auto better = [](const Solved& a, int aSize, const Solved& b, int bSize) {
            if (a.extras != b.extras)
                return a.extras < b.extras;
            if (a.wordSetAside != b.wordSetAside)
                return !a.wordSetAside;
            return aSize < bSize;
        };
        const auto same = [](const Solved& a, int aSize, const Solved& b, int bSize) {
            return a.extras == b.extras && a.wordSetAside == b.wordSetAside && aSize == bSize;
        };
        if (!byWords && doubtful.size() <= kMostDoubtful) {
            alike << seqs;
            alikeSolved << solved;
            int bestSize = 0;
            for (int mask = 1; mask < (1 << doubtful.size()); ++mask) {
                QVector<int> more = seqs;
                int size = 0;
                for (int j = 0; j < doubtful.size(); ++j)
                    if ((mask >> j) & 1) {
                        more.insert(std::upper_bound(more.begin(), more.end(), doubtful.at(j)), doubtful.at(j));
                        ++size;
                    }
                Solved tried = solve(more, groups);
                if (better(tried, size, alikeSolved.first(), bestSize)) {
                    alike = {more};
                    alikeSolved = {tried};
                    bestSize = size;
                } else if (same(tried, size, alikeSolved.first(), bestSize)) {
                    alike << more;
                    alikeSolved << tried;
                }
            }
            seqs = alike.first();
            solved = alikeSolved.first();
        } else {
            // Too many to weigh each choice: which went is left open, never guessed. An answer the
            // user placed is of that document (one that went, then); any other is held among the
            // documents handed over before it was read that customs' order leaves it, the status
            // untold while one is.
            wordsOnly = true;
            solved = Solved{};
            solved.docs.resize(groups.size());
            solved.extra.resize(groups.size());
            QVector<int> placed(groups.size(), 0);
            int previous = 0;
            for (int i = 0; i < groups.size(); ++i) {
                const int word = groups.at(i).word;
                if (word != 0 && word <= groups.at(i).bound && word >= previous
                    && std::any_of(docs.begin(), docs.end(), [&](const Doc& d) { return d.seq == word; })) {
                    placed[i] = previous = word;
                    if (!seqs.contains(word))
                        seqs.insert(std::upper_bound(seqs.begin(), seqs.end(), word), word);
                } else {
                    solved.wordSetAside = solved.wordSetAside || word != 0;
                }
            }
            // Customs answers in order: an answer is of no earlier document than one placed before
            // it, and of no later one than one placed after it.
            int from = 0;
            for (int i = 0; i < groups.size(); ++i) {
                if (placed.at(i) != 0) {
                    from = placed.at(i);
                    solved.docs[i] << from;
                    continue;
                }
                int to = groups.at(i).bound;
                for (int j = i + 1; j < groups.size(); ++j)
                    if (placed.at(j) != 0) {
                        to = std::min(to, placed.at(j));
                        break;
                    }
                for (const Doc& d : docs)
                    if (d.seq >= from && d.seq <= to)
                        solved.docs[i] << d.seq;
                std::sort(solved.docs[i].begin(), solved.docs[i].end());
            }
        }
    }
    // The answers that go again to a document that is not the last.
    if (early) {
        *early = 0;
        for (int i = 0; i < groups.size(); ++i)
            *early += solved.extra.at(i) && !solved.docs.at(i).contains(seqs.isEmpty() ? 0 : seqs.last()) ? 1 : 0;
    }
    Assignment result;
    result.wordSetAside = solved.wordSetAside;
    result.groups.reserve(groups.size());
    int acceptedGroup = -1;
    for (int i = 0; i < groups.size(); ++i) {
        Group g = groups.at(i).group;
        g.docs = solved.docs.at(i);
        // Every document a choice alike places it on.
        for (int c = 1; c < alikeSolved.size(); ++c)
            for (const int seq : alikeSolved.at(c).docs.at(i))
                if (!g.docs.contains(seq))
                    g.docs << seq;
        if (!std::is_sorted(g.docs.cbegin(), g.docs.cend()))
            std::sort(g.docs.begin(), g.docs.end());
        const bool accepted = answers.at(g.standing).msgType == kAccepted;
        if (g.docs.size() == 1) {
            // Told when its document was the last that went when it was read (in every choice).
            g.told = true;
            for (int c = 0; c < std::max<int>(1, int(alike.size())); ++c) {
                const QVector<int>& had = alike.isEmpty() ? seqs : alike.at(c);
                const auto last = std::upper_bound(had.begin(), had.end(), groups.at(i).bound);
                g.told = g.told && last != had.begin() && *(last - 1) == g.docs.constFirst();
            }
            if (g.told)
                result.statusGroup = i;
            if (accepted)
                acceptedGroup = i;
        }
        // The latest acceptance gives the figures; while its document is held, none are known.
        if (accepted && !g.docs.isEmpty())
            result.figuresDoc = g.doc();
        if (g.held() && result.heldGroup < 0)
            result.heldGroup = i;
        result.groups << g;
    }
    // Customs' acceptance is final: a later rejection of another document does not move the status;
    // one of the accepted document itself does, as customs' answers of one document in their order.
    // While an acceptance is held and none is known, the status is not told.
    const bool acceptanceHeld = std::any_of(result.groups.begin(), result.groups.end(), [&](const Group& g) {
        return g.held() && answers.at(g.standing).msgType == kAccepted;
    });
    if (wordsOnly && result.heldGroup >= 0) {
        result.statusGroup = -1;
        result.statusUnknown = true;
    } else if (acceptedGroup < 0 && acceptanceHeld) {
        result.statusGroup = -1;
        result.statusUnknown = true;
    } else if (acceptedGroup >= 0) {
        result.statusGroup = acceptedGroup;
        const int accepted = result.groups.at(acceptedGroup).doc();
        for (int i = acceptedGroup + 1; i < result.groups.size(); ++i)
            if (result.groups.at(i).told && result.groups.at(i).doc() == accepted)
                result.statusGroup = i;
    }
    return result;
}

// The moments an answer without one may have been made in: its day, or any.
struct Span {
    qint64 from = std::numeric_limits<qint64>::min();
    qint64 to = std::numeric_limits<qint64>::max();
};

// The local midnights of the days answers name, by their Julian day, worked out once in one weighing
// (Assign: the zone stays as it is within it; none outside one).
thread_local QHash<qint64, qint64>* tMidnights = nullptr;

qint64 midnightOf(const QDate& day)
{
    if (!tMidnights)
        return QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch();
    const auto known = tMidnights->constFind(day.toJulianDay());
    if (known != tMidnights->constEnd())
        return *known;
    const qint64 at = QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch();
    tMidnights->insert(day.toJulianDay(), at);
    return at;
}

Span spanOf(const Answer& a)
{
    Span s;
    if (a.made.isValid()) {
        s.from = s.to = a.made.toMSecsSinceEpoch();
    } else if (a.minute.isValid()) {
        s.from = a.minute.toMSecsSinceEpoch();
        s.to = s.from + 59999;
    } else if (a.day.isValid()) {
        s.from = midnightOf(a.day);
        s.to = midnightOf(a.day.addDays(1)) - 1;
    }
    return s;
}

// The latest moment of a span, to its second, in UTC (as the answers' rest keeps it).
QDateTime latestOf(const Span& s) { return QDateTime::fromSecsSinceEpoch(s.to / 1000, QTimeZone::utc()); }

// Two of the user's words that name different documents.
bool wordsDiffer(int a, int b) { return a != 0 && b != 0 && a != b; }

// What binds a group's place in customs' order: the user's word (0: none, or not weighed) and the
// last document handed over when its first answer was read. Customs answers the documents in order:
// a group the user's word places on the document w comes after every group of a lower word and
// before none whose bound is lower than w.
struct Bind {
    int word = 0;
    int bound = std::numeric_limits<int>::max();
    // The highest document a group before it may be of.
    int key() const { return word != 0 ? std::min(word, bound) : bound; }
};

// Answers in a fixed order, each taken out of it and put back the other way round (the last taken
// first): the first left and the one after each, found at once.
class Unplaced {
public:
    Unplaced(const QVector<int>& order, int count)
        : mNext(size_t(count) + 1, -1), mPrev(size_t(count) + 1, -1), mIn(size_t(count) + 1, 0), mHead(count)
    {
        int before = mHead;
        for (const int j : order) {
            mNext[size_t(before)] = j;
            mPrev[size_t(j)] = before;
            mIn[size_t(j)] = 1;
            before = j;
        }
        mNext[size_t(before)] = -1;
    }
    int first() const { return mNext[size_t(mHead)]; }
    int after(int j) const { return mNext[size_t(j)]; }
    void take(int j)
    {
        if (!mIn[size_t(j)])
            return;
        const int next = mNext[size_t(j)], prev = mPrev[size_t(j)];
        mNext[size_t(prev)] = next;
        if (next >= 0)
            mPrev[size_t(next)] = prev;
    }
    void putBack(int j)
    {
        if (!mIn[size_t(j)])
            return;
        const int next = mNext[size_t(j)];
        mNext[size_t(mPrev[size_t(j)])] = j;
        if (next >= 0)
            mPrev[size_t(next)] = j;
    }

private:
    std::vector<int> mNext, mPrev;
    std::vector<char> mIn;
    int mHead;
};

// More places than this for the answers without a second and the documents taken back: none of
// the answers is placed.
constexpr int kMostOrders = 4096;

// Every order of the groups with a moment (kept in their order) and the answers without one (each a
// group of its own, `loose`) that their spans and the user's words (`binds`, per group) allow; false
// when there are more than `most`.
bool orders(const QVector<Span>& fixed, const QVector<Span>& loose, const QVector<Bind>& fixedBinds,
            const QVector<Bind>& looseBinds, QVector<QVector<int>>& out, int most)
{
    // Answers of one span without the user's word take each other's places in any order: as many of
    // them as k give k! orders at least, and where those alone are more than may be, the orders are
    // not listed. (Those with a word stand in the order of their documents.)
    {
        QVector<std::pair<qint64, qint64>> spans;
        for (int j = 0; j < loose.size(); ++j)
            if (looseBinds.at(j).word == 0)
                spans << std::make_pair(loose.at(j).from, loose.at(j).to);
        if (!std::is_sorted(spans.begin(), spans.end()))
            std::sort(spans.begin(), spans.end());
        qint64 least = 1;
        for (int i = 0, run = 0; i < spans.size() && least <= most; ++i) {
            run = i > 0 && spans.at(i) == spans.at(i - 1) ? run + 1 : 1;
            least *= run;
        }
        if (least > most)
            return false;
    }
    // An order lists group numbers: the fixed ones first, the loose ones after them.
    QVector<int> order;
    order.reserve(fixed.size() + loose.size());
    std::vector<char> used(size_t(loose.size()), 0);
    bool within = true;
    const int total = int(fixed.size() + loose.size());
    // The lowest Bind::key of the groups with a moment from each on.
    std::vector<int> fixedLowest(size_t(fixed.size()) + 1, std::numeric_limits<int>::max());
    for (int i = int(fixed.size()) - 1; i >= 0; --i)
        fixedLowest[size_t(i)] = std::min(fixedLowest[size_t(i) + 1], fixedBinds.at(i).key());
    // The answers without a moment not yet placed, in four orders kept as they are placed and
    // taken back (each linked to the next and the one before): by the end of their span, by
    // Bind::key, by the user's word (those with one) and by their number (those without). What is
    // left is then found without a look at what is placed.
    const auto listed = [&](auto&& before, auto&& kept) {
        QVector<int> which;
        which.reserve(loose.size());
        for (int j = 0; j < loose.size(); ++j)
            if (kept(j))
                which << j;
        // Mostly listed in order already: sorted only where not.
        if (!std::is_sorted(which.begin(), which.end(), before))
            std::stable_sort(which.begin(), which.end(), before);
        return Unplaced(which, int(loose.size()));
    };
    Unplaced byEnd = listed([&](int a, int b) { return loose.at(a).to < loose.at(b).to; }, [](int) { return true; });
    Unplaced byKey =
        listed([&](int a, int b) { return looseBinds.at(a).key() < looseBinds.at(b).key(); }, [](int) { return true; });
    Unplaced byWord = listed([&](int a, int b) { return looseBinds.at(a).word < looseBinds.at(b).word; },
                             [&](int j) { return looseBinds.at(j).word != 0; });
    Unplaced noWord = listed([](int a, int b) { return a < b; }, [&](int j) { return looseBinds.at(j).word == 0; });
    const auto place = [&](int j) {
        used[size_t(j)] = 1;
        byEnd.take(j);
        byKey.take(j);
        byWord.take(j);
        noWord.take(j);
    };
    const auto unplace = [&](int j) {
        noWord.putBack(j);
        byWord.putBack(j);
        byKey.putBack(j);
        byEnd.putBack(j);
        used[size_t(j)] = 0;
    };
    std::vector<int> tries;  // the answers without a moment a step may place, per depth one after another
    tries.reserve(size_t(4 * (loose.size() + 1)));
    std::function<void(int, qint64)> next = [&](int fixedNext, qint64 at) {
        countStep();
        if (!within)
            return;
        if (order.size() == total) {
            if (out.size() >= most) {
                within = false;
                return;
            }
            out << order;
            return;
        }
        // A step leads to an order only when everything left may still come after it: the latest
        // moment left to each is no earlier than the step's (then, earliest end first, all do). The
        // earliest and second earliest ends of what is left: the next group with a moment and the
        // answers without one not yet placed (of those, the two that end first are enough).
        qint64 first = std::numeric_limits<qint64>::max(), second = first;
        int firstAt = -1;  // the answer without a moment ending first (-1: the group with one)
        const auto left = [&](qint64 to, int which) {
            if (to < first) {
                second = first;
                first = to;
                firstAt = which;
            } else if (to < second) {
                second = to;
            }
        };
        if (fixedNext < fixed.size())
            left(fixed.at(fixedNext).to, -1);
        for (int j = byEnd.first(), k = 0; j >= 0 && k < 2; j = byEnd.after(j), ++k)
            left(loose.at(j).to, j);
        // A group with the user's word for the document w goes before no group left that may be of
        // no document as late as w: the lowest and second lowest of what is left (Bind::key).
        int lowest = std::numeric_limits<int>::max(), secondLowest = lowest;
        int lowestAt = -2;  // the answer without a moment of the lowest (-1: the group with one)
        const auto bound = [&](int key, int which) {
            if (key < lowest) {
                secondLowest = lowest;
                lowest = key;
                lowestAt = which;
            } else if (key < secondLowest) {
                secondLowest = key;
            }
        };
        if (fixedNext < fixed.size())
            bound(fixedBinds.at(fixedNext).key(), -1);
        bound(fixedLowest[size_t(std::min<int>(fixedNext + 1, int(fixed.size())))], -3);
        for (int j = byKey.first(), k = 0; j >= 0 && k < 2; j = byKey.after(j), ++k)
            bound(looseBinds.at(j).key(), j);
        const auto wordFits = [&](const Bind& b, int which) {
            return b.word == 0 || b.word <= (lowestAt == which ? secondLowest : lowest);
        };
        if (fixedNext < fixed.size() && fixed.at(fixedNext).from >= at
            && (firstAt != -1 ? first : second) >= fixed.at(fixedNext).from && wordFits(fixedBinds.at(fixedNext), -1)) {
            order << fixedNext;
            next(fixedNext + 1, fixed.at(fixedNext).from);
            order.removeLast();
        }
        // The answers a word may let go next: those without one, and those whose word is no later
        // than the second lowest key; tried in their order.
        const size_t from = tries.size();
        for (int j = noWord.first(); j >= 0; j = noWord.after(j))
            tries.push_back(j);
        for (int j = byWord.first(); j >= 0 && looseBinds.at(j).word <= secondLowest; j = byWord.after(j))
            tries.push_back(j);
        std::sort(tries.begin() + std::ptrdiff_t(from), tries.end());
        for (size_t t = from; t < tries.size(); ++t) {
            const int j = tries[t];
            if (used[size_t(j)])
                continue;
            const qint64 start = std::max(at, loose.at(j).from);
            if (start > loose.at(j).to || (firstAt == j ? second : first) < start || !wordFits(looseBinds.at(j), j))
                continue;
            place(j);
            order << int(fixed.size()) + j;
            next(fixedNext, start);
            order.removeLast();
            unplace(j);
        }
        tries.resize(from);
    };
    next(0, std::numeric_limits<qint64>::min());
    return within;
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

namespace {

// The answers' documents in one place, each found at once: the first group of each answer.
class AnswerDocs {
public:
    AnswerDocs(const Assignment& a, qsizetype answers) : mAssignment(&a), mGroupOf(answers, -1)
    {
        for (int k = 0; k < a.groups.size(); ++k)
            for (const int x : a.groups.at(k).answers)
                if (x >= 0 && x < answers && mGroupOf.at(x) < 0)
                    mGroupOf[x] = k;
    }
    const QVector<int>& of(int answer) const
    {
        static const QVector<int> none;
        const int k = mGroupOf.value(answer, -1);
        return k < 0 ? none : mAssignment->groups.at(k).docs;
    }

private:
    const Assignment* mAssignment;
    QVector<int> mGroupOf;
};

// One more than the highest answer an assignment's groups name.
qsizetype answersNamed(const Assignment& a)
{
    qsizetype n = 0;
    for (const Group& g : a.groups)
        for (const int x : g.answers)
            n = std::max<qsizetype>(n, x + 1);
    return n;
}

// The place given, held wherever the other places give an answer other documents: such an answer
// goes to all of them, untold. The status stands only where every place gives it alike: an answer
// of one type of the same document (answers of one span of one document may stand in either order;
// either gives the same status), and, with unknownCounts, no place leaves it unknown; the figures
// only where every place gives them the same document.
Assignment widened(const Assignment& canonical, const QVector<const Assignment*>& places, bool unknownCounts,
                   const QVector<Answer>& answers)
{
    const auto statusOf = [&answers](const Assignment& a) {
        if (a.statusGroup < 0)
            return std::make_pair(QString(), QVector<int>());
        const Group& g = a.groups.at(a.statusGroup);
        return std::make_pair(answers.at(g.standing).msgType, g.docs);
    };
    Assignment result = canonical;
    result.heldGroup = -1;
    bool sameStatus = true, sameFigures = true, anyUnknown = false;
    for (const Assignment* p : places) {
        sameStatus = sameStatus && statusOf(*p) == statusOf(canonical);
        sameFigures = sameFigures && p->figuresDoc == canonical.figuresDoc;
        anyUnknown = anyUnknown || (unknownCounts && p->statusUnknown);
    }
    qsizetype named = answersNamed(canonical);
    for (const Assignment* p : places)
        named = std::max(named, answersNamed(*p));
    QVector<AnswerDocs> placed;
    placed.reserve(places.size());
    for (const Assignment* p : places)
        placed.append(AnswerDocs(*p, named));
    // An answer every place gives one document is not held with one whose document the places leave
    // open, though the place given makes them one answer: each part a group of its own (the part
    // placed first, told as a place that makes it a group of its own tells it), so that the open one
    // is asked of and the other stands.
    {
        const auto agreedOn = [&](int a, const QVector<int>& docs) {
            return std::all_of(placed.begin(), placed.end(), [&](const AnswerDocs& p) { return p.of(a) == docs; });
        };
        const auto standingOf = [&](const QVector<int>& part) {
            int standing = part.first();
            for (const int a : part)
                if (answers.at(a).msgType == kAccepted)
                    standing = a;
            return standing;
        };
        QVector<Group> split;
        int statusGroup = -1;
        for (int k = 0; k < result.groups.size(); ++k) {
            const Group& g = result.groups.at(k);
            QVector<int> agreed, open;
            for (const int a : g.answers)
                (agreedOn(a, g.docs) ? agreed : open) << a;
            if (agreed.isEmpty() || open.isEmpty()) {
                statusGroup = k == result.statusGroup ? int(split.size()) : statusGroup;
                split << g;
                continue;
            }
            Group known = g, other = g;
            known.answers = agreed;
            known.standing = agreed.contains(g.standing) ? g.standing : standingOf(agreed);
            for (const Assignment* p : places)
                for (const Group& alone : p->groups)
                    if (alone.answers == agreed)
                        known.told = alone.told;
            other.answers = open;
            other.standing = open.contains(g.standing) ? g.standing : standingOf(open);
            other.told = false;
            if (k == result.statusGroup)
                statusGroup = int(split.size()) + (agreed.contains(g.standing) ? 0 : 1);
            split << known << other;
        }
        result.groups = split;
        result.statusGroup = statusGroup;
    }
    bool statusAgreed = true, allAgreed = true;
    for (int k = 0; k < result.groups.size(); ++k) {
        Group& g = result.groups[k];
        QVector<int> any = g.docs;
        bool agreed = true;
        for (const int a : std::as_const(g.answers))
            for (const AnswerDocs& p : std::as_const(placed)) {
                const QVector<int>& d = p.of(a);
                agreed = agreed && d == g.docs;
                for (const int seq : d)
                    if (!any.contains(seq))
                        any << seq;
            }
        if (!agreed) {
            std::sort(any.begin(), any.end());
            g.docs = any;
            g.told = false;
            statusAgreed = statusAgreed && k != result.statusGroup;
            allAgreed = false;
        }
        if (g.held() && result.heldGroup < 0)
            result.heldGroup = k;
    }
    // Every place gives every answer the same document and differs only in the order of one
    // document's acceptance and rejection whose stamps leave either first (they may be of one
    // moment): the acceptance stands, as it does over a rejection of its moment.
    if (!sameStatus && allAgreed && !anyUnknown) {
        for (const Assignment* p : places) {
            if (p->statusGroup < 0)
                continue;
            const int standing = p->groups.at(p->statusGroup).standing;
            if (answers.at(standing).msgType != kAccepted)
                continue;
            for (int k = 0; k < result.groups.size() && !sameStatus; ++k)
                if (result.groups.at(k).answers.contains(standing) && result.groups.at(k).told) {
                    result.statusGroup = k;
                    sameStatus = true;
                }
            break;
        }
    }
    if (!sameStatus || !statusAgreed || anyUnknown) {
        result.statusGroup = -1;
        result.statusUnknown = true;
        result.acceptedAlike = std::all_of(places.begin(), places.end(), [&](const Assignment* p) {
            return p->statusUnknown ? p->acceptedAlike : statusOf(*p).first == kAccepted;
        });
    }
    if (!sameFigures)
        result.figuresDoc = 0;
    return result;
}

// Every answer left undecided: those of one second together, each without one alone.
Assignment undecidedAll(const QVector<Doc>& docs, const QVector<Answer>& answers)
{
    QVector<int> timed;
    QVector<Placed> loose;
    for (int i = 0; i < answers.size(); ++i) {
        if (answers.at(i).made.isValid()) {
            timed << i;
            continue;
        }
        loose << aloneOf(answers, i);
    }
    return undecided(docs, grouped(answers, timed) + loose);
}

// How far a place goes against the user's words by the answers read after them: each answer read
// after a word that customs' order puts before the word's answer or in its second, and each such
// rejection that leaves the word's accepted document accepted and then rejected.
int againstWords(const QVector<Placed>& groups, const Assignment& placed)
{
    // The answers of the groups passed so far, by their number (a Fenwick tree).
    int highest = 0;
    for (const Placed& p : groups)
        for (const int a : p.group.answers)
            highest = std::max(highest, a + 1);
    std::vector<int> passedUpTo(size_t(highest) + 1, 0);
    int passed = 0;
    int count = 0;
    for (int k = 0; k < groups.size(); ++k) {
        for (const int a : groups.at(k).group.answers) {
            for (int x = a + 1; x < int(passedUpTo.size()); x += x & -x)
                ++passedUpTo[size_t(x)];
            ++passed;
        }
        const int read = groups.at(k).wordRead;
        if (groups.at(k).word == 0 || read <= 0)
            continue;
        // The answers of the groups up to this one read after the word: those passed less those
        // read before it.
        int before = 0;
        for (int x = std::min(read, highest); x > 0; x -= x & -x)
            before += passedUpTo[size_t(x)];
        count += passed - before;
        const QVector<int>& docs = placed.groups.at(k).docs;
        if (!groups.at(k).accepts || docs.size() != 1)
            continue;
        for (int j = k + 1; j < groups.size(); ++j)
            if (!groups.at(j).accepts && placed.groups.at(j).docs == docs)
                for (const int a : groups.at(j).group.answers)
                    count += a >= read ? 1 : 0;
    }
    return count;
}

// The places of the answers weighed; `against` (where given) the least any place kept goes against
// the user's words by the answers read after them (againstWords).
Assignment assignAll(const QVector<Doc>& docs, const QVector<Answer>& answers, int* against = nullptr)
{
    QVector<int> timed, untimed;
    for (int i = 0; i < answers.size(); ++i)
        (answers.at(i).made.isValid() ? timed : untimed) << i;
    const QVector<Placed> fixed = grouped(answers, timed);
    // The documents customs may have had: each one taken back with it and without it.
    QVector<int> takenBack;
    for (int i = 0; i < docs.size(); ++i)
        if (docs.at(i).takenBack)
            takenBack << i;
    const auto docsOf = [&](int variant) {
        QVector<Doc> had;
        for (int i = 0; i < docs.size(); ++i) {
            const int at = int(takenBack.indexOf(i));
            // Without it, it is taken back only where the answers outnumber the other documents.
            const bool without = at >= 0 && ((variant >> at) & 1) != 0;
            had << Doc{docs.at(i).seq, docs.at(i).doubtful || without, false};
        }
        return had;
    };
    if (untimed.isEmpty() && takenBack.isEmpty()) {
        countOrder();
        Assignment only = assignOrdered(docs, fixed, answers);
        if (against)
            *against = againstWords(fixed, only);
        return only;
    }

    // The answers without a second: every place their spans and the hand-over leave them, each one
    // alone or, as a rejection and an acceptance of one second are, one answer with an answer of the
    // other type its span allows.
    // Each answer's span, worked out once.
    QVector<Span> spans;
    spans.reserve(answers.size());
    for (const Answer& a : answers)
        spans << spanOf(a);
    QVector<Span> fixedSpans;
    for (const Placed& p : fixed)
        fixedSpans << spans.at(p.group.answers.first());
    // Each answer's message type as a number, the same for the same type.
    QVector<int> typeOf(answers.size());
    {
        QHash<QString, int> types;
        for (int i = 0; i < answers.size(); ++i) {
            auto known = types.constFind(answers.at(i).msgType);
            if (known == types.cend())
                known = types.insert(answers.at(i).msgType, int(types.size()));
            typeOf[i] = *known;
        }
    }
    const auto joins = [&](const Placed& p, int i) {
        return std::none_of(p.group.answers.begin(), p.group.answers.end(),
                            [&](int other) { return typeOf.at(other) == typeOf.at(i); });
    };
    const auto within = [](const Span& a, const Span& b) { return a.from <= b.to && b.from <= a.to; };
    struct Tried {
        Assignment assignment;
        int againstReading = 0;  // answers without a second placed after an answer read later
        int againstWords = 0;    // againstWords
        bool unowned = false;    // an answer no document owns
        int early = 0;           // answers going again to a document that is not the last
    };
    // The places are weighed first only where they fit the user's words (a word binds its answer's
    // place: an order or a joining that no word fits is none); where none fits them all, every place
    // is weighed and the words the answers leave no room for are set aside.
    bool counted = true;
    // Too many documents taken back to weigh each choice of those that went: the places are weighed
    // with the user's words alone (an answer no word places is held), so that the words settle.
    bool byWords = false;
    const auto weigh = [&](bool prune) {
        QVector<Tried> tried;
        counted = true;
        // Per answer without a second: -1 alone, f < fixed.size() one with that group, else one with the
        // answer without a second (fixed.size() + its index among them) before it.
        QVector<QVector<int>> merges;
        {
            QVector<int> choice(untimed.size(), -1);
            std::function<void(int)> choose = [&](int k) {
                countStep();
                if (merges.size() > kMostOrders)
                    return;
                if (k == untimed.size()) {
                    merges << choice;
                    return;
                }
                const int i = untimed.at(k);
                const Span& span = spans.at(i);
                choice[k] = -1;
                choose(k + 1);
                for (int f = 0; f < fixed.size(); ++f) {
                    if (!within(span, fixedSpans.at(f)))
                        continue;
                    bool taken = false;
                    for (int j = 0; j < k; ++j)
                        taken = taken || (choice.at(j) == f && typeOf.at(untimed.at(j)) == typeOf.at(i));
                    if (!taken && joins(fixed.at(f), i) && within(span, fixedSpans.at(f))
                        && !(prune && wordsDiffer(fixed.at(f).word, answers.at(i).word))) {
                        choice[k] = f;
                        choose(k + 1);
                    }
                }
                for (int j = 0; j < k; ++j) {
                    // An answer of the other type whose span meets this one's, not yet one with another.
                    const int partner = untimed.at(j);
                    if (choice.at(j) != -1 || !within(span, spans.at(partner)) || typeOf.at(partner) == typeOf.at(i)
                        || (prune && wordsDiffer(answers.at(partner).word, answers.at(i).word)))
                        continue;
                    if (std::none_of(choice.begin() + j + 1, choice.begin() + k,
                                     [&](int c) { return c == int(fixed.size()) + j; })) {
                        choice[k] = int(fixed.size()) + j;
                        choose(k + 1);
                    }
                }
                choice[k] = -1;
            };
            choose(0);
        }
        const auto add = [&](Placed& p, int i) {
            p.group.answers << i;
            p.bound = std::min(p.bound, answers.at(i).bound);
            joinWord(p, answers.at(i));
            if (answers.at(i).msgType == kAccepted)
                p.group.standing = i;
        };
        struct Placing {
            QVector<Placed> fixed, loose;
            QVector<Span> looseSpans;
            QVector<QVector<int>> orders;
        };
        QVector<Placing> placings;
        // Each answer without a second as a group of its own, made once for every joining.
        QVector<Placed> alone;
        alone.reserve(untimed.size());
        for (const int i : std::as_const(untimed))
            alone << aloneOf(answers, i);
        const int variants = byWords ? 1 : takenBack.size() < 12 ? 1 << takenBack.size() : kMostOrders + 1;
        int placesCount = 0;
        counted = variants <= kMostOrders && merges.size() <= kMostOrders;
        for (const QVector<int>& choice : std::as_const(merges)) {
            if (!counted)
                break;
            Placing p;
            p.fixed = fixed;
            p.loose.reserve(untimed.size());
            p.looseSpans.reserve(untimed.size());
            QVector<int> looseAt(untimed.size(), -1);
            for (int k = 0; k < untimed.size(); ++k) {
                const int i = untimed.at(k);
                const int c = choice.at(k);
                if (c >= 0 && c < fixed.size()) {
                    add(p.fixed[c], i);
                } else if (c >= fixed.size()) {
                    const int at = looseAt.at(c - int(fixed.size()));
                    add(p.loose[at], i);
                    const Span& span = spans.at(i);
                    p.looseSpans[at] = {std::max(p.looseSpans.at(at).from, span.from),
                                        std::min(p.looseSpans.at(at).to, span.to)};
                } else {
                    looseAt[k] = int(p.loose.size());
                    p.loose << alone.at(k);
                    p.looseSpans << spans.at(i);
                }
            }
            QVector<Bind> fixedBinds, looseBinds;
            fixedBinds.reserve(p.fixed.size());
            looseBinds.reserve(p.loose.size());
            for (const Placed& g : std::as_const(p.fixed))
                fixedBinds << Bind{prune ? g.word : 0, g.bound};
            for (const Placed& g : std::as_const(p.loose))
                looseBinds << Bind{prune ? g.word : 0, g.bound};
            counted = orders(fixedSpans, p.looseSpans, fixedBinds, looseBinds, p.orders,
                             kMostOrders / variants - placesCount);
            placesCount += int(p.orders.size());
            placings << p;
        }
        for (int variant = 0; counted && variant < variants; ++variant) {
            const QVector<Doc> had = byWords ? docsOf(0) : docsOf(variant);
            for (const Placing& placing : std::as_const(placings))
                for (const QVector<int>& order : placing.orders) {
                    QVector<Placed> groups;
                    groups.reserve(order.size());
                    for (const int g : order)
                        groups << (g < placing.fixed.size() ? placing.fixed.at(g)
                                                            : placing.loose.at(g - placing.fixed.size()));
                    Tried t;
                    countOrder();
                    t.assignment = assignOrdered(had, groups, answers, &t.early, byWords);
                    // A place where an answer is of no document handed over before it was read is none.
                    bool possible = true;
                    for (int k = 0; k < groups.size(); ++k) {
                        const QVector<int>& d = t.assignment.groups.at(k).docs;
                        possible = possible && (d.isEmpty() || d.first() <= groups.at(k).bound);
                        t.unowned = t.unowned || d.isEmpty();
                    }
                    if (!possible)
                        continue;
                    t.againstWords = againstWords(groups, t.assignment);
                    // Each answer without a second counts the answers of the groups before it read after
                    // it: those passed less those read no later (a Fenwick tree of the answers passed).
                    std::vector<int> passedUpTo(size_t(answers.size()) + 1, 0);
                    int passed = 0;
                    for (int k = 0; k < groups.size(); ++k) {
                        if (order.at(k) >= placing.fixed.size()) {
                            int noLater = 0;
                            for (int x = groups.at(k).group.answers.first() + 1; x > 0; x -= x & -x)
                                noLater += passedUpTo[size_t(x)];
                            t.againstReading += passed - noLater;
                        }
                        for (const int other : groups.at(k).group.answers) {
                            for (int x = other + 1; x < int(passedUpTo.size()); x += x & -x)
                                ++passedUpTo[size_t(x)];
                            ++passed;
                        }
                    }
                    tried << t;
                }
        }
        return tried;
    };
    QVector<Tried> tried = weigh(true);
    if (!counted && !takenBack.isEmpty()) {
        byWords = true;
        tried = weigh(true);
    }
    if (counted && std::none_of(tried.begin(), tried.end(), [](const Tried& t) { return !t.assignment.wordSetAside; }))
        tried = weigh(false);
    // Every answer is of a document customs had, where some place gives each one; the user's word is
    // kept where some place leaves room for it.
    const auto keepOnly = [&](auto&& fits) {
        if (std::any_of(tried.begin(), tried.end(), fits))
            tried.erase(std::remove_if(tried.begin(), tried.end(), [&](const Tried& t) { return !fits(t); }),
                        tried.end());
    };
    keepOnly([](const Tried& t) { return !t.unowned; });
    keepOnly([](const Tried& t) { return !t.assignment.wordSetAside; });
    // A document answered again is the last of those customs may have had, as far as the places allow.
    if (!tried.isEmpty()) {
        const int fewest = std::min_element(tried.begin(), tried.end(), [](const Tried& a, const Tried& b) {
                               return a.early < b.early;
                           })->early;
        keepOnly([fewest](const Tried& t) { return t.early == fewest; });
    }
    if (!counted || tried.isEmpty()) {
        // Too many places to weigh, or none the hand-over allows: no answer is placed; each may be of
        // any document handed over before it was read.
        return undecidedAll(docs, answers);
    }
    // The answers every place gives the same documents.
    QVector<bool> answerAgreed(answers.size(), true);
    {
        const AnswerDocs first(tried.first().assignment, answers.size());
        for (const Tried& t : std::as_const(tried)) {
            const AnswerDocs placed(t.assignment, answers.size());
            for (int a = 0; a < answers.size(); ++a)
                answerAgreed[a] = answerAgreed.at(a) && placed.of(a) == first.of(a);
        }
    }
    // A place that makes one answer of an answer every place agrees on and one they do not would hold
    // the first with the second (an answer the user placed, asked of again).
    const auto heldWithOthers = [&](const Tried& t) {
        int count = 0;
        for (const Group& g : t.assignment.groups) {
            const bool someAgreed =
                std::any_of(g.answers.begin(), g.answers.end(), [&](int a) { return answerAgreed.at(a); });
            const bool someNot =
                std::any_of(g.answers.begin(), g.answers.end(), [&](int a) { return !answerAgreed.at(a); });
            count += someAgreed && someNot ? 1 : 0;
        }
        return count;
    };
    // The place the reading gives: none holding an answer with another it is not one with elsewhere,
    // then as few answers without a second after one read later as may be.
    QVector<int> held;  // heldWithOthers of each place, counted once
    for (const Tried& t : std::as_const(tried))
        held << heldWithOthers(t);
    int best = 0;
    for (int i = 1; i < tried.size(); ++i)
        if (held.at(i) != held.at(best) ? held.at(i) < held.at(best)
                                        : tried.at(i).againstReading < tried.at(best).againstReading)
            best = i;
    const Tried& canonical = tried.at(best);
    QVector<const Assignment*> places;
    for (const Tried& t : std::as_const(tried))
        places << &t.assignment;
    if (against)
        *against = std::min_element(tried.begin(), tried.end(), [](const Tried& a, const Tried& b) {
                       return a.againstWords < b.againstWords;
                   })->againstWords;
    return widened(canonical.assignment, places, false, answers);
}

// More answers than this that may be others delivered again, without the user's word: none is
// placed. Weighed both ways, at most kMostAgainWeighed in all.
constexpr int kMostAgain = 6;
constexpr int kMostAgainWeighed = 10;

}  // namespace

namespace {

Assignment assignWeighed(const QVector<Doc>& docs, QVector<Answer> answers)
{
    // An answer the user's word places on a document later than any the earlier one may be of (the
    // last handed over when that one was read) is no answer delivered again: it is its own, unless
    // it is an acceptance and customs' rejections read after the word may go against it more than
    // against the earlier one delivered again (weighed below).
    QVector<int> maybe;
    const auto readSince = [&](const Answer& a) {
        if (a.msgType != kAccepted || a.wordRead <= 0 || a.wordRead >= answers.size())
            return false;
        return std::any_of(answers.begin() + a.wordRead, answers.end(),
                           [](const Answer& later) { return later.msgType != kAccepted; });
    };
    for (int i = 0; i < answers.size(); ++i) {
        Answer& a = answers[i];
        if (a.again < 0 || a.again >= i)
            continue;
        if (a.word != 0 && a.word > answers.at(a.again).bound && !readSince(a))
            a.again = -1;
        else
            maybe << i;
    }
    if (maybe.isEmpty())
        return assignAll(docs, answers);
    const auto open = std::count_if(maybe.begin(), maybe.end(), [&](int i) { return answers.at(i).word == 0; });
    if (open > kMostAgain || maybe.size() > kMostAgainWeighed)
        return undecidedAll(docs, answers);
    // Each answer that may be another delivered again, weighed as that (with the documents of the
    // one it repeats, telling nothing) and as an answer of its own; the user's word on it says which.
    struct Variant {
        Assignment assignment;
        bool fits = true;
        bool allAgain = false;
        // It fits every word but those of answers taken as delivered again with answers read after
        // the word: customs' later answers may overrule them.
        bool overruled = false;
        int against = 0;  // againstWords of its places, the least
    };
    QVector<Variant> variants;
    for (int mask = 0; mask < (1 << maybe.size()); ++mask) {
        QVector<bool> repeated(answers.size(), false);
        for (int j = 0; j < maybe.size(); ++j)
            repeated[maybe.at(j)] = ((mask >> j) & 1) != 0;
        QVector<int> kept;
        QVector<Answer> own;
        for (int i = 0; i < answers.size(); ++i)
            if (!repeated.at(i)) {
                kept << i;
                own << answers.at(i);
                own.last().again = -1;
            }
        Variant v;
        v.allAgain = mask == (1 << maybe.size()) - 1;
        v.assignment = assignAll(docs, own, &v.against);
        v.fits = !v.assignment.wordSetAside;
        bool otherMisfit = !v.fits;
        for (Group& g : v.assignment.groups) {
            for (int& a : g.answers)
                a = kept.at(a);
            g.standing = kept.at(g.standing);
        }
        for (const int r : std::as_const(maybe)) {
            if (!repeated.at(r))
                continue;
            int first = answers.at(r).again;
            while (repeated.at(first))
                first = answers.at(first).again;
            Group p;
            p.answers << r;
            p.standing = r;
            for (const Group& g : std::as_const(v.assignment.groups))
                if (g.answers.contains(first))
                    p.docs = g.docs;
            if (answers.at(r).word != 0 && !p.docs.contains(answers.at(r).word)) {
                v.fits = false;
                otherMisfit = otherMisfit || !readSince(answers.at(r));
            }
            v.assignment.groups << p;
        }
        v.overruled = !v.fits && !otherMisfit;
        variants << v;
    }
    // The places that fit every word, and with them those that set aside words customs' answers read
    // after them go against less than against every place that fits: the answer is asked again where
    // they differ, and is never left on the word's document by the order of the reading alone.
    int fitting = std::numeric_limits<int>::max();
    for (const Variant& v : std::as_const(variants))
        if (v.fits)
            fitting = std::min(fitting, v.against);
    const auto weighed = [fitting](const Variant& v) { return v.fits || (v.overruled && v.against < fitting); };
    if (std::any_of(variants.begin(), variants.end(), [](const Variant& v) { return v.fits; }))
        variants.erase(std::remove_if(variants.begin(), variants.end(), [&](const Variant& v) { return !weighed(v); }),
                       variants.end());
    const auto canonicalAt =
        std::find_if(variants.begin(), variants.end(), [](const Variant& v) { return v.allAgain; });
    const Variant& canonical = canonicalAt != variants.end() ? *canonicalAt : variants.first();
    QVector<const Assignment*> places;
    for (const Variant& v : std::as_const(variants))
        places << &v.assignment;
    return widened(canonical.assignment, places, true, answers);
}

}  // namespace

Assignment Assign(const QVector<Doc>& docs, const QVector<Answer>& answers, Weighing* weighing)
{
    // The days' midnights worked out once for the whole weighing.
    QHash<qint64, qint64> midnights;
    struct Scope {
        QHash<qint64, qint64>* outer;
        ~Scope() { tMidnights = outer; }
    } scope{std::exchange(tMidnights, &midnights)};
    Weighing* const outer = std::exchange(tWeighing, weighing);
    Assignment result = assignWeighed(docs, answers);
    tWeighing = outer;
    // A word the user's other words leave no room for is not left standing, nor silently overruled:
    // its answer is held between the document the word named and those the answers give it, asked
    // again, and tells nothing meanwhile. A word customs' answers alone leave no room for (its place
    // would leave a later answer no document of its own, or a document answered twice, accepted and
    // then rejected) is set aside: its answer goes where the answers give it, and the user is told.
    if (result.wordSetAside) {
        // Whether customs' answers leave room for the word of the answer `a`, the other words aside.
        const auto fitsAlone = [&](int a) {
            QVector<Answer> alone = answers;
            for (int i = 0; i < alone.size(); ++i)
                alone[i].word = i == a ? alone.at(i).word : 0;
            Weighing* const was = std::exchange(tWeighing, weighing);
            const bool fits = !assignWeighed(docs, alone).wordSetAside;
            tWeighing = was;
            return fits;
        };
        for (int k = 0; k < result.groups.size(); ++k) {
            Group& g = result.groups[k];
            for (const int a : std::as_const(g.answers)) {
                const int word = answers.at(a).word;
                if (word == 0 || (g.docs.size() == 1 && g.docs.constFirst() == word)
                    || std::none_of(docs.begin(), docs.end(), [word](const Doc& d) { return d.seq == word; })
                    || !fitsAlone(a))
                    continue;
                if (!g.docs.contains(word))
                    g.docs << word;
                std::sort(g.docs.begin(), g.docs.end());
                g.told = false;
                result.statusUnknown = g.held() || result.statusUnknown;
                result.acceptedAlike = result.acceptedAlike && !g.held();
            }
        }
        result.heldGroup = -1;
        for (int k = 0; k < result.groups.size() && result.heldGroup < 0; ++k)
            if (result.groups.at(k).held())
                result.heldGroup = k;
        if (result.statusUnknown)
            result.statusGroup = -1;
        // The figures are not known while an acceptance is held.
        for (const Group& g : std::as_const(result.groups))
            if (g.held() && answers.at(g.standing).msgType == kAccepted)
                result.figuresDoc = 0;
    }
    return result;
}

Changes Apply(const Assignment& assignment, const QVector<Answer>& answers, const Applied& applied)
{
    Changes changes;
    // Each answer of a told group is told once; its standing answer last among those told together.
    // While the status is unknown, nothing is told: the answers are told with the status they give.
    for (const Group& g : assignment.groups) {
        if (!g.told || assignment.statusUnknown)
            continue;
        for (const int a : g.answers)
            if (a != g.standing && !applied.told.value(a))
                changes.tell << a;
        if (!applied.told.value(g.standing))
            changes.tell << g.standing;
    }
    if (assignment.figuresDoc != 0 && assignment.figuresDoc != applied.figuresDoc)
        changes.writeBack = assignment.figuresDoc;
    // While the latest acceptance is held, the figures written back stay, unless a word customs'
    // answers contradict is asked again (its answer held), and no known acceptance stands on their
    // document any more: then those of the latest acceptance known stand meanwhile, never figures
    // customs is not known to have accepted.
    const bool wordAskedAgain = std::any_of(assignment.groups.begin(), assignment.groups.end(), [&](const Group& g) {
        return g.held()
               && std::any_of(g.answers.begin(), g.answers.end(), [&](int a) { return answers.at(a).word != 0; });
    });
    if (assignment.figuresDoc == 0 && applied.figuresDoc != 0 && wordAskedAgain) {
        int known = 0;
        bool stands = false;
        for (const Group& g : assignment.groups)
            if (g.doc() != 0 && answers.at(g.standing).msgType == kAccepted) {
                known = g.doc();
                stands = stands || known == applied.figuresDoc;
            }
        if (!stands && known != 0)
            changes.writeBack = known;
    }
    // The status moves with what is told or written back now, and with an acceptance that stands
    // untold (its document known only now); an accepted declaration stays so whatever rejection of
    // another document is read. Answers held among documents the user sent since an acceptance was
    // told leave the status as it stands.
    if (assignment.statusGroup >= 0) {
        const int standing = assignment.groups.at(assignment.statusGroup).standing;
        const bool accepted = answers.at(standing).msgType == kAccepted;
        if ((accepted && !applied.told.value(standing)) || !changes.tell.isEmpty() || changes.writeBack != 0)
            changes.accepted = accepted;
    }
    return changes;
}

std::optional<Quiet> QuietOf(const QVector<Doc>& docs, const QVector<Answer>& answers, const Assignment& assignment,
                             const Applied& applied)
{
    if (std::any_of(docs.begin(), docs.end(), [](const Doc& d) { return d.doubtful || d.takenBack; }))
        return std::nullopt;
    if (std::any_of(answers.begin(), answers.end(), [](const Answer& a) {
            return (!a.made.isValid() && !a.minute.isValid()) || a.word != 0 || a.again >= 0;
        }))
        return std::nullopt;
    // Customs' order of them is their stamps': no answer's minute holds another's stamp (answers of
    // one second are one moment).
    QVector<Span> spans;
    for (const Answer& a : answers)
        spans << spanOf(a);
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.from != b.from ? a.from < b.from : a.to < b.to; });
    for (qsizetype i = 1; i < spans.size(); ++i) {
        const Span& before = spans.at(i - 1);
        const Span& s = spans.at(i);
        const bool oneSecond = before.from == before.to && s.from == s.to && s.from == before.from;
        if (s.from <= before.to && !oneSecond)
            return std::nullopt;
    }
    if (assignment.heldGroup >= 0 || assignment.statusUnknown || assignment.wordSetAside
        || assignment.figuresDoc != applied.figuresDoc)
        return std::nullopt;
    const Changes pending = Apply(assignment, answers, applied);
    if (!pending.tell.isEmpty() || pending.writeBack != 0)
        return std::nullopt;
    Quiet q;
    q.answers = int(answers.size());
    q.figures = assignment.figuresDoc;
    if (!spans.isEmpty())
        q.last = latestOf(spans.last());
    for (const Group& g : assignment.groups) {
        if (g.held())
            return std::nullopt;
        if (g.docs.size() != 1)
            continue;
        q.owned = std::max(q.owned, g.doc());
        if (answers.at(g.standing).msgType == kAccepted) {
            q.accepted = g.standing;
            q.acceptedSeq = g.doc();
        }
    }
    if (assignment.statusGroup >= 0) {
        const Group& g = assignment.groups.at(assignment.statusGroup);
        if (!applied.told.value(g.standing))
            return std::nullopt;
        q.status = g.standing;
        q.statusSeq = g.doc();
        q.statusAccepted = answers.at(g.standing).msgType == kAccepted;
    }
    return q;
}

std::optional<Extension> Extend(const Quiet& quiet, const QVector<Doc>& after, const Answer& x)
{
    if ((!x.made.isValid() && !x.minute.isValid()) || x.word != 0 || x.again >= 0 || x.bound < quiet.owned
        || (quiet.answers > 0 && spanOf(x).from / 1000 <= quiet.last.toSecsSinceEpoch()))
        return std::nullopt;
    Extension e;
    int previous = quiet.owned;
    for (const Doc& d : after) {
        if (d.doubtful || d.takenBack || d.seq <= previous)
            return std::nullopt;
        previous = d.seq;
        if (d.seq <= x.bound)
            e.docs << d.seq;
    }
    const int self = quiet.answers;
    if (e.docs.isEmpty()) {
        // A further answer: of the document the answer before it is of.
        if (quiet.owned != 0)
            e.docs << quiet.owned;
        e.told = quiet.owned != 0;
    } else {
        e.told = e.docs.size() == 1;
    }
    const bool accepted = x.msgType == kAccepted;
    const bool known = e.docs.size() == 1;
    e.figuresDoc = accepted && !e.docs.isEmpty() ? (known ? e.docs.first() : 0) : quiet.figures;
    bool statusAccepted = quiet.statusAccepted;
    if (accepted && known)
        e.status = self;
    else if (quiet.accepted >= 0)
        e.status = e.told && e.docs.first() == quiet.acceptedSeq ? self : quiet.status;
    else if (accepted && e.docs.size() > 1)
        e.statusUnknown = true;
    else
        e.status = e.told ? self : quiet.status;
    if (e.status == self)
        statusAccepted = accepted;
    if (e.told && !e.statusUnknown)
        e.changes.tell << self;
    if (e.figuresDoc != 0 && e.figuresDoc != quiet.figures)
        e.changes.writeBack = e.figuresDoc;
    if (e.status >= 0 && ((e.status == self && accepted) || !e.changes.tell.isEmpty() || e.changes.writeBack != 0))
        e.changes.accepted = statusAccepted;
    return e;
}

std::optional<Quiet> QuietAfter(const Quiet& quiet, const Answer& x, const Extension& e, bool toldStored, int written)
{
    const int self = quiet.answers;
    if (e.docs.size() > 1 || e.statusUnknown || (e.told && !toldStored) || (e.status == self && !toldStored)
        || written != e.figuresDoc)
        return std::nullopt;
    Quiet q = quiet;
    q.answers = self + 1;
    q.last = latestOf(spanOf(x));
    q.figures = written;
    if (e.docs.size() == 1) {
        q.owned = e.docs.first();
        if (x.msgType == kAccepted) {
            q.accepted = self;
            q.acceptedSeq = q.owned;
        }
    }
    if (e.status == self) {
        q.status = self;
        q.statusSeq = e.docs.first();
        q.statusAccepted = x.msgType == kAccepted;
    } else if (e.status < 0) {
        q.status = -1;
        q.statusSeq = 0;
        q.statusAccepted = false;
    }
    return q;
}

}  // namespace AnswerRule
