/*
 * Seeds one declaration in two databases, so that a test composes its document from known figures.
 * A test describes the lines as LineSpec values and passes them to addDeclaration, which writes
 * the short side through own() and the declared side through exportDb(). The sides share the
 * declaration number and the line number.
 */
#pragma once
// Declarations, export declarations and send-log rows for the document tests.
#include "core/ProgramState.h"
#include "support/TestDatabases.h"

#include <QDate>
#include <QVector>

namespace reports_test {

// By default the short and declared figures agree, so a test sets just those that should differ.
struct LineSpec {
    int decline = 1;
    double weight = 100, qty = 10;
    double pack = 5;
    double fobB = 1000, fobF = 0;
    // Declared figures of the export declaration line (plain columns).
    double declWeight = 100, declQty = 10, declPack = 5, declFobB = 1000, declFobF = 0;
    int freeC = 0;
    QString curr = QStringLiteral("USD");
    // When false the line gets no ddec row, yet its declared FOB still counts in the hdec totals.
    bool hasItem = true;
    QString weightu = QStringLiteral("KGM");
};

class ReportsEnv : public testing_support::DbEnv {
protected:
    // A short declaration with its lines and its export declaration (refno "R" + decno).
    void addDeclaration(const QString& transno, const QString& decno, const QString& currency, double exch,
                        const QVector<LineSpec>& lines, const QString& status = QStringLiteral("A"))
    {
        // The 12 packages are fixed, not summed from the lines' pack.
        own().Execute(QStringLiteral("insert into short_hdr (transno, decno, cmcode, comptax, status, totnumpack, "
                                     "totunitpack, usemanual) values (?,?,?,?,?,?,?,0)"),
                      {transno, decno, QStringLiteral("C001"), QStringLiteral("0105555000001"), status, 12,
                       QStringLiteral("CT")});
        double sumB = 0, sumF = 0;
        for (const LineSpec& l : lines) {
            own().Execute(
                QStringLiteral("insert into short_det (transno, decline, weight, weightu, decl_qty, decl_qtyu, "
                               "num_pack, unit_pack, fob_vb, fob_vf, invno, invdate) values (?,?,?,?,?,?,?,?,?,?,?,?)"),
                {transno, l.decline, l.weight, l.weightu, l.qty, QStringLiteral("PCE"), l.pack, QStringLiteral("CT"),
                 l.fobB, l.fobF, QStringLiteral("INV1"), QStringLiteral("2026-12-01")});
            sumB += l.declFobB;
            sumF += l.declFobF;
            if (l.hasItem)
                exportDb().Execute(
                    QStringLiteral("insert into ddec (refno, item, weight, qty, num_pack, fob_vb, fob_vf, "
                                   "curr_code, free_c) values (?,?,?,?,?,?,?,?,?)"),
                    {QStringLiteral("R") + decno, l.decline, l.declWeight, l.declQty, l.declPack, l.declFobB,
                     l.declFobF, l.curr, l.freeC});
        }
        // Written last because the loop adds up its totals: two default lines give fob_vb 2000, no
        // lines give 0.
        exportDb().Execute(
            QStringLiteral("insert into hdec (refno, dec_no, fob_vb, fob_vf, curr_code, exch_r) values (?,?,?,?,?,?)"),
            {QStringLiteral("R") + decno, decno, sumB, sumF, currency, exch});
    }
};

}  // namespace reports_test
