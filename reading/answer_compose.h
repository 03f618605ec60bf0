#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "reading/stats_records.h"

namespace reading {

// Classifies the question, counts its type and topic in the header, and builds
// the one-line answer for the reading's clamped score (-2..2).
std::string ComposeAnswer(std::string_view question, int readingScore, StatsHeader& statsHeader,
                          std::int32_t currentPlayer);

}  // namespace reading
