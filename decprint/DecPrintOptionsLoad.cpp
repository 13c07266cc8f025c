/*
 * Converts the stored texts of the print settings into DecPrintOptions values, and table options
 * back into text. GetOption1 reads the texts for OptionKeys() plus the separate paper choice and
 * passes both to ApplyOptionTexts. That fills the window's own fields first and then runs
 * LoadDeclOption over the option table. Later steps overwrite fields set by earlier ones, so their
 * order is part of the result. A few defaults come from the shared program state rather than from
 * constants. StoredText is the way back and has to write texts that LoadDeclOption reads as the
 * same value.
 */
#include "decprint/DecPrintOptionsLoad.h"

#include "core/ProgramState.h"
#include "decprint/PrintSettings.h"
#include "platform/UserSettings.h"

#include <QFileInfo>
#include <cfenv>
#include <cmath>
#include <limits>

namespace decprint {
namespace {

using O = DecPrintOptions;
using R = OptionRule;

// Exactly one of the three member pointers of a row is set, and StoredText finds the option's type
// by testing which one. The rule must fit that pointer, because LoadDeclOption dereferences it
// without a check.
DeclOption flag(const char* key, const char* variable, R rule, bool O::*member)
{
    return {QLatin1String(key), QLatin1String(variable), rule, member, nullptr, nullptr};
}

DeclOption choice(const char* key, const char* variable, R rule, int O::*member)
{
    return {QLatin1String(key), QLatin1String(variable), rule, nullptr, member, nullptr};
}

// The whole text has to match: " 1" or "1.0" is not "1", and the empty text of a missing key
// matches no code, so it takes the "otherwise" side of a rule.
bool is(const QString& stored, const char* code)
{
    return stored.compare(QLatin1String(code), Qt::CaseInsensitive) == 0;
}

// Recorded with an option of the table that fails to load.
const QString kProc = QStringLiteral("(Form) frmPrintDec1::Sub GetOption1");
const QString kNoCommercialValue = QStringLiteral("NO COMMERCIAL VALUE");

// The window's own keys, read before the option table: the font-size boxes, then its check boxes.
struct FontKey {
    const char* key;
    QString O::*box;
    double O::*size;
};
// The box numbers do not follow the row order: FONTSIZE_PRODUCT belongs to Combo3 and FONTSIZE_REM
// to Combo2. Text and number of a row must describe the same size.
const FontKey kFontKeys[] = {
    {"FONTSIZE", &O::Combo1, &O::mFontSize},
    {"FONTSIZE_PRODUCT", &O::Combo3, &O::mFontSizeProduct},
    {"FONTSIZE_REM", &O::Combo2, &O::mFontSizeRem},
    {"FONTSIZE_MARKNOS", &O::Combo4, &O::mFontSizeMarkNos},
};
struct CheckKey {
    const char* key;
    int O::*box;
    const char* code;  // the text that gives `value`; any other gives the other of 0 and 1
    int value;
};
// A missing key gives 1 - value, so the code column also fixes the default: PRINT_CODE19 without a
// text turns Check7 on, PRNSHORT1 without one leaves Check2 off.
const CheckKey kCheckKeys[] = {
    {"PRINT_CODE19", &O::Check7, "0", 0}, {"PRNSHORT1", &O::Check2, "1", 1},         {"PRNSTATUS1", &O::Check4, "0", 0},
    {"PRNPURCHASE", &O::Check5, "1", 1},  {"PRNORIGIN1", &O::Check6, "1", 1},        {"PRNTARST1", &O::Check8, "1", 1},
    {"PRNBRAND1", &O::Check9, "1", 1},    {"ADJFONT_PRODDESC", &O::Check10, "1", 1},
};
const char* const kAutoSize = "AUTOSIZE";
const char* const kGdesLine = "GDESLINE";

}  // namespace

const QVector<DeclOption>& DeclOptions()
{
    // Built on the first call and kept until the program ends, so the pointers FindDeclOption
    // hands out into it stay valid.
    static const QVector<DeclOption> options{
        flag("PRINTQTYSEQ", "optPrnQtySeq", R::TrueFor1OrEmpty, &O::optPrnQtySeq),
        flag("PRINTFOR", "optPrnFor", R::FalseFor0, &O::optPrnFor),
        flag("PRINTCSCARD_ISSDATE", "optCscard_iss_date", R::FalseFor0, &O::optCscard_iss_date),
        flag("PRINTCSCARD_EXPDATE", "optCscard_exp_date", R::FalseFor0, &O::optCscard_exp_date),
        flag("PRINTDOCTYPE", "optDocType", R::TrueFor1, &O::optDocType),
        flag("PRINTFACTORY", "optFactory", R::FalseFor0, &O::optFactory),
        flag("PRINTCSCARDNAME", "optPrnCsCardName", R::FalseFor2, &O::optPrnCsCardName),
        flag("PRINTBARCODE", "optBarCode", R::TrueFor1, &O::optBarCode),
        choice("PRINTCSCARDOPT", "mPrnSignName", R::SignName, &O::mPrnSignName),
        choice("PRINTCCARD", "mPrnCCard", R::OneFor1, &O::mPrnCCard),
        flag("PRINTCARDID", "optCardID", R::FalseFor1, &O::optCardID),
        flag("PRINTCSCARDID", "optCustCardID", R::FalseFor1, &O::optCustCardID),
        flag("ASSESSZERO", "optAssessZero", R::TrueFor1, &O::optAssessZero),
        flag("PRNREMARKDET", "optPrnRemarkDet", R::FalseFor0, &O::optPrnRemarkDet),
        choice("PRINTRELELOAD", "optReleLoad", R::TwoFor2, &O::optReleLoad),
        flag("PRINTTOTALFOC", "optTotalFOC", R::FalseFor2, &O::optTotalFOC),
        choice("PRINTQTYOPT", "optPrnQty", R::WholeAtLeast1, &O::optPrnQty),
        choice("PRINTQTYOPT2", "optPrnQty2", R::WholeAtLeast1, &O::optPrnQty2),
        choice("PRINTPERMITCONTROL", "optPrintPermitControl", R::PermitControl, &O::optPrintPermitControl),
        flag("PRINTSHORT", "optPrnShort", R::TrueFor1, &O::optPrnShort),
        choice("FRIINSFOR", "optFriInsFor", R::FriInsFor, &O::optFriInsFor),
        flag("PRINTMODELVER", "optPrnModelVer", R::TrueFor1, &O::optPrnModelVer),
        flag("PRINTFMLTAXID", "optPrnFmlTaxID", R::TrueFor1, &O::optPrnFmlTaxID),
        flag("PRINTVOY", "optPrnVOY", R::TrueFor1, &O::optPrnVOY),
        flag("PRINTSELFCERT", "optSelfCert", R::FalseFor0, &O::optSelfCert),
        flag("PRINTAEOREFEXPORTER", "optPrnAeoRefExporter", R::TrueFor1, &O::optPrnAeoRefExporter),
        flag("PRINTPRDYEAR", "optPrnPrdYear", R::TrueFor1, &O::optPrnPrdYear),
        flag("PRINTPRODUCT_ID", "optPrnProduct_id", R::TrueFor1, &O::optPrnProduct_id),
        flag("PRINTPRODUCT_ID_BOI", "optPrnProduct_id_BOI", R::TrueFor1, &O::optPrnProduct_id_BOI),
        flag("PRINTPRODUCT_ATT", "optPrnProduct_Att", R::TrueFor1, &O::optPrnProduct_Att),
        flag("PRINTDELI_TERM", "optPrnDeli_Term", R::TrueFor1, &O::optPrnDeli_Term),
        flag("PRINTTOTALFOC2", "optTotalFOC2", R::FalseFor2, &O::optTotalFOC2),
        flag("PRINTDISCOUNT", "optPrnDiscount", R::TrueFor1, &O::optPrnDiscount),
        {QStringLiteral("FOCTEXT"), QStringLiteral("mFocText"), R::FocText, nullptr, nullptr, &O::mFocText},
        flag("PRINTDECBACKRELE1", "optPrnDecBackRele1", R::TrueFor1, &O::optPrnDecBackRele1),
        flag("PRINTFORMULA_BOI1", "optPrnFormula_BOI1", R::TrueFor1, &O::optPrnFormula_BOI1),
        flag("PRINTFORMULA_BOI2", "optPrnFormula_BOI2", R::TrueFor1, &O::optPrnFormula_BOI2),
        choice("PRINTPRODUCT_IDPOS", "optPrnProductID_Pos", R::WholeZeroIs2, &O::optPrnProductID_Pos),
        flag("PRINTREMARK1", "optPrnRemark1", R::FalseFor2, &O::optPrnRemark1),
        flag("PRINTBOTTOM1", "mPrintBottom1", R::TrueFor1, &O::mPrintBottom1),
        flag("PRINTTOTALINVQTY", "mPrintTotalInvQty", R::FalseFor0, &O::mPrintTotalInvQty),
        flag("M19NEW", "bM19New", R::FalseFor0, &O::bM19New),
        flag("PRINTPONODET", "mPrintPONODET", R::TrueFor1, &O::mPrintPONODET),
        flag("PRINTINVNOALWAYS", "mPrintInvnoAlways", R::TrueFor1, &O::mPrintInvnoAlways),
        flag("PRINTAEOREFNO", "mPrintAEORefno", R::FalseFor0, &O::mPrintAEORefno),
        flag("PRINTOTHCHINVHDR", "optPrnOthchInvHdr", R::TrueFor1, &O::optPrnOthchInvHdr),
        flag("PRINTPERMITDET", "optPrnPermitDet", R::FalseFor0, &O::optPrnPermitDet),
        flag("PRINTBROKER", "optPrnBroker", R::FalseFor0, &O::optPrnBroker),
        choice("OPTINVDATE1", "optInvDate1", R::TwoFor2, &O::optInvDate1),
        flag("PRINTTOTALQTYMEMO", "bTotalQtyMemo", R::FalseFor0, &O::bTotalQtyMemo),
        flag("PRINTCMCODE", "bPrintCmcode", R::TrueFor1, &O::bPrintCmcode),
    };
    return options;
}

const DeclOption* FindDeclOption(const QString& keyOrVariable)
{
    for (const DeclOption& o : DeclOptions())
        if (o.key.compare(keyOrVariable, Qt::CaseInsensitive) == 0
            || o.variable.compare(keyOrVariable, Qt::CaseInsensitive) == 0)
            return &o;
    return nullptr;
}

double LeadingNumber(const QString& text)
{
    // Blanks, tabs and line feeds are passed over anywhere in the number.
    QString number;
    bool digits = false, point = false, exponent = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        // The last character kept, not the last one read, so a sign still counts as following the
        // exponent mark when blanks stand between them.
        const QChar last = number.isEmpty() ? QChar() : number.back();
        if (c.isDigit() && c.unicode() < 128) {
            digits = true;
        } else if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && (number.isEmpty() || last == QLatin1Char('e'))) {
        } else if (c == QLatin1Char('.') && !point && !exponent) {
            // A second point, or one inside the exponent, ends the number: "1.2.3" gives 1.2.
            point = true;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E') || c == QLatin1Char('d') || c == QLatin1Char('D'))
                   && digits && !exponent) {
            exponent = true;
            number += QLatin1Char('e');
            continue;
        } else {
            break;
        }
        number += c;
    }
    // A trailing exponent mark or sign without digits does not belong to the number.
    while (!number.isEmpty() && !number.back().isDigit() && number.back() != QLatin1Char('.'))
        number.chop(1);
    bool ok = false;
    const double v = number.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

