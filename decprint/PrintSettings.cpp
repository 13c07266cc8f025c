/*
 * Keeps each print setting in one of two stores, chosen on every call by SettingsPerCustomer: the
 * user's own store, or tblSettings on the window's data connection. The SQL builders only return
 * text and parameters; the read and write functions run them and add the second step that Access
 * needs. Reading a setting the customer lacks is also a write: the user's value is seeded and the
 * stored row is then read back. PrintSettingsBatch wraps several writes in one transaction, and
 * the last two functions pass errors to Trap instead of the caller.
 */
#include "decprint/PrintSettings.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "platform/Clock.h"
#include "platform/UserSettings.h"

#include <optional>

namespace decprint {
namespace {

using platform::DbKind;

// This order fixes the order of the `row` parameters in the builders: the four key columns, then
// value, user and time.
const QString kColumns = QStringLiteral("cmcode,settingmain,settinggroup,settingitem,settingvalue,updateby,UPDATEDATE");
const QString kKeyWhere = QStringLiteral("cmcode=? and settingmain=? and settinggroup=? and settingitem=?");

// A window without a data connection becomes a platform::Error here, so it takes the same path as
// a failed statement instead of following a null pointer.
platform::Connection& dataConn(const DeclarationPrint& w)
{
    if (!w.db.mConnData)
        throw platform::Error(platform::err::ObjectRequired, QStringLiteral("Object required"));
    return *w.db.mConnData;
}

// Null and empty codes both mean the loaded declaration's customer; any other code wins over it.
QString customer(const DeclarationPrint& w, const QString& cmcode)
{
    return cmcode.isEmpty() ? w.data.mCmcode : cmcode;
}

QString userValue(const QString& mMain, const QString& mGroup, const QString& mitem)
{
    return platform::GetSetting(mMain, mGroup, mitem);
}

// As the default argument of seed this is evaluated at each call, so a row carries the user name
// held at that moment.
QString user() { return core::state().mUserName; }

// A text bound as a value: an empty text stays an empty text (a null one would bind as Null).
QVariant text(const QString& s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }

// The stored value of one setting; nothing when the customer has no row.
std::optional<QString> storedValue(platform::Connection& conn, const QString& cmcode, const QString& mMain,
                                   const QString& mGroup, const QString& mitem)
{
    const SettingsSql s = SelectSettingSql(cmcode, mMain, mGroup, mitem);
    platform::Recordset rs = conn.Query(s.text, s.params);
    if (rs.IsEOF())
        return std::nullopt;
    // A row with a Null value still counts as stored: the optional is empty only when there is no
    // row at all, and only then does a read seed one.
    return MyFunc::dfStr(rs.Field(QStringLiteral("settingvalue")));
}

// Adds the row unless another reader added it first.
void seed(platform::Connection& conn, const QString& cmcode, const QString& mMain, const QString& mGroup,
          const QString& mitem, const QString& value, const QDateTime& stamp, const QString& by = user())
{
    const SettingsSql s = SeedSettingSql(conn.Kind(), cmcode, mMain, mGroup, mitem, value, by, stamp);
    // Outside Access the statement itself skips a key that is there, so an error from it is a real
    // failure and goes to the caller.
    if (conn.Kind() != DbKind::Access) {
        conn.Execute(s.text, s.params);
        return;
    }
    try {
        conn.Execute(s.text, s.params);
    } catch (const platform::Error&) {
        // Access reports a duplicate key as an error like any other, so the row is looked up to
        // tell the cases apart. If it is there, another reader's value stands; if not, the insert
        // failed for another reason and the first error is thrown on.
        if (!storedValue(conn, cmcode, mMain, mGroup, mitem))
            throw;
    }
}

QHash<QString, QString> sectionRows(platform::Connection& conn, const QString& cmcode, const QString& mMain,
                                    const QString& mGroup)
{
    QHash<QString, QString> rows;
    platform::Recordset rs = conn.Query(
        QStringLiteral("select settingitem, settingvalue from tblSettings where cmcode=? and settingmain=? and "
                       "settinggroup=?"),
        {text(cmcode), text(mMain), text(mGroup)});
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // Keys are held in upper case, so a stored "FontSize" answers a request for "FONTSIZE";
        // lookups in this hash have to use toUpper too.
        const QString item = MyFunc::dfStr(rs.Field(0)).toUpper();
        if (!rows.contains(item))  // the first row of a key, as a single read takes it
            rows.insert(item, MyFunc::dfStr(rs.Field(1)));
    }
    return rows;
}

}  // namespace

