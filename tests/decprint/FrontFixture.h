#pragma once
// A declaration print state over the test databases, for the front-page composers: one hdec row
// with its invoice header, composed with the fixed text measurer.
#include "decprint/DeclarationPrint.h"
#include "platform/PageCanvas.h"
#include "support/PageOps.h"
#include "support/TestDatabases.h"

#include <QPair>
#include <QVector>
#include <functional>

namespace testing_support {

using Row = QVector<QPair<QString, QVariant>>;

class FrontFixture : public DbEnv {
protected:
    void SetUp() override;

    // Inserts a row; values bound.
    void insert(platform::Connection& c, const QString& table, const Row& row);
    // The declaration "EX1" (or `refno`): hdec with `hdec` over the defaults, and an inv_hdr row
    // unless invHdr is false.
    void addDeclaration(const Row& hdec = {}, const QString& refno = QStringLiteral("EX1"), bool invHdr = true);
    // Loads the declaration row into w.data.hdec and completes it as the loader does (exporter
    // columns from the customer file, package figures) on the road set in w.road.
    void load(const QString& refno = QStringLiteral("EX1"));
    // Composes `section` in a fresh document and returns it.
    const platform::PageDocument& compose(const std::function<void(decprint::DeclarationPrint&)>& section);
    // Texts of page 1 starting with a prefix / the first equal to text.
    QVector<PageText> starting(const QString& prefix) const;
    std::optional<PageText> find(const QString& text) const;
    // Whether text is at (x, y) on page 1.
    bool at(const QString& text, double x, double y) const;

    platform::PageCanvas vp{std::make_shared<platform::FixedTextMeasurer>()};
    decprint::DeclarationPrint w;
};

}  // namespace testing_support
