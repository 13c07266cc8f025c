/*
 * Ties a declaration print state to the test databases and a canvas, fills it from inserted rows
 * and runs one page section on it, so that a case can look at what lands on page 1. A case adds
 * rows, calls load to read them into the state, sets options, then calls compose. The finders read
 * the canvas's document, so they answer for the latest composition.
 */
#include "FrontFixture.h"

#include "core/ProgramState.h"
#include "decprint/DeclarationCompose.h"

#include <QDate>

namespace testing_support {

void FrontFixture::SetUp()
{
    DbEnv::SetUp();
    // The state holds plain pointers to the canvas and the connections; vp is declared before w in
    // the class, so it outlives the state that points to it.
    w.vp = &vp;
    w.db.mConnData = &exportDb();
    w.db.mConnOwnDb = &own();
    w.db.mConnRef = &ref();
    // core::state() does not belong to the fixture, so what the sections need from it is set again
    // before each test.
    core::state().mFontName1 = QStringLiteral("Cordia New");
    core::state().mForwardCharge = QStringLiteral("Forwarding");
    core::state().bPrintOwnConn = true;
    vp.setFontName(QStringLiteral("Cordia New"));
    vp.setFontSize(12);
}

void FrontFixture::insert(platform::Connection& c, const QString& table, const Row& row)
{
    QStringList names;
    QVariantList values;
    for (const auto& [name, value] : row) {
        names << name;
        values << value;
    }
    testing_support::InsertRow(c, table, names, values);
}

void FrontFixture::addDeclaration(const Row& hdec, const QString& refno, bool invHdr)
{
    Row row{{QStringLiteral("refno"), refno},
            {QStringLiteral("dec_no"), QStringLiteral("A0011690100123")},
            {QStringLiteral("cmcode"), QStringLiteral("CUST1")},
            {QStringLiteral("engdescr"), QStringLiteral("SIAM EXPORT CO., LTD.")},
            {QStringLiteral("thaidescr"), QStringLiteral(u"สยามส่งออก จำกัด")},
            {QStringLiteral("comp_tax"), QStringLiteral("0105551234567")},
            {QStringLiteral("comp_branc"), 0},
            {QStringLiteral("decl"), QStringLiteral("EXP")},
            {QStringLiteral("tran_mode"), QStringLiteral("1")},
            {QStringLiteral("duty_amt"), 0},
            {QStringLiteral("ccardid"), QStringLiteral("N/A")},
            {QStringLiteral("ccardname"), QStringLiteral("N/A")},
            {QStringLiteral("cscardid"), QStringLiteral("N/A")}};
    for (const auto& [name, value] : hdec) {
        // An override replaces the default whose name matches in any letter case, so the insert
        // does not name a column twice: "decl" set to "7" takes the place of "EXP", while "Cancel"
        // has no default and is appended.
        bool replaced = false;
        for (auto& p : row)
            if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
                p.second = value;
                replaced = true;
            }
        if (!replaced)
            row.append({name, value});
    }
    insert(exportDb(), QStringLiteral("hdec"), row);
    if (invHdr)
        insert(exportDb(), QStringLiteral("inv_hdr"),
               {{QStringLiteral("refno"), refno},
                {QStringLiteral("doctype"), QStringLiteral("B")},
                {QStringLiteral("totpack"), 10},
                {QStringLiteral("packu"), QStringLiteral("CT")},
                {QStringLiteral("growu"), QStringLiteral("KGM")},
                {QStringLiteral("jobcode"), QStringLiteral("JOB7")},
                {QStringLiteral("username"), QStringLiteral("ANNA")},
                {QStringLiteral("deliterm"), QStringLiteral("FOB")},
                {QStringLiteral("deli_port"), QStringLiteral("BANGKOK")},
                {QStringLiteral("usesignnet"), 0}});
}

void FrontFixture::load(const QString& refno)
{
    w.data.refno = refno;
    // Rows kept from an earlier load are dropped first, so that the completion below works from
    // the tables as they are now.
    w.data.rows->Forget();
    w.data.hdec = platform::DbRow::First(exportDb().Query(QStringLiteral("select * from hdec where refno=?"), {refno}));
    // Comes last because it completes the row just placed in w.data.hdec.
    decprint::CompleteDeclarationData(w);
}

const platform::PageDocument& FrontFixture::compose(const std::function<void(decprint::DeclarationPrint&)>& section)
{
    vp.startDoc();
    w.data.rows->Forget();  // the rows as the case holds them now
    section(w);
    vp.endDoc();
    return vp.document();
}

QVector<PageText> FrontFixture::starting(const QString& prefix) const
{
    return PageTextsStarting(vp.document(), prefix, 1);
}

std::optional<PageText> FrontFixture::find(const QString& text) const { return FindPageText(vp.document(), text, 1); }

bool FrontFixture::at(const QString& text, double x, double y) const { return HasTextAt(vp.document(), 1, text, x, y); }

}  // namespace testing_support
