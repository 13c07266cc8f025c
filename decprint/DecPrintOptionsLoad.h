#pragma once
// The declaration print options (application "VIZADAROD", section "DECL"): the one table of the
// 51 options that the print window, the print-options dialog and the PDF road share (key,
// variable, how a stored text loads and which text a value is stored as), and the loader
// GetOption1 that reads them, with the window's own font, paper and layout keys, from the print
// settings store.
#include "decprint/DeclarationPrint.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace decprint {

// How a stored text becomes the option's value ("otherwise" includes the empty text of a missing
// key; texts compared without letter case, nothing trimmed).
enum class OptionRule {
    TrueFor1,         // True for "1"; False otherwise          (stored "1" / "0")
    FalseFor0,        // False for "0"; True otherwise          (stored "1" / "0")
    FalseFor1,        // False for "1"; True otherwise          (stored "0" / "1")
    FalseFor2,        // False for "2"; True otherwise          (stored "1" / "2")
    TrueFor1OrEmpty,  // True for "1" or ""; False otherwise     (stored "1" / "0")
    SignName,         // 1, 2 or 4 for "1", "2", "4"; 0 otherwise
    OneFor1,          // 1 for "1"; 0 otherwise
    TwoFor2,          // 2 for "2"; 1 otherwise
    WholeAtLeast1,    // the whole number of the text; 1 when that is 0 or less
    PermitControl,    // 1, 2 or 3 for "1", "2", "3"; else 1 with bPrintPermitControl on, 2 off
    FriInsFor,        // the whole number of the text when it is 1 to 3; 3 otherwise
    WholeZeroIs2,     // the whole number of the text; 2 when that is 0
    FocText,          // the text; "NO COMMERCIAL VALUE" for the empty text
};

struct DeclOption {
    QString key;       // "PRINTQTYSEQ"
    QString variable;  // the window's variable, "optPrnQtySeq"
    OptionRule rule;
    bool DecPrintOptions::*flag = nullptr;     // Boolean options
    int DecPrintOptions::*choice = nullptr;    // Integer options
    QString DecPrintOptions::*text = nullptr;  // mFocText
};

// The 51 options, in the order in which the options dialog saves them.
const QVector<DeclOption>& DeclOptions();
// The option of a key or of a variable name (without letter case); nullptr when there is none.
const DeclOption* FindDeclOption(const QString& keyOrVariable);

// The number a text begins with (blanks skipped; 0 when it begins with none).
double LeadingNumber(const QString& text);
// That number rounded half to even into a 16-bit integer; throws platform::Error (Overflow) when
// it does not fit.
int WholeNumber(const QString& text);

// Sets one option from its stored text. Throws platform::Error (Overflow) for a whole number
// too large; the option then keeps its value.
void LoadDeclOption(const DeclOption& o, DecPrintOptions& opt, const QString& stored);
// The text an option is stored as: "1"/"0" for a flag ("2"/"1" or "0"/"1" where the key stores
// the off state that way), the decimal number of a choice, the free-item text without leading
// and trailing blanks.
QString StoredText(const DeclOption& o, const DecPrintOptions& opt);

// The keys GetOption1 reads through the settings store (all but PAPER), in reading order.
QStringList OptionKeys();

// Applies stored texts (key -> text; a missing key reads "") and the per-user paper choice to the
// options, in the loader's order: font sizes, AUTOSIZE, paper, goods-description lines, the
// window's check boxes, then the option table. A failure (a whole number too large) is collected
// in w.log.issues and the other options are still set.
void ApplyOptionTexts(DeclarationPrint& w, const QHash<QString, QString>& texts, const QString& paper);

// Reads every option of the declaration's customer (w.data.mCmcode) from the print settings store and
// applies it. A store that cannot be read leaves every option at its default; the failure is in
// w.log.issues.
void GetOption1(DeclarationPrint& w);

}  // namespace decprint