int WholeNumber(const QString& text)
{
    // nearbyint follows the thread's current rounding mode, so it is set for this one call: "2.5"
    // gives 2 and "3.5" gives 4. The old mode is back before the range test can throw.
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(LeadingNumber(text));
    std::fesetround(old);
    // The test applies to the rounded value: "32767.4" passes as 32767, while "32767.5" becomes
    // 32768 and throws.
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        throw platform::Error(platform::err::Overflow, QStringLiteral("Overflow"));
    return int(rounded);
}

void LoadDeclOption(const DeclOption& o, DecPrintOptions& opt, const QString& stored)
{
    switch (o.rule) {
    case R::TrueFor1: opt.*o.flag = is(stored, "1"); break;
    case R::FalseFor0: opt.*o.flag = !is(stored, "0"); break;
    case R::FalseFor1: opt.*o.flag = !is(stored, "1"); break;
    case R::FalseFor2: opt.*o.flag = !is(stored, "2"); break;
    case R::TrueFor1OrEmpty: opt.*o.flag = stored.isEmpty() || is(stored, "1"); break;
    case R::SignName: opt.*o.choice = is(stored, "1") ? 1 : is(stored, "2") ? 2 : is(stored, "4") ? 4 : 0; break;
    case R::OneFor1: opt.*o.choice = is(stored, "1") ? 1 : 0; break;
    case R::TwoFor2: opt.*o.choice = is(stored, "2") ? 2 : 1; break;
    case R::WholeAtLeast1: {
        // Converted into a local first: when WholeNumber throws, the assignment is not reached and
        // the option keeps its value. "0.5" rounds to 0 and so becomes 1.
        const int v = WholeNumber(stored);
        opt.*o.choice = v < 1 ? 1 : v;
        break;
    }
    // Without a stored 1, 2 or 3 the value depends on the program state at the time of loading, so
    // the same empty text can load differently.
    case R::PermitControl:
        opt.*o.choice = is(stored, "1")                     ? 1
                        : is(stored, "2")                   ? 2
                        : is(stored, "3")                   ? 3
                        : core::state().bPrintPermitControl ? 1
                                                            : 2;
        break;
    case R::FriInsFor: {
        // Unlike WholeNumber this does not throw. The range is tested on the double before the
        // cast, so "40000" simply gives 3, as does "0.5", which rounds to 0.
        const double v = std::nearbyint(LeadingNumber(stored));  // half to even
        opt.*o.choice = v > 0 && v <= 3 ? int(v) : 3;
        break;
    }
    case R::WholeZeroIs2: {
        const int v = WholeNumber(stored);
        // Only zero is replaced; a negative number such as "-1" is kept as it is.
        opt.*o.choice = v == 0 ? 2 : v;
        break;
    }
    case R::FocText: opt.*o.text = stored.isEmpty() ? kNoCommercialValue : stored; break;
    }
}

