/*
 * Checks how the print window's options get from stored texts into DecPrintOptions and back into
 * texts. Two roads lead in: GetOption1 reads the stores, the user's settings or the customer's
 * rows in tblSettings depending on bGetSettingDB, while ApplyOptionTexts takes a map of keys to
 * texts plus the paper text and needs no store. The tests walk the DeclOptions() table, whose
 * entries point at the member they fill, so one entry serves to load, store and compare an option.
 * Because core::state() is shared, each test that calls GetOption1 sets bGetSettingDB itself
 * first. The last test covers the number conversions on their own.
 */
#include <QFile>
#include "decprint/DecPrintOptionsLoad.h"

#include "core/ProgramState.h"
#include "decprint/PrintSettings.h"
#include "platform/UserSettings.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <variant>

using namespace decprint;
using testing_support::DbEnv;

namespace {

using Value = std::variant<bool, int, QString>;

// Reads the member that an option's table entry points at, whatever its type. An entry sets one of
// the three member pointers and leaves the others null, so the first non-null one decides, and
// text is what remains when neither flag nor choice is set.
Value valueOf(const DeclOption& o, const DecPrintOptions& opt)
{
    if (o.flag)
        return opt.*o.flag;
    if (o.choice)
        return opt.*o.choice;
    return opt.*o.text;
}

// Turns a value into text for the failure messages, since gtest would not print the variant in a
// readable form.
std::string show(const Value& v)
{
    if (std::holds_alternative<bool>(v))
        return std::get<bool>(v) ? "True" : "False";
    if (std::holds_alternative<int>(v))
        return std::to_string(std::get<int>(v));
    return std::get<QString>(v).toStdString();
}

class OptionsLoadTest : public DbEnv {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the lines after it use exportDb() and
        // overwrite fields of the shared state.
        DbEnv::SetUp();
        w.db.mConnData = &exportDb();
        w.data.mCmcode = QStringLiteral("C001");
        // The default of optPrintPermitControl hangs on this switch: 1 when it is on, 2 when it is
        // off. The defaults test relies on the 1 and later turns the switch off to see the 2.
        core::state().bPrintPermitControl = true;
    }
    // Loads a fresh state with one key stored per user.
    DecPrintOptions loadWith(const QString& key, const QString& text)
    {
        // A new session for each key keeps the result free of values left by an earlier load. The
        // empty last argument means that no paper choice is stored.
        DeclarationPrint fresh;
        fresh.db.mConnData = &exportDb();
        ApplyOptionTexts(fresh, {{key, text}}, QString());
        // A load that reports an issue keeps the old value, which could happen to equal the
        // expected one, so the log is checked here as well as the value by the caller.
        EXPECT_TRUE(fresh.log.issues.isEmpty()) << key.toStdString() << "=" << text.toStdString();
        return fresh.opt;
    }
    // The session for the tests that go through GetOption1. Its customer code C001 selects the
    // rows of tblSettings when the options come from the database.
    DeclarationPrint w;
};

