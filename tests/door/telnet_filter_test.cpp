#include "door/telnet_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace door {
namespace {

// Telnet bytes by name, so the cases read like the protocol.
#define IAC "\xff"
#define SE "\xf0"
#define NOP "\xf1"
#define AYT "\xf6"
#define GA "\xf9"
#define SB "\xfa"
#define WILL "\xfb"
#define WONT "\xfc"
#define DO "\xfd"
#define DONT "\xfe"
#define BINARY "\x00"
#define ECHO "\x01"
#define SGA "\x03"
#define TTYPE "\x18"
#define NAWS "\x1f"
#define LINEMODE "\x22"

#define B(literal) std::string(literal, sizeof(literal) - 1)

struct Result {
  std::string keys;
  std::string replies;
};

// Feeds the bytes in one run, after the door's offers when offered is set.
Result Filtered(const std::string& bytes, bool offered = true) {
  TelnetFilter filter;
  if (offered) filter.Start();
  Result result;
  filter.Feed(bytes, result.keys, result.replies);
  return result;
}

TEST(TelnetFilter, OffersEchoSuppressGoAheadAndBinaryBothWays) {
  TelnetFilter filter;
  EXPECT_EQ(filter.Start(), B(IAC WILL ECHO IAC WILL SGA IAC WILL BINARY IAC DO BINARY));
}

TEST(TelnetFilter, RemovesCommandsAndKeepsTheCallersKeys) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string keys;
  } cases[] = {
      {"plain text", B("ab c\r"), B("ab c\r")},
      {"CR NUL passes for the line to judge", B("x\r\0y"), B("x\r\0y")},
      {"CR LF passes for the line to judge", B("x\r\ny"), B("x\r\ny")},
      {"a bare LF passes for the line to judge", B("x\ny"), B("x\ny")},
      {"doubled IAC is the byte 255", B("a" IAC IAC "b"),
       B("a\xff"
         "b")},
      {"NOP, GA and AYT vanish", B("a" IAC NOP "b" IAC GA IAC AYT "c"), B("abc")},
      {"a stray SE vanishes", B("a" IAC SE "b"), B("ab")},
      {"IAC before a non-command byte drops both",
       B("a" IAC "\x41"
         "b"),
       B("ab")},
      {"printable option codes never become keys",
       B(IAC DO TTYPE IAC WILL "&" IAC DO "!" IAC WONT "\"" IAC DONT "'"
                               "q"),
       B("q")},
      {"terminal type subnegotiation",
       B(IAC SB TTYPE "\x00"
                      "XTERM" IAC SE "ok"),
       B("ok")},
      {"window size with a doubled 255 inside", B(IAC SB NAWS "\x00\xff\xff\x00\x19" IAC SE "k"),
       B("k")},
      {"a command inside a subnegotiation ends it", B(IAC SB TTYPE "abc" IAC WILL ECHO "z"),
       B("z")},
      {"a truncated IAC at the end", B("ab" IAC), B("ab")},
      {"a truncated negotiation at the end", B("ab" IAC DO), B("ab")},
      {"an unended subnegotiation swallows the rest", B("a" IAC SB TTYPE "secret\r"), B("a")},
  };
  for (const auto& c : cases) EXPECT_EQ(Filtered(c.bytes).keys, c.keys) << c.what;
}

TEST(TelnetFilter, SplitSequencesGiveTheSameResultAsWhole) {
  const std::string stream =
      B("hi" IAC DO TTYPE IAC SB TTYPE "\x01" IAC SE IAC IAC "\r\0x\r\ny" IAC WILL NAWS "!");
  const Result whole = Filtered(stream);
  for (size_t cut = 1; cut < stream.size(); ++cut) {
    TelnetFilter filter;
    filter.Start();
    Result split;
    filter.Feed(stream.substr(0, cut), split.keys, split.replies);
    filter.Feed(stream.substr(cut), split.keys, split.replies);
    EXPECT_EQ(split.keys, whole.keys) << "cut at " << cut;
    EXPECT_EQ(split.replies, whole.replies) << "cut at " << cut;
  }
  EXPECT_EQ(whole.keys, B("hi\xff\r\0x\r\ny!"));
}

