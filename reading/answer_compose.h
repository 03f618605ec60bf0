#pragma once

#include <string>
#include <string_view>

namespace reading {

// Classifies the question and builds the one-line answer for the reading's
// clamped score (-2..2). Counts nothing: the answer step counts the reading.
std::string ComposeAnswer(std::string_view question, int readingScore);

}  // namespace reading