TEST_F(OptionsLoadTest, WithoutThePictureOfTheFormThePrePrintedLayoutComposesOnTheDrawnA4Sheet)
{
    // With the switch off the options come from the user's settings, which is where the loop
    // stores PAPER.
    core::state().bGetSettingDB = false;
    const struct {
        const char* paper;
        bool picture;
        bool a4, customs;
    } cases[] = {
        {"1", true, false, false}, {"1", false, true, false}, {"", false, true, false},
        {"2", true, true, false},  {"2", false, true, false}, {"3", false, true, true},
    };
    // Paper 1, or no stored paper, gives the pre-printed layout only while export.gif exists;
    // without it bPaperA4 turns true although paperOption stays 1. Papers 2 and 3 are A4 either
    // way, and 3 adds the customs layout.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.paper) + (c.picture ? " with picture" : " without picture"));
        const QString gif = core::state().mAppPath + QStringLiteral("export.gif");
        // The picture made by an earlier case would otherwise still be there and turn a "without
        // picture" case into its opposite.
        QFile::remove(gif);
        if (c.picture) {
            // Opening for writing creates an empty file, which is enough because only its presence
            // matters to the load. The inner block closes it before GetOption1 runs.
            QFile f(gif);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        platform::SaveSetting(kPrintApp, kDeclSection, QStringLiteral("PAPER"), QString::fromLatin1(c.paper));
        DeclarationPrint fresh;
        fresh.db.mConnData = &exportDb();
        fresh.data.mCmcode = QStringLiteral("C001");
        GetOption1(fresh);
        EXPECT_EQ(fresh.opt.bPaperA4, c.a4);
        EXPECT_EQ(fresh.opt.bCustomsLayout, c.customs);
        // For the empty text paper[0] is the terminating zero, so it falls through to 1, the same
        // choice as a stored "1".
        EXPECT_EQ(fresh.opt.paperOption, c.paper[0] == '2' ? 2 : c.paper[0] == '3' ? 3 : 1) << "the choice shown stays";
    }
}

TEST_F(OptionsLoadTest, TheTableHoldsTheFiftyOneOptionsOnce)
{
    EXPECT_EQ(DeclOptions().size(), 51);
    // Sets drop duplicates, so a size equal to the table's 51 entries proves that no key and no
    // variable name occurs twice.
    QSet<QString> keys, variables;
    int flags = 0, choices = 0, texts = 0;
    for (const DeclOption& o : DeclOptions()) {
        keys.insert(o.key);
        variables.insert(o.variable);
        // Each comparison adds 0 or 1. The three totals, 41 + 9 + 1, come to the 51 entries.
        flags += o.flag != nullptr;
        choices += o.choice != nullptr;
        texts += o.text != nullptr;
    }
    EXPECT_EQ(keys.size(), 51);
    EXPECT_EQ(variables.size(), 51);
    EXPECT_EQ(flags, 41);
    EXPECT_EQ(choices, 9);
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(DeclOptions().front().key, QStringLiteral("PRINTQTYSEQ"));
    EXPECT_EQ(DeclOptions().back().key, QStringLiteral("PRINTCMCODE"));
    // The lookup also accepts the variable name and ignores case: this text is optPrnQtySeq in
    // small letters, not the key PRINTQTYSEQ.
    EXPECT_EQ(FindDeclOption(QStringLiteral("optprnqtyseq")), &DeclOptions().front());
    EXPECT_EQ(FindDeclOption(QStringLiteral("PRINTCMCODE")), &DeclOptions().back());
    // PAPER is no entry of the table. It is handed to ApplyOptionTexts as a separate argument and
    // must not be found here.
    EXPECT_EQ(FindDeclOption(QStringLiteral("PAPER")), nullptr);
}

