#include "schema/UpgradeStepBuilder.h"

#include "schema/AccessTables.h"

namespace UpgradeSteps {
namespace {

// 4.0: net weight and its unit on the header, gross weight on the lines.
Step step4000(Kind k)
{
    StepBuilder b(k, QStringLiteral("4"), 4000);
    switch (k) {
    case Kind::Oracle:
        b.sql(QStringLiteral("ALTER TABLE SHORT_HDR ADD TOTNETW NUMBER(18,5)"))
            .sql(QStringLiteral("ALTER TABLE SHORT_HDR ADD TOTNETWUNIT VARCHAR2(3)"))
            .sql(QStringLiteral("ALTER TABLE SHORT_DET ADD GROSSD_WGT NUMBER(18,5)"));
        break;
    case Kind::Access:
        b.sql(QStringLiteral("ALTER TABLE SHORT_HDR ADD TOTNETW DOUBLE"))
            .sql(QStringLiteral("ALTER TABLE SHORT_HDR ADD TOTNETWUNIT TEXT(3)"))
            .sql(QStringLiteral("ALTER TABLE SHORT_DET ADD GROSSD_WGT DOUBLE"));
        break;
    case Kind::MsSql:
        b.sql(QStringLiteral("ALTER TABLE SHORT_HDR ADD TOTNETW NUMERIC(18,5)"))
            .sql(QStringLiteral("ALTER TABLE SHORT_HDR ADD TOTNETWUNIT NVARCHAR(3)"))
            .sql(QStringLiteral("ALTER TABLE SHORT_DET ADD GROSSD_WGT NUMERIC(18,5)"));
        break;
    case Kind::Sqlite:
        b.addColumn("SHORT_HDR", "TOTNETW", kNum)
            .addColumn("SHORT_HDR", "TOTNETWUNIT", kText)
            .addColumn("SHORT_DET", "GROSSD_WGT", kNum);
        break;
    case Kind::Unknown: break;
    }
    return b.version().take();
}

// 4.01: document type on the header.
Step step4010(Kind k)
{
    StepBuilder b(k, QStringLiteral("4.01"), 4010);
    switch (k) {
    case Kind::Oracle: b.sql(QStringLiteral("ALTER TABLE SHORT_HDR ADD DOCTYPE VARCHAR2(1)")); break;
    case Kind::Access: b.sql(QStringLiteral("ALTER TABLE SHORT_HDR ADD DOCTYPE TEXT(1)")); break;
    case Kind::MsSql: b.sql(QStringLiteral("ALTER TABLE SHORT_HDR ADD DOCTYPE NVARCHAR(1)")); break;
    case Kind::Sqlite: b.addColumn("SHORT_HDR", "DOCTYPE", kText); break;
    case Kind::Unknown: break;
    }
    return b.version().take();
}

// 4.012: edit-reason table LOG1, then the net weight of the lines.
Step step4012(Kind k)
{
    StepBuilder b(k, QStringLiteral("4.012"), 4012);
    switch (k) {
    case Kind::MsSql: {
        const QString c = DialectOf(k).collation;
        b.sql("CREATE TABLE [dbo].[LOG1] (" + QStringLiteral("[TRANSNO] [nvarchar] (13)") + c + " NOT NULL ,"
              + "[ITEM] [NUMERIC] (4,0) NOT NULL ," + "[DESCR] [nvarchar] (255)" + c + " NULL ,"
              + "[USERNAME] [nvarchar] (10)" + c + " NULL ," + "[UPDDATE] [datetime] NULL ,"
              + "[UPDTIME] [nvarchar] (10)" + c + " NULL ," + ") ON [PRIMARY]");
        b.sql(QStringLiteral("ALTER TABLE [dbo].[LOG1] WITH NOCHECK ADD")
              + " CONSTRAINT [PK_LOG1] PRIMARY KEY  NONCLUSTERED" + " ([TRANSNO],[ITEM])  ON [PRIMARY]");
        break;
    }
    case Kind::Oracle:
        b.sql(QStringLiteral("CREATE TABLE LOG1(") + "TRANSNO varchar2(13) NOT NULL ," + "ITEM NUMBER(4,0) NOT NULL ,"
              + "DESCR varchar2(255) NULL ," + "USERNAME varchar2(10) NULL ," + "UPDDATE date NULL ,"
              + "UPDTIME varchar2(10) NULL ," + "PRIMARY KEY(TRANSNO,ITEM))");
        break;
    case Kind::Access: b.catalog(AccessTables::Log1Table().name, Db::Own); break;
    case Kind::Sqlite: b.sql(EmbeddedCreateTableSql(false, AccessTables::Log1Table().name)); break;
    case Kind::Unknown: break;
    }
    if (b.is(Kind::Sqlite))
        b.addColumn("SHORT_DET", "WEIGHT1", kNum);
    else
        b.sql("alter table SHORT_DET add WEIGHT1 " + DialectOf(k).qtyType + " null");
    return b.version().take();
}

// 4.013: EDI user id widened to 35 (the embedded engine keeps no widths).
Step step4013(Kind k)
{
    StepBuilder b(k, QStringLiteral("4.013"), 4013);
    if (!b.is(Kind::Sqlite)) {
        const Dialect d = DialectOf(k);
        b.sql("alter table VORNA " + d.retype + " EDI_USERID " + d.textType + "(35)" + d.collation)
            .sql("alter table SHORT_HDR " + d.retype + " EDI_USERID " + d.textType + "(35)" + d.collation);
    }
    return b.version().take();
}

// 4.016: send switches and folders of the customer (export database).
Step step4016(Kind k)
{
    StepBuilder b(k, QStringLiteral("4.016"), 4016);
    if (b.is(Kind::Sqlite)) {
        b.addColumn("COMPANY", "SENDDECL", kInt, Db::Export)
            .addColumn("COMPANY", "PATHXML", kText, Db::Export)
            .addColumn("COMPANY", "PATHRECV", kText, Db::Export)
            .addColumn("COMPANY", "PATHPDF", kText, Db::Export);
    } else {
        const Dialect d = DialectOf(k);
        b.sql("alter table COMPANY add SENDDECL " + d.flagType + " null", Db::Export)
            .sql("alter table COMPANY add PATHXML " + d.textType + "(50)" + d.collation + " null", Db::Export)
            .sql("alter table COMPANY add PATHRECV " + d.textType + "(50)" + d.collation + " null", Db::Export)
            .sql("alter table COMPANY add PATHPDF " + d.textType + "(50)" + d.collation + " null", Db::Export);
    }
    return b.version().take();
}

// 4.023: final numeric types of nine line columns (the embedded engine keeps no types to change).
Step step4023(Kind k)
{
    StepBuilder b(k, QStringLiteral("4.023"), 4023);
    struct Col {
        const char* name;
        const char* precision;
    };
    static const Col cols[] = {{"FOB_VB", "18,2"},  {"FOB_VF", "18,2"}, {"WEIGHT", "18,3"},
                               {"QTY", "18,3"},     {"QTY1", "18,3"},   {"FOB1_VB", "18,2"},
                               {"FOB1_VF", "18,2"}, {"EXCH", "18,7"},   {"NUM_PACK", "10,0"}};
    if (b.is(Kind::Oracle)) {
        for (const Col& c : cols)
            for (const QString& s : UpdOra2(QStringLiteral("SHORT_DET"), QLatin1String(c.name),
                                            QStringLiteral("NUMBER(%1)").arg(QLatin1String(c.precision))))
                b.retype(s);
    } else if (!b.is(Kind::Sqlite)) {
        static const char* drops[] = {"FOB_VB",  "FOB_VF",  "WEIGHT", "QTY",     "QTY1",
                                      "FOB1_VF", "FOB1_VB", "EXCH",   "NUM_PACK"};
        for (const char* col : drops)
            b.quiet(QStringLiteral("ALTER TABLE SHORT_DET DROP DF_SHORT_DET_%1").arg(QLatin1String(col)));
        const Dialect d = DialectOf(k);
        for (const Col& c : cols)
            b.sql("alter table SHORT_DET " + d.retype + " " + QLatin1String(c.name) + " NUMERIC("
                  + QLatin1String(c.precision) + ")");
    }
    return b.version().take();
}

// 4.045: control-document folder of the VAN, 3PL code and division on the header.
Step step4045(Kind k)
{
    StepBuilder b(k, QStringLiteral("4.045"), 4045);
    if (b.is(Kind::Sqlite)) {
        b.addColumn("VORNA", "CONTROLPATH", kText)
            .addColumn("SHORT_HDR", "M3PL_CODE", kText)
            .addColumn("SHORT_HDR", "DIVISION", kText);
    } else {
        const Dialect d = DialectOf(k);
        b.sql("alter table VORNA ADD CONTROLPATH " + d.textType + "(50)" + d.collation + " null")
            .sql("alter table SHORT_HDR ADD M3PL_CODE " + d.textType + "(20)" + d.collation + " null")
            .sql("alter table SHORT_HDR ADD DIVISION " + d.textType + "(17)" + d.collation + " null");
    }
    return b.version().take();
}

// A column of a table that a step creates on every kind.
struct NewColumn {
    const char* name;
    enum Type { Text, Date, Int, Num } type;
    int width;  // texts
    bool key;   // part of the primary key (not null)
};

QString columnType(Kind k, const NewColumn& c)
{
    switch (c.type) {
    case NewColumn::Text:
        switch (k) {
        case Kind::MsSql: return QStringLiteral("[nvarchar] (%1)").arg(c.width) + DialectOf(k).collation;
        case Kind::Oracle: return QStringLiteral("varchar2(%1)").arg(c.width);
        default: return QStringLiteral("TEXT(%1)").arg(c.width);
        }
    case NewColumn::Date:
        return k == Kind::MsSql    ? QStringLiteral("[datetime]")
               : k == Kind::Oracle ? QStringLiteral("date")
                                   : QStringLiteral("DATETIME");
    case NewColumn::Num: return DialectOf(k).weightType;
    case NewColumn::Int:
        return k == Kind::MsSql    ? QStringLiteral("[int]")
               : k == Kind::Oracle ? QStringLiteral("NUMBER(10,0)")
                                   : QStringLiteral("LONG");
    }
    return QString();
}

// CREATE TABLE of a table with its primary key, in the words of a kind other than the embedded one
// (which takes the statement of its schema file).
QString createTableSql(Kind k, const QString& table, std::initializer_list<NewColumn> columns)
{
    const bool ms = k == Kind::MsSql;
    QStringList defs, keys;
    for (const NewColumn& c : columns) {
        const QString name = QLatin1String(c.name);
        defs << (ms ? "[" + name + "] " : name + " ") + columnType(k, c) + (c.key ? " NOT NULL" : " NULL");
        if (c.key)
            keys << (ms ? "[" + name + "]" : name);
    }
    defs << QStringLiteral("CONSTRAINT PK_%1 PRIMARY KEY (%2)").arg(table, keys.join(QLatin1Char(',')));
    return (ms ? "CREATE TABLE [dbo].[" + table + "] (" : "CREATE TABLE " + table + " (")
           + defs.join(QStringLiteral(" ,")) + (ms ? QStringLiteral(") ON [PRIMARY]") : QStringLiteral(")"));
}

// A table a step creates: the embedded kind takes the statement of its schema file.
struct NewTable {
    const char* name;
    std::initializer_list<NewColumn> columns;
};
void createTables(StepBuilder& b, std::initializer_list<NewTable> tables)
{
    for (const NewTable& t : tables) {
        if (b.is(Kind::Sqlite))
            b.sql(EmbeddedCreateTableSql(false, QLatin1String(t.name)));
        else if (!b.is(Kind::Unknown))
            b.sql(createTableSql(b.kind(), QLatin1String(t.name), t.columns));
    }
}

// The same for a step that must run again over what a stopped run of it left on the kinds whose
// structure changes stand at once: MS ACCESS, which has no words to pass over an existing table,
// creates it only where the database lacks it; the other kinds pass over the error of an existing
// table.
void createMissingTables(StepBuilder& b, std::initializer_list<NewTable> tables, Db db = Db::Own)
{
    for (const NewTable& t : tables) {
        const QString name = QLatin1String(t.name);
        if (b.is(Kind::Sqlite))
            b.sql(EmbeddedCreateTableSql(db == Db::Export, name), db);
        else if (b.is(Kind::Access))
            b.createMissingTable(name, createTableSql(b.kind(), name, t.columns), db);
        else if (!b.is(Kind::Unknown))
            b.sql(createTableSql(b.kind(), name, t.columns), db);
    }
}

// 4.046: the send run's hand-over marks and lock, the files due after a recorded response.
Step step4046(Kind k)
{
    StepBuilder b(k, QStringLiteral("4.046"), 4046);
    using C = NewColumn;
    createTables(b, {
                        {"SEND_PENDING",
                         {{"TRANSNO", C::Text, 13, true},
                          {"FILENAME", C::Text, 100, false},
                          {"SENDDATE", C::Date, 0, false},
                          {"SENDTIME", C::Text, 10, false},
                          {"LOGDAY", C::Text, 8, false}}},
                        {"SEND_LOCK",
                         {{"LOCKNAME", C::Text, 20, true},
                          {"WORKSTATION", C::Text, 100, false},
                          {"PID", C::Int, 0, false},
                          {"STARTED", C::Date, 0, false}}},
                        {"RESPONSE_DUE",
                         {{"REFNO", C::Text, 13, true},
                          {"KIND", C::Text, 1, true},
                          {"FOLDER", C::Text, 255, false},
                          {"DECNO", C::Text, 20, false},
                          {"CMCODE", C::Text, 20, false}}},
                    });
    return b.version().take();
}

// 4.047: the send lock's sign of life and run, a hand-over that waits in the out folder, the
// figures of each document handed over.
Step step4047(Kind k)
{
    StepBuilder b(k, QStringLiteral("4.047"), 4047);
    using C = NewColumn;
    const struct {
        const char* table;
        NewColumn column;
    } added[] = {
        {"SEND_LOCK", {"BEAT", C::Date, 0, false}},
        {"SEND_LOCK", {"RUNID", C::Text, 40, false}},
        {"SEND_PENDING", {"STATE", C::Text, 1, false}},
        {"SEND_PENDING", {"OUTPATH", C::Text, 255, false}},
    };
    for (const auto& a : added) {
        if (b.is(Kind::Sqlite))
            b.addColumn(QLatin1String(a.table), QLatin1String(a.column.name),
                        a.column.type == C::Date ? QStringLiteral("DATETIME") : kText);
        else if (!b.is(Kind::Unknown))
            b.sql(QStringLiteral("alter table %1 add %2 %3 null")
                      .arg(QLatin1String(a.table), QLatin1String(a.column.name), columnType(k, a.column)));
    }
    createTables(b, {
                        {"SENT_DOC",
                         {{"TRANSNO", C::Text, 13, true},
                          {"SEQ", C::Int, 0, true},
                          {"FILENAME", C::Text, 100, false},
                          {"HANDED", C::Date, 0, false},
                          {"ANSWER", C::Text, 4, false},
                          {"DECNO", C::Text, 20, false},
                          {"GROSSWGT", C::Num, 0, false},
                          {"TOTNETW", C::Num, 0, false},
                          {"TOTNUMPACK", C::Num, 0, false}}},
                        {"SENT_DOC_DET",
                         {{"TRANSNO", C::Text, 13, true},
                          {"SEQ", C::Int, 0, true},
                          {"DECLINE", C::Int, 0, true},
                          {"QTY", C::Num, 0, false},
                          {"QTY_U", C::Text, 10, false},
                          {"DECL_QTY", C::Num, 0, false},
                          {"DECL_QTYU", C::Text, 10, false},
                          {"NUM_PACK", C::Int, 0, false},
                          {"UNIT_PACK", C::Text, 10, false},
                          {"WEIGHT", C::Num, 0, false},
                          {"WEIGHTU", C::Text, 10, false},
                          {"FOB_VF", C::Num, 0, false},
                          {"FOB_VB", C::Num, 0, false},
                          {"GROSSD_WGT", C::Num, 0, false}}},
                    });
    return b.version().take();
}

// 4.048: the send lock carries its holder's own stale time and the start time of its process; the
// time stamp of a document's answer (an answer delivered again is known by it); the
// declarations handed over or waiting for their answer when the figures of documents began to be
// kept get their document: the figures they hold as they stand (what went, as nothing changes a
// declaration from its hand-over until its answer), so that its answer writes back what it
// carried and leaves a newer document where it is. The lines go first, while no document of
// theirs is kept yet; "W" is the stored letter of a declaration waiting for its answer.
Step step4048(Kind k)
{
    StepBuilder b(k, QStringLiteral("4.048"), 4048);
    if (b.is(Kind::Unknown))
        return b.version().take();
    using C = NewColumn;
    const NewColumn lockColumns[] = {
        {"STALESECONDS", C::Int, 0, false},
        {"PROCSTART", C::Text, 40, false},
    };
    for (const NewColumn& column : lockColumns) {
        if (b.is(Kind::Sqlite))
            b.addColumn(QStringLiteral("SEND_LOCK"), QLatin1String(column.name), column.type == C::Int ? kInt : kText);
        else
            b.sql(QStringLiteral("alter table SEND_LOCK add %1 %2 null")
                      .arg(QLatin1String(column.name), columnType(k, column)));
    }
    if (b.is(Kind::Sqlite))
        b.addColumn(QStringLiteral("SENT_DOC"), QStringLiteral("ANSWERSTAMP"), kText);
    else
        b.sql(QStringLiteral("alter table SENT_DOC add ANSWERSTAMP %1 null")
                  .arg(columnType(k, {"ANSWERSTAMP", NewColumn::Text, 40, false})));
    const QString unkept = QStringLiteral("not exists (select * from SENT_DOC s where s.TRANSNO=h.TRANSNO)");
    b.sql(
        QStringLiteral("insert into SENT_DOC_DET (TRANSNO,SEQ,DECLINE,QTY,QTY_U,DECL_QTY,DECL_QTYU,NUM_PACK,UNIT_PACK,"
                       "WEIGHT,WEIGHTU,FOB_VF,FOB_VB,GROSSD_WGT) select d.TRANSNO,1,d.DECLINE,d.QTY,d.QTY_U,d.DECL_QTY,"
                       "d.DECL_QTYU,d.NUM_PACK,d.UNIT_PACK,d.WEIGHT,d.WEIGHTU,d.FOB_VF,d.FOB_VB,d.GROSSD_WGT "
                       "from short_det d, short_hdr h where d.TRANSNO=h.TRANSNO and (h.STATUS='W' or h.TRANSNO in "
                       "(select p.TRANSNO from SEND_PENDING p)) and ")
        + unkept);
    b.sql(QStringLiteral("insert into SENT_DOC (TRANSNO,SEQ,FILENAME,HANDED,DECNO,GROSSWGT,TOTNETW,TOTNUMPACK) "
                         "select h.TRANSNO,1,p.FILENAME,p.SENDDATE,h.DECNO,h.GROSSWGT,h.TOTNETW,h.TOTNUMPACK "
                         "from short_hdr h, SEND_PENDING p where p.TRANSNO=h.TRANSNO and ")
          + unkept);
    b.sql(QStringLiteral("insert into SENT_DOC (TRANSNO,SEQ,HANDED,DECNO,GROSSWGT,TOTNETW,TOTNUMPACK) "
                         "select h.TRANSNO,1,h.SENDDATE,h.DECNO,h.GROSSWGT,h.TOTNETW,h.TOTNUMPACK "
                         "from short_hdr h where h.STATUS='W' and ")
          + unkept);
    return b.version().take();
}

// The type of a new column in the embedded schema's words.
QString embeddedType(const NewColumn& c)
{
    switch (c.type) {
    case NewColumn::Text: return kText;
    case NewColumn::Date: return QStringLiteral("DATETIME");
    case NewColumn::Int: return kInt;
    case NewColumn::Num: return kNum;
    }
    return kText;
}

// A column added only where its table lacks it: a step that mends databases which reached the
// version before it in more than one form. The server kinds ask their catalog in the statement
// itself (so a script written for them holds the same condition); the file kinds read the table's
// columns as the step runs.
void addMissingColumn(StepBuilder& b, const char* table, const NewColumn& column)
{
    const QString t = QLatin1String(table);
    const QString c = QLatin1String(column.name);
    const QString add = QStringLiteral("alter table %1 add %2 %3 null").arg(t, c, columnType(b.kind(), column));
    switch (b.kind()) {
    case Kind::MsSql: b.sql(QStringLiteral("if col_length('%1','%2') is null ").arg(t, c) + add); break;
    case Kind::Oracle:
        b.sql(QStringLiteral("declare n number; begin select count(*) into n from user_tab_columns "
                             "where table_name='%1' and column_name='%2'; if n=0 then execute immediate '%3'; "
                             "end if; end;")
                  .arg(t, c, add));
        break;
    case Kind::Access: b.addMissingColumn(t, c, add); break;
    case Kind::Sqlite:
        b.addMissingColumn(t, c, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(t, c, embeddedType(column)));
        break;
    case Kind::Unknown: break;
    }
}

// 4.049: the state of a kept document (released by the user, its answer held, never reached
// customs). A database at 4.048 may have it already: one program of 4.048 created and upgraded
// databases with it, the others without.
Step step4049(Kind k)
{
    StepBuilder b(k, QStringLiteral("4.049"), 4049);
    addMissingColumn(b, "SENT_DOC", {"STATE", NewColumn::Text, 1, false});
    return b.version().take();
}

// 4.050: every answer customs made about a declaration, kept as evidence of its document (its
// message type and stamp, its response row, the last document handed over when it was read, the
// user's word, whether its activity row was written, the document whose figures it had written
// back), so that the document of each answer is decided from all of them. The answers documents
// hold are carried over: one held while two documents awaited (state "H") may be of any document
// kept, and is held no more on one of them; any other was read before a later document of its
// declaration went, its activity row is taken as written, and an acceptance's figures as written
// back. A run stopped inside the step (the kinds whose structure changes stand at once) leaves the
// table and some answers carried: the step runs again over them, carrying each answer once.
Step step4050(Kind k)
{
    StepBuilder b(k, QStringLiteral("4.050"), 4050);
    if (b.is(Kind::Unknown))
        return b.version().take();
    using C = NewColumn;
    createMissingTables(b, {
                               {"SENT_ANSWER",
                                {{"TRANSNO", C::Text, 13, true},
                                 {"ANSWERNO", C::Int, 0, true},
                                 {"MSGTYPE", C::Text, 4, false},
                                 {"STAMP", C::Text, 40, false},
                                 {"ITEM", C::Int, 0, false},
                                 {"BOUND", C::Int, 0, false},
                                 {"USERWORD", C::Int, 0, false},
                                 {"TOLD", C::Int, 0, false},
                                 {"WRITTEN", C::Int, 0, false}}},
                           });
    const QString insert = QStringLiteral(
        "insert into SENT_ANSWER (TRANSNO,ANSWERNO,MSGTYPE,STAMP,BOUND,USERWORD,TOLD,WRITTEN) select s.TRANSNO,s.SEQ,"
        "s.ANSWER,s.ANSWERSTAMP,%1,0,%2,%3 from SENT_DOC s where s.ANSWER is not null and %4 and not exists "
        "(select * from SENT_ANSWER a where a.TRANSNO=s.TRANSNO and a.ANSWERNO=s.SEQ)");
    b.sql(insert.arg(QStringLiteral("s.SEQ"), QStringLiteral("1"), QStringLiteral("s.SEQ"),
                     QStringLiteral("s.ANSWER='SDCA' and (s.STATE is null or s.STATE<>'H')")));
    b.sql(insert.arg(QStringLiteral("s.SEQ"), QStringLiteral("1"), QStringLiteral("0"),
                     QStringLiteral("s.ANSWER<>'SDCA' and (s.STATE is null or s.STATE<>'H')")));
    b.sql(insert.arg(QStringLiteral("(select max(m.SEQ) from SENT_DOC m where m.TRANSNO=s.TRANSNO)"),
                     QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("s.STATE='H'")));
    b.sql(QStringLiteral("update SENT_DOC set ANSWER=null,ANSWERSTAMP=null,STATE=null where STATE='H'"));
    return b.version().take();
}

// 4.051: the marks of the response files a database has recorded (ResponseJournal), in the own and
// the export database, made by the upgrade as every other table: a login without the right to
// create tables then keeps them too. A path as long as the kind's text column holds.
Step step4051(Kind k)
{
    StepBuilder b(k, QStringLiteral("4.051"), 4051);
    for (const Db db : {Db::Own, Db::Export}) {
        switch (k) {
        case Kind::Sqlite: b.sql(EmbeddedCreateTableSql(db == Db::Export, QStringLiteral("response_file")), db); break;
        case Kind::MsSql:
            b.sql(QStringLiteral("CREATE TABLE response_file (FILEPATH NVARCHAR(1000) NOT NULL, FILEHASH VARCHAR(64) "
                                 "NOT NULL)"),
                  db);
            break;
        case Kind::Oracle:
            b.sql(QStringLiteral("CREATE TABLE response_file (FILEPATH VARCHAR2(2000) NOT NULL, FILEHASH "
                                 "VARCHAR2(64) NOT NULL)"),
                  db);
            break;
        case Kind::Access:
            b.createMissingTable(QStringLiteral("response_file"),
                                 QStringLiteral("CREATE TABLE response_file (FILEPATH VARCHAR(255) NOT NULL, FILEHASH "
                                                "VARCHAR(64) NOT NULL)"),
                                 db);
            break;
        case Kind::Unknown: break;
        }
    }
    return b.version().take();
}

// An index a step makes: the embedded kind passes over one that is there by its own words, the
// other kinds over the error of an existing index.
void createIndex(StepBuilder& b, const QString& name, const QString& table, const QString& columns)
{
    const QString create =
        b.is(Kind::Sqlite) ? QStringLiteral("CREATE INDEX IF NOT EXISTS") : QStringLiteral("create index");
    b.sql(QStringLiteral("%1 %2 ON %3 (%4)").arg(create, name, table, columns));
}

// 4.052: the number of lines of each kept document (a row made without figures has none), counted
// for the documents kept; the answers of a declaration looked up by their stamp and its response rows
// by their message type and moment; the table of what a declaration's answers settled. MS ACCESS
// cannot set a column from a count of another table's rows: it counts them into a table of its own
// first (made again by a run that stopped before it was dropped).
Step step4052(Kind k)
{
    StepBuilder b(k, QStringLiteral("4.052"), 4052);
    if (b.is(Kind::Unknown))
        return b.version().take();
    using C = NewColumn;
    addMissingColumn(b, "SENT_DOC", {"LINES", C::Int, 0, false});
    if (b.is(Kind::Access)) {
        b.quiet(QStringLiteral("drop table SENT_DOC_LINES"));
        b.sql(QStringLiteral("select TRANSNO,SEQ,count(*) as DETLINES into SENT_DOC_LINES from SENT_DOC_DET group by "
                             "TRANSNO,SEQ"));
        b.sql(
            QStringLiteral("update SENT_DOC inner join SENT_DOC_LINES on (SENT_DOC_LINES.TRANSNO=SENT_DOC.TRANSNO and "
                           "SENT_DOC_LINES.SEQ=SENT_DOC.SEQ) set SENT_DOC.LINES=SENT_DOC_LINES.DETLINES"));
        b.sql(QStringLiteral("update SENT_DOC set LINES=0 where LINES is null"));
        b.sql(QStringLiteral("drop table SENT_DOC_LINES"));
    } else {
        b.sql(QStringLiteral("update SENT_DOC set LINES=(select count(*) from SENT_DOC_DET d where "
                             "d.TRANSNO=SENT_DOC.TRANSNO and d.SEQ=SENT_DOC.SEQ)"));
    }
    createIndex(b, QStringLiteral("ix_sent_answer_stamp"), QStringLiteral("SENT_ANSWER"),
                QStringLiteral("TRANSNO, STAMP"));
    createIndex(b, QStringLiteral("ix_response_refno_type"), QStringLiteral("response"),
                QStringLiteral("REFNO, MSGTYPE, SENDDATE, SENDTIME"));
    createMissingTables(b, {
                               {"SENT_SETTLED",
                                {{"TRANSNO", C::Text, 13, true},
                                 {"ANSWERS", C::Int, 0, false},
                                 {"LASTMOMENT", C::Text, 19, false},
                                 {"LASTBOUND", C::Int, 0, false},
                                 {"OWNEDSEQ", C::Int, 0, false},
                                 {"STATUSNO", C::Int, 0, false},
                                 {"ACCEPTEDNO", C::Int, 0, false},
                                 {"FIGURESSEQ", C::Int, 0, false}}},
                           });
    return b.version().take();
}

// 4.053: the figures of the lines a workbook import could not read (a cell that is no number): the
// line keeps them empty and a send run holds its declaration until they are filled in.
Step step4053(Kind k)
{
    StepBuilder b(k, QStringLiteral("4.053"), 4053);
    using C = NewColumn;
    createMissingTables(
        b, {
               {"SHORT_UNREAD",
                {{"TRANSNO", C::Text, 13, true}, {"DECLINE", C::Int, 0, true}, {"FIGURE", C::Text, 10, true}}},
           });
    return b.version().take();
}

// 4.054: the number of the last answer of its declaration read when the user gave an answer's word,
// the declaration's status and the document whose figures were written back before it
// (SENT_ANSWER.WORDREAD, WORDSTATUS, WORDFIGURES): the word can be taken back while no answer was
// read since, the status and the figures going back with it; and the files
// made for a declaration's acceptance (SENT_FILE: the amended declaration's PDF, the customer's
// copy, with the document whose figures they carry), removed when the acceptance no longer stands.
Step step4054(Kind k)
{
    StepBuilder b(k, QStringLiteral("4.054"), 4054);
    if (b.is(Kind::Unknown))
        return b.version().take();
    using C = NewColumn;
    addMissingColumn(b, "SENT_ANSWER", {"WORDREAD", C::Int, 0, false});
    addMissingColumn(b, "SENT_ANSWER", {"WORDSTATUS", C::Text, 1, false});
    addMissingColumn(b, "SENT_ANSWER", {"WORDFIGURES", C::Int, 0, false});
    createMissingTables(
        b, {
               {"SENT_FILE",
                {{"TRANSNO", C::Text, 13, true}, {"FILEPATH", C::Text, 255, true}, {"SEQ", C::Int, 0, false}}},
           });
    return b.version().take();
}

// 4.055: which answers the user's words told (SENT_ANSWER.TOLDWORD: the WORDREAD of the words given
// when it was told, Null where a reading told it), so that a word taken back untells exactly what the
// words told and never an answer a reading told. A word standing when the step runs was given by a
// program that kept no such record: the answers it was given on that are told are taken as told by it
// (a held answer is told only once a word or a later answer places it). And the file a word's file
// replaced under the same name (SENT_FILE.KEPTSEQ: the document whose figures it carries, KEPTREAD: the
// WORDREAD of the words it was kept for), kept until those words can no longer be taken back, so that
// a take-back puts it back.
Step step4055(Kind k)
{
    StepBuilder b(k, QStringLiteral("4.055"), 4055);
    if (b.is(Kind::Unknown))
        return b.version().take();
    addMissingColumn(b, "SENT_ANSWER", {"TOLDWORD", NewColumn::Int, 0, false});
    b.sql(QStringLiteral("update SENT_ANSWER set TOLDWORD=WORDREAD where USERWORD>0 and WORDREAD is not null and "
                         "TOLD=1 and TOLDWORD is null"));
    addMissingColumn(b, "SENT_FILE", {"KEPTSEQ", NewColumn::Int, 0, false});
    addMissingColumn(b, "SENT_FILE", {"KEPTREAD", NewColumn::Int, 0, false});
    return b.version().take();
}

// 4.056: which words record what they tell (SENT_ANSWER.TOLDKEPT: 1 on the answers of a word that
// records the answers it tells in TOLDWORD; a word an earlier program gives keeps none, and what it
// told is worked out from the answers and the other words when it is taken back), and the word a word
// given on an answer replaced (FORMERWORD, FORMERREAD, FORMERSTATUS, FORMERFIGURES: the earlier
// word's USERWORD, WORDREAD, WORDSTATUS and WORDFIGURES), put back when the word is taken back (as a
// word whose record of what it told is worked out where it is taken back itself). A word standing when the step runs
// records what it told where an answer is recorded as told by the words given with it.
Step step4056(Kind k)
{
    StepBuilder b(k, QStringLiteral("4.056"), 4056);
    if (b.is(Kind::Unknown))
        return b.version().take();
    using C = NewColumn;
    addMissingColumn(b, "SENT_ANSWER", {"TOLDKEPT", C::Int, 0, false});
    addMissingColumn(b, "SENT_ANSWER", {"FORMERWORD", C::Int, 0, false});
    addMissingColumn(b, "SENT_ANSWER", {"FORMERREAD", C::Int, 0, false});
    addMissingColumn(b, "SENT_ANSWER", {"FORMERSTATUS", C::Text, 1, false});
    addMissingColumn(b, "SENT_ANSWER", {"FORMERFIGURES", C::Int, 0, false});
    b.sql(QStringLiteral("update SENT_ANSWER set TOLDKEPT=1 where USERWORD>0 and WORDREAD is not null and TOLDKEPT is "
                         "null and exists (select t.ANSWERNO from SENT_ANSWER t where t.TRANSNO=SENT_ANSWER.TRANSNO "
                         "and t.TOLDWORD=SENT_ANSWER.WORDREAD)"));
    return b.version().take();
}

}  // namespace

QVector<Step> Steps4(Kind kind)
{
    return {step4000(kind), step4010(kind), step4012(kind), step4013(kind), step4016(kind), step4023(kind),
            step4045(kind), step4046(kind), step4047(kind), step4048(kind), step4049(kind), step4050(kind),
            step4051(kind), step4052(kind), step4053(kind), step4054(kind), step4055(kind), step4056(kind)};
}

}  // namespace UpgradeSteps
