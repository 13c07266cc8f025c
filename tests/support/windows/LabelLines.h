#pragma once
// The lines of a label as it draws them, for tests that check where they end.
#include "ui/UnbrokenStamps.h"

#include <QLabel>
#include <QList>
#include <QString>
#include <QTextLayout>

namespace testing_support {

// The text a label reads, without the line ends put in by the program's own line layout and the
// break marks of long runs.
inline QString ReadText(const QLabel& label)
{
    QString read = label.text();
    read.remove(QChar(0x200B));
    read.remove(QChar(ui::kLineEnd));
    return read;
}

// Where the lines of a label end as it draws them (laid out as the label lays out its plain text,
// at its width), as places in the text it reads (ReadText).
inline QList<int> LineEndsOf(const QLabel& label)
{
    const QString shown = label.text();
    QList<int> ends;
    int from = 0;
    int added = 0;  // marks before `from`, which the text read does not hold
    for (const QString& paragraph : shown.split(u'\n')) {
        QTextLayout layout(paragraph, label.font());
        QTextOption option;
        option.setWrapMode(label.wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(label.contentsRect().width());
            const int end = from + line.textStart() + line.textLength();
            for (int i = from + line.textStart(); i < end; ++i)
                if (shown.at(i) == QChar(0x200B) || shown.at(i) == QChar(ui::kLineEnd))
                    ++added;
            ends << end - added;
        }
        layout.endLayout();
        from += int(paragraph.size()) + 1;
    }
    return ends;
}

}  // namespace testing_support