TEST_F(OptionsLoadTest, NothingStoredGivesTheDefaultsOfEveryOption)
{
    core::state().bGetSettingDB = false;
    // Without this file the default paper would compose on A4 and the check of bPaperA4 at the end
    // would fail.
    QFile form(core::state().mAppPath + QStringLiteral("export.gif"));  // the pre-printed form's picture
    ASSERT_TRUE(form.open(QIODevice::WriteOnly));
    form.close();
    GetOption1(w);
    EXPECT_TRUE(w.log.issues.isEmpty());
    // Both lists go by the variable name, not by the stored key. A flag missing from this set is
    // expected to be false, so a new option that is on by default has to be added here.
    const QSet<QString> trueFlags{
        "optPrnQtySeq",     "optPrnFor",       "optCscard_iss_date", "optCscard_exp_date", "optFactory",
        "optPrnCsCardName", "optCardID",       "optCustCardID",      "optPrnRemarkDet",    "optTotalFOC",
        "optSelfCert",      "optTotalFOC2",    "optPrnRemark1",      "mPrintTotalInvQty",  "bM19New",
        "mPrintAEORefno",   "optPrnPermitDet", "optPrnBroker",       "bTotalQtyMemo"};
    const QHash<QString, int> choices{{"mPrnSignName", 0}, {"mPrnCCard", 0},           {"optReleLoad", 1},
                                      {"optPrnQty", 1},    {"optPrnQty2", 1},          {"optPrintPermitControl", 1},
                                      {"optFriInsFor", 3}, {"optPrnProductID_Pos", 2}, {"optInvDate1", 1}};
    // A choice missing from the list is compared with -99, so it fails instead of passing by
    // chance on 0, which is the true default of two of them.
    for (const DeclOption& o : DeclOptions()) {
        if (o.flag)
            EXPECT_EQ(w.opt.*o.flag, trueFlags.contains(o.variable)) << o.variable.toStdString();
        else if (o.choice)
            EXPECT_EQ(w.opt.*o.choice, choices.value(o.variable, -99)) << o.variable.toStdString();
        else
            EXPECT_EQ(w.opt.*o.text, QStringLiteral("NO COMMERCIAL VALUE"));
    }
    // the window's own controls
    EXPECT_EQ(w.opt.Combo1, QStringLiteral("12"));
    EXPECT_EQ(w.opt.mFontSize, 12);
    EXPECT_EQ(w.opt.mFontSizeMarkNos, 12);
    EXPECT_EQ(w.opt.Check1, 1);
    EXPECT_EQ(w.opt.Check4, 1);
    EXPECT_EQ(w.opt.Check7, 1);
    // Six boxes start cleared, against the four checked above that start set. The loop goes over
    // member pointers, so a new box needs only its name here.
    for (int DecPrintOptions::*c : {&DecPrintOptions::Check2, &DecPrintOptions::Check5, &DecPrintOptions::Check6,
                                    &DecPrintOptions::Check8, &DecPrintOptions::Check9, &DecPrintOptions::Check10})
        EXPECT_EQ(w.opt.*c, 0);
    EXPECT_EQ(w.opt.paperOption, 1);
    EXPECT_EQ(w.opt.gdesLineOption, 4);
    EXPECT_FALSE(w.opt.bPaperA4);
    EXPECT_FALSE(w.opt.bCustomsLayout);

    core::state().bPrintPermitControl = false;
    // A second session is needed because w already holds the value loaded while the switch was on.
    DeclarationPrint other;
    GetOption1(other);
    EXPECT_EQ(other.opt.optPrintPermitControl, 2);
}

// One stored text and the value it must give. The type of the expected value counts too: true
// stands for a flag and 1 for a choice, and the two never compare equal in the variant.
struct LoadCase {
    const char* key;
    const char* stored;
    Value expected;
};

