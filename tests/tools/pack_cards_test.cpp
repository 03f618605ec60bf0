#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "reading/card_source.h"
#include "reading/card_symbols.h"
#include "reading/card_texts.h"
#include "support/test_support.h"

namespace reading {
namespace {

constexpr std::string_view kTwoCards =
    "# two cards to try the packer on\r\n"
    "\r\n"
    "name: The Fool\r\n"
    "shows: A youth steps toward a cliff's edge; a small dog leaps at his heels.\r\n"
    "upright: +1 New roads open; go lightly.\r\n"
    "reversed: -2 A careless step. Look before you leap!\r\n"
    "   \r\n"
    "name: The Magician\n"
    "shows:   One hand to heaven, one to earth.   \n"
    "upright: 2 Will and skill are yours?\n"
    "reversed: 0 Tricks, or talent >wasted.\n";

TEST(ParseCardSource, ReadsCardsSkippingCommentsAndBlankLines) {
  const auto result = ParseCardSource(kTwoCards);
  ASSERT_EQ(result.fault, "");
  ASSERT_EQ(result.value.size(), 2u);
  EXPECT_EQ(result.value[0].name, "The Fool");
  EXPECT_EQ(result.value[0].shows,
            "A youth steps toward a cliff's edge; a small dog leaps at his heels.");
  EXPECT_EQ(result.value[0].uprightScore, 1);
  EXPECT_EQ(result.value[0].upright, "New roads open; go lightly.");
  EXPECT_EQ(result.value[0].reversedScore, -2);
  EXPECT_EQ(result.value[1].shows, "One hand to heaven, one to earth.");
  EXPECT_EQ(result.value[1].uprightScore, 2);
  EXPECT_EQ(result.value[1].reversedScore, 0);
  EXPECT_EQ(result.value[1].reversed, "Tricks, or talent >wasted.");
}

TEST(ParseCardSource, FaultsNameTheLine) {
  struct Case {
    std::string source;
    std::string fault;
  } cases[] = {
      {"name: A\nshows: B\nupright: 1 C\nreversed: 1 D\nname: \"Quoted\"\n",
       "line 5: column 7: the character '\"' (byte 22) is not in the card alphabet"},
      {"name: A\nshows: Caf\xC3\xA9 noir\n",
       "line 2: column 11: the character '\xC3\xA9' (bytes C3 A9) is not in the card alphabet"},
      {"name: A\nshows: B\nupright: 1 Seven: 7\n",
       "line 3: column 17: the character ':' (byte 3A) is not in the card alphabet"},
      {"name: A\nshows: tab\there\n",
       "line 2: column 11: the character (byte 09) is not in the card alphabet"},
      {"name: A\nupright: 1 C\n", "line 2: expected \"shows:\""},
      {"Name: A\n", "line 1: expected \"name:\""},
      {"name: A\nshows: B\nupright: 3 C\n", "line 3: the score 3 is not in -2 to 2"},
      {"name: A\nshows: B\nupright: -3 C\n", "line 3: the score -3 is not in -2 to 2"},
      {"name: A\nshows: B\nupright: C\n",
       "line 3: a meaning must begin with its score (-2 to 2) and one blank"},
      {"name: A\nshows: B\nupright: +1C\n",
       "line 3: a meaning must begin with its score (-2 to 2) and one blank"},
      {"name: A\nshows: B\nupright: 12 C\n",
       "line 3: a meaning must begin with its score (-2 to 2) and one blank"},
      {"name: A\nshows: B\nupright: 1\n", "line 3: the text is empty"},
      // Stored as " 12 knights" and " 1e2 ...": the deal would score them 12 and 100.
      {"name: A\nshows: B\nupright: 1 12 knights\n",
       "line 3: the text would be read as part of the score"},
      {"name: A\nshows: B\nupright: 1 e2 is no word\n",
       "line 3: the text would be read as part of the score"},
      {"name:\n", "line 1: the text is empty"},
      {"name: A\nshows: B\n", "the last card ends before its \"upright:\" line"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseCardSource(c.source).fault, c.fault) << c.source;
}

TEST(PackCardFile, DecodesBackToTheSourceWithScorePrefixes) {
  std::string source;
  for (int card = 1; card <= kCardCount; ++card) {
    const int score = card % 5 - 2;
    source += "name: Card " + std::to_string(card % 3) + "\nshows: Seen, plainly.\n";
    source += "upright: " + std::to_string(score) + " Up text.\n";
    source += "reversed: " + std::to_string(-score) + " Down text?\n";
  }
  const auto result = ParseCardSource(source);
  ASSERT_EQ(result.fault, "");
  const auto parsed = ParseCardFile(PackCardFile(result.value));
  ASSERT_EQ(parsed.fault, "");
  const CardStore& store = parsed.value;
  for (int card = 1; card <= kCardCount; ++card) {
    const int score = card % 5 - 2;
    EXPECT_EQ(DecodeCardText(store.cardNames[card]), "Card " + std::to_string(card % 3));
    EXPECT_EQ(DecodeCardText(store.cardTexts[card][0]), "Seen, plainly.");
    EXPECT_EQ(DecodeCardText(store.cardTexts[card][1]), MeaningRecord(score, "Up text."));
    EXPECT_EQ(DecodeCardText(store.cardTexts[card][2]), MeaningRecord(-score, "Down text?"));
  }
  EXPECT_EQ(MeaningRecord(1, "X"), " 1X");
  EXPECT_EQ(MeaningRecord(-2, "X"), "-2X");
  EXPECT_EQ(MeaningRecord(0, "X"), " 0X");
}

// Any bytes at all: the reader names a fault or returns cards whose texts the
// alphabet holds, and never crashes.
TEST(ParseCardSource, SurvivesAnyBytes) {
  std::mt19937 random(22);
  const std::string_view pieces[] = {"name: ", "shows: ", "upright: ", "reversed: ", "+1 ", "-2 ",
                                     "\n",     "\r\n",    "# x\n",     "abc",        ":",   " "};
  for (int round = 0; round < 3000; ++round) {
    std::string source;
    for (int i = static_cast<int>(random() % 60); i > 0; --i) {
      if (random() % 4 == 0) {
        source += static_cast<char>(random());
      } else {
        source += pieces[random() % std::size(pieces)];
      }
    }
    const auto result = ParseCardSource(source);
    if (!result.ok()) continue;
    for (const CardSource& card : result.value) {
      for (const std::string& text : {card.name, card.shows, card.upright, card.reversed}) {
        EXPECT_EQ(DecodeCardText(PackCardText(text)), text);
      }
    }
  }
}

using support::ReadFile;

// Runs the packing tool; returns its exit status and leaves its error output in |errors|.
int RunPacker(const std::filesystem::path& source, const std::filesystem::path& output,
              std::string& errors) {
  const auto errorFile = output.string() + ".err";
  const std::string command = std::string(VEILCARD_BUILD_DIR) + "/pack_cards '" + source.string() +
                              "' '" + output.string() + "' 2>'" + errorFile + "' >/dev/null";
  const int status = std::system(command.c_str());
  errors = ReadFile(errorFile);
  return status;
}

class PackCardsTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::string(VEILCARD_BUILD_DIR) + "/pack_cards")) {
      GTEST_SKIP() << "pack_cards is not built";
    }
  }
  support::TempDir temp_{"pack_cards_test"};
  std::filesystem::path dir_ = temp_.path();
};

