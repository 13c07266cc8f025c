#include "ui/WrappedList.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

constexpr int kMargin = 3;  // around a row's text

// The text of a row in lines of `width`: at word boundaries, and inside a word longer than a line
// (a long number or path) anywhere. Returns the height of the lines.
qreal layOut(QTextLayout& layout, qreal width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// Measures and draws each row's text wrapped at the width the list's viewport gives it.
class WrappingDelegate : public QStyledItemDelegate {
public:
    explicit WrappingDelegate(QListWidget* list) : QStyledItemDelegate(list), mList(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int width = std::max(1, mList->viewport()->width() - 2 * mList->spacing());
        QTextLayout layout(index.data(Qt::DisplayRole).toString(), option.font);
        const qreal height = layOut(layout, std::max(1, width - 2 * kMargin));
        return {width, int(std::ceil(height)) + 2 * kMargin};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();  // the background and the selection by the style, the text below
        const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const QRect room = opt.rect.adjusted(kMargin, kMargin, -kMargin, -kMargin);
        QTextLayout layout(text, opt.font);
        layOut(layout, std::max(1, room.width()));
        painter->save();
        painter->setPen(
            opt.palette.color(opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                              opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setClipRect(opt.rect);
        layout.draw(painter, room.topLeft());
        painter->restore();
    }

private:
    QListWidget* mList;
};

// Lays the rows out again when the viewport's width changes. Watches the viewport it was given
// and asks the list nothing but to lay out on a resize: while the list is being destroyed its
// viewport still gets events (hide, deletion of children) after the list's scroll-area part is
// gone, when asking the list for its viewport is no longer allowed.
class WidthWatcher : public QObject {
public:
    explicit WidthWatcher(QListWidget* list) : QObject(list->viewport()), mList(list), mViewport(list->viewport()) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == mViewport && event->type() == QEvent::Resize && mViewport->width() != mWidth) {
            mWidth = mViewport->width();
            mList->doItemsLayout();
        }
        return false;
    }

private:
    QListWidget* mList;
    QWidget* mViewport;  // the watcher is its child: never outlives it
    int mWidth = -1;
};

}  // namespace

int RowsHeight(const QListWidget& list, int width, int rows)
{
    const int inner = std::max(1, width - 2 * list.frameWidth() - list.style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                                      - 2 * list.spacing() - 2 * kMargin);
    int height = 2 * list.frameWidth();
    for (int i = 0; i < std::min(rows, list.count()); ++i) {
        QTextLayout layout(list.item(i)->text(), list.font());
        height += int(std::ceil(layOut(layout, inner))) + 2 * kMargin + 2 * list.spacing();
    }
    return height;
}

void WrapRows(QListWidget* list)
{
    list->setWordWrap(true);
    list->setTextElideMode(Qt::ElideNone);
    list->setUniformItemSizes(false);
    list->setResizeMode(QListView::Adjust);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setItemDelegate(new WrappingDelegate(list));
    list->viewport()->installEventFilter(new WidthWatcher(list));
}

}  // namespace ui
