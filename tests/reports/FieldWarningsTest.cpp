// The warnings of a composition: each text once, in the order it was first told, also after the
// list was emptied for the next page.
#include "reports/FieldWarnings.h"

#include <gtest/gtest.h>

namespace {

using reports::WarningList;

TEST(FieldWarningsTest, EachWarningOnceInTheOrderFirstTold)
{
    struct Told {
        const char* text;
        bool added;
    };
    const Told told[] = {{"b", true}, {"a", true}, {"b", false}, {"c", true}, {"a", false}, {"c", false}};
    WarningList w;
    for (const Told& t : told)
        EXPECT_EQ(w.add(QString::fromLatin1(t.text)), t.added) << t.text;
    EXPECT_EQ(w.list(), (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_TRUE(w.contains(QStringLiteral("a")));
    EXPECT_FALSE(w.contains(QStringLiteral("d")));

    // emptied, a warning told before is told again
    w.clear();
    EXPECT_TRUE(w.isEmpty());
    EXPECT_FALSE(w.contains(QStringLiteral("a")));
    EXPECT_TRUE(w.add(QStringLiteral("a")));
    EXPECT_EQ(w.list(), QStringList{QStringLiteral("a")});

    // a value cut twice at the same place to the same text is named once
    const reports::FieldPlace place{reports::PageName(2), QStringLiteral(u"ที่อยู่")};
    reports::NoteCut(w, place, QStringLiteral("LONG…"));
    reports::NoteCut(w, place, QStringLiteral("LONG…"));
    reports::NoteCut(w, place, QStringLiteral("LON…"));
    EXPECT_EQ(w.list(), (QStringList{QStringLiteral("a"), reports::CutWarning(place, QStringLiteral("LONG…")),
                                     reports::CutWarning(place, QStringLiteral("LON…"))}));
}

}  // namespace