// Inverse of LoadDeclOption: the off text must be the one the rule tests for. With FalseFor1, on
// is stored as "0" and off as "1"; the default branch serves the rules whose on text is "1" and
// off text is "0".
QString StoredText(const DeclOption& o, const DecPrintOptions& opt)
{
    if (o.flag) {
        const bool on = opt.*o.flag;
        switch (o.rule) {
        case R::FalseFor1: return on ? QStringLiteral("0") : QStringLiteral("1");
        case R::FalseFor2: return on ? QStringLiteral("1") : QStringLiteral("2");
        default: return on ? QStringLiteral("1") : QStringLiteral("0");
        }
    }
    // A PermitControl value that came from the program state is written as a plain number; once
    // saved, it no longer follows that state.
    if (o.choice)
        return QString::number(opt.*o.choice);
    // A text of blanks only is stored as the empty text, which loads again as the
    // no-commercial-value default.
    return (opt.*o.text).trimmed();
}

// Walks the same tables as ApplyOptionTexts, so a row added to one of them is both read and
// applied. A key missing here would always load as the empty text.
QStringList OptionKeys()
{
    QStringList keys;
    for (const FontKey& f : kFontKeys)
        keys << QLatin1String(f.key);
    keys << QLatin1String(kAutoSize) << QLatin1String(kGdesLine);
    for (const CheckKey& c : kCheckKeys)
        keys << QLatin1String(c.key);
    for (const DeclOption& o : DeclOptions())
        keys << o.key;
    return keys;
}

