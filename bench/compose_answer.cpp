// Times ComposeAnswer on 2,000-character questions built to make the
// replacement steps work hard; prints microseconds per answer.
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "reading/answer_compose.h"

namespace {

std::string Repeated(const std::string& piece, std::size_t length) {
  std::string text;
  while (text.size() < length) text += piece;
  text.resize(length);
  return text;
}

}  // namespace

int main() {
  constexpr std::size_t kLength = 2000;
  std::mt19937 random(7);
  std::string noise;
  for (std::size_t i = 0; i < kLength; ++i) noise += static_cast<char>(random() % 256);
  const std::pair<const char*, std::string> questions[] = {
      {"is the ...", "Is " + Repeated("the ", kLength - 3)},
      {"will my ...", "Will " + Repeated("my ", kLength - 5)},
      {"will mr mrs ...", "Will " + Repeated("mr mrs ", kLength - 5)},
      {"when will I have ...", "When will I " + Repeated("have ever be me you any ", kLength - 12)},
      {"how much ...", "How much " + Repeated("x", kLength - 9)},
      {"no key phrase", Repeated("tell me about love ", kLength)},
      {"random bytes", noise},
  };
  constexpr int kRounds = 2000;
  for (const auto& [name, question] : questions) {
    std::size_t answerSize = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds; ++round) {
      answerSize += reading::ComposeAnswer(question, round % 5 - 2).size();
    }
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    std::printf("%-22s %5zu chars: %8.2f us per answer (answer %zu chars)\n", name, question.size(),
                spent.count() / kRounds, answerSize / kRounds);
  }
  return 0;
}
