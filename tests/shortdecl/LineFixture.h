#pragma once
// A line of arShortDet that passes the save checks against the units the tests seed
// (rfunt PCE and KGM, rfpkg CT).
#include "decl/ShortRecord.h"

namespace testing_support {

inline shortdecl::ShortLine BasicLine(int decline, const QVariant& weight, int packs)
{
    using namespace shortdecl;
    ShortLine l = EmptyLine();
    l[kDecline] = decline;
    l[kTarcl] = QStringLiteral("01012100");
    l[kTarst] = QStringLiteral("000");
    l[kQty] = 5;
    l[kQtyU] = QStringLiteral("PCE");
    l[kDeclQty] = 5;
    l[kDeclQtyU] = QStringLiteral("KGM");
    l[kNumPack] = packs;
    l[kUnitPack] = QStringLiteral("CT");
    l[kWeight] = weight;
    l[kWeightU] = QStringLiteral("KGM");
    return l;
}

// A header that passes the save checks for exporter CM1 and the units the tests seed.
inline shortdecl::ShortRecord BasicRecord(const QString& decno)
{
    shortdecl::ShortRecord r;
    r.DECNO = decno;
    r.CMCODE = QStringLiteral("CM1");
    r.TOTUNITPACK = QStringLiteral("CT");
    r.TRANTYPE = QStringLiteral("1");
    r.LOAD_PORT = QStringLiteral("2801");
    r.GROWU = QStringLiteral("KGM");
    r.TOTNETWUNIT = QStringLiteral("KGM");
    return r;
}

}  // namespace testing_support
