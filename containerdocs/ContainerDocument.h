#pragma once
// One container document of a short declaration, composed on a PageCanvas without a window:
// the declaration's header row read once, the lines in rows of 2 cm, seven to a page (line
// number, export declaration, exporter with its address, packages, weight; a row whose exporter
// texts need more room grows, and fewer rows go on its page), running totals at the foot of every
// page, and a page header that each form draws for itself (PrnHdr). A value wider than its place
// wraps inside it or is drawn smaller, down to 6 points; one that must still be cut is listed in
// `warnings`.
//
// The forms read columns and tables that older databases may lack. Loading checks them once;
// what is missing is reported in one message and its elements stay blank. Every Ref. No., port
// and code reaches SQL as a bound value.
#include "platform/Error.h"
#include "platform/PageCanvas.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace platform {
class Connection;
}  // namespace platform

namespace containerdocs {

using Row = QHash<QString, QVariant>;  // column names in lower case

// The texts that tell the forms apart.
struct FormTexts {
    QString formName;         // "frmPrnDoc1": error texts
    QString caption;          // the window's caption
    QString documentName;     // the name the document prints under
    QString notFoundMessage;  // no declaration of the Ref. No.
};

class ContainerDocument {
public:
    ContainerDocument(platform::PageCanvas& vp, FormTexts texts);
    virtual ~ContainerDocument();
    ContainerDocument(const ContainerDocument&) = delete;
    ContainerDocument& operator=(const ContainerDocument&) = delete;

    const FormTexts& texts() const { return mTexts; }
    const QString& formName() const { return mTexts.formName; }

    // ---- inputs and page state (kept by the window)
    QString mTransno;
    bool mPrinter = false;
    bool mPrintPreForm = false;
    qint16 TPage = 0;    // pages of the declaration's lines (0 without lines)
    qint16 CurPage = 0;  // page being composed; after a composition the last page
    float pageOffsetX = 0.8f, pageOffsetY = 0;
    float formOffsetX = 0, formOffsetY = 0;

    enum class LoadResult {
        Loaded,
        NotFound,     // no header row: the form's not-found message
        NoLineCount,  // the lines cannot be counted: LineCountMessage()
    };
    // Reads the header row, checks the columns and tables the form reads (one report for all
    // that are missing) and counts the pages. Sets the page offsets.
    LoadResult Load();
    // "ไม่พบข้อมูลใบกำกับการขนย้าย Ref. no. :  " and the header's Ref. No.
    QString LineCountMessage() const;
    // What the last Load found missing ("short_hdr.compname", "cont_chg"), in check order.
    const QStringList& Missing() const { return mMissing; }
    // Values cut to fit their rules in the last composition (one entry per text).
    QStringList warnings;

    // Composes every page from the first.
    void DoDocument();

    // Positions: the page offset, or the form offset on paper that carries the printed form.
    QString SetX(double x) const;
    QString SetY(double y) const;
    double OffsetX() const;

    // The largest size of 14, 12, 11, 10, 9, 8 at which the text written from (x, y) ends left of
    // `right` (plus the page offset); the canvas keeps that size. Null text becomes "".
    int AdjFont(double x, double y, QVariant& text, double right);
    // A fitted text box (size restored afterwards); Null draws nothing. Returns 1.
    int DispTextBox(const QVariant& text, double x, double y, double width, double height);

    // A value of the header row; Null when the row or the column is missing.
    QVariant hdr(const QString& column) const;
    QString hdrStr(const QString& column) const;

    // Address parts joined by blanks: every part after a non-empty text gets one blank before it,
    // also an empty one.
    static QString JoinParts(const QStringList& parts);
    // The header's address columns (trimmed) and its telephone after a prefix, joined so.
    QString HeaderAddress(const QString& phonePrefix) const;
    // How much lower the rows under the address row stand: 0 when the address holds one line
    // of the row, one row step (0.8) when it takes two.
    double AddressGrowth() const;

protected:
    platform::PageCanvas& vp;