void ApplyOptionTexts(DeclarationPrint& w, const QHash<QString, QString>& texts, const QString& paper)
{
    DecPrintOptions& opt = w.opt;
    const core::ProgramState& st = core::state();
    const auto text = [&](const char* key) { return texts.value(QLatin1String(key)); };

    for (const FontKey& f : kFontKeys) {
        const QString stored = text(f.key);
        const double size = LeadingNumber(stored);
        // Sizes from 8 to 14 are accepted, ends included, and the box keeps the text as stored:
        // "10pt" stays "10pt" with size 10. "7" or an empty text puts "12" in the box. The size is
        // read again from the box so that this fallback reaches it too.
        opt.*f.box = size >= 8 && size <= 14 ? stored : QStringLiteral("12");
        opt.*f.size = LeadingNumber(opt.*f.box);
    }
    // Only "0" switches automatic sizing off; a missing key leaves it on.
    opt.Check1 = is(text(kAutoSize), "0") ? 0 : 1;

    // Must run before the check boxes and the option table: PRNSTATUS1 sets Check4 again, and
    // PRINTCSCARD_ISSDATE and PRINTCSCARD_EXPDATE set the two card dates again, so their stored
    // texts have the last word over the paper choice.
    if (is(paper, "2")) {
        opt.paperOption = 2;
        opt.bPaperA4 = true;
        opt.bCustomsLayout = false;
        opt.optCscard_iss_date = false;
        opt.optCscard_exp_date = false;
    } else if (is(paper, "3")) {
        opt.paperOption = 3;
        if (st.mCustVariant.compare(QLatin1String("ZAR"), Qt::CaseInsensitive) != 0)
            opt.Check4 = 0;
        opt.optCscard_iss_date = false;
        opt.optCscard_exp_date = false;
        // The customs layout counts as A4 too, so bPaperA4 alone does not tell papers 2 and 3
        // apart.
        opt.bPaperA4 = true;
        opt.bCustomsLayout = true;
    } else {
        // Reached for a missing choice and for any text other than "2" and "3".
        opt.paperOption = 1;
        opt.optCscard_iss_date = true;
        opt.optCscard_exp_date = true;
        opt.bPaperA4 = false;
        opt.bCustomsLayout = false;
    }

    const QString gdes = text(kGdesLine);
    // The stored code is the option button's number less 4: "1" selects Option5 and "3" selects
    // Option7, while any other text selects Option4.
    opt.gdesLineOption = is(gdes, "1") ? 5 : is(gdes, "2") ? 6 : is(gdes, "3") ? 7 : 4;
    opt.Check6 = st.bPrintOriPur ? 1 : 0;  // PRNORIGIN1 below decides

    for (const CheckKey& c : kCheckKeys)
        opt.*c.box = is(text(c.key), c.code) ? c.value : 1 - c.value;
    // Each option has its own Trap, so "99999" under PRINTQTYOPT is logged as an overflow and the
    // loop goes on with the next row.
    for (const DeclOption& o : DeclOptions())
        Trap(w, kProc, [&] { LoadDeclOption(o, opt, texts.value(o.key)); });
}

void GetOption1(DeclarationPrint& w)
{
    // Declared outside the Trap: if the read throws, the hash stays empty and ApplyOptionTexts
    // still runs, setting each option as if its key were missing.
    QHash<QString, QString> texts;
    Trap(w, QStringLiteral("(Form) frmPrintDec1::Function GetSettingDB"),
         [&] { texts = ReadPrintSettings(w, kPrintApp, kDeclSection, OptionKeys()); });
    // The paper choice does not come through the hash, so a failed read of the other settings does
    // not lose it.
    const QString paper = platform::GetSetting(kPrintApp, kDeclSection, QStringLiteral("PAPER"));
    ApplyOptionTexts(w, texts, paper);
    // The pre-printed layout places its values on the picture of the form. Without that picture
    // (blank paper, nothing behind the values) the layout whose drawn sheet matches its values is
    // the plain A4 one: the declaration is composed on it. The choice shown and stored stays.
    if (!w.opt.bPaperA4 && !QFileInfo::exists(core::state().mAppPath + QStringLiteral("export.gif")))
        w.opt.bPaperA4 = true;
}

}  // namespace decprint
