/*
 * Writes the rows a declaration needs into the export test database and hands out sessions that
 * can print it. The rows are tied together by refno alone, so a test passes the same reference to
 * addDeclaration, to addResponse and to the code it runs. SetUp has to run before the rows are
 * added, and a derived class with its own SetUp must call this one.
 */
#pragma once
// Export declarations for the print window, back page and PDF tests: a declaration with items,
// its inv_hdr row (generated), responses; a session that runs unattended on fixed measurement.
#include "core/ProgramState.h"
#include "decprint/DecPrintSession.h"
#include "platform/PageCanvas.h"
#include "platform/TextMeasurer.h"
#include "support/PageOps.h"
#include "support/TestDatabases.h"

#include <QDate>

namespace decprint_test {

using testing_support::Insert;

class DeclPrintDb : public testing_support::DbEnv {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so that the values below are the ones that stay in the
        // shared state.
        DbEnv::SetUp();
        core::state().mFontName1 = QStringLiteral("Cordia New");
        core::state().mAutoPDFProgram = QStringLiteral("PDFCreator");
        core::state().mCustVariantZAR = QStringLiteral("ZAR");
    }

    // hdec + inv_hdr (gendec "Y") + `items` ddec rows.
    void addDeclaration(const QString& ref, int items, const QString& tranMode = QStringLiteral("1"))
    {
        // The dates and names are fixed, so tests can compare printed texts literally. Only the
        // reference and the transport mode vary.
        Insert(exportDb(), "hdec",
               {{"refno", ref},
                {"dec_no", "A0011691200123"},
                {"tran_mode", tranMode},
                {"ves_name", "SIAM STAR"},
                {"voy", "2612E"},
                {"load_port", "2801"},
                {"status_code", "0409"},
                {"status_date", QDate(2007, 6, 14)},
                {"status_time", "2007-06-14 13:45:00"},
                {"dec_date", QDate(2026, 12, 10)},
                {"cscardname", "SOMCHAI"},
                {"cscardid", "3100000000001"},
                {"broker_name", ""},
                {"prefix_th", QStringLiteral(u"บริษัท")},
                {"thaidescr", QStringLiteral(u"สยามไรซ์ จำกัด")},
                {"CARGOPACKTYPE", "4"},
                {"INSP_REQ", -1},
                {"ASS_REQ", 0},
                {"Cancel", 0},
                {"total_tax", 0},
                {"deposit", 0},
                {"printshipping", 1}});
        // Carries the same refno as the header row above, which is what joins the two.
        Insert(exportDb(), "inv_hdr",
               {{"refno", ref},
                {"cmcode", "C001"},
                {"doctype", "B"},
                {"gendec", "Y"},
                {"mawb", ""},
                {"fbl_n", "BL-778"},
                {"usesignnet", 0},
                {"usebroker", 0},
                {"usebroker2", 0},
                {"invnoopt", 0}});
        // Items count from 1. With 0 the declaration has its header rows and no items.
        for (int item = 1; item <= items; ++item)
            Insert(exportDb(), "ddec", {{"refno", ref}, {"item", item}, {"gdes1", "RICE"}});
    }

    void addResponse(const QString& ref, const QString& mess, const QString& contno, const QString& audit,
                     const QString& relePort = QString(), const QString& localPort = QString(), int order = 0)
    {
        // The order becomes the minute, padded to two digits: 5 gives 10:05:00. All responses
        // share one date, so a higher order means a later response; it has to stay within 0 to 59
        // to be a valid time.
        Insert(exportDb(), "response",
               {{"refno", ref},
                {"mess1", mess},
                {"contno", contno},
                {"audittime", audit},
                {"rele_port", relePort},
                {"LOCALPORT", localPort},
                {"date_tran", QDate(2026, 12, 11)},
                {"time_tran", QStringLiteral("10:%1:00").arg(order, 2, 10, QLatin1Char('0'))}});
    }

    // An unattended session measuring with the fixed measurer.
    std::unique_ptr<decprint::DecPrintSession> session(bool fixed = true)
    {
        // The caller owns the session. Passing false leaves the measurer as the session itself
        // sets it up.
        auto s = std::make_unique<decprint::DecPrintSession>();
        s->env.unattended = true;
        if (fixed)
            s->env.measurer = std::make_shared<platform::FixedTextMeasurer>();
        return s;
    }
};

}  // namespace decprint_test
