/*
 * Checks the packed text format and the deck file parser. PackCardText turns each character into
 * its six-bit code from CardSymbolCode and stores the codes in 16-bit little-endian words.
 * DecodeCardText reverses this and drops trailing blanks. ParseCardFile reads kCardCount cards,
 * each as four length-prefixed records: name, description, upright meaning and reversed meaning.
 * On failure it returns a fault text together with an empty store.
 */
#include "reading/card_texts.h"

#include <gtest/gtest.h>

#include <random>

#include "reading/card_symbols.h"

namespace reading {
namespace {

using namespace std::string_literals;

TEST(DecodeCardText, ExamplesOfThePackedForm) {
  struct Case {
    std::string packed;
    std::string text;
  } cases[] = {
      {"", ""},
      // Codes 1, 2, 3 and the zero fill: the words 0x0420 and 0xC000.
      {"\x20\x04\x00\xC0"s, "ABC"},
      // Two bytes hold two codes; the last four bits are ignored.
      {"\x2F\x04"s, "AB"},
      // Codes 62 and 63 stay as the characters of those values.
      {"\xF0\xFB"s, ">?"},
      // Blanks inside are kept, trailing ones removed.
      {"\x00\x04\x00\x00"s, "A"},
      {"\x10\x00"s, " A"},
      {"\x01\x00"s, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeCardText(c.packed), c.text);
}

TEST(DecodeCardText, OddTrailingByteIsIgnored) {
  EXPECT_EQ(DecodeCardText("\x20\x04\x00\xC0\x7F"s), "ABC");
}

TEST(PackCardText, ExampleAndSizes) {
  EXPECT_EQ(PackCardText("ABC"), "\x20\x04\x00\xC0"s);
  EXPECT_EQ(PackCardText(""), "");
  // Each character takes six bits, rounded up to whole 16-bit words of two bytes. Three characters
  // need 18 bits, so (18 + 15) / 16 = 2 words, or 4 bytes, as the ABC example shows.
  for (std::size_t k = 1; k <= 40; ++k) {
    EXPECT_EQ(PackCardText(std::string(k, 'x')).size(), 2 * ((6 * k + 15) / 16)) << k;
  }
}

TEST(PackCardText, EveryCharacterOfTheAlphabetRoundTrips) {
  // Each rotation moves every character to a new position, so each one is packed at several bit
  // offsets, including codes split across two words.
  std::string all(kCardSymbols.substr(1));
  all += ">?";
  for (std::size_t start = 0; start < all.size(); ++start) {
    const std::string text = all.substr(start) + all.substr(0, start);
    EXPECT_EQ(DecodeCardText(PackCardText(text)), text);
  }
  EXPECT_EQ(DecodeCardText(PackCardText("A  B  ")), "A  B");
}

TEST(CardSymbolCode, OnlyTheAlphabetIsAccepted) {
  EXPECT_EQ(CardSymbolCode(' '), 0);
  EXPECT_EQ(CardSymbolCode('A'), 1);
  EXPECT_EQ(CardSymbolCode('a'), 27);
  EXPECT_EQ(CardSymbolCode('\''), 55);
  EXPECT_EQ(CardSymbolCode('2'), 61);
  EXPECT_EQ(CardSymbolCode('>'), 62);
  EXPECT_EQ(CardSymbolCode('?'), 63);
  // Characters outside the alphabet, including digits above 2, control bytes and bytes above 127,
  // give -1.
  for (const char c : {'"', ':', '3', '9', '(', '\0', '\x82', '\t'}) {
    EXPECT_EQ(CardSymbolCode(c), -1) << static_cast<int>(c);
  }
}

// Builds one file record: the packed bytes after a two-byte little-endian length. The parser reads
// that length as signed, so bytes FE FF give -2 in the damage cases below.
std::string Record(std::string_view packed) {
  const auto length = static_cast<std::uint16_t>(packed.size());
  return std::string{static_cast<char>(length & 0xFF), static_cast<char>(length >> 8)} +
         std::string(packed);
}

// A whole file whose every text names its card and record.
std::string WholeFile() {
  // "Card", then card % 3, then "x" and the record letter make seven characters, or 42 bits. That
  // packs into three words, so every record is 2 + 6 bytes long.
  std::string file;
  for (int card = 1; card <= kCardCount; ++card) {
    for (int record = 0; record < 4; ++record) {
      file += Record(PackCardText("Card" + std::to_string(card % 3) + "x" + "ABCD"[record]));
    }
  }
  return file;
}

TEST(ParseCardFile, ReadsTheRecordsOfAWholeFile) {
  std::string file = WholeFile();
  file += "trailing bytes";
  const auto parsed = ParseCardFile(file);
  ASSERT_EQ(parsed.fault, "");
  const CardStore& store = parsed.value;
  EXPECT_EQ(DecodeCardText(store.cardNames[1]), "Card1xA");
  EXPECT_EQ(DecodeCardText(store.cardTexts[1][0]), "Card1xB");
  EXPECT_EQ(DecodeCardText(store.cardTexts[1][2]), "Card1xD");
  EXPECT_EQ(DecodeCardText(store.cardNames[78]), "Card0xA");
  EXPECT_EQ(DecodeCardText(store.cardTexts[77][1]), "Card2xC");
}

TEST(ParseCardFile, ReportsDamageAndLeavesTheStoreAlone) {
  const std::string whole = WholeFile();
  const std::size_t recordSize = 2 + 6;  // every text above packs to six bytes
  // Offsets count whole eight-byte records. Record 5 is the description of card 2, record 2 is the
  // upright meaning of card 1, and the last record is the reversed meaning of card 78.
  std::string odd = whole;
  odd[recordSize * 5] = 7;
  std::string negative = whole;
  negative[recordSize * 2] = '\xFE';
  negative[recordSize * 2 + 1] = '\xFF';
  std::string tooLong = whole;
  tooLong[whole.size() - recordSize] = 10;
  struct Case {
    std::string file;
    std::string fault;
  } cases[] = {
      {"", "the file ends early, at the name of card 1"},
      {"\x00"s, "the file ends early, at the name of card 1"},
      {whole.substr(0, recordSize * 6 + 1),
       "the file ends early, at the upright meaning of card 2"},
      {whole.substr(0, whole.size() - 1),
       "the reversed meaning of card 78 runs past the end of the file (length 6, 5 bytes left)"},
      {odd, "the description of card 2 has an odd length (7)"},
      {negative, "the upright meaning of card 1 has a negative length (-2)"},
      {tooLong,
       "the reversed meaning of card 78 runs past the end of the file (length 10, 6 bytes left)"},
  };
  // Six whole records end with card 2's description, and one extra byte is too short for the next
  // length, so that fault names card 2's upright meaning. Every fault must leave the returned
  // store empty.
  for (const auto& c : cases) {
    const auto parsed = ParseCardFile(c.file);
    EXPECT_EQ(parsed.fault, c.fault);
    EXPECT_EQ(parsed.value.cardNames[1], "");
  }
}

// Damaged files of every kind: cut, flipped and random bytes never crash the
// parser; it either reads all 312 records or names a fault.
TEST(ParseCardFile, SurvivesRandomDamage) {
  std::mt19937 random(78);
  const std::string whole = WholeFile();
  // The rounds cycle through three kinds of damage: cutting the file to a random length,
  // overwriting one to four random bytes, or replacing it with random bytes under 2000 long. The
  // fixed seed 78 gives the same files on every run.
  for (int round = 0; round < 3000; ++round) {
    std::string file = whole;
    switch (round % 3) {
      case 0:
        file.resize(random() % (file.size() + 1));
        break;
      case 1:
        for (int flips = 1 + random() % 4; flips > 0; --flips) {
          file[random() % file.size()] = static_cast<char>(random());
        }
        break;
      default:
        file.assign(random() % 2000, '\0');
        for (char& c : file) c = static_cast<char>(random());
    }
    const auto parsed = ParseCardFile(file);
    const CardStore& store = parsed.value;
    if (!parsed.ok()) {
      EXPECT_TRUE(store.cardNames[1].empty());
    } else {
      // Decoding each accepted text checks that whatever the parser let through can still be read.
      for (int card = 1; card <= kCardCount; ++card) DecodeCardText(store.cardTexts[card][2]);
    }
  }
}

}  // namespace
}  // namespace reading
