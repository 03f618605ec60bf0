#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

std::string Ext(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

// Feeds all bytes at one instant and collects the keys that come out without
// the escape timer running out.
std::vector<std::string> Decode(const std::string& bytes) {
  KeyDecoder decoder;
  for (const char c : bytes) decoder.Feed(static_cast<unsigned char>(c), 1000);
  std::vector<std::string> keys;
  while (decoder.HasKey()) keys.push_back(decoder.NextKey());
  return keys;
}

struct EncodingCase {
  const char* terminal;
  std::string bytes;
  std::string key;
};

class Encodings : public testing::TestWithParam<EncodingCase> {};

TEST_P(Encodings, DecodeToOneExtendedKey) {
  const EncodingCase& c = GetParam();
  EXPECT_EQ(Decode(c.bytes), std::vector<std::string>{c.key})
      << c.terminal << " " << c.bytes.substr(1);
}

INSTANTIATE_TEST_SUITE_P(FunctionKeys, Encodings,
                         testing::Values(
                             // F8 from every common terminal.
                             EncodingCase{"vt220/xterm/rxvt/linux F8", "\x1b[19~", Ext(0x42)},
                             // F1-F4 in their three forms, F5 in the console's.
                             EncodingCase{"xterm F1", "\x1bOP", Ext(0x3b)},
                             EncodingCase{"xterm F2", "\x1bOQ", Ext(0x3c)},
                             EncodingCase{"xterm F3", "\x1bOR", Ext(0x3d)},
                             EncodingCase{"xterm F4", "\x1bOS", Ext(0x3e)},
                             EncodingCase{"vt220 F1", "\x1b[11~", Ext(0x3b)},
                             EncodingCase{"vt220 F4", "\x1b[14~", Ext(0x3e)},
                             EncodingCase{"linux F1", "\x1b[[A", Ext(0x3b)},
                             EncodingCase{"linux F3", "\x1b[[C", Ext(0x3d)},
                             EncodingCase{"linux F5", "\x1b[[E", Ext(0x3f)},
                             EncodingCase{"vt220 F5", "\x1b[15~", Ext(0x3f)},
                             EncodingCase{"vt220 F6", "\x1b[17~", Ext(0x40)},
                             EncodingCase{"vt220 F7", "\x1b[18~", Ext(0x41)},
                             EncodingCase{"vt220 F9", "\x1b[20~", Ext(0x43)},
                             EncodingCase{"vt220 F10", "\x1b[21~", Ext(0x44)},
                             EncodingCase{"vt220 F11", "\x1b[23~", Ext(0x85)},
                             EncodingCase{"vt220 F12", "\x1b[24~", Ext(0x86)},
                             // Modified keys become the PC's shifted, ctrl and alt scan codes.
                             EncodingCase{"xterm shift-F8", "\x1b[19;2~", Ext(0x5b)},
                             EncodingCase{"xterm ctrl-F8", "\x1b[19;5~", Ext(0x65)},
                             EncodingCase{"xterm alt-F8", "\x1b[19;3~", Ext(0x6f)},
                             EncodingCase{"xterm ctrl-alt-F8", "\x1b[19;7~", Ext(0x6f)},
                             EncodingCase{"xterm ctrl-shift-F8", "\x1b[19;6~", Ext(0x65)},
                             EncodingCase{"rxvt shift-F8", "\x1b[19$", Ext(0x5b)},
                             EncodingCase{"rxvt ctrl-F8", "\x1b[19^", Ext(0x65)},
                             EncodingCase{"xterm shift-F1", "\x1b[1;2P", Ext(0x54)},
                             EncodingCase{"old xterm shift-F1", "\x1bO2P", Ext(0x54)},
                             EncodingCase{"xterm shift-F12", "\x1b[24;2~", Ext(0x88)}),
                         [](const testing::TestParamInfo<EncodingCase>& c) {
                           return "Case" + std::to_string(c.index);
                         });

INSTANTIATE_TEST_SUITE_P(
    CursorKeys, Encodings,
    testing::Values(
        EncodingCase{"up", "\x1b[A", Ext(0x48)}, EncodingCase{"down", "\x1b[B", Ext(0x50)},
        EncodingCase{"right", "\x1b[C", Ext(0x4d)}, EncodingCase{"left", "\x1b[D", Ext(0x4b)},
        EncodingCase{"app up", "\x1bOA", Ext(0x48)}, EncodingCase{"app left", "\x1bOD", Ext(0x4b)},
        EncodingCase{"home", "\x1b[H", Ext(0x47)}, EncodingCase{"end", "\x1b[F", Ext(0x4f)},
        EncodingCase{"app home", "\x1bOH", Ext(0x47)}, EncodingCase{"app end", "\x1bOF", Ext(0x4f)},
        EncodingCase{"vt220 home", "\x1b[1~", Ext(0x47)},
        EncodingCase{"vt220 end", "\x1b[4~", Ext(0x4f)},
        EncodingCase{"rxvt home", "\x1b[7~", Ext(0x47)},
        EncodingCase{"rxvt end", "\x1b[8~", Ext(0x4f)},
        EncodingCase{"insert", "\x1b[2~", Ext(0x52)}, EncodingCase{"delete", "\x1b[3~", Ext(0x53)},
        EncodingCase{"page up", "\x1b[5~", Ext(0x49)},
        EncodingCase{"page down", "\x1b[6~", Ext(0x51)},
        EncodingCase{"ctrl-left", "\x1b[1;5D", Ext(0x73)},
        EncodingCase{"shift-up", "\x1b[1;2A", Ext(0x48)},
        EncodingCase{"alt-down", "\x1b[1;3B", Ext(0xa0)},
        EncodingCase{"rxvt shift-left", "\x1b[d", Ext(0x4b)},
        EncodingCase{"rxvt ctrl-right", "\x1bOc", Ext(0x74)},
        EncodingCase{"ctrl-delete", "\x1b[3;5~", Ext(0x93)},
        EncodingCase{"back-tab", "\x1b[Z", Ext(0x0f)},
        EncodingCase{"keypad enter", "\x1bOM", "\r"}),
    [](const testing::TestParamInfo<EncodingCase>& c) { return "Case" + std::to_string(c.index); });

TEST(KeyDecoder, PlainBytesPassAtOnce) {
  EXPECT_EQ(Decode("a1\r"), (std::vector<std::string>{"a", "1", "\r"}));
  EXPECT_EQ(Decode(std::string("\x82\x08", 2)), (std::vector<std::string>{"\x82", "\b"}));
}

TEST(KeyDecoder, DeleteFromBackspaceKeyBecomesBackspace) {
  EXPECT_EQ(Decode("\x7f"), std::vector<std::string>{"\b"});
}

TEST(KeyDecoder, NulIsDropped) {
  EXPECT_EQ(Decode(std::string(1, '\0')), std::vector<std::string>{});
}

TEST(KeyDecoder, UnknownSequencesAreSwallowed) {
  // Focus reports, an unassigned number, a private sequence, a console key
  // outside F1-F5, an ESC O key without meaning.
  EXPECT_EQ(Decode("\x1b[I\x1b[O\x1b[99~\x1b[?1;2c\x1b[[Z\x1bOz"), std::vector<std::string>{});
  EXPECT_EQ(Decode("x\x1b[25~y"), (std::vector<std::string>{"x", "y"}));
}

TEST(KeyDecoder, KeysAroundSequencesKeepTheirOrder) {
  EXPECT_EQ(Decode("a\x1b[19~b\x1bOPc"),
            (std::vector<std::string>{"a", Ext(0x42), "b", Ext(0x3b), "c"}));
}

TEST(KeyDecoder, EscapeFollowedByOrdinaryKeyIsEscapeThenKey) {
  KeyDecoder decoder;
  decoder.Feed(27, 0);
  EXPECT_EQ(decoder.Feed('x', 1), KeyMatch::NotThis);
  EXPECT_EQ(decoder.NextKey(), "\x1b");
  EXPECT_EQ(decoder.NextKey(), "x");
  EXPECT_EQ(Decode("\x1b\x1b[A"), (std::vector<std::string>{"\x1b", Ext(0x48)}));
}

TEST(KeyDecoder, LoneEscapeWaitsForItsTimer) {
  KeyDecoder decoder;
  EXPECT_EQ(decoder.Feed(27, 1000), KeyMatch::Partial);
  EXPECT_EQ(decoder.MillisUntilTimeout(1000), 50);
  decoder.Expire(1049);
  EXPECT_FALSE(decoder.HasKey());
  EXPECT_EQ(decoder.MillisUntilTimeout(1049), 1);
  decoder.Expire(1050);
  EXPECT_EQ(decoder.NextKey(), "\x1b");
  EXPECT_EQ(decoder.MillisUntilTimeout(1050), std::nullopt);
}

TEST(KeyDecoder, SequenceSplitAcrossReadsStillDecodes) {
  KeyDecoder decoder;
  EXPECT_EQ(decoder.Feed(27, 0), KeyMatch::Partial);
  EXPECT_EQ(decoder.Feed('[', 40), KeyMatch::Partial);
  decoder.Expire(80);  // 40 ms after the last byte: still waiting
  EXPECT_EQ(decoder.Feed('1', 85), KeyMatch::Partial);
  EXPECT_EQ(decoder.Feed('9', 86), KeyMatch::Partial);
  EXPECT_EQ(decoder.Feed('~', 87), KeyMatch::Complete);
  EXPECT_EQ(decoder.NextKey(), Ext(0x42));
  EXPECT_FALSE(decoder.HasKey());
}

TEST(KeyDecoder, UnfinishedSequenceIsDroppedWhenTimerRunsOut) {
  KeyDecoder decoder;
  for (const char c : std::string("\x1b[1")) decoder.Feed(static_cast<unsigned char>(c), 0);
  decoder.Expire(100);
  EXPECT_FALSE(decoder.HasKey());
  decoder.Feed('q', 101);
  EXPECT_EQ(decoder.NextKey(), "q");
}

TEST(KeyDecoder, ControlByteBreaksASequence) {
  EXPECT_EQ(Decode("\x1b[1\r"), std::vector<std::string>{"\r"});
}

TEST(KeyDecoder, RunawaySequenceIsDropped) {
  const std::vector<std::string> keys = Decode("\x1b[" + std::string(100, '1') + "~z");
  EXPECT_EQ(keys.back(), "z");
  for (const std::string& key : keys) EXPECT_TRUE(key == "z" || key[0] != '1') << key;
}

}  // namespace
}  // namespace platform