bool SettingsPerCustomer() { return core::state().bGetSettingDB; }

SettingsSql SelectSettingSql(const QString& cmcode, const QString& mMain, const QString& mGroup, const QString& mitem)
{
    return {QStringLiteral("select * from tblSettings where ") + kKeyWhere,
            {text(cmcode), text(mMain), text(mGroup), text(mitem)}};
}

SettingsSql SeedSettingSql(DbKind kind, const QString& cmcode, const QString& mMain, const QString& mGroup,
                           const QString& mitem, const QString& value, const QString& user, const QDateTime& stamp)
{
    const QVariantList row{text(cmcode), text(mMain), text(mGroup), text(mitem), text(value), text(user), stamp};
    const QVariantList key{text(cmcode), text(mMain), text(mGroup), text(mitem)};
    switch (kind) {
    case DbKind::MsSql:
        // Seven markers for the new row and four for the exists test, hence row + key with eleven
        // values. The updlock and holdlock hints keep the key locked between test and insert, so
        // two first readers cannot both find it absent.
        return {QStringLiteral("insert into tblSettings (") + kColumns
                    + QStringLiteral(") select ?,?,?,?,?,?,? where not exists (select 1 from tblSettings with "
                                     "(updlock, holdlock) where ")
                    + kKeyWhere + QLatin1Char(')'),
                row + key};
    case DbKind::Oracle:
        // The key is bound once in the using clause and reused through s, so seven values are
        // enough. There is no "when matched" branch: a row already there keeps its value.
        return {QStringLiteral("merge into tblSettings t using (select ? cmcode, ? settingmain, ? settinggroup, "
                               "? settingitem from dual) s on (t.cmcode=s.cmcode and t.settingmain=s.settingmain "
                               "and t.settinggroup=s.settinggroup and t.settingitem=s.settingitem) when not "
                               "matched then insert (")
                    + kColumns + QStringLiteral(") values (s.cmcode,s.settingmain,s.settinggroup,s.settingitem,?,?,?)"),
                key + QVariantList{value, user, stamp}};
    case DbKind::Access:
        return {QStringLiteral("insert into tblSettings (") + kColumns + QStringLiteral(") values (?,?,?,?,?,?,?)"),
                row};
    default:
        // "on conflict" with a column list works only while tblSettings has a unique key or index
        // on exactly these four columns.
        return {QStringLiteral("insert into tblSettings (") + kColumns
                    + QStringLiteral(") values (?,?,?,?,?,?,?) on conflict (cmcode,settingmain,settinggroup,"
                                     "settingitem) do nothing"),
                row};
    }
}

