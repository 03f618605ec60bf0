#include "door/text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace door {

namespace {

unsigned char UpperByte(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
  switch (c) {
    case 132:
      return 142;  // ä
    case 148:
      return 153;  // ö
    case 129:
      return 154;  // ü
    case 130:
      return 144;  // é
    case 164:
      return 165;  // ñ
    case 134:
      return 143;  // å
    case 135:
      return 128;  // ç
    default:
      return c;
  }
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(UpperByte(static_cast<unsigned char>(c)));
  return out;
}

std::string TrimBoth(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string TrimEnd(std::string_view text) {
  return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

double ReadNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const size_t digitsStart = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  size_t mantissaDigits = i - digitsStart;
  if (i < text.size() && text[i] == '.') {
    const size_t fractionStart = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    mantissaDigits += i - fractionStart;
  }
  if (mantissaDigits == 0) return 0;
  size_t end = i;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const size_t exponentStart = j;
    while (j < text.size() && IsDigit(text[j])) ++j;
    if (j > exponentStart) end = j;
  }
  const std::string number(text.substr(start, end - start));
  const double value = std::strtod(number.c_str(), nullptr);
  return std::isfinite(value) ? value : 0;
}

long RoundHalfEven(double value) {
  if (!std::isfinite(value)) return 0;
  constexpr double kLimit = 2147483647.0;
  if (value > kLimit) return static_cast<long>(kLimit);
  if (value < -kLimit) return static_cast<long>(-kLimit);
  return static_cast<long>(std::nearbyint(value));
}

std::string NumberText(long value) {
  std::string text = std::to_string(value);
  if (value >= 0) text.insert(text.begin(), ' ');
  return text;
}

std::vector<std::string> SplitTextLines(std::string_view contents) {
  std::vector<std::string> lines;
  std::string line;
  bool pending = false;
  for (size_t i = 0; i < contents.size(); ++i) {
    const char c = contents[i];
    if (c == 26) break;
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      pending = false;
      if (c == '\r' && i + 1 < contents.size() && contents[i + 1] == '\n') ++i;
      continue;
    }
    line.push_back(c);
    pending = true;
  }
  if (pending) lines.push_back(line);
  return lines;
}

}  // namespace door
