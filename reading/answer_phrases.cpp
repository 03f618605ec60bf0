#include "reading/answer_phrases.h"

#include <algorithm>
#include <array>
#include <utility>

#include "door/text.h"

namespace reading {
namespace {

// Each pool of five runs from the darkest answer (score -2) to the brightest
// (+2). "*" takes the topic, "#" a word of the matched phrase.
constexpr std::array<std::string_view, 50> kAnswerTemplates = {
    "SOMEONE YOU KNOW WHO DOESN'T LIKE YOU",
    "SOMEONE YOU WILL MEET SOON",
    "WHO IT IS AT THIS TIME IS UNCERTAIN",
    "SOMEONE YOU ALREADY KNOW",
    "SOMEONE WHO IS CLOSE TO YOU",
    "BEWARE!!  WHAT IS FORSEEN IS DARK AND DANGEROUS",
    "SOMETHING NEW AND DIFFERENT",
    "IT IS DIFFICULT TO SAY AT THIS TIME",
    "SOMETHING THAT YOU ARE ALREADY AWARE OF",
    "SOMETHING VERY SPECIAL",
    "PERHAPS A COUPLE OF YEARS FROM NOW",
    "IN ABOUT A MONTH OR SO",
    "THE TIME IS HARD TO DETERMINE RIGHT NOW",
    "NOT LONG FROM NOW,*",
    "IN A VERY SHORT TIME,*",
    "VERY FAR FROM WHERE YOU ARE NOW",
    "THE PLACE IS VERY DIFFICULT TO GET TO",
    "IT IS DIFFICULT TO PREDICT AT THIS TIME",
    "SOMEWHERE IN THE VERY GENERAL VACINITY",
    "SOMEWHERE CLOSE BY YOU NOW",
    "YOU WILL HAVE TO WORK VERY HARD",
    "WITH A LITTLE HARD WORK",
    "IT DEPENDS GREATLY ON WHAT YOU DO",
    "WITH VERY LITTLE EFFORT",
    "WITH HARDLY ANY EFFORT",
    "SOMETHING OR SOMEONE ELSE WAS AT FAULT",
    "BECAUSE THERE WAS OUTSIDE INFLUENCE",
    "IT IS UNCERTAIN TO TELL",
    "BECAUSE IT WAS MEANT TO BE",
    "YOU SHOULD ALREADY HAVE THE ANSWER TO THAT QUESTION",
    "NO,*",
    "I CAN'T BE CERTAIN, BUT NO,*",
    "IT IS UNCERTAIN IF*",
    "YES,*",
    "YES, MOST DEFINATELY,*",
    "NONE AT ALL",
    "NOT VERY M#*AT ALL",
    "IT IS HARD TO TELL AT THIS TIME",
    "QUITE A ALOT OF*",
    "IT LOOKS LIKE MORE THAN ENOUGH*",
    "NO, YOU ARE NOT*",
    "NO, IT DON'T LOOK LIKE YOU ARE*",
    "I CAN'T TELL IF YOU ARE*",
    "YOU ARE*",
    "YES, YOU ARE*",
    "NO, YOU #*",
    "NO, IT DON'T LOOK LIKE YOU #*",
    "I CAN'T TELL IF YOU #*",
    "YOU #*",
    "YES, YOU #*",
};

// The caller's point of view turned to the answer's; "!" marks a YOU that came
// from ME until the marker is removed.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kSwapPairs = {{
    {" ARE ", " AM "},
    {" WERE ", " WAS "},
    {" YOU ", " I "},
    {" YOUR ", " MY "},
    {" IVE ", " YOUVE "},
    {" ME ", " !YOU "},
}};

constexpr std::string_view kWillSubjects = " YOUR MY HER HIS THIER THIS MR MRS MS ";
constexpr std::string_view kIsSubjects = " YOUR MY HER HIS THIER MR MRS MS ";

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

std::string SwapPointOfView(std::string topic) {
  for (const auto& [a, b] : kSwapPairs) {
    if (Contains(topic, a)) {
      topic = ReplaceAll(topic, a, b);
    } else if (Contains(topic, b)) {
      topic = ReplaceAll(topic, b, a);
    }
  }
  return topic;
}

// " THE " and the word after it get an IS behind them; nothing happens when no
// word follows the THE. The closing blank is looked for from the second
// character after " THE " on, so a doubled blank there does not end the word.
std::string InsertIsAfterThe(std::string topic) {
  const auto the = topic.find(" THE ");
  if (the == std::string::npos) return topic;
  const auto blank = topic.find(' ', the + 6);
  if (blank == std::string::npos) return topic;
  const std::string phrase = topic.substr(the, blank - the + 1);
  return ReplaceAll(topic, phrase, phrase + "IS ");
}