SettingsSql UpsertSettingSql(DbKind kind, const QString& cmcode, const QString& mMain, const QString& mGroup,
                             const QString& mitem, const QString& value, const QString& user, const QDateTime& stamp)
{
    const QVariantList row{text(cmcode), text(mMain), text(mGroup), text(mitem), text(value), text(user), stamp};
    const QVariantList key{text(cmcode), text(mMain), text(mGroup), text(mitem)};
    // Kept apart from the key because the merges bind these three values twice, once for each
    // branch.
    const QVariantList stampRow{text(value), text(user), stamp};
    switch (kind) {
    case DbKind::MsSql:
        // Ten values in marker order: four for the key, three for the update, three for the
        // insert. MS SQL requires the closing semicolon after a merge, and holdlock keeps a second
        // writer from inserting the same key in between.
        return {QStringLiteral("merge tblSettings with (holdlock) as t using (select ? as cmcode, ? as settingmain, "
                               "? as settinggroup, ? as settingitem) as s on t.cmcode=s.cmcode and "
                               "t.settingmain=s.settingmain and t.settinggroup=s.settinggroup and "
                               "t.settingitem=s.settingitem when matched then update set settingvalue=?, "
                               "updateby=?, UPDATEDATE=? when not matched then insert (")
                    + kColumns
                    + QStringLiteral(") values (s.cmcode,s.settingmain,s.settinggroup,s.settingitem,?,?,?);"),
                key + stampRow + stampRow};
    case DbKind::Oracle:
        // The parameters run as in the MS SQL merge, but Oracle takes the statement without a
        // closing semicolon.
        return {QStringLiteral("merge into tblSettings t using (select ? cmcode, ? settingmain, ? settinggroup, "
                               "? settingitem from dual) s on (t.cmcode=s.cmcode and t.settingmain=s.settingmain "
                               "and t.settinggroup=s.settinggroup and t.settingitem=s.settingitem) when matched "
                               "then update set settingvalue=?, updateby=?, UPDATEDATE=? when not matched then "
                               "insert (")
                    + kColumns + QStringLiteral(") values (s.cmcode,s.settingmain,s.settinggroup,s.settingitem,?,?,?)"),
                key + stampRow + stampRow};
    case DbKind::Access:
        // Here the set clause comes before the where clause, so the order of the parameters is
        // turned round: value, user and time first, then the key.
        return {QStringLiteral("update tblSettings set settingvalue=?, updateby=?, UPDATEDATE=? where ") + kKeyWhere,
                stampRow + key};
    default:
        // "excluded" is the row that could not be inserted, so the update takes its values from
        // there and seven parameters serve both branches.
        return {QStringLiteral("insert into tblSettings (") + kColumns
                    + QStringLiteral(") values (?,?,?,?,?,?,?) on conflict (cmcode,settingmain,settinggroup,"
                                     "settingitem) do update set settingvalue=excluded.settingvalue, "
                                     "updateby=excluded.updateby, UPDATEDATE=excluded.UPDATEDATE"),
                row};
    }
}

void UpsertPrintSetting(platform::Connection& conn, const QString& cmcode, const QString& mMain, const QString& mGroup,
                        const QString& mitem, const QString& value, const QString& by, const QDateTime& stamp)
{
    const SettingsSql s = UpsertSettingSql(conn.Kind(), cmcode, mMain, mGroup, mitem, value, by, stamp);
    const int touched = conn.Execute(s.text, s.params);
    // Only the Access update can end without a stored row, which it shows by touching none. `by`
    // is handed on so that the inserted row names the caller's user, not seed's default.
    if (conn.Kind() == DbKind::Access && touched == 0)
        seed(conn, cmcode, mMain, mGroup, mitem, value, stamp, by);
}

QDateTime SettingsStamp(platform::Connection& conn)
{
    const platform::Dialect d = conn.dialect();
    if (!d.ServerClock())
        return platform::Clock::now();
    platform::Recordset rs = conn.Query(d.ServerNowSql());
    // No answer is an error rather than an invalid time, so nothing gets stamped with one.
    if (rs.IsEOF())
        throw platform::Error(platform::err::DbGenericError, QStringLiteral("Either BOF or EOF is True"));
    return rs.Field(QStringLiteral("sysdate")).toDateTime();
}

QString ReadPrintSetting(const DeclarationPrint& w, const QString& mMain, const QString& mGroup, const QString& mitem,
                         const QString& cmcode)
{
    if (!SettingsPerCustomer())
        return userValue(mMain, mGroup, mitem);
    platform::Connection& conn = dataConn(w);
    const QString cust = customer(w, cmcode);
    if (const auto v = storedValue(conn, cust, mMain, mGroup, mitem))
        return *v;
    // A row is written even when the user's own value is empty, so the next read finds it and does
    // not seed again.
    seed(conn, cust, mMain, mGroup, mitem, userValue(mMain, mGroup, mitem), SettingsStamp(conn));
    // The table is read again because another reader's row may have come first, and then that
    // value is the right answer. If the row has vanished meanwhile, the result is a null text.
    return storedValue(conn, cust, mMain, mGroup, mitem).value_or(QString());
}

