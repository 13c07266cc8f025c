/*
 * Finds one air declaration in hdec and writes the edits made to it, for two editors that share
 * the search helpers at the top. Condition turns the typed search into SQL text with placeholders,
 * and AirRow runs it and refuses a row that is not an air declaration. A successful Search
 * remembers the declaration in loadedRefNo, which the saves use as their key, so OK has nothing to
 * write before a Search. Database work runs inside Step, whose error trap reports a failure; in
 * the searches and saves a flag set as the lambda's last act tells the method whether the work got
 * through.
 */
#include "decprint/air/AirChangeEditors.h"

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
    if (s.refNo.isEmpty() && s.decNo.isEmpty()) {
        platform::MsgBox(NeedSearchText(), platform::mb::OKOnly);
        return false;
    }
    // The two lists grow in step, so each placeholder meets its own value: with both boxes filled
    // the result is "refno=? and dec_no=?" and the Ref. No. comes first in params.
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

// The hdec row of a search with the given columns (refno and tran_mode among them); nothing,
// after its message, when there is none or it is not an air declaration.
std::optional<platform::Recordset> AirRow(platform::Connection& c, const QString& columns, const QString& where,
                                          const QVariantList& params)
{
    // The column list comes from literals in the callers and the condition holds placeholders, so
    // what the user typed travels in params alone.
    platform::Recordset h =
        c.Query(QStringLiteral("select ") + columns + QStringLiteral(" from hdec where ") + where, params);
    if (h.IsEmpty()) {
        platform::MsgBox(QStringLiteral(u"ไม่พบข้อมูลใบขน"), platform::mb::OKOnly);
        return std::nullopt;
    }
    if (Str(h.Field(QStringLiteral("tran_mode"))) != u"4") {
        platform::MsgBox(QStringLiteral(u"Ref. no. นี้ไม่ใช่การส่งทางอากาศยาน"),
                         platform::mb::OKOnly | platform::mb::Information);
        return std::nullopt;
    }
    return h;
}

// A database null becomes a null QDate, whose isValid() is false; SaveRecord relies on that to
// tell an empty date from a filled one.
QDate DateOf(const QVariant& v) { return platform::IsNull(v) ? QDate() : v.toDateTime().date(); }

// Sets the columns whose value is given (a valid, non-empty value) on the row of a Ref. No.;
// throws when the row was not updated.
void UpdateFilled(platform::Connection& c, const char* table,
                  std::initializer_list<std::pair<const char*, QVariant>> columns, const QString& refno)
{
    QStringList sets;
    QVariantList values;
    for (const auto& [column, value] : columns) {
        // A blank value drops its column from the statement, so clearing a box leaves the stored
        // value as it was. With a flight and a port but no date, the hdec statement becomes
        // "update hdec set ves_name1=?,rele_port1=? where refno=?".
        if (!value.isValid() || value.toString().isEmpty())
            continue;
        sets << QLatin1String(column) + QStringLiteral("=?");
        values << value;
    }
    // An empty set list would not be valid SQL, and having nothing to write is not an error.
    if (sets.isEmpty())
        return;
    // The key goes in last because its placeholder stands after those of the set list.
    values << refno;
    if (c.Execute(
            QStringLiteral("update %1 set %2 where refno=?").arg(QLatin1String(table), sets.join(QLatin1Char(','))),
            values)
        < 1)
        throw platform::Error(platform::err::DbGenericError,
                              QStringLiteral("The %1 row of %2 was not updated.").arg(QLatin1String(table), refno));
}

}  // namespace

// ---------------------------------------------------------------- change of aircraft