TEST_F(OptionsLoadTest, EveryKeyLoadsByItsRule)
{
    // The flags differ in which text decides: PRINTQTYSEQ is on only for "1", so " 1" is off;
    // PRINTFOR is off only for "0", so "2" is on; PRINTCSCARDNAME is off for "2" and on for "0";
    // PRINTCARDID is off for "1". Choices read the number at the start and round a half to the
    // even neighbour: "2.5" gives 2, "3.5" gives 4. Numbers out of range fall back to the option's
    // default, as FRIINSFOR "0.4" rounds to 0 and gives 3, while PRINTQTYOPT has no such upper
    // limit at 3 and keeps 5.
    const LoadCase cases[] = {
        {"PRINTQTYSEQ", "1", true},
        {"PRINTQTYSEQ", "0", false},
        {"PRINTQTYSEQ", "2", false},
        {"PRINTQTYSEQ", " 1", false},
        {"PRINTFOR", "0", false},
        {"PRINTFOR", "2", true},
        {"PRINTCSCARD_ISSDATE", "0", false},
        {"PRINTCSCARD_ISSDATE", "1", true},
        {"PRINTCSCARD_EXPDATE", "0", false},
        {"PRINTCSCARD_EXPDATE", "x", true},
        {"PRINTDOCTYPE", "1", true},
        {"PRINTDOCTYPE", "0", false},
        {"PRINTFACTORY", "0", false},
        {"PRINTFACTORY", "1", true},
        {"PRINTCSCARDNAME", "2", false},
        {"PRINTCSCARDNAME", "1", true},
        {"PRINTCSCARDNAME", "0", true},
        {"PRINTBARCODE", "1", true},
        {"PRINTBARCODE", "2", false},
        {"PRINTCSCARDOPT", "1", 1},
        {"PRINTCSCARDOPT", "2", 2},
        {"PRINTCSCARDOPT", "4", 4},
        {"PRINTCSCARDOPT", "3", 0},
        {"PRINTCCARD", "1", 1},
        {"PRINTCCARD", "2", 0},
        {"PRINTCARDID", "1", false},
        {"PRINTCARDID", "0", true},
        {"PRINTCSCARDID", "1", false},
        {"PRINTCSCARDID", "0", true},
        {"ASSESSZERO", "1", true},
        {"ASSESSZERO", "0", false},
        {"PRNREMARKDET", "0", false},
        {"PRNREMARKDET", "1", true},
        {"PRINTRELELOAD", "2", 2},
        {"PRINTRELELOAD", "1", 1},
        {"PRINTRELELOAD", "3", 1},
        {"PRINTTOTALFOC", "2", false},
        {"PRINTTOTALFOC", "1", true},
        {"PRINTQTYOPT", "0", 1},
        {"PRINTQTYOPT", "-2", 1},
        {"PRINTQTYOPT", "A", 1},
        {"PRINTQTYOPT", "2.5", 2},
        {"PRINTQTYOPT", "3", 3},
        {"PRINTQTYOPT", "5", 5},
        {"PRINTQTYOPT", " 2abc", 2},
        {"PRINTQTYOPT2", "3", 3},
        {"PRINTQTYOPT2", "0", 1},
        {"PRINTQTYOPT2", "3.5", 4},
        {"PRINTPERMITCONTROL", "1", 1},
        {"PRINTPERMITCONTROL", "2", 2},
        {"PRINTPERMITCONTROL", "3", 3},
        {"PRINTPERMITCONTROL", "4", 1},
        {"PRINTSHORT", "1", true},
        {"PRINTSHORT", "0", false},
        {"FRIINSFOR", "0", 3},
        {"FRIINSFOR", "4", 3},
        {"FRIINSFOR", "X", 3},
        {"FRIINSFOR", "2", 2},
        {"FRIINSFOR", "1", 1},
        {"FRIINSFOR", "0.4", 3},
        {"FRIINSFOR", "0.6", 1},
        {"FRIINSFOR", "99999", 3},
        {"PRINTMODELVER", "1", true},
        {"PRINTFMLTAXID", "1", true},
        {"PRINTVOY", "1", true},
        {"PRINTSELFCERT", "0", false},
        {"PRINTSELFCERT", "1", true},
        {"PRINTAEOREFEXPORTER", "1", true},
        {"PRINTPRDYEAR", "1", true},
        {"PRINTPRODUCT_ID", "1", true},
        {"PRINTPRODUCT_ID_BOI", "1", true},
        {"PRINTPRODUCT_ATT", "1", true},
        {"PRINTDELI_TERM", "1", true},
        {"PRINTTOTALFOC2", "2", false},
        {"PRINTTOTALFOC2", "1", true},
        {"PRINTDISCOUNT", "1", true},
        {"FOCTEXT", "FOC.", QStringLiteral("FOC.")},
        {"FOCTEXT", "", QStringLiteral("NO COMMERCIAL VALUE")},
        {"FOCTEXT", " x ", QStringLiteral(" x ")},
        {"PRINTDECBACKRELE1", "1", true},
        {"PRINTFORMULA_BOI1", "1", true},
        {"PRINTFORMULA_BOI2", "1", true},
        {"PRINTPRODUCT_IDPOS", "0", 2},
        {"PRINTPRODUCT_IDPOS", "", 2},
        {"PRINTPRODUCT_IDPOS", "5", 5},
        {"PRINTPRODUCT_IDPOS", "1", 1},
        {"PRINTPRODUCT_IDPOS", "3", 3},
        {"PRINTREMARK1", "2", false},
        {"PRINTREMARK1", "1", true},
        {"PRINTBOTTOM1", "1", true},
        {"PRINTTOTALINVQTY", "0", false},
        {"M19NEW", "0", false},
        {"PRINTPONODET", "1", true},
        {"PRINTINVNOALWAYS", "1", true},
        {"PRINTAEOREFNO", "0", false},
        {"PRINTOTHCHINVHDR", "1", true},
        {"PRINTPERMITDET", "0", false},
        {"PRINTBROKER", "0", false},
        {"OPTINVDATE1", "2", 2},
        {"OPTINVDATE1", "4", 1},
        {"PRINTTOTALQTYMEMO", "0", false},
        {"PRINTCMCODE", "1", true},
    };
    // Gathers the keys tried, so that an option added to the table without a case here is noticed
    // by the count at the end.
    QSet<QString> covered;
    for (const LoadCase& c : cases) {
        const DeclOption* o = FindDeclOption(QLatin1String(c.key));
        // Stops the test on an unknown key, since the lines below follow the pointer.
        ASSERT_NE(o, nullptr) << c.key;
        covered.insert(o->key);
        const DecPrintOptions opt = loadWith(o->key, QString::fromUtf8(c.stored));
        EXPECT_EQ(valueOf(*o, opt), c.expected) << c.key << "=\"" << c.stored << "\" gave " << show(valueOf(*o, opt));
    }
    EXPECT_EQ(covered.size(), 51);
}

