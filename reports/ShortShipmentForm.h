#pragma once
// The short-shipment form of one short declaration, composed on a PageCanvas without a window:
// the page frame (titles, declarant, transport, FOB figures, grid, signature and send record),
// one row per line with the exported and the not-exported figures, and a totals row on every
// page. A figure wider than its cell is broken over lines and its row grows; every text keeps
// clear of the rules and texts around it. The window frmPrnDoc3 holds one and runs its passes.
#include "platform/Db.h"
#include "platform/PageCanvas.h"
#include "reports/CellText.h"
#include "reports/DocumentPositions.h"

#include <QHash>
#include <QMap>
#include <QVariant>
#include <QVector>

#include <optional>
#include <utility>
#include <vector>

namespace reports {

struct UnitTotal {
    QString unit;
    double exported = 0;
    double notExported = 0;
};

class ShortShipmentForm : public DocumentPositions {
public:
    static QString title() { return QStringLiteral(u"แบบแสดงรายการสินค้าที่ส่งออกไม่ครบตามจำนวนที่สำแดง"); }

    explicit ShortShipmentForm(platform::PageCanvas& vp);

    // ---- inputs kept by the window
    QString mTransno;
    bool Check1 = true;      // free-of-charge lines count in the FOB figures
    bool chkfob_vf = false;  // foreign amounts in the not-exported FOB column
    qint16 TPage = 0;
    qint16 mCountedPages = 0;
    // The counting pass stores no operations unless asked (tests read its labels).
    bool keepCountingPass = false;

    // Reads the declaration header (which must have lines); false when there is none.
    bool LoadDeclaration();
    // The counting pass and the visible pass of a window's first activation; TPage and
    // mCountedPages hold the page count afterwards.
    void ComposeBothPasses();

    // ---- composition
    void DoDocument();
    void PrnHdr();
    void PrnSum();
    void DispLine(const QVariant& text, double x1, double y, double x2);
    void DispLine(const QVariant& text, double x1, double y, double x2, double room);
    // Values cut to fit their place, in the order met (one entry per text), each named by page and
    // field ("หน้า 1 ช่อง "ที่อยู่" ข้อความยาวเกินช่อง พิมพ์ได้เพียง "…"").
    QStringList warnings;

    // ---- state the composition leaves
    QString mCurrency;
    double mExchRate = 1;
    QString mLineCurr;
    QString mInvNoList, mInvDateList;
    QVector<UnitTotal> mWeightUnits, mQtyUnits, mPackUnits;
    double mFobExp = 0, mFobExpF = 0, mFobNotExp = 0, mFobNotExpF = 0;
    // Header values of the declaration (lower-case column names), after the transport refresh.
    QVariant hdr(const QString& column) const { return mHdr.value(column.toLower()); }

private:
    struct Frame;
    // The invoice lists in the lines they take in the frame.
    struct InvoiceLines {
        QStringList numbers, dates;
        double numbersX = 0, datesX = 0;  // where their lines start
        double points = 14;               // their size
        int count = 1;
    };
    const InvoiceLines& invoiceLines();
    std::shared_ptr<InvoiceLines> mInvoiceLines;  // once per composition
    double mGrowth = 0;                           // how much lower the rows under the invoices stand
    void loadFrame();
    void frameOnly();
    void refreshTransport();
    void textAt(double x, double y, const QString& s) { DocumentPositions::textAt(vp, x, y, s); }
    void rule(double x1, double x2, double y);
    void checkMark(double y);
    // One row of the frame: its letters stay below `above` (the lowest rule or letters over the
    // row) and clear above the rule at `ruleBelow`; captions and values share one baseline and
    // keep a word space from each other.
    void rowStart(double above, double ruleBelow);
    void caption(double x, const QString& s);
    void value(const QString& s, double x, double right);
    void rowEnd();
    // A text of the line table or its totals row, right-aligned in column k, its lines from
    // `firstLine` on (lines of the row's size counted from the row's top `top`).
    void cellText(const QStringList& lines, double points, int k, double top, int firstLine);
    // Names a value cut to fit its place in `warnings`: the page being drawn, the field's caption
    // and what was printed of the value.
    void noteCut(const QString& caption, const QString& shown);
    // The caption of column k (0-7) of the line table: its group and its heading.
    static QString cellCaption(int k);
    double halfPen() const;
    void box(const QString& s, double x, double y, const QString& w, const QString& h, bool wrap = false);
    bool foreignCurrency() const;
    QString unitText(const QVector<UnitTotal>& list, bool exported, int decimals) const;

    platform::PageCanvas& vp;
    QHash<QString, QVariant> mHdr;
    bool mRefreshDone = false;
    std::shared_ptr<Frame> mFrame;  // computed once per composition
    platform::Recordset mLines;
    QMap<qint64, QHash<QString, QVariant>> mItems;  // export declaration lines by item
    double mRowY = 11.0, mColX = 1.5, mColWidth = 3.19;
    // The frame row being drawn.
    struct RowText {
        double x = 0, right = 0;  // where it starts (unless the text before it reaches there) and ends
        QString text;
        bool isValue = false;
        double points = 0;  // a value already fitted to its place: drawn at this size on one line
    };
    struct Row {
        double top = 0, bottom = 0;  // where its letters may reach
        double foot = 0;             // where they reach once drawn
        QVector<RowText> texts;
    } mRow;
    // The line table: the size of its texts and the distance between two of their lines.
    double mCellPoints = 12, mCellPitch = 0.5;
    TextInk mCellInk;
    // A row of the line table as measured: its figures, the texts fitted in its cells, and the
    // texts cut to fit. A counting pass keeps them for the visible pass after it.
    struct MeasuredRow {
        qint64 decline = 0;
        double wt = 0, qty = 0, pk = 0, fb = 0, ff = 0;
        double nW = 0, nQ = 0, nP = 0, nB = 0, nF = 0;
        int freeFlag = 0;
        bool found = false;
        QString weightUnit, qtyUnit, packUnit, lineCurr;
        QVector<CellFit> fits[8];
        int tallest = 1;
        std::vector<std::pair<int, QString>> cut;  // column and what was printed of each text cut
    };
    // What the measured rows depend on besides the tables.
    struct MeasuredKey {
        QString transno;
        bool fobVf = false;
        QString currency;
        double points = 0, width = 0;
        QString face;
        bool operator==(const MeasuredKey&) const = default;
    };
    std::vector<MeasuredRow> mMeasured;
    QHash<int, std::pair<QString, CellFit>> mSumFits;       // the per-unit totals' texts by column, fitted
    std::optional<std::pair<QString, bool>> mFrameCounted;  // the frame the counting pass read: of these
    MeasuredKey mMeasuredKey;
};

}  // namespace reports