    // The page header of the form; called at the start of every page.
    virtual void PrnHdr() = 0;
    // Top of the first line row of a page (after PrnHdr): lower by a row when the address
    // needs two.
    virtual double FirstLineY() const { return 10.6 + AddressGrowth(); }
    // Line spacing left at the end of the document.
    virtual double EndSpacing() const { return 100; }
    // Columns of short_hdr the header reads.
    virtual QStringList HeaderColumns() const = 0;
    // The columns every header reads: tax id, address and telephone, container, slip, ports,
    // transport and voyage.
    static QStringList CommonHeaderColumns();
    // Reference tables the header reads (rfprovince, rfars, rfipc).
    virtual QStringList ReferenceTables() const = 0;
    // The telephone prefix of the header's address ("โทร." on the transfer slip).
    virtual QString AddressPhonePrefix() const { return QString(); }
    // Columns of cont_chg the header reads (none: the table is not read).
    virtual QStringList ChangeColumns() const { return {}; }

    // "(Form) frmPrnDocX::Sub <name>"
    QString procText(const char* sub) const;
    // Runs a step; a failure is reported under the procedure text and line once per loaded
    // document (a failure repeated on every page or composition shows one box).
    template <class F> bool Trap(const char* sub, int line, F&& f);
    void Report(const char* sub, int line, const platform::Error& e);

    // ---- drawing helpers (positions through SetX/SetY)
    void textAt(double x, double y, const QString& s);
    void box(const QString& s, double x, double y, const QString& width, const QString& height, bool wrap = false);
    // A dotted or solid underline from a to b, 0.6 below y, in the current pen.
    void underline(double a, double b, double y);
    // A value written at (x, y) on the rule that ends at `right`: a wider one is drawn smaller
    // (the sizes of AdjFont, then 7 and 6 points) on the same baseline, and cut at 6 points.
    // A cut value is named in `warnings` by the page, `caption` (its field's caption on the form)
    // and what was printed; a caption drawn so (empty `caption`) is named by none.
    void valueAt(const QString& caption, double x, double y, const QString& s, double right);
    // Names a value cut to fit its place in `warnings` (each once) on the page being drawn.
    void noteCut(const QString& caption, const QString& shown);
    // The "X" of the check box of a row, centred inside the box.
    void checkMark(double y);
    // The check box of a row: (1.4, y + 0.1) to (1.7, y + 0.4).
    void checkBox(double y);

    static constexpr int kWhite = 16777215;
    // "2 / 3"
    static QString PageCounter(int page, int pages) { return QStringLiteral("%1 / %2").arg(page).arg(pages); }
    // The line table from `top` to 25.8 (solid pen, white fill): heading band, column rules, the
    // headings at 12 points, the rule of the totals row and its caption "รวม/ยกไป" (18 points,
    // bold). Returns the y of the headings (top + 0.1).
    double DrawTable(double top);
    // A signature block (14 points, regular): the signer's caption at (x, 27.5) and "วันที่ยื่น "
    // at (dateX, 28.3), each followed by a line of underscores.
    void DrawSignature(const QString& signer, double x, int signerLine, double dateX, int dateLine,
                       double right = 19.6);

    // ---- rows shared by the page headers (HeaderRows.cpp); y is the row's top
    // The title box (0, 1), 20 x 1 cm, centred, bold, 18 points; then left, regular, 14 points.
    void DrawTitle(const QString& title);
    // "แผ่นที่" at 17 and the page counter at 18, underlined to 19.4.
    void DrawPageCounter(double y);
    // "ข้าพเจ้า", the name of a header column at 2.5 and the tax id at 16.5, underlined.
    void DrawApplicant(double y, const QString& nameColumn);
    // Check box, "X" for a container, its kind at 4.5 and its number at 11.7.
    void DrawContainerRow(double y);
    // Check box, "X" for a car licence, car type, licence and province.
    void DrawCarRow(double y);
    // The goods transfer slip number and the load port.
    void DrawSlipAndPortRow(double y);
    // "โดยยานพาหนะ", the vehicle to `vehicleEnd`, the voyage caption and the voyage or flight.
    void DrawVehicleRow(double y, double vehicleEnd, const QString& voyageCaption, double captionX, double voyageX);
    // "ท่าขนถ่ายสินค้า" and the discharge port.
    void DrawDischargeRow(double y);
    // "ที่อยู่" and the header's address from 1.1 to the rule's end at 19.6: one line when it
    // fits there at 14 points, else two lines on two rules 0.8 apart (smaller, down to 6 points,
    // when two lines do not hold it at 14; cut and listed when not even at 6). Returns the y of
    // the next row.
    double DrawAddressRow(double y);

