#pragma once
// Lengths of the page layer. Positions and sizes are centimetres (double) in the model; the
// operations also take length texts: a number ("." decimal point, optional sign and exponent),
// optional blanks, then "cm", "mm", "in", "pt" or "%" (pictures only). A bare number is twips.
// Read-backs are twips (1440 per inch).
#include "platform/Error.h"

#include <QString>

namespace platform {

constexpr double kTwipsPerCm = 1440.0 / 2.54;

inline double CmToTwips(double cm) { return cm * kTwipsPerCm; }
inline double TwipsToCm(double twips) { return twips / kTwipsPerCm; }

// A length as an operation takes it: centimetres, or a text parsed at once.
class PageLength {
public:
    enum class Unit { Cm, Percent };

    PageLength(double cm) : mValue(cm) {}                                       // NOLINT: a number is centimetres
    PageLength(int cm) : mValue(cm) {}                                          // NOLINT
    PageLength(const QString& text) { *this = parse(text); }                    // NOLINT
    PageLength(const char16_t* text) : PageLength(QString::fromUtf16(text)) {}  // NOLINT
    PageLength(const char* text) : PageLength(QString::fromLatin1(text)) {}     // NOLINT

    // Parses a length text; throws Error 5 (invalid procedure call) for "", "1,5cm", "cm", ...
    static PageLength parse(const QString& text);
    static PageLength percent(double p);

    bool isPercent() const { return mUnit == Unit::Percent; }
    // Centimetres (not for a percentage).
    double cm() const { return mValue; }
    double twips() const { return CmToTwips(mValue); }
    // The percentage (for a percentage).
    double percentValue() const { return mValue; }

private:
    PageLength() = default;
    double mValue = 0;
    Unit mUnit = Unit::Cm;
};

// The position text the print windows hand to the canvas: the number in plain decimal
// notation ("." and no grouping, at most 10 decimals, no trailing zeros) followed by "cm".
QString CmText(double cm);

}  // namespace platform