bool AirChangeEditor::Search()
{
    const QString proc = QStringLiteral("(Form) frmChangeAirDoc::Sub Command1_Click");
    QString where;
    QVariantList params;
    if (!Condition(search, where, params))
        return false;
    // A return inside the lambda leaves the lambda alone, so this stays false on its early exits
    // and when the trap catches an error.
    bool found = false;
    Step(proc, 30, [&] {
        platform::Connection& c = core::ExportConn();
        const std::optional<platform::Recordset> row =
            AirRow(c, QStringLiteral("refno,tran_mode,ves_name,depar_date,rele_port,ves_name1,depar_date1,rele_port1"),
                   where, params);
        if (!row)
            return;
        const platform::Recordset& h = *row;
        const QString refno = Str(h.Field(QStringLiteral("refno")));
        const platform::Recordset i =
            c.Query(QStringLiteral("select mawb,fbl_n,mawb1,fbl_n1 from inv_hdr where refno=?"), {refno});
        if (i.IsEmpty()) {
            platform::MsgBox(QStringLiteral(u"ไม่พบข้อมูล Invoice"), platform::mb::OKOnly);
            return;
        }
        // Filled as a local and assigned after the last read, so an error halfway leaves the
        // previously loaded declaration and its fields intact.
        AirChangeFields f;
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
        // Loaded values count as unedited; OK skips the save until this is set again.
        changed = false;
        found = true;
    });
    return found;
}

bool AirChangeEditor::SaveRecord()
{
    const QString proc = QStringLiteral("(Form) frmChangeAirDoc::Function SaveRecord");
    bool saved = false;
    Step(proc, 10, [&] {
        platform::Connection& c = core::ExportConn();
        platform::Transaction tx(c);
        // Looked up first because UpdateFilled returns quietly when its values are blank and would
        // then not reveal that the declaration is gone.
        if (c.Query(QStringLiteral("select refno from hdec where refno=?"), {loadedRefNo}).IsEmpty()) {
            platform::MsgBox(QStringLiteral(u"ไม่พบข้อมูลใบขน Ref.no. : ") + loadedRefNo, platform::mb::OKOnly);
            return;
        }
        // An invalid date is handed over as an invalid QVariant, which UpdateFilled skips.
        UpdateFilled(c, "hdec",
                     {{"ves_name1", fields.Text4},
                      {"depar_date1", fields.TDBDate2.isValid() ? QVariant(fields.TDBDate2) : QVariant()},
                      {"rele_port1", fields.Text10}},
                     loadedRefNo);
        if (c.Query(QStringLiteral("select refno from inv_hdr where refno=?"), {loadedRefNo}).IsEmpty()) {
            platform::MsgBox(QStringLiteral(u"ไม่พบข้อมูล Invoice Ref.no. : ") + loadedRefNo, platform::mb::OKOnly);
            return;  // rolled back: the declaration row keeps its values as well
        }
        UpdateFilled(c, "inv_hdr", {{"mawb1", fields.Text6}, {"fbl_n1", fields.Text8}}, loadedRefNo);
        tx.Commit();
        // Reached once the commit has gone through; an exception from Commit leaves this false and
        // the edits pending.
        saved = true;
    });
    if (saved)
        changed = false;
    return saved;
}

void AirChangeEditor::OK()
{
    if (loadedRefNo.isEmpty() || !changed)
        return;
    if (SaveRecord())
        platform::MsgBox(QStringLiteral(u"แก้ไขข้อมูลเรียบร้อยแล้ว"), platform::mb::OKOnly | platform::mb::Information);
}

// ---------------------------------------------------------------- revised packages and weight