    // ---- header values
    QString containerKind() const;  // conttype 1 FCL, 2 LCL, 3 MTY, else ""
    bool containerMarked() const;   // conttype not 0 (Null counts as 0)
    QString vehicleText() const;    // by TRANTYPE
    QString voyageText() const;     // voy, or flightno when voy is empty
    // Lookups, once per composition; nothing when the code is empty or no row is found.
    std::optional<QString> ProvinceName();
    std::optional<QString> LoadPortText();                 // ar_name (load_port)
    std::optional<QString> DischargePortText();            // port_name (DISCHARGEPORT)
    std::optional<Row> ChangeRow();                        // first cont_chg row of the Ref. No.
    std::optional<QString> PortName(const QString& code);  // rfars ar_name of a code

    // The first row of "select * from <table> where <keys>" (bound values) on a connection;
    // nothing when no row is found or the table or a key column is missing.
    using ConnectionOf = platform::Connection& (*)();
    std::optional<Row> LookupRow(ConnectionOf conn, const QString& table, const QStringList& keys,
                                 const QVariantList& values, const char* sub, int line);
    bool HasTable(const QString& table) const;
    bool HasColumn(const QString& table, const QString& column) const;

private:
    struct LineTotals;
    // One text of the exporter's cell, its top below the row's top and its height (cm).
    struct CellPart {
        QString text;
        double top = 0, height = 0, boxHeight = 1;
        double spacing = 100;
    };
    // One line of the table as it is placed: its texts, their size, and the room it takes.
    struct PlacedLine {
        Row line;
        double points = 12;
        QVector<CellPart> exporter;
        double height = 0;  // from the row's top to the foot of its lowest text
        int page = 1;
        double y = 0;
        QString exporterCut;  // what was printed of the exporter's text cut to fit its cell ("" when whole)
    };
    FormTexts mTexts;
    void probeSchema();
    // The lines of the declaration in order; false when they cannot be read.
    bool readLines(QVector<Row>& lines);
    // Lays out the lines: each row as tall as its texts (2 cm at least), a new page when a row
    // would pass the totals rule. Pages counted in TPage.
    QVector<PlacedLine> placeLines(const QVector<Row>& lines);
    QVector<CellPart> exporterParts(const Row& line);
    // The exporter texts at the largest size (12 down to 6 points) at which the row fits `room`;
    // cut (and listed) when not even at 6 points.
    void fitExporter(PlacedLine& placed, double room);
    void drawLine(const PlacedLine& line, LineTotals& totals);
    void drawExporter(const PlacedLine& line);
    void drawTotals(const LineTotals& totals);
    void figureBox(const QString& caption, const QString& s, double x, double y, double width);
    // Height (cm) of a text wrapped in `widthCm` at the canvas's font and spacing.
    double wrappedHeight(const QString& text, double widthCm, double spacing);

    Row mHdr;
    QSet<QString> mAbsent;  // "table" or "table.column", lower case
    QStringList mMissing;
    QSet<int> mReported;  // lines already reported
    // Lookups of one composition.
    QHash<QString, std::optional<Row>> mCache;
};

template <class F> bool ContainerDocument::Trap(const char* sub, int line, F&& f)
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (const platform::Error& e) {
        Report(sub, line, e);
        return false;
    }
}

}  // namespace containerdocs
