#pragma once
// Air export declarations (hdec + inv_hdr) for the air-document tests, and readers of the
// pictures and texts the documents draw.
#include "core/ProgramState.h"
#include "platform/PageCanvas.h"
#include "support/PageOps.h"
#include "support/TestDatabases.h"

#include <QDate>
#include <QVariant>
#include <QVector>
#include <map>

namespace air_test {

// Columns of one declaration: name -> value, for hdec and inv_hdr.
using Row = std::map<QString, QVariant>;

struct PictureAt {
    int page = 0;
    QString kind, text;
    double x = 0, y = 0, width = 0, height = 0;
    platform::PagePicture picture;
};

class AirEnv : public testing_support::DbEnv {
protected:
    void SetUp() override;
    // An air declaration with its invoice header; `h` and `i` add or replace columns.
    void addAir(const QString& refno, const QString& decNo, Row h = {}, Row i = {}, bool withInvoice = true);
    void insertRow(platform::Connection& c, const QString& table, const Row& row);

    platform::PageCanvas vp{std::make_shared<platform::FixedTextMeasurer>()};
};

QVector<PictureAt> Pictures(const platform::PageDocument& doc, int page = 0);
// The first text (box or point) equal to `text` on a page (0: any).
std::optional<testing_support::PageText> Text(const platform::PageDocument& doc, const QString& text, int page = 0);
// What a scanner reads of the barcodes on one page of the document printed as a 300-dpi office
// printer prints it (written as PDF to `pdf`, drawn at 300 dpi in black and white without
// smoothing): the texts of the Code 128 barcodes read, each once.
QStringList ScannedBarcodes(const platform::PageDocument& doc, int page, const QString& pdf);
// Width of one module of a barcode picture in 300-dpi printer dots.
double ModuleDots(const PictureAt& barcode);
// Whether the text op equal to `text` was drawn struck through.
bool Struck(const platform::PageDocument& doc, const QString& text, int page = 0);

}  // namespace air_test
