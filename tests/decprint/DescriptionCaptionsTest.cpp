// The goods description's fields as the warnings name them: the whole heading, the language, and
// the line where the description is printed line by line.
#include "ItemsFixture.h"

#include "decprint/items/ItemBlock.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace items_test;

namespace {

const QString R = QStringLiteral("E002");

// Starts from one loaded item, prints it under different description options and compares which
// fields the warnings name.
class DescriptionCaptionsTest : public ItemsEnv {
protected:
    void SetUp() override
    {
        ItemsEnv::SetUp();
        addDeclaration(R, 1);
        load(R);
    }
    // The fields of the description that the warnings name.
    QSet<QString> namedDescriptionFields() const
    {
        // Takes the quoted name after the Thai word for field. Names without the words for the
        // kind of goods are left out, so warnings about other blank fields of the item do not
        // disturb the comparison. A set is enough: order and repeated warnings do not matter.
        static const QRegularExpression field(QStringLiteral(u"ช่อง \"([^\"]*)\""));
        QSet<QString> names;
        for (const QString& warning : w.log.warnings)
            for (const auto& m : field.globalMatch(warning))
                if (m.captured(1).contains(QStringLiteral(u"ชนิดของ")))
                    names.insert(m.captured(1));
        return names;
    }
};

TEST_F(DescriptionCaptionsTest, EachFieldOfTheDescriptionIsNamedWholeAndApart)
{
    // 28 characters nine times, 251 after trimming: long enough that the ways of printing below
    // raise warnings.
    const QString english = QStringLiteral("FROZEN YELLOWFIN TUNA LOINS ").repeated(9).trimmed();
    const QString thai = QStringLiteral(u"เนื้อปลาทูน่าครีบเหลืองแช่แข็ง ").repeated(8).trimmed();
    setItem(R, 1,
            {{"gdes1", english},
             {"gdes2", english},
             {"gdes3", english},
             {"gdes4", english},
             {"thdes1", thai},
             {"thdes2", thai},
             {"thdes3", thai},
             {"thdes4", thai}});
    struct Case {
        const char* what;
        int lineOption;  // 4 side by side, 5 run together, 6 line by line
        int fitEachLine;
        QSet<QString> named;
    };
    const QString item = QStringLiteral(u"รายการที่ 1 ");
    // Side by side gives one name a language. Fitting each line adds the line number, so two
    // languages of four lines make eight names. Run together and line by line give one name for
    // both languages.
    const Case cases[] = {
        {"side by side",
         4,
         0,
         {item + QStringLiteral(u"ชนิดของสินค้า (ภาษาอังกฤษ)"), item + QStringLiteral(u"ชนิดของสินค้า (ภาษาไทย)")}},
        {"side by side, each line fitted",
         4,
         1,
         {item + QStringLiteral(u"ชนิดของสินค้า (ภาษาอังกฤษ) บรรทัดที่ 1"),
          item + QStringLiteral(u"ชนิดของสินค้า (ภาษาอังกฤษ) บรรทัดที่ 2"),
          item + QStringLiteral(u"ชนิดของสินค้า (ภาษาอังกฤษ) บรรทัดที่ 3"),
          item + QStringLiteral(u"ชนิดของสินค้า (ภาษาอังกฤษ) บรรทัดที่ 4"),
          item + QStringLiteral(u"ชนิดของสินค้า (ภาษาไทย) บรรทัดที่ 1"),
          item + QStringLiteral(u"ชนิดของสินค้า (ภาษาไทย) บรรทัดที่ 2"),
          item + QStringLiteral(u"ชนิดของสินค้า (ภาษาไทย) บรรทัดที่ 3"),
          item + QStringLiteral(u"ชนิดของสินค้า (ภาษาไทย) บรรทัดที่ 4")}},
        {"run together", 5, 0, {item + QStringLiteral(u"ชนิดของสินค้า (ภาษาอังกฤษและภาษาไทย)")}},
        {"line by line", 6, 0, {item + QStringLiteral(u"ชนิดของสินค้า (ภาษาอังกฤษและภาษาไทย)")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.opt.gdesLineOption = c.lineOption;
        w.opt.Check10 = c.fitEachLine;
        // The log keeps growing from one printing to the next; without this the names of earlier
        // cases would be counted in the later ones.
        w.log.warnings.clear();
        printItem(1);
        EXPECT_EQ(namedDescriptionFields(), c.named) << qPrintable(w.log.warnings.list().join(QLatin1Char('\n')));
    }
}

}  // namespace