TEST(TelnetFilter, AnswersRequestsAsAServerShould) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string replies;
  } cases[] = {
      {"a client agreeing to the offers needs no answer",
       B(IAC DO ECHO IAC DO SGA IAC DO BINARY IAC WILL BINARY), ""},
      {"a client refusing the offers needs no answer",
       B(IAC DONT ECHO IAC DONT SGA IAC WONT BINARY), ""},
      {"an option the door will not do is refused", B(IAC DO TTYPE), B(IAC WONT TTYPE)},
      {"an option the client offers is refused", B(IAC WILL TTYPE), B(IAC DONT TTYPE)},
      {"the client's echo and go-ahead are refused too", B(IAC WILL ECHO IAC WILL SGA),
       B(IAC DONT ECHO IAC DONT SGA)},
      {"a refusal of what was never on needs no answer", B(IAC DONT TTYPE IAC WONT NAWS), ""},
      {"turning an agreed option off is confirmed", B(IAC DO ECHO IAC DONT ECHO), B(IAC WONT ECHO)},
      {"asking again for an option turned off is agreed", B(IAC DONT ECHO IAC DO ECHO),
       B(IAC WILL ECHO)},
      {"a repeated request is answered once",
       B(IAC DO LINEMODE IAC DO LINEMODE IAC DO LINEMODE IAC WILL NAWS IAC WILL NAWS),
       B(IAC WONT LINEMODE IAC DONT NAWS)},
  };
  for (const auto& c : cases) EXPECT_EQ(Filtered(c.bytes).replies, c.replies) << c.what;
}

TEST(TelnetFilter, WithoutOffersSupportedOptionsAreAgreedOnce) {
  EXPECT_EQ(Filtered(B(IAC DO ECHO IAC DO ECHO IAC WILL BINARY), false).replies,
            B(IAC WILL ECHO IAC DO BINARY));
}

TEST(TelnetFilter, StormsDrawBoundedReplies) {
  std::string storm;
  for (int i = 0; i < 10000; ++i) storm += B(IAC DO ECHO IAC DONT ECHO IAC WILL TTYPE);
  for (int i = 0; i < 100000; ++i) storm += B(IAC NOP IAC GA IAC SB IAC SE);
  storm += B(IAC IAC IAC "x");  // 255 as data, then a broken command
  const Result result = Filtered(storm);
  EXPECT_EQ(result.keys.size(), 1u);
  EXPECT_EQ(result.keys, "\xff");
  // A few confirmations of the echo changes, one refusal of the terminal type.
  EXPECT_LE(result.replies.size(), 3u * 5u);
  EXPECT_NE(result.replies.find(B(IAC DONT TTYPE)), std::string::npos);
}

TEST(TelnetFilter, AnEndlessSubnegotiationNeverBecomesKeys) {
  TelnetFilter filter;
  filter.Start();
  std::string keys;
  std::string replies;
  filter.Feed(B(IAC SB TTYPE), keys, replies);
  const std::string chunk(4096, 'A');
  for (int i = 0; i < 256; ++i) filter.Feed(chunk, keys, replies);  // a megabyte
  EXPECT_EQ(keys, "");
  filter.Feed(B(IAC SE "ok\r"), keys, replies);
  EXPECT_EQ(keys, "ok\r");
  EXPECT_EQ(replies, "");
}

TEST(TelnetFilter, EscapeDoublesEvery255) {
  EXPECT_EQ(TelnetFilter::Escape(B("a\xff"
                                   "b\xff\xff")),
            B("a\xff\xff"
              "b\xff\xff\xff\xff"));
  EXPECT_EQ(TelnetFilter::Escape("plain\r\n"), "plain\r\n");
}

}  // namespace
}  // namespace door