TEST_F(OptionsLoadTest, EveryValueStoredLoadsBackAsItself)
{
    for (const DeclOption& o : DeclOptions()) {
        QList<Value> values;
        // The numbers tried have to be ones the rule can load. PRINTRELELOAD, for example, turns a
        // stored 3 into 1, so a 3 could not come back as itself.
        if (o.flag)
            values = {true, false};
        else if (o.choice)
            values = o.rule == OptionRule::SignName  ? QList<Value>{1, 2, 4}
                     : o.rule == OptionRule::OneFor1 ? QList<Value>{0, 1}
                     : o.rule == OptionRule::TwoFor2 ? QList<Value>{1, 2}
                                                     : QList<Value>{1, 2, 3};
        else
            values = {QStringLiteral("FOC."), QStringLiteral("Free of charge")};
        for (const Value& v : values) {
            // Starts from the defaults and changes only the option under test, so the stored text
            // can depend on nothing else that was set.
            DecPrintOptions opt;
            if (o.flag)
                opt.*o.flag = std::get<bool>(v);
            else if (o.choice)
                opt.*o.choice = std::get<int>(v);
            else
                opt.*o.text = std::get<QString>(v);
            // The full circle: StoredText turns the member into a text and a fresh session loads
            // that text again. This fails if the storing and the loading side disagree about which
            // text means off.
            const DecPrintOptions back = loadWith(o.key, StoredText(o, opt));
            EXPECT_EQ(valueOf(o, back), v) << o.key.toStdString() << " stored as " << StoredText(o, opt).toStdString();
        }
    }
    // the texts of the keys that store their off state otherwise
    DecPrintOptions opt;
    // Storing "0" for off would be wrong for the first two, because PRINTCSCARDNAME and
    // PRINTCARDID both load "0" as on. Their off texts are "2" and "1".
    opt.optPrnCsCardName = false;
    opt.optCardID = false;
    opt.optPrnPermitDet = false;
    EXPECT_EQ(StoredText(*FindDeclOption(QStringLiteral("PRINTCSCARDNAME")), opt), QStringLiteral("2"));
    EXPECT_EQ(StoredText(*FindDeclOption(QStringLiteral("PRINTCARDID")), opt), QStringLiteral("1"));
    EXPECT_EQ(StoredText(*FindDeclOption(QStringLiteral("PRINTPERMITDET")), opt), QStringLiteral("0"));
    // Storing trims the blanks around the text, while loading keeps them: " x " loads as " x ".
    // Only texts without outer blanks therefore come back unchanged, such as the two tried above.
    opt.mFocText = QStringLiteral("  FOC.  ");
    EXPECT_EQ(StoredText(*FindDeclOption(QStringLiteral("FOCTEXT")), opt), QStringLiteral("FOC."));
}

