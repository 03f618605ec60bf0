/*
 * Runs LoadCardTexts inside the door fixture. Its fake io records local output and sleeps and can
 * refuse opens. ExitCodeOf returns the exit code when the call ends the door, or nothing when the
 * call returns. A good deck fills the store, while a missing or damaged file ends the door with
 * code 9. In that case the same message goes to the local screen and into AUGURY.ERR.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "door/door_fixture.h"
#include "reading/card_texts.h"

namespace reading {
namespace {

class LoadCardTextsTest : public door::DoorTest {
 protected:
  std::string ErrorLog() { return support::ReadFile("AUGURY.ERR"); }
  CardStore store;
};

TEST_F(LoadCardTextsTest, ReadsTheCommittedDeck) {
  // The copy is named in lower case, and the load is still expected to succeed.
  std::filesystem::copy_file(std::filesystem::path(VEILCARD_SOURCE_DIR) / "data" / "AUGURY.OVL",
                             "augury.ovl");
  EXPECT_EQ(ExitCodeOf([&] { LoadCardTexts(door, store); }), std::nullopt);
  EXPECT_EQ(DecodeCardText(store.cardNames[1]), "The Fool");
  EXPECT_EQ(DecodeCardText(store.cardNames[78]), "King of Wands");
  EXPECT_FALSE(DecodeCardText(store.cardTexts[40][0]).empty());
}

TEST_F(LoadCardTextsTest, WaitsWhileAnotherNodeHoldsTheFile) {
  std::filesystem::copy_file(std::filesystem::path(VEILCARD_SOURCE_DIR) / "data" / "AUGURY.OVL",
                             "AUGURY.OVL");
  // The first two opens of the file fail. The loader sleeps after each one and succeeds on the
  // third, so exactly two sleeps are recorded.
  io.FailOpens("AUGURY.OVL", 2);
  EXPECT_EQ(ExitCodeOf([&] { LoadCardTexts(door, store); }), std::nullopt);
  EXPECT_EQ(io.sleeps.size(), 2u);
  EXPECT_EQ(DecodeCardText(store.cardNames[22]), "The World");
}

TEST_F(LoadCardTextsTest, MissingFileEndsTheDoorWithCode9NamingTheFile) {
  EXPECT_EQ(ExitCodeOf([&] { LoadCardTexts(door, store); }), 9);
  EXPECT_NE(io.localOutput.find("The card text file AUGURY.OVL is missing."), std::string::npos);
  EXPECT_NE(ErrorLog().find("The card text file AUGURY.OVL is missing."), std::string::npos);
}

TEST_F(LoadCardTextsTest, DamagedFileEndsTheDoorWithCode9SayingWhatIsWrong) {
  // The name record has length 2 and holds two bytes; the description then claims 3 bytes. Packed
  // texts come in two-byte words, so an odd length counts as damage.
  support::WriteFile("AUGURY.OVL", std::string("\x02\x00\x20\x04\x03\x00", 6));
  EXPECT_EQ(ExitCodeOf([&] { LoadCardTexts(door, store); }), 9);
  const std::string expected =
      "The card text file AUGURY.OVL is damaged: the description of card 1 has an odd length (3).";
  EXPECT_NE(io.localOutput.find(expected), std::string::npos) << io.localOutput;
  EXPECT_NE(ErrorLog().find(expected), std::string::npos);
  // Although card 1's name record was read, the damaged file leaves the store untouched.
  EXPECT_TRUE(store.cardNames[1].empty());
}

TEST_F(LoadCardTextsTest, EmptyFileIsDamagedToo) {
  support::WriteFile("AUGURY.OVL", "");
  EXPECT_EQ(ExitCodeOf([&] { LoadCardTexts(door, store); }), 9);
  EXPECT_NE(ErrorLog().find("AUGURY.OVL is damaged: the file ends early, at the name of card 1."),
            std::string::npos);
}

}  // namespace
}  // namespace reading
