#pragma once
// A list of long texts, one a row, each wrapped inside the list's width: no row is wider than the
// list, a row is as tall as its text, and the rows are laid out again when the list's width
// changes. For lists of warnings and messages.
//
//     ui::WrapRows(list);   // once, after the list is made
#include <QListWidget>

namespace ui {

void WrapRows(QListWidget* list);

// The height in pixels a list of wrapped rows `width` pixels wide needs to show its first `rows`
// rows whole (its frame and room for a scroll bar included): each row's text laid out as the rows
// lay it out.
int RowsHeight(const QListWidget& list, int width, int rows);

}  // namespace ui
