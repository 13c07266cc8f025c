#pragma once
// A label for a name that takes what its row leaves: a name longer than the room it gets ends in
// "…" instead of being cut at the border, and its tooltip shows it whole.
#include <QLabel>

namespace ui {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    // The text as drawn in the present width ("…" at its end when the whole does not fit).
    QString shownText() const;
    bool elided() const { return shownText() != text(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};

}  // namespace ui