TEST_F(OptionsLoadTest, FontSizesOutsideEightToFourteenFallBackToTwelve)
{
    // The limits 8 and 14 themselves are accepted. The size is the number at the start of the
    // text, so "abc" counts as 0 and falls back to 12, while "9pt" gives 9 and the box keeps the
    // text as stored.
    const struct {
        const char* stored;
        const char* box;
        double size;
    } cases[] = {{"7", "12", 12}, {"15", "12", 12},       {"abc", "12", 12}, {"", "12", 12},   {"14", "14", 14},
                 {"8", "8", 8},   {"10.5", "10.5", 10.5}, {"13", "13", 13},  {"9pt", "9pt", 9}};
    for (const auto& c : cases) {
        DeclarationPrint s;
        // The four keys get the same text, and each must reach its own pair of box and size: a
        // swapped pair would go unseen here, but a key that is not read, or not limited, shows up.
        ApplyOptionTexts(s,
                         {{QStringLiteral("FONTSIZE"), QLatin1String(c.stored)},
                          {QStringLiteral("FONTSIZE_REM"), QLatin1String(c.stored)},
                          {QStringLiteral("FONTSIZE_PRODUCT"), QLatin1String(c.stored)},
                          {QStringLiteral("FONTSIZE_MARKNOS"), QLatin1String(c.stored)}},
                         QString());
        EXPECT_EQ(s.opt.Combo1, QLatin1String(c.box)) << c.stored;
        EXPECT_DOUBLE_EQ(s.opt.mFontSize, c.size) << c.stored;
        EXPECT_EQ(s.opt.Combo2, QLatin1String(c.box));
        EXPECT_DOUBLE_EQ(s.opt.mFontSizeRem, c.size);
        EXPECT_EQ(s.opt.Combo3, QLatin1String(c.box));
        EXPECT_DOUBLE_EQ(s.opt.mFontSizeProduct, c.size);
        EXPECT_EQ(s.opt.Combo4, QLatin1String(c.box));
        EXPECT_DOUBLE_EQ(s.opt.mFontSizeMarkNos, c.size);
    }
}

