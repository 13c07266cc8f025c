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

}  // namespace testing_support
