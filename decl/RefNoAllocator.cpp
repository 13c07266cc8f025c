/*
 * Finds a free Ref. No. by walking up from the VAN's counter and testing each candidate against
 * short_hdr. Reserve and Next change only the Allocation in memory; the counter reaches vorna
 * through Take, which Allocate calls at once.
 */
#include "decl/RefNoAllocator.h"

#include "core/MyFuncSql.h"
#include "decl/ShortRecord.h"
#include "platform/Db.h"

namespace shortdecl::RefNoAllocator {
namespace {

void takeFirstFree(platform::Connection& own, Allocation& a)
{
    for (;;) {
        a.transno = MakeTransno(a.profile, a.counter);
        if (own.Query(QStringLiteral("select transno from short_hdr where transno=?"), {a.transno}).IsEOF())
            return;
        ++a.counter;
    }
}

}  // namespace

Allocation Reserve(platform::Connection& own, int recNo)
{
    Allocation a;
    a.recNo = recNo;
    // The write lock first: whoever comes second reads the counter the first one wrote.
    own.Execute(QStringLiteral("update vorna set RUNNO=RUNNO where REC_NO=?"), {recNo});
    const platform::Recordset rs = own.Query(QStringLiteral("select * from vorna where rec_no=?"), {recNo});
    a.missingRow = rs.IsEOF();
    // No number is formed without a profile, so callers must test missingProfile before using
    // transno.
    if (rs.IsEOF() || MyFunc::dfStr(rs.Field(QStringLiteral("PROFILE"))).trimmed().isEmpty()) {
        a.missingProfile = true;
        return a;
    }
    a.profile = MyFunc::dfStr(rs.Field(QStringLiteral("PROFILE")));
    // RUNNO is the last number taken: 41 makes 42 the first candidate, and 43 follows if short_hdr
    // holds 42.
    a.counter = qint64(CellValue(rs.Field(QStringLiteral("RUNNO")))) + 1;
    a.ediUserId = MyFunc::dfStr(rs.Field(QStringLiteral("EDI_USERID")));
    takeFirstFree(own, a);
    return a;
}

void Next(platform::Connection& own, Allocation& a)
{
    // Without this step the search could form the refused number again.
    ++a.counter;
    takeFirstFree(own, a);
}

void Take(platform::Connection& own, const Allocation& a)
{
    own.Execute(QStringLiteral("update vorna set RUNNO=? where REC_NO=?"), {a.counter, a.recNo});
}

Allocation Allocate(platform::Connection& own, int recNo)
{
    Allocation a = Reserve(own, recNo);
    if (!a.missingProfile)
        Take(own, a);
    return a;
}

}  // namespace shortdecl::RefNoAllocator