TEST_F(OptionsLoadTest, PaperAndTheWindowsCheckBoxes)
{
    core::state().mCustVariant = QStringLiteral("OTH");
    DeclarationPrint a4;
    // The last argument is the paper choice. "2" gives the A4 sheet alone, and "3" below gives A4
    // together with the customs layout.
    ApplyOptionTexts(a4, {}, QStringLiteral("2"));
    EXPECT_EQ(a4.opt.paperOption, 2);
    EXPECT_TRUE(a4.opt.bPaperA4);
    EXPECT_FALSE(a4.opt.bCustomsLayout);
    // the card-date options follow their own keys, read after the paper
    EXPECT_TRUE(a4.opt.optCscard_iss_date);
    EXPECT_TRUE(a4.opt.optCscard_exp_date);

    DeclarationPrint customs;
    // Here the stored "0" agrees with what the customs layout does to Check4, so the box stays
    // cleared. The next session stores nothing and ends with it set.
    ApplyOptionTexts(customs, {{QStringLiteral("PRNSTATUS1"), QStringLiteral("0")}}, QStringLiteral("3"));
    EXPECT_EQ(customs.opt.paperOption, 3);
    EXPECT_TRUE(customs.opt.bPaperA4);
    EXPECT_TRUE(customs.opt.bCustomsLayout);
    EXPECT_EQ(customs.opt.Check4, 0);
    DeclarationPrint customs2;
    ApplyOptionTexts(customs2, {}, QStringLiteral("3"));
    EXPECT_EQ(customs2.opt.Check4, 1);  // cleared by the layout, set again by PRNSTATUS1

    // The boxes are integers holding 0 or 1. Those that start set, such as Check1, go off only for
    // "0", so "x" leaves them on; those that start cleared, such as Check2, go on for "1", and "2"
    // leaves them off.
    const struct {
        const char* key;
        const char* stored;
        int DecPrintOptions::*box;
        int expected;
    } checks[] = {
        {"AUTOSIZE", "0", &DecPrintOptions::Check1, 0},          {"AUTOSIZE", "x", &DecPrintOptions::Check1, 1},
        {"PRNSHORT1", "1", &DecPrintOptions::Check2, 1},         {"PRNSTATUS1", "0", &DecPrintOptions::Check4, 0},
        {"PRNPURCHASE", "1", &DecPrintOptions::Check5, 1},       {"PRNORIGIN1", "1", &DecPrintOptions::Check6, 1},
        {"PRINT_CODE19", "0", &DecPrintOptions::Check7, 0},      {"PRINT_CODE19", "1", &DecPrintOptions::Check7, 1},
        {"PRNTARST1", "1", &DecPrintOptions::Check8, 1},         {"PRNBRAND1", "1", &DecPrintOptions::Check9, 1},
        {"ADJFONT_PRODDESC", "1", &DecPrintOptions::Check10, 1}, {"PRNSHORT1", "2", &DecPrintOptions::Check2, 0}};
    for (const auto& c : checks) {
        DeclarationPrint s;
        ApplyOptionTexts(s, {{QLatin1String(c.key), QLatin1String(c.stored)}}, QString());
        EXPECT_EQ(s.opt.*c.box, c.expected) << c.key << "=" << c.stored;
    }
    // A stored 1 to 3 becomes 5 to 7, that is, the number plus 4. Both "0" and an empty text give
    // 4, which is also the default.
    const struct {
        const char* stored;
        int option;
    } gdes[] = {{"1", 5}, {"2", 6}, {"3", 7}, {"0", 4}, {"", 4}};
    for (const auto& g : gdes) {
        DeclarationPrint s;
        ApplyOptionTexts(s, {{QStringLiteral("GDESLINE"), QLatin1String(g.stored)}}, QString());
        EXPECT_EQ(s.opt.gdesLineOption, g.option) << g.stored;
    }
    // the origin switch of the settings file has no lasting effect: PRNORIGIN1 decides
    core::state().bPrintOriPur = true;
    DeclarationPrint origin;
    ApplyOptionTexts(origin, {}, QString());
    EXPECT_EQ(origin.opt.Check6, 0);
}

TEST_F(OptionsLoadTest, PerCustomerOptionsComeFromTheCustomersRowsAndPaperFromTheUser)
{
    core::state().bGetSettingDB = true;
    // PAPER differs from its default of 1, so that a 2 afterwards can only have come from the
    // user's settings.
    platform::SaveSetting(kPrintApp, kDeclSection, QStringLiteral("PAPER"), QStringLiteral("2"));
    // The customer has no row for this key. The load must fall back to the user's value and write
    // it as a row of the customer.
    platform::SaveSetting(kPrintApp, kDeclSection, QStringLiteral("PRINTBARCODE"), QStringLiteral("1"));
    testing_support::Insert(exportDb(), "tblSettings",
                            {{"cmcode", "C001"},
                             {"settingmain", "VIZADAROD"},
                             {"settinggroup", "DECL"},
                             {"settingitem", "PRINTQTYOPT"},
                             {"settingvalue", "2"}});
    // A row for a different customer, with a value unlike the default of 1. If the load ignored
    // cmcode, optPrnQty2 would become 3.
    testing_support::Insert(exportDb(), "tblSettings",
                            {{"cmcode", "C002"},
                             {"settingmain", "VIZADAROD"},
                             {"settinggroup", "DECL"},
                             {"settingitem", "PRINTQTYOPT2"},
                             {"settingvalue", "3"}});
    GetOption1(w);
    EXPECT_TRUE(w.log.issues.isEmpty());
    EXPECT_EQ(w.opt.optPrnQty, 2);
    EXPECT_EQ(w.opt.optPrnQty2, 1);   // another customer's row
    EXPECT_TRUE(w.opt.optBarCode);    // taken over from the user
    EXPECT_EQ(w.opt.paperOption, 2);  // the Windows user's paper
    // every key the loader reads is now a row of the customer, PAPER excepted
    const int rows =
        exportDb().Query(QStringLiteral("select count(*) from tblSettings where cmcode='C001'")).Field(0).toInt();
    EXPECT_EQ(rows, OptionKeys().size());
    EXPECT_EQ(
        exportDb().Query(QStringLiteral("select count(*) from tblSettings where settingitem='PAPER'")).Field(0).toInt(),
        0);
}

