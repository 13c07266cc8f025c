#pragma once
// What the two editors behind the air documents do, without their windows: finding one air
// export declaration by Ref. No. and/or declaration number, and writing the changed flight data
// (hdec.ves_name1, depar_date1, rele_port1; inv_hdr.mawb1, fbl_n1) or the revised packages and
// weight (hdec.totpack2, packu2, grosswgt2, growu2). Each save is one transaction; success is
// reported only after the commit. Every value reaches SQL as a bound parameter.
#include <QDate>
#include <optional>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace decprint {

// Shared search of both editors: the row of hdec, or a message shown and nothing found.
struct AirDeclSearch {
    QString refNo;  // the Ref. No. combo's text
    QString decNo;  // Text2
};

// ---- change of aircraft (flight)
struct AirChangeFields {
    QString Text3, Text4;      // flight, changed flight (35)
    QDate TDBDate1, TDBDate2;  // export date, changed date (null: empty)
    QString Text5, Text6;      // MAWB, changed MAWB (35)
    QString Text7, Text8;      // HAWB, changed HAWB (35)
    QString Text9, Text10;     // release port, changed release port (4)
};

class AirChangeEditor {
public:
    AirDeclSearch search;
    AirChangeFields fields;
    QString loadedRefNo;
    bool changed = false;

    // Loads the declaration; false (with its message) when there is none, it is not an air
    // declaration or it has no invoice header; the loaded one then stays as it was.
    bool Search();
    // Writes the change columns whose fields hold a value, both tables in one transaction.
    // False (reported) when a row is missing or the database refuses the update.
    bool SaveRecord();
    // "OK": saves pending edits of a loaded declaration and shows the success message after
    // the commit. The window closes afterwards in every case.
    void OK();
};

// ---- revised packages and weight
struct AirRevisionFields {
    qint64 TDBNumber36 = 0;                   // revised package count (0 .. 9,999,999)
    QString TDBCombo37;                       // its package unit (rfpkg)
    std::optional<double> TDBNumber19 = 0.0;  // revised gross weight; empty when cleared
    QString TDBCombo44;                       // its weight unit
};

class AirRevisionEditor {
public:
    AirDeclSearch search;
    AirRevisionFields fields;
    QString loadedRefNo;
    bool frameEnabled = false;

    static const QStringList& WeightUnits();      // KGM GRM TNE CTM
    static const QStringList& WeightUnitNames();  // Kilogram ...

    bool Search();
    // Leaving the package-unit box: false (with the message) for a code not in rfpkg.
    bool PackageUnitValid() const;
    // Leaving the weight-unit box: false (with the message) for a code outside the four.
    bool WeightUnitValid() const;
    // The collected problems of a save, or "".
    QString SaveProblems() const;
    // "OK": true when the window may close (nothing loaded, or saved and committed).
    bool OK();
};

}  // namespace decprint
