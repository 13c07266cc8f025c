#pragma once
// The attachment sheet of an export declaration: the goods descriptions of its declaration lines
// laid out once into printed lines (rows with a page and a position), one sheet page composed
// from those rows and the declaration header, and the free texts the user places on a page.
//
// The rows live in memory for as long as the sheet is open; nothing is written to or deleted
// from the export database. Positions of rows are twips from the top-left corner of the paper,
// without the print offset; the offset is added when a page is drawn or a text is measured.
// Nothing here creates a window: the attachment window wraps this class.
#include "decprint/DeclarationPrint.h"
#include "platform/Db.h"
#include "platform/PageCanvas.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

namespace decprint {

// One printed line of the sheet.
struct AttachRow {
    int page_no = 0;
    double posx = 0;  // twips, left end of the text
    double posy = 0;  // twips, top of the line
    QString txt;
    // Empty for the laid-out goods lines; "W" for a text the user added or changed.
    std::optional<QString> status;
};

// The next phrase of `text` from the 1-based cursor `pos`: one word with the blank that ends it
// (at most 101 characters), followed by any further blanks; `pos` moves past it. Empty when
// the cursor is past the end.
QString GetPhase(const QString& text, int& pos);

// The pointer position tooltip: "1.25 in x 3.5 in" (inches, up to three decimals).
QString PositionTip(double xTwips, double yTwips);

class AttachSheet {
public:
    // Layout constants (cm, before the print offset).
    static constexpr double kLeft = 2.2;
    static constexpr double kTop = 5.5;
    static constexpr double kBottom = 24.5;
    static constexpr double kRight = 20;
    static constexpr double kSignerRight = 20.4;  // the signer's line ends here (before the offset)
    static constexpr double kFontSize = 12;
    static constexpr int kLongestPhraseLine = 200;
    // The phrase a description may carry that the sheet leaves out.
    static QString droppedPhrase();
    // The caption of the sheet's window and the name of its documents.
    static QString caption();
    static QString documentName();

    explicit AttachSheet(platform::PageCanvas& vp);

    platform::PageCanvas& vp;
    QString txtRefNo;

    // Output switches: the page is rendered for the printer / onto pre-printed sheet paper.
    bool mPrintPreForm = false;
    bool mPrinter = false;
    qint16 TPage = 0;        // sheet pages (highest page of the layout), 0 without rows
    qint16 CurPage = 1;      // the page DoDocument renders
    qint16 mDecTotPage = 0;  // front pages of the declaration (page number of sheet page 1)

    // Print offsets (cm): consedi's, on pre-printed paper at the printer; otherwise offsetX2/Y2.
    double offsetX = 0, offsetY = 0;
    double offsetX2 = 0.2, offsetY2 = 0;

    // The sheet's rows (laid-out lines and user texts) and the row a pick left current.
    QVector<AttachRow> rows;
    int current = -1;

    // The declaration header the page prints (hdec), read by LoadHeader; without a header row
    // the page prints no number and no signer.
    QVariant dec_no, cscardname, cscardposition, cscardid;
    bool mHeaderFound = true;
    // The folder of the background picture "expext.gif" (with a trailing separator).
    QString mAppPath;

    // Failed steps of a composition (a missing picture), never shown here.
    QVector<ComposeIssue> issues;
    // Values cut to fit their place (named by page and caption), each once; the window
    // shows them.
    QStringList warnings;

    // The horizontal / vertical offset in force and the position texts with it ("2.4cm").
    double OffsetH() const;
    double OffsetV() const;
    QString SetPosX(double x) const;
    QString SetPosY(double y) const;

    // consedi's offsets (millimetres) as cm, or 0 and 0 without a row. Throws on a failed query.
    void ReadOffsets(platform::Connection& conn);
    // The goods list of the Ref. No. in layout order. Throws on a failed query.
    platform::Recordset LoadGoods(platform::Connection& conn) const;
    // The hdec row of the Ref. No.; false when there is none (the fields stay Null). Throws on a
    // failed query.
    bool LoadHeader(platform::Connection& conn);

    // The pitch of the laid-out lines (cm): a whole line of the page's font at 12 pt, so the
    // marks under the letters of one Thai line keep clear of the marks over the next.
    double LineStep() const;
    // Lays the goods list out into rows (appended), measuring on vp in its font at 12 pt in a
    // counting document restarted at each page break, one line a LineStep() under the other and
    // a blank line between two declaration lines; then TPage from the rows.
    void CreatePrn(platform::Recordset& goods);
    // Highest page of the rows, 0 without rows.
    qint16 CountPages() const;
    // The number of pages to page through: TPage, at least 1.
    int LastPage() const { return TPage < 1 ? 1 : TPage; }

    // Renders page CurPage into vp as a document of its own.
    void DoDocument();

    // ---- texts placed by the user (positions in page twips)
    // Edges (twips) of a row's text as the page draws it: at its position plus the offsets, in
    // the page's font at 12 pt.
    platform::PageCanvas::Extent Measure(const AttachRow& row) const;
    // The first user text (status set, not "R") of CurPage under the point; -1 when none. Leaves
    // it current.
    int Pick(double x, double y);
    // Adds a user text of CurPage at the point (stored as typed, less outer blanks).
    void AddText(double x, double y, const QString& text);
    void ChangeText(int index, const QString& text);
    // Deletes a row; the one before it (or the first) becomes current.
    void DeleteText(int index);
    // Moves a row to (nx, ny) unless another row of its page lies exactly there; false then.
    bool MoveText(int index, double nx, double ny);

private:
    void writeRow(int page, double yCm, const QString& txt);
};

// The page range a print of the sheet covers.
struct AttachPrintRange {
    enum Choice { AllPages, CurrentPage, Range };
    // The pages to print, in order; empty when a message refuses the range.
    QVector<int> pages;
    // The message refusing the range ("" when none).
    QString message;
    // The range boxes after the corrections.
    int first = 0, last = 0;
};
// The pages of a choice: all pages 1..last page, the current page, or the range of the two
// boxes: both 0 or an end before its start are refused; a start of 0 becomes 1, an end of 0 or
// beyond the sheet becomes its last page; a range wholly beyond the sheet is refused.
AttachPrintRange AttachPagesToPrint(AttachPrintRange::Choice choice, int first, int last, int curPage, int lastPage);

}  // namespace decprint
