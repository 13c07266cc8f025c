#pragma once
// Amounts in English words for printed documents.
#include <QString>

namespace MyFunc {

// The amount in capitals with its unit, and the fraction (two places) with the fraction unit:
//   NumToWord(1234.56, "BAHT", "SATANG") == "ONE THOUSAND TWO HUNDRED THIRTY FOUR BAHT AND FIFTY SIX SATANG"
//   NumToWord(1234, "CARTONS", "")       == "ONE THOUSAND TWO HUNDRED THIRTY FOUR CARTONS ONLY"
// The blanks fall as the word lists carry them (a tens word or a scale word followed by
// nothing leaves two blanks). A negative amount is written as its size preceded by "MINUS ".
QString NumToWord(double amount, const QString& unit, const QString& fractionUnit);

// Words of a group of one to three digits (leading zeros kept); "" when its value is 0.
QString GetWord(const QString& group);
// Words of two digits, read as tens and units digit: "Ten".."Nineteen", "Twenty One", "Forty ".
QString GetTens(const QString& tensText);
// "One".."Nine" for one digit; "" for anything else.
QString GetDigit(const QString& digit);

}  // namespace MyFunc
