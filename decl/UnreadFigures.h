#pragma once
// The figures of short declaration lines that a workbook import could not read (a cell that is no
// number): the line keeps the figure empty and SHORT_UNREAD names it (TRANSNO, DECLINE, FIGURE = the
// short_det column). A send run holds the declaration while one of its named figures is still empty;
// a figure the user fills in (in the editor or by importing again) lets it go. A figure that is
// empty without such a mark (one the export declaration never had) goes as it stands.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace platform {
class Connection;
}

namespace UnreadFigures {

// The short_det figure columns an import may leave unread, in line column order: QTY, DECL_QTY,
// NUM_PACK, WEIGHT, FOB_VF, FOB_VB, GROSSD_WGT.
const QStringList& Columns();

// The user's name of a figure column (the editor's column caption).
QString FigureName(const QString& column);

// A line waiting for figures the import could not read.
struct WaitingLine {
    qint64 decline = 0;
    QStringList figures;  // columns, in line column order
};
struct WaitingDeclaration {
    QString refNo;
    QVector<WaitingLine> lines;  // by line number
};

// The declarations of `refNos` in status `statusLetter` (an SQL literal) with a named figure still
// empty, in the order of `refNos`. Throws platform::Error.
QVector<WaitingDeclaration> StillEmpty(platform::Connection& own, const QStringList& refNos,
                                       const QString& statusLetter);

// Records what an import wrote into one line: the figures it could not read (`unread`, also those
// it left empty for them) are named, the figures it filled (`filled`) no longer. Runs inside the
// caller's unit of work. Throws platform::Error.
void Note(platform::Connection& own, const QString& transno, const QVariant& decline, const QSet<QString>& unread,
          const QSet<QString>& filled);

// Moves the marks of a declaration to its new Ref. No. (inside the caller's unit of work).
void Renumber(platform::Connection& own, const QString& from, const QString& to);

}  // namespace UnreadFigures
