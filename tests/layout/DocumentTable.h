#pragma once
// The table of printed documents whose pages are counted for collisions: every row is a kind of
// document, composed with the demo's data and with long values (every descriptive text as long
// as its place may have to hold, amounts a thousand times larger), in each paper layout it is printed in. The table
// test (DocumentTableTest.cpp) runs every row x data x layout as a test of its own on a fresh
// demo folder and asks of every page: no two texts touch, no text touches a rule it does not
// belong to, no text leaves the page or its box (PageCollisions with its default measures); and
// a value cut to fit its place is named in the composition's warnings.
//
// A file of rows adds its rows with a static DocumentRows object:
//     const DocumentRows kRows{{
//         {"transfer-slip", {TableLayout::Own}, nullptr, LengthenContainerDocuments,
//          [](DocumentTableEnv& env) -> QVector<ComposedDocument> { ... }},
//     }};
#include "platform/PageDocument.h"
#include "support/TestDatabases.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <initializer_list>

namespace testing_support {

enum class TableData { Demo, Long };
// The declaration's three paper layouts (the PAPER setting 2, 1 and 3); Own for a document with
// one layout of its own.
enum class TableLayout { A4, PrePrinted, Customs, Own };
const char* TableName(TableData d);
const char* TableName(TableLayout l);

// One composed document of a row: its name (in failures and the smoke pictures), its pages and
// the warnings its composition gave (what the preview shows in its status line).
struct ComposedDocument {
    QString name;
    platform::PageDocument doc;
    QStringList warnings;
};

class DocumentTableEnv;

// A collision a row still shows, by a text it names (contained in either text), counted in the
// cases of one data and layout, with the reason it is left.
struct KnownCollision {
    TableData data;
    TableLayout layout;
    const char16_t* text;
    int count;
    const char* reason;
};

struct DocumentRow {
    const char* name;
    QVector<TableLayout> layouts;
    // Adds what the row's documents need on the fresh demo with either data (may be empty).
    std::function<void()> prepare;
    // Makes the values of the open demo long (run once on the fresh demo before `compose`, for
    // the long-values cases only).
    std::function<void()> lengthen;
    // Printed on pre-printed sheets in every layout (held to the paper's edge, not to 5 mm).
    bool preprintedSheet = false;
    // Composes the row's documents; the declaration's layout is set (SetTableLayout) before.
    std::function<QVector<ComposedDocument>(DocumentTableEnv&)> compose;
    QVector<KnownCollision> known = {};
    // The cases its pages are checked in, each case composing the documents and checking every
    // `parts`-th page of them (a document of hundreds of pages in cases of a bearable size). A row
    // of more than one part holds no known collisions: their counts are over every page.
    int parts = 1;
};

// Every row of every file, in the order the files added them.
const QVector<DocumentRow>& AllDocumentRows();
struct DocumentRows {
    DocumentRows(std::initializer_list<DocumentRow> rows);
};

// The declaration print's paper layout (UsePaperLayout): for the pre-printed layout with the
// stand-in pictures of its sheets, as on a user's machine.
void SetTableLayout(TableLayout layout);

// The long values of the export declarations' database (and the reference and goods databases'
// names they print): names, addresses, marks, brand, goods descriptions, remarks, permits, port,
// country, package unit and vessel names, voyage, signer, each as long as its place may have to
// hold (10-255 characters: the names, addresses, permits, signer, remark and port of delivery as
// long as the database's descriptive text, 255); amounts, weights, quantities and packages a
// thousand times larger.
// The words of long values: Latin, plain Thai, Thai with marks stacked over and under its
// letters, and stacked Thai and Latin words in turn.
enum class Script { Latin, Thai, Stacked, Mixed };
void LengthenDeclarations();
// The same with every text in `script` (Latin: the Thai columns Thai, the others Latin).
void LengthenDeclarations(Script script);
// A text of `length` characters of words (Thai or Latin) with blanks between them; `seed`
// varies the words so that neighbouring values differ.
QString LongText(int length, bool thai, int seed = 0);
QString LongText(int length, Script script, int seed = 0);

// The fixture of each case: a fresh demo as the program prints it (DemoPrintEnv).
class DocumentTableEnv : public DemoPrintEnv {
public:
    // A file in the test's program folder.
    QString file(const QString& name) const { return path(name); }
};

}  // namespace testing_support