TEST_F(OptionsLoadTest, AnUnreadableStoreLeavesTheDefaultsAndAWholeNumberTooLargeKeepsTheValue)
{
    core::state().bGetSettingDB = true;
    // Dropping the table makes the read fail. The failure must end as one entry in the log, with
    // the defaults in place, and not as an exception out of GetOption1.
    exportDb().Execute(QStringLiteral("drop table tblSettings"));
    GetOption1(w);
    // An ASSERT, because the next line reads the first entry of the list.
    ASSERT_EQ(w.log.issues.size(), 1);
    EXPECT_EQ(w.log.issues[0].section, QStringLiteral("(Form) frmPrintDec1::Function GetSettingDB"));
    EXPECT_EQ(w.opt.optFriInsFor, 3);
    EXPECT_TRUE(w.opt.optPrnQtySeq);

    DeclarationPrint s;
    // Set to 2, not the default 1, to tell a kept value from one reset to its default. The stored
    // 40000 is above 32767, the largest whole number accepted, so the conversion fails and the 2
    // has to remain.
    s.opt.optPrnQty = 2;
    ApplyOptionTexts(
        s,
        {{QStringLiteral("PRINTQTYOPT"), QStringLiteral("40000")}, {QStringLiteral("PRINTSHORT"), QStringLiteral("1")}},
        QString());
    ASSERT_EQ(s.log.issues.size(), 1);
    EXPECT_EQ(s.log.issues[0].section, QStringLiteral("(Form) frmPrintDec1::Sub GetOption1"));
    EXPECT_EQ(s.opt.optPrnQty, 2);
    EXPECT_TRUE(s.opt.optPrnShort);  // the keys after it are still read
}

TEST(LeadingNumberTest, NumberAtTheStartOfAText)
{
    // Blanks are skipped even between digits, so "1 2" is 12. Reading stops at the first character
    // that cannot go on the number: "1-2" gives 1 and "3.4.5" gives 3.4. An exponent without
    // digits is ignored, so "1e" is 1, and a text with no number at its start gives 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {{"12", 12},   {" 12", 12}, {"1 2", 12}, {"12abc", 12}, {"abc", 0},
                 {"", 0},      {"-3", -3},  {"+4", 4},   {"2.5", 2.5},  {".5", 0.5},
                 {"1e2", 100}, {"1e", 1},   {"1-2", 1},  {"--1", 0},    {"3.4.5", 3.4}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(QLatin1String(c.text)), c.value) << c.text;
    // A half goes to the even neighbour, so 2.5 falls to 2 and 3.5 rises to 4. The accepted range
    // runs from -32768 to 32767, and one more throws, which is what the load above reports as an
    // issue.
    EXPECT_EQ(WholeNumber(QStringLiteral("2.5")), 2);
    EXPECT_EQ(WholeNumber(QStringLiteral("3.5")), 4);
    EXPECT_EQ(WholeNumber(QStringLiteral("-32768")), -32768);
    EXPECT_THROW(WholeNumber(QStringLiteral("32768")), platform::Error);
}

}  // namespace
