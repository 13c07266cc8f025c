/*
 * Two editors for export declarations sent by air: one records a change of aircraft in hdec and
 * inv_hdr, the other revised packages and weight in hdec alone. In both, Search finds a
 * declaration by Ref. No. and/or declaration number, fills the fields and remembers its key in
 * loadedRefNo; saving then works by that key, not by the search text. The database work sits in
 * lambdas passed to Step, and a flag set as the last act in each tells the method whether it got
 * to the end. A save writes inside a transaction, so leaving before Commit keeps nothing.
 */
#include "decprint/AirChangeEditors.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Db.h"
#include "platform/Prompter.h"

namespace decprint {

namespace {

QString Str(const QVariant& v) { return MyFunc::dfStr(v); }

QString NeedSearchText()
{
    return QStringLiteral(u"ต้องใส่ Ref.no หรือ ") + QStringLiteral("Declaration no.") + QStringLiteral(u" ด้วย");
}

// The condition and values of a search: Ref. No. and/or declaration number, trimmed.
bool Condition(const AirDeclSearch& s, QString& where, QVariantList& params)
{
    // One of the two is enough. When both are missing the user is told here, so callers just
    // return.
    if (s.refNo.isEmpty() && s.decNo.isEmpty()) {
        platform::MsgBox(NeedSearchText(), platform::mb::OKOnly);
        return false;
    }
    // Conditions and values grow in step, one question mark to each value. With both given the
    // result is "refno=? and dec_no=?" and two values in that order.
    QStringList parts;
    if (!s.refNo.isEmpty()) {
        parts << QStringLiteral("refno=?");
        params << s.refNo.trimmed();
    }
    if (!s.decNo.isEmpty()) {
        parts << QStringLiteral("dec_no=?");
        params << s.decNo.trimmed();
    }
    where = parts.join(QStringLiteral(" and "));
    return true;
}

// Null becomes an invalid date, which SaveRecord later takes as "nothing entered". The time of day
// is dropped.
QDate DateOf(const QVariant& v) { return platform::IsNull(v) ? QDate() : v.toDateTime().date(); }

}  // namespace

// ---------------------------------------------------------------- change of aircraft

bool AirChangeEditor::Search()
{
    const QString proc = QStringLiteral("(Form) frmChangeAirDoc::Sub Command1_Click");
    QString where;
    QVariantList params;
    if (!Condition(search, where, params))
        return false;
    // Turns true only after everything was loaded, so each early return counts as not found.
    bool found = false;
    Step(proc, 30, [&] {
        platform::Connection& c = core::ExportConn();
        const platform::Recordset h = c.Query(
            QStringLiteral("select refno,tran_mode,ves_name,depar_date,rele_port,ves_name1,depar_date1,rele_port1 "
                           "from hdec where ")
                + where,
            params);
        if (h.IsEmpty()) {
            platform::MsgBox(QStringLiteral(u"ไม่พบข้อมูลใบขน"), platform::mb::OKOnly);
            return;
        }
        // The mode is compared as text; "4" is the one accepted as transport by air.
        if (Str(h.Field(QStringLiteral("tran_mode"))) != u"4") {
            platform::MsgBox(QStringLiteral(u"Ref. no. นี้ไม่ใช่การส่งทางอากาศยาน"), platform::mb::OKOnly | platform::mb::Information);
            return;
        }
        // Taken from the row, because the search may have been by declaration number alone; the
        // invoice lookup and later saving need this key.
        const QString refno = Str(h.Field(QStringLiteral("refno")));
        const platform::Recordset i =
            c.Query(QStringLiteral("select mawb,fbl_n,mawb1,fbl_n1 from inv_hdr where refno=?"), {refno});
        if (i.IsEmpty()) {
            platform::MsgBox(QStringLiteral(u"ไม่พบข้อมูล Invoice"), platform::mb::OKOnly);
            return;
        }
        // Filled apart and copied to `fields` at the end, so a search that stops early leaves the
        // record loaded before, with its key, untouched.
        AirChangeFields f;
        // The fields come in pairs: the value on the declaration or invoice, and its counterpart
        // from the column ending in 1. SaveRecord writes only the latter, so Text3, Text5, Text7,
        // Text9 and TDBDate1 are for display as far as saving goes.
        f.Text3 = Str(h.Field(QStringLiteral("ves_name")));
        f.Text4 = Str(h.Field(QStringLiteral("ves_name1")));
        f.TDBDate1 = DateOf(h.Field(QStringLiteral("depar_date")));
        f.TDBDate2 = DateOf(h.Field(QStringLiteral("depar_date1")));
        f.Text5 = Str(i.Field(QStringLiteral("mawb")));
        f.Text6 = Str(i.Field(QStringLiteral("mawb1")));
        f.Text7 = Str(i.Field(QStringLiteral("fbl_n")));
        f.Text8 = Str(i.Field(QStringLiteral("fbl_n1")));
        f.Text9 = Str(h.Field(QStringLiteral("rele_port")));
        f.Text10 = Str(h.Field(QStringLiteral("rele_port1")));
        fields = f;
        loadedRefNo = refno;
        // Loading is no edit: OK does nothing until `changed` is set again.
        changed = false;
        found = true;
    });
    return found;
}

// Writes the entered values to the declaration row first and the invoice rows second. It does not
// look at `changed` itself; OK does that.
bool AirChangeEditor::SaveRecord()
{
    const QString proc = QStringLiteral("(Form) frmChangeAirDoc::Function SaveRecord");
    bool saved = false;
    Step(proc, 10, [&] {
        platform::Connection& c = core::ExportConn();
        // One transaction spans both tables, so the declaration and its invoices change together
        // or not at all.
        platform::Transaction tx(c);
        // The row may have been deleted since the search, so it is looked up again before anything
        // is written.
        if (c.Query(QStringLiteral("select refno from hdec where refno=?"), {loadedRefNo}).IsEmpty()) {
            platform::MsgBox(QStringLiteral(u"ไม่พบข้อมูลใบขน Ref.no. : ") + loadedRefNo, platform::mb::OKOnly);
            return;
        }
        // Only filled fields enter the update; an empty one leaves its column as stored. With just
        // Text4 and Text10 filled, the set list is "ves_name1=?,rele_port1=?" and the values are
        // those two followed by the Ref. No. for the where clause.
        QStringList sets;
        QVariantList values;
        if (!fields.Text4.isEmpty()) {
            sets << QStringLiteral("ves_name1=?");
            values << fields.Text4;
        }
        if (fields.TDBDate2.isValid()) {
            sets << QStringLiteral("depar_date1=?");
            values << fields.TDBDate2;
        }
        if (!fields.Text10.isEmpty()) {
            sets << QStringLiteral("rele_port1=?");
            values << fields.Text10;
        }
        // With no column to set, the statement would be invalid SQL, so it is left out.
        if (!sets.isEmpty()) {
            values << loadedRefNo;
            // Exactly one row must be hit; the exception leaves the block before Commit.
            if (c.Execute(QStringLiteral("update hdec set ") + sets.join(QLatin1Char(',')) + QStringLiteral(" where refno=?"),
                          values)
                != 1)
                throw platform::Error(platform::err::DbGenericError, QStringLiteral("The declaration row was not updated."));
        }
        // Checked even when no invoice field is filled, so a declaration without an invoice is
        // never saved.
        if (c.Query(QStringLiteral("select refno from inv_hdr where refno=?"), {loadedRefNo}).IsEmpty()) {
            platform::MsgBox(QStringLiteral(u"ไม่พบข้อมูล Invoice Ref.no. : ") + loadedRefNo, platform::mb::OKOnly);
            return;  // rolled back: the declaration row keeps its values as well
        }
        // Both lists are used again, and `values` still ends with the Ref. No. of the first
        // update; left in, it would shift every value below.
        sets.clear();
        values.clear();
        if (!fields.Text6.isEmpty()) {
            sets << QStringLiteral("mawb1=?");
            values << fields.Text6;
        }
        if (!fields.Text8.isEmpty()) {
            sets << QStringLiteral("fbl_n1=?");
            values << fields.Text8;
        }
        if (!sets.isEmpty()) {
            values << loadedRefNo;
            // Tests for less than one, not for exactly one, since a declaration may have several
            // invoice rows: with three, all of them get the same values and the count of 3 passes.
            if (c.Execute(QStringLiteral("update inv_hdr set ") + sets.join(QLatin1Char(','))
                              + QStringLiteral(" where refno=?"),
                          values)
                < 1)
                throw platform::Error(platform::err::DbGenericError, QStringLiteral("The invoice header was not updated."));
        }
        tx.Commit();
        saved = true;
    });
    // After a failed save `changed` stays set, so OK can be pressed again.
    if (saved)
        changed = false;
    return saved;
}

void AirChangeEditor::OK()
{
    // Nothing loaded or nothing edited: neither a write nor a message.
    if (loadedRefNo.isEmpty() || !changed)
        return;
    if (SaveRecord())
        platform::MsgBox(QStringLiteral(u"แก้ไขข้อมูลเรียบร้อยแล้ว"), platform::mb::OKOnly | platform::mb::Information);
}

// ---------------------------------------------------------------- revised packages and weight

const QStringList& AirRevisionEditor::WeightUnits()
{
    // These codes are what WeightUnitValid accepts and what is stored in growu2. WeightUnitNames
    // lists the names in the same order, so an entry added here needs one at the same place there.
    static const QStringList units{QStringLiteral("KGM"), QStringLiteral("GRM"), QStringLiteral("TNE"), QStringLiteral("CTM")};
    return units;
}

const QStringList& AirRevisionEditor::WeightUnitNames()
{
    static const QStringList names{QStringLiteral("Kilogram"), QStringLiteral("Gram"), QStringLiteral("Metric Ton"),
                                   QStringLiteral("Carat")};
    return names;
}

bool AirRevisionEditor::Search()
{
    const QString proc = QStringLiteral("(Form) frmChangeAirDoc2::Sub Command1_Click");
    QString where;
    QVariantList params;
    if (!Condition(search, where, params))
        return false;
    // From here on a search that finds nothing leaves no record loaded, and OK then writes
    // nothing. A search refused by Condition returns earlier and keeps the record loaded before.
    loadedRefNo.clear();
    bool found = false;
    Step(proc, 40, [&] {
        platform::Connection& c = core::ExportConn();
        const platform::Recordset h = c.Query(
            QStringLiteral("select refno,tran_mode,grosswgt,totpack2,packu2,grosswgt2,growu2 from hdec where ") + where,
            params);
        if (h.IsEmpty()) {
            platform::MsgBox(QStringLiteral(u"ไม่พบข้อมูลใบขน"), platform::mb::OKOnly);
            return;
        }
        if (Str(h.Field(QStringLiteral("tran_mode"))) != u"4") {
            platform::MsgBox(QStringLiteral(u"Ref. no. นี้ไม่ใช่การส่งทางอากาศยาน"), platform::mb::OKOnly | platform::mb::Information);
            return;
        }
        loadedRefNo = Str(h.Field(QStringLiteral("refno")));
        const QString packu2 = Str(h.Field(QStringLiteral("packu2")));
        const QString growu2 = Str(h.Field(QStringLiteral("growu2")));
        // A revised unit stored earlier comes first; where it is empty, the unit of the invoice
        // header is offered further down.
        if (!packu2.isEmpty())
            fields.TDBCombo37 = packu2;
        if (!growu2.isEmpty())
            fields.TDBCombo44 = growu2;
        fields.TDBNumber36 = MyFunc::dfNumber(h.Field(QStringLiteral("totpack2"))).toLongLong();
        // Gives the optional a value even when the number is 0, so after a search the weight
        // counts as entered.
        fields.TDBNumber19 = MyFunc::dfNumber(h.Field(QStringLiteral("grosswgt2"))).toDouble();
        const platform::Recordset i =
            c.Query(QStringLiteral("select totpack,packu,growu from inv_hdr where refno=?"), {loadedRefNo});
        // Unlike the change of aircraft, a missing invoice is no error here, as it only supplies
        // default units.
        if (!i.IsEmpty()) {
            if (packu2.isEmpty())
                fields.TDBCombo37 = Str(i.Field(QStringLiteral("PACKU")));
            if (growu2.isEmpty())
                fields.TDBCombo44 = Str(i.Field(QStringLiteral("growu")));
        }
        frameEnabled = true;
        found = true;
    });
    return found;
}

bool AirRevisionEditor::PackageUnitValid() const
{
    // An empty unit passes here and is reported by SaveProblems on saving.
    if (fields.TDBCombo37.isEmpty())
        return true;
    // Becomes false only when the lookup was made and found no such code in the reference table.
    bool ok = true;
    Step(QStringLiteral("(Form) frmChangeAirDoc2::Sub TDBCombo37_Validate"), 10, [&] {
        if (core::RefConn()
                .Query(QStringLiteral("select G_UNITC,G_UNITN ,G_UNITN_S from RFPKG where g_unitc=?"), {fields.TDBCombo37})
                .IsEmpty()) {
            platform::MsgBox(QStringLiteral(u"ไม่พบรหัสหน่วยหีบห่อ"), platform::mb::OKOnly);
            ok = false;
        }
    });
    return ok;
}

bool AirRevisionEditor::WeightUnitValid() const
{
    // The comparison is exact, so "kgm" is refused while "KGM" passes. An empty unit is left to
    // SaveProblems.
    if (fields.TDBCombo44.isEmpty() || WeightUnits().contains(fields.TDBCombo44))
        return true;
    platform::MsgBox(QStringLiteral(u"หน่วยน้ำหนักของ Total Gross Weight ไม่ถูกต้อง"), platform::mb::OKOnly);
    return false;
}

// Gathers all missing entries, one to a line, so the user sees them in one message. Only presence
// is tested; whether a unit code exists is the matter of PackageUnitValid and WeightUnitValid.
QString AirRevisionEditor::SaveProblems() const
{
    const QString count = QStringLiteral(u"จำนวนหีบห่อรวม");
    const QString weight = QStringLiteral("Total Gross Weight");
    QStringList lines;
    // A package count of 0 counts as missing, while the weight below only has to hold a value: 0
    // is accepted there.
    if (fields.TDBNumber36 == 0)
        lines << QStringLiteral(u"ต้องใส่ ") + count + QStringLiteral(u" ด้วย");
    if (fields.TDBCombo37.isEmpty())
        lines << QStringLiteral(u"ต้องใส่ หน่วยนับของ ") + count + QStringLiteral(u" ด้วย");
    if (!fields.TDBNumber19.has_value())
        lines << QStringLiteral(u"ต้องใส่ ") + weight + QStringLiteral(u" ด้วย");
    if (fields.TDBCombo44.isEmpty())
        lines << QStringLiteral(u"ต้องใส่ หน่วยนับของ ") + weight + QStringLiteral(u" ด้วย");
    return lines.join(QStringLiteral("\r\n"));
}

bool AirRevisionEditor::OK()
{
    // Returns true although nothing is written: false is kept for a save that was refused or did
    // not complete.
    if (loadedRefNo.isEmpty())
        return true;
    const QString problems = SaveProblems();
    if (!problems.isEmpty()) {
        platform::MsgBox(problems, platform::mb::OKOnly | platform::mb::Critical);
        return false;
    }
    bool saved = false;
    Step(QStringLiteral("(Form) frmChangeAirDoc2::Sub OKButton_Click"), 30, [&] {
        platform::Connection& c = core::ExportConn();
        platform::Transaction tx(c);
        if (c.Query(QStringLiteral("select refno from hdec where refno=?"), {loadedRefNo}).IsEmpty()) {
            platform::MsgBox(QStringLiteral(u"ไม่พบข้อมูลใบขน"), platform::mb::OKOnly);
            return;
        }
        // Reading the optional is allowed because SaveProblems has already turned back an empty
        // weight. All four columns are written each time, unlike SaveRecord, as none of the fields
        // can be missing at this point.
        if (c.Execute(QStringLiteral("update hdec set totpack2=?,packu2=?,grosswgt2=?,growu2=? where refno=?"),
                      {fields.TDBNumber36, fields.TDBCombo37, *fields.TDBNumber19, fields.TDBCombo44, loadedRefNo})
            != 1)
            throw platform::Error(platform::err::DbGenericError, QStringLiteral("The declaration row was not updated."));
        tx.Commit();
        saved = true;
    });
    // Reached without a commit when the row was gone, so the success message must not follow.
    if (!saved)
        return false;
    platform::MsgBox(QStringLiteral(u"บันทึกข้อมูลเรียบร้อยแล้ว"), platform::mb::OKOnly | platform::mb::Information);
    return true;
}

}  // namespace decprint
