#include "reading/card_source.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <utility>

#include "door/text.h"
#include "reading/card_symbols.h"

namespace reading {
namespace {

constexpr std::array<std::string_view, 4> kKeys = {"name", "shows", "upright", "reversed"};
// Far below the longest text whose packed form still has a 16-bit signed length.
constexpr std::size_t kLongestText = 40000;

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The character starting at |at| as written (a whole UTF-8 sequence), with its bytes in hex.
std::string DescribeCharacter(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  length = std::min(length, text.size() - at);
  std::string hex;
  for (std::size_t i = 0; i < length; ++i) {
    char byte[4];
    std::snprintf(byte, sizeof byte, "%s%02X", i ? " " : "",
                  static_cast<unsigned char>(text[at + i]));
    hex += byte;
  }
  const bool printable = lead >= 0x20 && lead != 0x7F;
  return (printable ? "'" + std::string(text.substr(at, length)) + "' " : std::string()) + "(byte" +
         (length > 1 ? "s " : " ") + hex + ")";
}

// Empty when every character of the text is in the card alphabet.
std::optional<std::string> CheckAlphabet(std::string_view text, std::size_t column) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (CardSymbolCode(text[at]) >= 0) continue;
    return "column " + std::to_string(column + at) + ": the character " +
           DescribeCharacter(text, at) + " is not in the card alphabet";
  }
  if (text.size() > kLongestText) return "the text is longer than " + std::to_string(kLongestText);
  return std::nullopt;
}

// "<score> <text>": a whole number -2..2 with an optional sign, then one blank.
std::optional<std::string> ReadScore(std::string_view value, int& score, std::string_view& text) {
  std::size_t at = 0;
  if (at < value.size() && (value[at] == '+' || value[at] == '-')) ++at;
  const std::size_t digits = at;
  while (at < value.size() && value[at] >= '0' && value[at] <= '9') ++at;
  if (at == digits || at - digits > 1 || (at < value.size() && value[at] != ' ')) {
    return "a meaning must begin with its score (-2 to 2) and one blank";
  }
  if (at + 1 >= value.size()) return "the text is empty";
  score = (value[digits] - '0') * (value[0] == '-' ? -1 : 1);
  if (score < -2 || score > 2) return "the score " + std::to_string(score) + " is not in -2 to 2";
  text = value.substr(at + 1);
  // The deal reads the whole number the stored meaning begins with.
  if (door::RoundHalfEven(door::ReadNumber(MeaningRecord(score, text))) != score) {
    return "the text would be read as part of the score";
  }
  return std::nullopt;
}

}  // namespace

door::Parsed<std::vector<CardSource>> ParseCardSource(std::string_view text) {
  const auto fail = [](std::string fault) {
    return door::Parsed<std::vector<CardSource>>{.fault = std::move(fault)};
  };
  door::Parsed<std::vector<CardSource>> result;
  std::vector<CardSource>& cards = result.value;
  const std::vector<std::string> lines = door::SplitTextLines(text);
  std::size_t field = 0;  // which of the four lines of a card comes next
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::string_view line = lines[index];
    const std::string where = "line " + std::to_string(index + 1) + ": ";
    if (Trimmed(line).empty() || line.front() == '#') continue;
    const auto colon = line.find(':');
    const std::string_view key = colon == std::string_view::npos ? "" : line.substr(0, colon);
    if (key != kKeys[field]) {
      return fail(where + "expected \"" + std::string(kKeys[field]) + ":\"");
    }
    const std::size_t valueStart = line.find_first_not_of(' ', colon + 1);
    std::string_view value =
        valueStart == std::string_view::npos ? std::string_view() : line.substr(valueStart);
    value = value.substr(0, value.find_last_not_of(' ') + 1);
    if (field == 0) cards.emplace_back();
    CardSource& card = cards.back();
    std::size_t column = valueStart + 1;
    if (field >= 2) {
      int& score = field == 2 ? card.uprightScore : card.reversedScore;
      std::string_view meaning;
      if (auto fault = ReadScore(value, score, meaning)) return fail(where + *fault);
      column += value.size() - meaning.size();
      value = meaning;
    }
    if (value.empty()) return fail(where + "the text is empty");
    if (auto fault = CheckAlphabet(value, column)) return fail(where + *fault);
    std::string* targets[] = {&card.name, &card.shows, &card.upright, &card.reversed};
    *targets[field] = std::string(value);
    field = (field + 1) % kKeys.size();
  }
  if (field != 0) {
    return fail("the last card ends before its \"" + std::string(kKeys[field]) + ":\" line");
  }
  return result;
}

std::string MeaningRecord(int score, std::string_view text) {
  std::string record = door::NumberText(score);
  record += text;
  return record;
}

std::string PackCardFile(const std::vector<CardSource>& cards) {
  std::string file;
  const auto append = [&file](std::string_view text) {
    const std::string packed = PackCardText(text);
    file.push_back(static_cast<char>(packed.size() & 0xFF));
    file.push_back(static_cast<char>(packed.size() >> 8));
    file += packed;
  };
  for (const CardSource& card : cards) {
    append(card.name);
    append(card.shows);
    append(MeaningRecord(card.uprightScore, card.upright));
    append(MeaningRecord(card.reversedScore, card.reversed));
  }
  return file;
}

}  // namespace reading
