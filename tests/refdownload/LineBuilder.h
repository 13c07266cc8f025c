#pragma once
// Builds a fixed-width reference line from fields at 1-based positions; the gaps are blanks.
#include <QString>
#include <initializer_list>
#include <utility>

namespace testing_support {

inline QString FixedLine(std::initializer_list<std::pair<int, QString>> fields, int length = 0)
{
    QString line(length, QLatin1Char(' '));
    for (const auto& [start, text] : fields) {
        if (line.size() < start - 1 + text.size())
            line = line.leftJustified(start - 1 + int(text.size()), QLatin1Char(' '));
        line.replace(start - 1, text.size(), text);
    }
    return line;
}

}  // namespace testing_support
