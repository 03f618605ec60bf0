#pragma once

#include <string>
#include <string_view>

#include "reading/question_analysis.h"

// The second half of the answer: the topic is turned to the answer's point of
// view by a fixed sequence of literal replacements, and an answer template of
// the question's type, chosen by the reading score, is filled with it.
namespace reading {

// Every non-overlapping occurrence of |from|, scanning left to right, replaced
// by |to|; a replaced part is not scanned again.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// Moves |word| behind the topic's subject: the shortest run of leading words
// that does not occur in |list|.
std::string MoveSubject(std::string_view topic, std::string_view list, std::string_view word);

// Template row 1..50 (pool + score + 2).
std::string_view AnswerTemplate(int row);

// The answer sentence for an analysed question and a reading score of -2..2.
std::string PhraseAnswer(const QuestionAnalysis& analysis, int readingScore);

}  // namespace reading