struct Rephrased {
  std::string topic;
  std::string quantityWord;
};

// Word order for the question's type: WILL I, HOW MUCH/MANY, WILL and IS.
Rephrased ReorderTopic(std::string_view phrase, std::string topic) {
  Rephrased out;
  if (Contains(phrase, "WILL I")) topic = " YOU WILL" + topic;
  if (Contains(phrase, "HOW M")) {
    topic.erase(topic.find(' ', 1) + 1);
    out.quantityWord = std::string(phrase.substr(phrase.size() - 3));
  }
  if (phrase == "WILL") topic = MoveSubject(topic, kWillSubjects, "WILL ");
  if (Contains(phrase, "IS")) {
    if (!Contains(topic, " IS ")) topic = MoveSubject(topic, kIsSubjects, "IS ");
    topic = InsertIsAfterThe(std::move(topic));
    if (Contains(topic, " THERE ") && !Contains(topic, " THERE IS ")) {
      topic = ReplaceAll(topic, " THERE ", " THERE IS ");
    }
  }
  out.topic = std::move(topic);
  return out;
}

// BE, HAVE and EVER, and the ME marker.
std::string AdjustVerbs(std::string_view phrase, std::string topic) {
  if (!Contains(topic, " TO BE ") && !Contains(topic, " WILL ")) {
    topic = ReplaceAll(topic, " BE ", " WILL BE ");
  }
  if (Contains(phrase, "WHEN")) {
    topic = ReplaceAll(topic, "HAVE", "WILL HAVE");
  } else if (!Contains(topic, "YOU")) {
    topic = ReplaceAll(topic, "HAVE", "YOU HAVE");
  }
  topic = ReplaceAll(topic, " EVER ", " ");
  return ReplaceAll(topic, "!YOU", "YOU");
}

// Makes the topic agree with the template's yes or no.
std::string AgreeWithTemplate(std::string_view answerTemplate, std::string topic) {
  const bool no = Contains(answerTemplate, "NO,");
  if (no && Contains(topic, " IS ")) topic = ReplaceAll(topic, " IS ", " IS NOT ");
  if (Contains(topic, "ANY") && Contains(answerTemplate, "YES")) {
    topic = ReplaceAll(topic, "ANY", "SOME");
  }
  if (no && Contains(topic, " WILL ")) topic = ReplaceAll(topic, " WILL ", " WILL NOT ");
  return topic;
}

// The word for "#": the phrase's first word (or the quantity word), or a
// one-word phrase with HAVE.
std::string PlaceholderWord(std::string_view phrase, std::string_view answerTemplate,
                            const std::string& quantityWord) {
  if (Contains(phrase, " ")) {
    if (!quantityWord.empty()) return quantityWord;
    return std::string(phrase.substr(0, phrase.find(' ', 1)));
  }
  return std::string(phrase) + (Contains(answerTemplate, "NO,") ? " NOT HAVE" : " HAVE");
}

}  // namespace

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  for (auto found = text.find(from); found != std::string_view::npos; found = text.find(from, at)) {
    out.append(text.substr(at, found - at));
    out.append(to);
    at = found + from.size();
  }
  out.append(text.substr(at));
  return out;
}

std::string MoveSubject(std::string_view topic, std::string_view list, std::string_view word) {
  auto pos = topic.find(' ', 1);
  if (pos == std::string_view::npos) pos = topic.size() - 1;
  while (Contains(list, topic.substr(0, pos + 1))) {
    const auto next = topic.find(' ', pos + 1);
    if (next == std::string_view::npos) break;
    pos = next;
  }
  const std::string_view subject = topic.substr(0, pos + 1);
  return std::string(subject) + std::string(word) + ReplaceAll(topic, subject, "");
}

std::string_view AnswerTemplate(int row) {
  return kAnswerTemplates.at(row - 1);
}

std::string PhraseAnswer(const QuestionAnalysis& analysis, int readingScore) {
  const std::string_view phrase = analysis.matchedPhrase;
  const int score = std::clamp(readingScore, -2, 2);
  Rephrased rephrased = ReorderTopic(phrase, SwapPointOfView(analysis.topic));
  std::string answerTemplate(AnswerTemplate(analysis.pool + score + 2));
  std::string topic = AdjustVerbs(phrase, std::move(rephrased.topic));
  topic = AgreeWithTemplate(answerTemplate, std::move(topic));
  if (Contains(answerTemplate, "#")) {
    answerTemplate = ReplaceAll(answerTemplate, "#",
                                PlaceholderWord(phrase, answerTemplate, rephrased.quantityWord));
  }
  return door::TrimEnd(ReplaceAll(answerTemplate, "*", topic)) + ".";
}

}  // namespace reading
