// Random streams through the telnet filter. A fixed seed keeps every run the
// same: structured streams check that exactly the typed text comes through,
// raw byte streams that nothing breaks and the replies stay bounded.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "door/telnet_filter.h"

namespace door {
namespace {

constexpr char kIac = '\xff';

// Replies a whole session can draw at most: a few per option and side.
constexpr std::size_t kMostReplyBytes = 256 * 2 * 4 * 3;

// A stream of the caller's typing mixed with every kind of protocol element a
// client (or an attacker) sends; typed gets the keys the door must see.
std::string TypingAmongNegotiation(std::mt19937& random, std::string& typed) {
  std::uniform_int_distribution<int> kind(0, 7);
  std::uniform_int_distribution<int> anyByte(0, 255);
  std::uniform_int_distribution<int> printable(32, 126);
  std::uniform_int_distribution<int> length(0, 40);
  std::string bytes;
  for (int token = 0; token < 60; ++token) {
    switch (kind(random)) {
      case 0:
      case 1: {
        const char c = static_cast<char>(printable(random));
        bytes += c;
        typed += c;
        break;
      }
      case 2: {  // Enter in one of its forms, passed on as typed for the caller's line
        const int form = anyByte(random) % 3;
        const std::string enter = form == 0 ? std::string("\r\0", 2) : form == 1 ? "\r\n" : "\r";
        bytes += enter;
        typed += enter;
        break;
      }
      case 3:  // an option request
        bytes += {kIac, static_cast<char>(251 + anyByte(random) % 4),
                  static_cast<char>(anyByte(random))};
        break;
      case 4:  // a command without an option
        bytes += {kIac, static_cast<char>(241 + anyByte(random) % 9)};
        break;
      case 5: {  // a subnegotiation, with 255 doubled inside
        bytes += {kIac, '\xfa'};
        for (int i = length(random); i > 0; --i) {
          const char c = static_cast<char>(anyByte(random));
          bytes += c;
          if (c == kIac) bytes += c;
        }
        bytes += {kIac, '\xf0'};
        break;
      }
      case 6:  // a data byte 255
        bytes += {kIac, kIac};
        typed += kIac;
        break;
      case 7:  // the same request many times over
        for (int i = length(random) * 10; i > 0; --i) bytes += {kIac, '\xfd', '\x18'};
        break;
    }
  }
  return bytes;
}

TEST(TelnetRandomInput, OnlyTheTypedTextComesThroughInAnyPieces) {
  std::mt19937 random(9001);
  std::uniform_int_distribution<int> piece(1, 16);
  for (int round = 0; round < 2000; ++round) {
    std::string typed;
    const std::string stream = TypingAmongNegotiation(random, typed);
    TelnetFilter filter;
    std::string keys;
    std::string replies = filter.Start();
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t size = static_cast<std::size_t>(piece(random));
      filter.Feed(std::string_view(stream).substr(at, size), keys, replies);
      at += size;
    }
    ASSERT_EQ(keys, typed) << "round " << round;
    ASSERT_LE(replies.size(), kMostReplyBytes) << "round " << round;
  }
}

TEST(TelnetRandomInput, RawBytesNeverBreakTheFilterOrDrawAReplyStorm) {
  std::mt19937 random(20261213);
  std::uniform_int_distribution<int> pick(0, 9);
  std::uniform_int_distribution<int> anyByte(0, 255);
  std::uniform_int_distribution<int> command(240, 255);
  TelnetFilter filter;
  std::string replies = filter.Start();
  std::size_t keyCount = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    for (int i = 0; i < 64; ++i) {
      bytes += static_cast<char>(pick(random) < 5 ? command(random) : anyByte(random));
    }
    std::string keys;
    filter.Feed(bytes, keys, replies);
    keyCount += keys.size();
    ASSERT_LE(keys.size(), bytes.size());
  }
  EXPECT_LE(replies.size(), kMostReplyBytes);
  EXPECT_GT(keyCount, 0u);
}

}  // namespace
}  // namespace door