QHash<QString, QString> ReadPrintSettings(const DeclarationPrint& w, const QString& mMain, const QString& mGroup,
                                          const QStringList& items, const QString& cmcode)
{
    // The per-user store is opened once for all the keys read.
    if (!SettingsPerCustomer())
        return platform::GetSettings(mMain, mGroup, items);
    QHash<QString, QString> values;
    platform::Connection& conn = dataConn(w);
    const QString cust = customer(w, cmcode);
    QHash<QString, QString> rows = sectionRows(conn, cust, mMain, mGroup);
    QStringList missing;
    for (const QString& item : items)
        if (!rows.contains(item.toUpper()))
            missing.append(item);
    if (!missing.isEmpty()) {
        // The time and the user's values are fetched before the batch opens, which keeps the
        // transaction short and gives all the new rows one stamp.
        const QDateTime stamp = SettingsStamp(conn);
        const QHash<QString, QString> own = platform::GetSettings(mMain, mGroup, missing);
        // If a seed throws, the batch's destructor takes back the rows added so far, provided the
        // batch opened the transaction itself.
        PrintSettingsBatch batch(w);
        for (const QString& item : missing)
            seed(conn, cust, mMain, mGroup, item, own.value(item), stamp);
        batch.Commit();
        rows = sectionRows(conn, cust, mMain, mGroup);
    }
    // The result is keyed by the names as the caller spelled them, and a name without a row still
    // gets an entry, with a null text.
    for (const QString& item : items)
        values.insert(item, rows.value(item.toUpper()));
    return values;
}

void WritePrintSetting(const DeclarationPrint& w, const QString& mMain, const QString& mGroup, const QString& mitem,
                       const QString& mValue, const QString& cmcode)
{
    if (!SettingsPerCustomer()) {
        platform::SaveSetting(mMain, mGroup, mitem, mValue);
        return;
    }
    platform::Connection& conn = dataConn(w);
    // This runs on the window's connection, so inside an open PrintSettingsBatch the write belongs
    // to its transaction.
    UpsertPrintSetting(conn, customer(w, cmcode), mMain, mGroup, mitem, mValue, user(), SettingsStamp(conn));
}

PrintSettingsBatch::PrintSettingsBatch(const DeclarationPrint& w)
{
    // In these three cases mOpen stays false, and Commit and the destructor do nothing. A
    // transaction already open belongs to an outer scope, whose commit or rollback then decides
    // these writes as well.
    if (!SettingsPerCustomer() || !w.db.mConnData || w.db.mConnData->InTransaction())
        return;
    mConn = w.db.mConnData;
    mConn->BeginTrans();
    mOpen = true;
}

PrintSettingsBatch::~PrintSettingsBatch()
{
    if (!mOpen)
        return;
    // An exception leaving a destructor would end the program, so a failed rollback is swallowed.
    try {
        mConn->RollbackTrans();
    } catch (const platform::Error&) {
        // Nothing more can be done while unwinding.
    }
}

void PrintSettingsBatch::Commit()
{
    if (!mOpen)
        return;
    mConn->CommitTrans();
    // Cleared only after CommitTrans has returned: if the commit throws, the destructor still
    // rolls back.
    mOpen = false;
}

QString GetSettingDB(DeclarationPrint& w, const QString& mMain, const QString& mGroup, const QString& mitem,
                     const QString& sCMCODE)
{
    QString value;
    // `value` is assigned only when the read completes, so after a trapped error the null text is
    // returned.
    Trap(w, QStringLiteral("(Form) frmPrintDec1::Function GetSettingDB"),
         [&] { value = ReadPrintSetting(w, mMain, mGroup, mitem, sCMCODE); });
    return value;
}

bool SaveSettingDB(DeclarationPrint& w, const QString& mMain, const QString& mGroup, const QString& mitem,
                   const QString& mValue, const QString& sCMCODE)
{
    return Trap(w, QStringLiteral("(Form) frmPrintDec1::Sub SaveSettingDB"),
                [&] { WritePrintSetting(w, mMain, mGroup, mitem, mValue, sCMCODE); });
}

}  // namespace decprint
