#pragma once

#include <string>
#include <string_view>
#include <vector>

// Small text rules shared by the whole door: code-page-437 upper-casing, reading
// numbers out of text, writing them, and splitting files into lines.
namespace door {

// a-z to A-Z, and the code-page-437 letters ä ö ü é ñ å ç to their capitals;
// every other byte stays.
std::string UpperCase(std::string_view text);

// The text without its leading and trailing blanks.
std::string TrimBoth(std::string_view text);
// The text without its trailing blanks.
std::string TrimEnd(std::string_view text);

// A decimal number at the start of text: leading blanks skipped, an optional
// sign, digits with an optional fraction and exponent; reading stops at the
// first character that cannot continue the number. No number reads as 0.
double ReadNumber(std::string_view text);

// Rounds to the nearest whole number, halves to the even neighbour.
long RoundHalfEven(double value);

// A number as text: one leading blank when it is 0 or more, "-" when negative.
std::string NumberText(long value);

// The lines of a text file. A line ends at CR LF, at CR, or at LF alone; a
// Ctrl-Z (26) ends the file. A last line without an ending still counts.
std::vector<std::string> SplitTextLines(std::string_view contents);

}  // namespace door
