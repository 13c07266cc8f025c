/*
 * Builds, as plain data, the ordered actions that bring a database from structure version 3.03 up
 * to 3.076; no statement is executed here. Each step function takes the database kind, picks that
 * kind's SQL and collects it in a StepBuilder, and Steps3 gathers the finished steps into one
 * list. The builder keeps actions in the order they are appended, so the order of the calls is the
 * order of the step. Each step carries one version action, placed after its structure changes. The
 * functions share no changing state, so a list can be built for one kind after another.
 */
#include "schema/UpgradeStepBuilder.h"

#include "schema/AccessTables.h"
#include "schema/UpgradeLogSent.h"

namespace UpgradeSteps {
namespace {

// 3.03: invoice number and date on the lines, goods number on the header.
Step step3030(Kind k)
{
    // The version is given twice: as the text that goes into the version statement, and as a whole
    // number in thousandths, so 3.03 is 3030 and sorts below 3.041 as 3041. The two must agree.
    StepBuilder b(k, QStringLiteral("3.03"), 3030);
    if (b.is(Kind::Sqlite)) {
        b.addColumn("SHORT_DET", "INVNO", kText)
            .addColumn("SHORT_DET", "INVDATE", kDate)
            .addColumn("SHORT_HDR", "GOODSNO", kText);
    } else {
        const Dialect d = DialectOf(k);
        // The width stands between the type word and the collation, and the collation string has
        // to bring its own leading blank. QStringLiteral on the date line makes the left side a
        // QString, as two plain literals could not be joined with +. Oracle has no datetime type,
        // hence its own word.
        b.sql("alter table SHORT_DET add INVNO " + d.textType + "(35)" + d.collation)
            .sql(QStringLiteral("alter table SHORT_DET add INVDATE ") + (k == Kind::Oracle ? "date" : "datetime"))
            .sql("alter table SHORT_HDR add GOODSNO " + d.textType + "(12)" + d.collation);
    }
    // take() moves the step out of the builder, so it has to be the last call on it.
    return b.version().take();
}

// 3.04: declared quantity and FOB values on the lines.
Step step3040(Kind k)
{
    StepBuilder b(k, QStringLiteral("3.04"), 3040);
    if (b.is(Kind::Sqlite)) {
        b.addColumn("SHORT_DET", "QTY1", kNum)
            .addColumn("SHORT_DET", "FOB1_VF", kNum)
            .addColumn("SHORT_DET", "FOB1_VB", kNum);
    } else {
        const Dialect d = DialectOf(k);
        // The columns allow null because the rows already in the table have no value for them.
        b.sql("alter table SHORT_DET add QTY1 " + d.qtyType + " null")
            .sql("alter table SHORT_DET add FOB1_VF " + d.weightType + " null")
            .sql("alter table SHORT_DET add FOB1_VB " + d.weightType + " null");
    }
    return b.version().take();
}

// 3.041: signature folder of the customer (export database); its error is never reported.
Step step3041(Kind k)
{
    StepBuilder b(k, QStringLiteral("3.041"), 3041);
    if (b.is(Kind::Sqlite)) {
        // Written out in full because addColumn() goes through sql(), whose action is not the
        // quiet one.
        b.quiet("ALTER TABLE COMPANY ADD COLUMN SIGNPATH " + kText, Db::Export);
    } else {
        const Dialect d = DialectOf(k);
        b.quiet("alter table COMPANY add SIGNPATH " + d.textType + "(50)" + d.collation, Db::Export);
    }
    // The column belongs to the export database, but version() appends its statement for the own
    // database.
    return b.version().take();
}

// 3.044: exchange rate on the lines.
Step step3044(Kind k)
{
    StepBuilder b(k, QStringLiteral("3.044"), 3044);
    // The server kinds keep seven decimals of the rate: NUMERIC(18,7) leaves 11 digits before the
    // point. Unknown appends nothing here, so its step holds just the version action.
    switch (k) {
    case Kind::Access: b.sql(QStringLiteral("alter table SHORT_DET add EXCH DOUBLE")); break;
    case Kind::MsSql: b.sql(QStringLiteral("alter table SHORT_DET add EXCH NUMERIC(18,7)")); break;
    case Kind::Oracle: b.sql(QStringLiteral("alter table SHORT_DET add EXCH NUMBER(18,7)")); break;
    case Kind::Sqlite: b.addColumn("SHORT_DET", "EXCH", kNum); break;
    case Kind::Unknown: break;
    }
    return b.version().take();
}

// 3.051: container and transport columns on the header.
Step step3051(Kind k)
{
    StepBuilder b(k, QStringLiteral("3.051"), 3051);
    // The width is kept as text because it is only spliced into the statement; the embedded kind
    // does not use it.
    struct Col {
        const char* name;
        const char* width;
    };
    static const Col after[] = {{"CONTCODE", "4"},    {"VESSEL", "35"},   {"VOY", "12"},     {"CARLICENSE", "10"},
                                {"CARPROVINCE", "2"}, {"FLIGHTNO", "10"}, {"CARTYPE", "30"}, {"CARFLAG", "1"},
                                {"TRANTYPE", "1"},    {"LOAD_PORT", "4"}};
    if (b.is(Kind::Sqlite)) {
        b.addColumn("SHORT_HDR", "CONTNO", kText).addColumn("SHORT_HDR", "CONTTYPE", kInt);
        for (const Col& c : after)
            b.addColumn("SHORT_HDR", QLatin1String(c.name), kText);
        // This branch leaves early, so it needs its own version action; both ways out must have
        // one.
        return b.version().take();
    }
    const Dialect d = DialectOf(k);
    b.sql("alter table SHORT_HDR add CONTNO " + d.textType + "(17)" + d.collation);
    b.sql(k == Kind::Oracle ? QStringLiteral("alter table SHORT_HDR add CONTTYPE NUMBER(2,0)")
                            : QStringLiteral("alter table SHORT_HDR add CONTTYPE int"));
    // For VESSEL this gives "alter table SHORT_HDR add VESSEL ", then the text type, "(35)" and
    // the collation.
    for (const Col& c : after)
        b.sql(QStringLiteral("alter table SHORT_HDR add %1 ").arg(QLatin1String(c.name)) + d.textType + "("
              + QLatin1String(c.width) + ")" + d.collation);
    return b.version().take();
}

// 3.059: manual-filing flag on the header, set to 0 after the version update.
Step step3059(Kind k)
{
    StepBuilder b(k, QStringLiteral("3.059"), 3059);
    switch (k) {
    case Kind::Oracle: b.sql(QStringLiteral("alter table SHORT_HDR add USEMANUAL NUMBER(1,0)")); break;
    case Kind::Access: b.sql(QStringLiteral("alter table SHORT_HDR add USEMANUAL int")); break;
    case Kind::MsSql: b.sql(QStringLiteral("alter table SHORT_HDR add USEMANUAL NUMERIC(1,0)")); break;
    // The default makes SQLite read 0 in the rows already there; the other kinds declare none and
    // rely on the update below.
    case Kind::Sqlite: b.addColumn("SHORT_HDR", "USEMANUAL", kInt + " DEFAULT 0"); break;
    case Kind::Unknown: break;
    }
    b.version();
    // Fills the existing rows, which hold null after a plain add. It needs the column, so it must
    // stay behind the switch.
    b.sql(QStringLiteral("update short_hdr set usemanual=0"));
    return b.take();
}

// 3.062: response activity table of the export database (MS ACCESS through the catalog).
Step step3062(Kind k)
{
    StepBuilder b(k, QStringLiteral("3.062"), 3062);
    // The first argument of EmbeddedCreateTableSql is true for a table of the export database, and
    // has to match the Db::Export beside it. The kinds not named here get just the version action.
    if (b.is(Kind::Access))
        b.catalog(AccessTables::ActivityResponseTable().name, Db::Export);
    else if (b.is(Kind::Sqlite))
        b.sql(EmbeddedCreateTableSql(true, AccessTables::ActivityResponseTable().name), Db::Export);
    return b.version().take();
}

// 3.063: declared quantity and its unit on the lines.
Step step3063(Kind k)
{
    StepBuilder b(k, QStringLiteral("3.063"), 3063);
    switch (k) {
    case Kind::Oracle:
        b.sql(QStringLiteral("alter table SHORT_DET add DECL_QTY NUMBER(18,3)"))
            .sql(QStringLiteral("alter table SHORT_DET add DECL_QTYU varchar2(3) null"));
        break;
    case Kind::Access:
        b.sql(QStringLiteral("alter table SHORT_DET add DECL_QTY DOUBLE"))
            .sql(QStringLiteral("alter table SHORT_DET add DECL_QTYU text (3)"));
        break;
    case Kind::MsSql:
        b.sql(QStringLiteral("alter table SHORT_DET add DECL_QTY NUMERIC(18,3)"))
            .sql(QStringLiteral("alter table SHORT_DET add DECL_QTYU nvarchar(3) null"));
        break;
    case Kind::Sqlite: b.addColumn("SHORT_DET", "DECL_QTY", kNum).addColumn("SHORT_DET", "DECL_QTYU", kText); break;
    case Kind::Unknown: break;
    }
    return b.version().take();
}

// 3.067: VAN code of the filer, profile and use flag of the VAN settings; both are filled.
Step step3067(Kind k)
{
    StepBuilder b(k, QStringLiteral("3.067"), 3067);
    switch (k) {
    case Kind::Oracle:
        b.sql(QStringLiteral("ALTER TABLE CONSEDI ADD VANCODE VARCHAR2(30) null"))
            .sql(QStringLiteral("ALTER TABLE VORNA ADD PROFILE VARCHAR2(4)"))
            .sql(QStringLiteral("ALTER TABLE VORNA ADD USEVAN NUMBER(1,0)"));
        break;
    case Kind::Access:
        // The reconnect is an action of its own in the list and comes before the three changes,
        // for MS ACCESS only.
        b.action(Action::ReconnectOwn)
            .sql(QStringLiteral("alter table consedi add VANCODE text(30)"))
            .sql(QStringLiteral("ALTER TABLE VORNA ADD PROFILE text(4)"))
            .sql(QStringLiteral("alter table VORNA add USEVAN int"));
        break;
    case Kind::MsSql:
        b.sql(QStringLiteral("ALTER TABLE CONSEDI ADD VANCODE NVARCHAR(30) null"))
            .sql(QStringLiteral("ALTER TABLE VORNA ADD PROFILE NVARCHAR(4)"))
            .sql(QStringLiteral("ALTER TABLE VORNA ADD USEVAN NUMERIC(1,0)"));
        break;
    case Kind::Sqlite:
        b.addColumn("CONSEDI", "VANCODE", kText)
            .addColumn("VORNA", "PROFILE", kText)
            .addColumn("VORNA", "USEVAN", kInt);
        break;
    case Kind::Unknown: break;
    }
    // Both fill actions are appended for whichever kind is built. They stay behind the switch
    // because the columns they fill must exist first; the code is filled before the version
    // action, the profile after it.
    b.action(Action::FillVanCode).version().action(Action::FillVanProfile);
    return b.take();
}

// 3.069: send log table; its statements never stop the run.
Step step3069(Kind k)
{
    StepBuilder b(k, QStringLiteral("3.069"), 3069);
    // Each statement becomes a separate quiet action in the order it is given, so an error in one
    // does not keep the next from being tried. An empty list would leave only the version action.
    for (const QString& s : UpgradeLogSent::CreateStatements(k))
        b.quiet(s);
    return b.version().take();
}

// 3.072: gross weight and its unit on the header.
Step step3072(Kind k)
{
    StepBuilder b(k, QStringLiteral("3.072"), 3072);
    // The server kinds hold the weight with five decimals and up to 13 digits before the point; MS
    // ACCESS uses a floating DOUBLE.
    switch (k) {
    case Kind::Oracle:
        b.sql(QStringLiteral("ALTER TABLE SHORT_HDR ADD GROSSWGT NUMBER(18,5)"))
            .sql(QStringLiteral("ALTER TABLE SHORT_HDR ADD GROWU VARCHAR2(3)"));
        break;
    case Kind::Access:
        b.sql(QStringLiteral("ALTER TABLE SHORT_HDR ADD GROSSWGT DOUBLE"))
            .sql(QStringLiteral("ALTER TABLE SHORT_HDR ADD GROWU text (3)"));
        break;
    case Kind::MsSql:
        b.sql(QStringLiteral("ALTER TABLE SHORT_HDR ADD GROSSWGT NUMERIC(18,5)"))
            .sql(QStringLiteral("ALTER TABLE SHORT_HDR ADD GROWU NVARCHAR(4)"));
        break;
    case Kind::Sqlite: b.addColumn("SHORT_HDR", "GROSSWGT", kNum).addColumn("SHORT_HDR", "GROWU", kText); break;
    case Kind::Unknown: break;
    }
    return b.version().take();
}

// 3.076: goods number widened to 14 (the embedded engine keeps no widths).
Step step3076(Kind k)
{
    StepBuilder b(k, QStringLiteral("3.076"), 3076);
    // GOODSNO was made 12 wide by step 3.03, so this step relies on that one having run. Oracle
    // changes a column with MODIFY, the other two with ALTER COLUMN.
    switch (k) {
    case Kind::Oracle: b.sql(QStringLiteral("ALTER TABLE SHORT_HDR MODIFY GOODSNO VARCHAR2(14)")); break;
    case Kind::Access: b.sql(QStringLiteral("ALTER TABLE SHORT_HDR ALTER COLUMN GOODSNO text (14)")); break;
    case Kind::MsSql: b.sql(QStringLiteral("ALTER TABLE SHORT_HDR ALTER COLUMN GOODSNO NVARCHAR(14)")); break;
    case Kind::Sqlite: break;
    case Kind::Unknown: break;
    }
    return b.version().take();
}

}  // namespace

QVector<Step> Steps3(Kind kind)
{
    // The steps stand in rising version order, 3030 to 3076, and a new one belongs in its place by
    // number. A step function that is not named here never reaches the list.
    return {step3030(kind), step3040(kind), step3041(kind), step3044(kind), step3051(kind), step3059(kind),
            step3062(kind), step3063(kind), step3067(kind), step3069(kind), step3072(kind), step3076(kind)};
}

}  // namespace UpgradeSteps