TEST_F(PackCardsTool, RefusesACharacterOutsideTheAlphabetAndWritesNothing) {
  support::WriteFile(dir_ / "cards.txt",
                     "# bad\nname: Ace of Cups\nshows: A cup \xE2\x80\x94 full.\n");
  std::string errors;
  EXPECT_NE(RunPacker(dir_ / "cards.txt", dir_ / "OUT.OVL", errors), 0);
  EXPECT_NE(errors.find("line 3: column 14: the character '\xE2\x80\x94' (bytes E2 80 94) is not "
                        "in the card alphabet"),
            std::string::npos)
      << errors;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "OUT.OVL"));
}

TEST_F(PackCardsTool, RefusesASourceWithoutAll78Cards) {
  support::WriteFile(dir_ / "cards.txt", kTwoCards);
  std::string errors;
  EXPECT_NE(RunPacker(dir_ / "cards.txt", dir_ / "OUT.OVL", errors), 0);
  EXPECT_NE(errors.find("holds 2 cards; the deck needs 78"), std::string::npos) << errors;
}

// The committed card text file is exactly what the tool makes of the committed source.
TEST(CardDeckFile, CommittedFileMatchesItsSource) {
  const std::filesystem::path data = std::filesystem::path(VEILCARD_SOURCE_DIR) / "data";
  if (!std::filesystem::exists(data / "AUGURY.OVL")) {
    GTEST_SKIP() << "data/AUGURY.OVL is not there yet";
  }
  const auto result = ParseCardSource(ReadFile(data / "cards" / "cards.txt"));
  ASSERT_EQ(result.fault, "");
  ASSERT_EQ(result.value.size(), static_cast<std::size_t>(kCardCount));
  EXPECT_TRUE(PackCardFile(result.value) == ReadFile(data / "AUGURY.OVL"))
      << "data/AUGURY.OVL is stale: run pack_cards from the source folder";
}

}  // namespace
}  // namespace reading