const QStringList& AirRevisionEditor::WeightUnits()
{
    // The order matters: WeightUnitNames pairs with this list by position, TNE at index 2 with
    // Metric Ton, so a new unit goes into both at the same place.
    static const QStringList units{QStringLiteral("KGM"), QStringLiteral("GRM"), QStringLiteral("TNE"),
                                   QStringLiteral("CTM")};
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
    // Unlike the flight editor, this one lets go of the earlier declaration before it searches, so
    // after a search that finds nothing OK has nothing to save and lets the window close. A search
    // with both boxes empty has already returned and keeps it.
    loadedRefNo.clear();
    bool found = false;
    Step(proc, 40, [&] {
        platform::Connection& c = core::ExportConn();
        const std::optional<platform::Recordset> row =
            AirRow(c, QStringLiteral("refno,tran_mode,grosswgt,totpack2,packu2,grosswgt2,growu2"), where, params);
        if (!row)
            return;
        const platform::Recordset& h = *row;
        loadedRefNo = Str(h.Field(QStringLiteral("refno")));
        const QString packu2 = Str(h.Field(QStringLiteral("packu2")));
        const QString growu2 = Str(h.Field(QStringLiteral("growu2")));
        // A stored revised unit wins over the invoice's; a blank one is filled from inv_hdr
        // further down.
        if (!packu2.isEmpty())
            fields.TDBCombo37 = packu2;
        if (!growu2.isEmpty())
            fields.TDBCombo44 = growu2;
        fields.TDBNumber36 = MyFunc::dfNumber(h.Field(QStringLiteral("totpack2"))).toLongLong();
        fields.TDBNumber19 = MyFunc::dfNumber(h.Field(QStringLiteral("grosswgt2"))).toDouble();
        const platform::Recordset i =
            c.Query(QStringLiteral("select totpack,packu,growu from inv_hdr where refno=?"), {loadedRefNo});
        // A missing invoice header is no failure here, as it supplies default units and nothing
        // else.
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
    // Blank passes so that the box can be left empty for now; SaveProblems reports it when saving.
    if (fields.TDBCombo37.isEmpty())
        return true;
    // Starts as true, so a lookup that ends in the error trap does not reject the code, while an
    // empty result does.
    bool ok = true;
    Step(QStringLiteral("(Form) frmChangeAirDoc2::Sub TDBCombo37_Validate"), 10, [&] {
        if (core::RefConn()
                .Query(QStringLiteral("select G_UNITC,G_UNITN ,G_UNITN_S from RFPKG where g_unitc=?"),
                       {fields.TDBCombo37})
                .IsEmpty()) {
            platform::MsgBox(QStringLiteral(u"ไม่พบรหัสหน่วยหีบห่อ"), platform::mb::OKOnly);
            ok = false;
        }
    });
    return ok;
}

bool AirRevisionEditor::WeightUnitValid() const
{
    // The comparison is case-sensitive: "KGM" passes and "kgm" does not.
    if (fields.TDBCombo44.isEmpty() || WeightUnits().contains(fields.TDBCombo44))
        return true;
    platform::MsgBox(QStringLiteral(u"หน่วยน้ำหนักของ Total Gross Weight ไม่ถูกต้อง"), platform::mb::OKOnly);
    return false;
}

QString AirRevisionEditor::SaveProblems() const
{
    const QString count = QStringLiteral(u"จำนวนหีบห่อรวม");
    const QString weight = QStringLiteral("Total Gross Weight");
    QStringList lines;
    // A count of 0 is treated as not entered, while a weight of 0.0 passes: for the weight,
    // missing means an optional without a value.
    if (fields.TDBNumber36 == 0)
        lines << QStringLiteral(u"ต้องใส่ ") + count + QStringLiteral(u" ด้วย");
    if (fields.TDBCombo37.isEmpty())
        lines << QStringLiteral(u"ต้องใส่ หน่วยนับของ ") + count + QStringLiteral(u" ด้วย");
    if (!fields.TDBNumber19.has_value())
        lines << QStringLiteral(u"ต้องใส่ ") + weight + QStringLiteral(u" ด้วย");
    if (fields.TDBCombo44.isEmpty())
        lines << QStringLiteral(u"ต้องใส่ หน่วยนับของ ") + weight + QStringLiteral(u" ด้วย");
    // With no problems the join gives an empty string, which OK reads as leave to save.
    return lines.join(QStringLiteral("\r\n"));
}

bool AirRevisionEditor::OK()
{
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
        // The four columns are written together, as SaveProblems has ruled out blanks.
        // Dereferencing TDBNumber19 depends on that check having run, since reading an empty
        // optional is undefined behaviour. Any row count other than one throws, and the
        // transaction is rolled back.
        if (c.Execute(QStringLiteral("update hdec set totpack2=?,packu2=?,grosswgt2=?,growu2=? where refno=?"),
                      {fields.TDBNumber36, fields.TDBCombo37, *fields.TDBNumber19, fields.TDBCombo44, loadedRefNo})
            != 1)
            throw platform::Error(platform::err::DbGenericError,
                                  QStringLiteral("The declaration row was not updated."));
        tx.Commit();
        saved = true;
    });
    // The user has already seen the reason, from the error trap or the message above; false keeps
    // the window open with the input.
    if (!saved)
        return false;
    platform::MsgBox(QStringLiteral(u"บันทึกข้อมูลเรียบร้อยแล้ว"), platform::mb::OKOnly | platform::mb::Information);
    return true;
}

}  // namespace decprint
