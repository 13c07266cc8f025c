#pragma once
// The control document that goes with a short declaration document when the 3PL feature is on:
// <document name without ".xml">_CTRL.xml in the control folder, root Control, naming the company,
// its division, the 3PL provider when the declaration names one, and the document file.
#include "platform/Db.h"

#include <QString>
#include <QVariant>

namespace ControlDocument {

// The document's name with a final ".xml" (any letter case) replaced by "_CTRL.xml"; a name
// without that ending keeps its whole text before "_CTRL.xml".
QString ControlFileName(const QString& documentName);
// "000000": Null as 0, a whole number padded to six digits; "" stays ""; a text that is no
// number is written unchanged.
QString SixDigits(const QVariant& value);

// Writes the control document of a Ref. No. for a document name into the control folder
// (own: short_hdr; exportDb: M3PL). The file is written to a temporary name and renamed when
// complete. Throws platform::Error on the first failure; nothing is then left in the folder.
void SaveCtrlFile(platform::Connection& own, platform::Connection& exportDb, const QString& controlFolder,
                  const QString& documentName, const QString& refNo);

}  // namespace ControlDocument
