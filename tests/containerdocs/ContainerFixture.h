#pragma once
// Short declarations for the container documents: header columns given per test, lines with
// their export declaration, exporter, packages and weight, the exporters and reference rows.
#include "containerdocs/ContainerDocument.h"
#include "core/ProgramState.h"
#include "platform/PageCanvas.h"
#include "support/PageOps.h"
#include "support/TestDatabases.h"

#include <QVector>
#include <utility>

namespace cont_test {

struct Line {
    int item = 1;
    QString decno = QStringLiteral("A2801691200011");
    QString cmcode = QStringLiteral("C001");
    QVariant packs = 5;
    QString unitPack = QStringLiteral("CT");
    QVariant weight = 100.5;
    QString weightU = QStringLiteral("KGM");
};

using Columns = QList<std::pair<QString, QVariant>>;

// n lines numbered from 1, each 5 CT and 100.5 KGM.
QVector<Line> Lines(int n);

// The three kinds of declaration the forms are printed for.
Columns ContainerHeader();  // FCL container by vessel, load port 2801, discharge port USLAX
Columns CarHeader();        // a car of province 20, by car, no container, no discharge port
Columns AirHeader();        // by aircraft: flight number, no voyage, discharge port JPTYO

class ContEnv : public testing_support::DbEnv {
protected:
    void SetUp() override;

    // A short declaration with its header columns and lines.
    void addDeclaration(const QString& transno, const Columns& header, const QVector<Line>& lines);
    void addChange(const QString& transno, const QVariant& vessel, const QVariant& voy, const QVariant& loadPort);

    platform::PageCanvas vp{std::make_shared<platform::FixedTextMeasurer>()};
    // Loads and composes a document on vp; fails the test when it does not load.
    void compose(containerdocs::ContainerDocument& doc, const QString& transno);
    const platform::PageDocument& doc() const { return vp.document(); }
    // The texts of boxes and point texts at (x, y) on a page (x before the page offset).
    QStringList textsAt(int page, double x, double y) const;
    QString textAt(int page, double x, double y) const;  // "" when none
    QVector<testing_support::PageText> PageTextsStarting(const QString& prefix, int page = 0) const
    {
        return testing_support::PageTextsStarting(doc(), prefix, page);
    }
    // Whether a line runs from (x1, y1) to (x2, y2) on a page (x before the page offset).
    bool hasLine(int page, double x1, double y1, double x2, double y2) const;
};

}  // namespace cont_test
