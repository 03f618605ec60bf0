#include "reading/question_analysis.h"

#include <algorithm>
#include <array>

#include "door/text.h"

namespace reading {
namespace {

struct KeyPhrase {
  std::string_view phrase;
  int pool;
};

// Searched in this order: the first row that occurs anywhere in the question wins.
constexpr std::array<KeyPhrase, kKeyPhraseRows> kKeyPhrases = {{
    {"WHO WILL I ", 1},
    {"WHO COULD I ", 1},
    {"WHO SHOULD I ", 1},
    {"WHO WOULD I ", 1},
    {"WHAT WILL I ", 6},
    {"WHAT COULD I ", 6},
    {"WHAT SHOULD I ", 6},
    {"WHAT WOULD I ", 6},
    {"WHEN WILL I ", 11},
    {"WHEN COULD I ", 11},
    {"WHEN SHOULD I ", 11},
    {"WHEN WOULD I ", 11},
    {"WHERE WILL I ", 16},
    {"WHERE COULD I ", 16},
    {"WHERE SHOULD I ", 16},
    {"WHERE WOULD I ", 16},
    {"HOW WILL I ", 21},
    {"HOW COULD I ", 21},
    {"HOW SHOULD I ", 21},
    {"HOW WOULD I ", 21},
    {"WHY WILL I ", 26},
    {"WHY COULD I ", 26},
    {"WHY SHOULD I ", 26},
    {"WHY WOULD I ", 26},
    {"WHO COULD", 1},
    {"WHO SHOULD", 1},
    {"WHO WOULD", 1},
    {"WHO WILL", 1},
    {"WHAT WILL", 6},
    {"WHAT COULD", 6},
    {"WHAT SHOULD", 6},
    {"WHAT WOULD", 6},
    {"WHAT CAN", 6},
    {"WHEN WILL", 11},
    {"WHEN COULD", 11},
    {"WHEN SHOULD", 11},
    {"WHEN WOULD", 11},
    {"WHERE WILL", 16},
    {"WHERE COULD", 16},
    {"WHERE SHOULD", 16},
    {"WHERE WOULD", 16},
    {"HOW WILL", 21},
    {"HOW COULD", 21},
    {"HOW SHOULD", 21},
    {"HOW WOULD", 21},
    {"HOW MUCH", 36},
    {"HOW MANY", 36},
    {"WHY WILL", 26},
    {"WHY COULD", 26},
    {"WHY SHOULD", 26},
    {"WHY WOULD", 26},
    {"AM I ", 41},
    {"CAN I ", 46},
    {"WILL I ", 31},
    {"FORFUTUREUSE", 31},
    {"COULD I ", 46},
    {"SHOULD I ", 46},
    {"WOULD I ", 31},
    {"WILL", 31},
    {"CAN", 46},
    {"WHO", 1},
    {"WHAT", 6},
    {"WHEN", 11},
    {"WHERE", 16},
    {"HOW", 21},
    {"WHY", 26},
    {" IS ", 31},
    {"COULD", 46},
    {"SHOULD", 46},
    {"WOULD", 31},
    {"NOKEYFOUND", 31},
}};

// The sentence types counted in the header; the last one is Misc.
constexpr std::array<std::string_view, kSentenceTypeCount> kTypeWords = {
    "WHO", "WHAT", "WHEN", "WHERE", "HOW",    "WHY",   "AM I ",
    "CAN", "WILL", " IS ", "COULD", "SHOULD", "WOULD", "NOKEYFOUND",
};

std::string FramedInBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "  ";
  const auto last = text.find_last_not_of(' ');
  std::string framed = " ";
  framed.append(text.substr(first, last - first + 1));
  framed.push_back(' ');
  return framed;
}

}  // namespace

std::string NormaliseQuestion(std::string_view question) {
  const std::string upper = door::UpperCase(question);
  std::string normalised = " ";
  for (const char c : upper) {
    if (std::string_view("',!?.").find(c) == std::string_view::npos) normalised.push_back(c);
  }
  normalised.push_back(' ');
  return normalised;
}

QuestionAnalysis AnalyseQuestion(std::string_view normalisedQuestion) {
  QuestionAnalysis result;
  std::string_view rest = normalisedQuestion;
  for (int row = 1; row <= kKeyPhraseRows; ++row) {
    const KeyPhrase& key = kKeyPhrases[row - 1];
    const auto at = normalisedQuestion.find(key.phrase);
    if (at == std::string_view::npos) continue;
    result.matchedPhrase = std::string(key.phrase);
    result.matchedRow = row;
    result.pool = key.pool;
    result.keyPosition = static_cast<int>(at) + 1;
    rest = normalisedQuestion.substr(at + key.phrase.size());
    break;
  }
  result.topic = FramedInBlanks(rest);
  return result;
}

void CountSentenceType(StatsHeader& statsHeader, std::string_view matchedPhrase) {
  bool counted = false;
  for (std::size_t k = 0; k < kTypeWords.size(); ++k) {
    if (matchedPhrase.find(kTypeWords[k]) == std::string_view::npos) continue;
    const int type = static_cast<int>(k) + 1;
    statsHeader.sentenceTotal(type) = AddToCount(statsHeader.sentenceTotal(type), 1);
    counted = true;
  }
  if (!counted) {
    statsHeader.sentenceTotal(kSentenceTypeCount) =
        AddToCount(statsHeader.sentenceTotal(kSentenceTypeCount), 1);
  }
}

}  // namespace reading
