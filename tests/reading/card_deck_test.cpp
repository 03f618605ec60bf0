/*
 * Checks the committed deck file and the score simulation. SimulateReadings deals readings from
 * CardScore pairs and counts each clamped total in five slots, at index score + 2. ReadCardScores
 * takes those pairs from the meanings of a parsed CardStore, so the fixture's store feeds both the
 * text checks and the simulation. The fixture parses data/AUGURY.OVL from the source tree with
 * ParseCardFile and skips each test while that file is absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "reading/card_texts.h"
#include "reading/score_distribution.h"
#include "support/test_support.h"

namespace reading {
namespace {

// Scores are indexed by card number, and each card adds its upright or reversed value to the
// total. The plan's fields are the deck size, the cards per reading and a flag that keeps every
// card upright: with the flag off, card 5 scores -1 in about half the readings.
TEST(SimulateReadings, DealsEachCardOnceAndClamps) {
  std::array<CardScore, kCardCount + 1> scores{};
  scores[5] = {1, -1};
  scores[40] = {2, 2};
  // All 22 majors in every reading: card 5 alone counts, upright.
  auto counts = SimulateReadings(scores, {22, 22, true}, 500, 7);
  EXPECT_EQ(counts, (std::array<int, 5>{0, 0, 0, 500, 0}));
  // Reversed about half the time.
  counts = SimulateReadings(scores, {22, 22, false}, 2000, 7);
  EXPECT_EQ(counts[1] + counts[3], 2000);
  EXPECT_NEAR(counts[1], 1000, 150);
  // A deck of 22 never holds card 40; with the full deck 1 + 2 is clamped to 2.
  counts = SimulateReadings(scores, {78, 78, true}, 300, 7);
  // Card 5 upright gives 1 and card 40 upright gives 2, so the sum of 3 lands in the top slot,
  // index 4, every time.
  EXPECT_EQ(counts[4], 300);
}

using support::ReadFile;

// The deck as committed in data/AUGURY.OVL, decoded.
class CardDeck : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto path = std::filesystem::path(VEILCARD_SOURCE_DIR) / "data" / "AUGURY.OVL";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "data/AUGURY.OVL is not there yet";
    auto parsed = ParseCardFile(ReadFile(path));
    // An empty fault text means the parse succeeded; only then is the store taken.
    ASSERT_EQ(parsed.fault, "");
    store_ = std::move(parsed.value);
  }
  CardStore store_;
};

TEST_F(CardDeck, MajorsComeFirstAndCourtCardsSitAtTheSignifierIndices) {
  const std::pair<int, const char*> names[] = {
      {1, "The Fool"},           {22, "The World"},           {33, "Queen of Cups"},
      {34, "Knight of Cups"},    {36, "King of Cups"},        {49, "Queen of Swords"},
      {50, "King of Swords"},    {62, "Knight of Pentacles"}, {63, "Queen of Pentacles"},
      {64, "King of Pentacles"}, {75, "Knave of Wands"},      {76, "Knight of Wands"},
      {77, "Queen of Wands"},    {78, "King of Wands"},
  };
  for (const auto& [card, name] : names) EXPECT_EQ(DecodeCardText(store_.cardNames[card]), name);
  std::set<std::string> distinct;
  for (int card = 1; card <= kCardCount; ++card) {
    distinct.insert(DecodeCardText(store_.cardNames[card]));
  }
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kCardCount));
}

TEST_F(CardDeck, EveryMeaningOpensWithItsScore) {
  // The five prefixes are the scores -2 to 2 written in two characters, with a leading blank for
  // 0, 1 and 2.
  const std::set<std::string> prefixes = {"-2", "-1", " 0", " 1", " 2"};
  for (int card = 1; card <= kCardCount; ++card) {
    for (int kind = 1; kind <= 2; ++kind) {
      const std::string meaning = DecodeCardText(store_.cardTexts[card][kind]);
      ASSERT_GT(meaning.size(), 2u) << "card " << card << " kind " << kind;
      EXPECT_TRUE(prefixes.count(meaning.substr(0, 2))) << "card " << card << ": " << meaning;
      EXPECT_NE(meaning[2], ' ') << "card " << card << ": " << meaning;
      // The deal reads the number the whole meaning begins with: the text must not extend it.
      const CardScore score = ReadCardScores(store_)[card];
      EXPECT_EQ(kind == 1 ? score.upright : score.reversed, std::stoi(meaning.substr(0, 2)))
          << "card " << card << ": " << meaning;
    }
  }
}

// Record 0 of cardTexts is the description; records 1 and 2 lose their two score characters before
// the check. No word may exceed the 25-column panel, because such a word could not fit on any
// panel line.
TEST_F(CardDeck, EveryWordFitsThePanel) {
  constexpr std::size_t kPanelWidth = 25;
  for (int card = 1; card <= kCardCount; ++card) {
    std::string texts[] = {DecodeCardText(store_.cardNames[card]),
                           DecodeCardText(store_.cardTexts[card][0]),
                           DecodeCardText(store_.cardTexts[card][1]).substr(2),
                           DecodeCardText(store_.cardTexts[card][2]).substr(2)};
    EXPECT_FALSE(texts[0].empty()) << "card " << card;
    EXPECT_FALSE(texts[1].empty()) << "card " << card;
    for (const std::string& text : texts) {
      std::istringstream words(text);
      for (std::string word; words >> word;) {
        EXPECT_LE(word.size(), kPanelWidth) << "card " << card << ": " << word;
      }
    }
  }
}

// Over many readings of a seven-card layout every answer comes up, none rarely.
TEST_F(CardDeck, SevenCardLayoutsUseAllFiveAnswers) {
  // 10000 readings average 2000 per answer, so a floor of 800 fails only when an answer comes up
  // far less often than that.
  const auto scores = ReadCardScores(store_);
  for (const ReadingPlan plan : {ReadingPlan{22, 7, false}, ReadingPlan{78, 7, false}}) {
    const auto counts = SimulateReadings(scores, plan, 10000, 1992);
    for (int score = -2; score <= 2; ++score) {
      EXPECT_GE(counts[score + 2], 800)
          << "score " << score << " with " << plan.cardCount << " of " << plan.deckSize;
    }
  }
}

}  // namespace
}  // namespace reading
