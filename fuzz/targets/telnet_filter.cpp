// The telnet filter: the input is read as a script of plain text interleaved
// with telnet commands, option requests and subnegotiations (their data with
// 255 doubled, as a client sends it). No protocol byte ever becomes a key: the
// keys are exactly the text (line ends included, as they were typed) with
// IAC IAC as 255. Every reply is a whole WILL, WONT, DO or DONT, and each option and side
// is answered at most four times. Feeding the stream in pieces gives the same
// keys and replies as feeding it whole. Escape doubles every 255 and nothing
// else, and a filter reading escaped text gives the text back.
#include "door/telnet_filter.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <string>
#include <vector>

#include "fuzz_check.h"

namespace {

constexpr char kIac = static_cast<char>(255);
constexpr unsigned char kSe = 240;
constexpr unsigned char kSb = 250;
constexpr unsigned char kWill = 251;
constexpr int kMostAnswers = 4;

// Text bytes as a client sends them: 255 doubled.
std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    escaped += c;
    if (c == kIac) escaped += c;
  }
  return escaped;
}

// Every reply a whole request, and no option and side answered too often.
void CheckReplies(std::string_view replies) {
  FUZZ_CHECK(replies.size() % 3 == 0);
  std::array<int, 512> answers{};
  for (std::size_t at = 0; at < replies.size(); at += 3) {
    const auto verb = static_cast<unsigned char>(replies[at + 1]);
    const auto option = static_cast<unsigned char>(replies[at + 2]);
    FUZZ_CHECK(replies[at] == kIac && verb >= kWill);
    const int side = verb <= kWill + 1 ? 0 : 256;  // WILL/WONT: our side; DO/DONT: theirs
    FUZZ_CHECK(++answers[static_cast<std::size_t>(side + option)] <= kMostAnswers);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool started = input.ConsumeBool();
  std::string stream;
  std::string expected;
  while (input.remaining_bytes() > 0 && stream.size() < 4096) {
    switch (input.ConsumeIntegralInRange(0, 3)) {
      case 0: {
        const std::string text = input.ConsumeRandomLengthString(64);
        expected += text;
        stream += Escaped(text);
        break;
      }
      case 1:  // a command without an option: SE, NOP, DM, BRK, IP, AO, AYT, EC, EL, GA
        stream += {kIac, static_cast<char>(input.ConsumeIntegralInRange<unsigned char>(kSe, 249))};
        break;
      case 2:
        stream += {kIac, static_cast<char>(input.ConsumeIntegralInRange<unsigned char>(kWill, 254)),
                   static_cast<char>(input.ConsumeIntegral<unsigned char>())};
        break;
      case 3:
        stream += {kIac, static_cast<char>(kSb)};
        stream += Escaped(input.ConsumeRandomLengthString(64));
        stream += {kIac, static_cast<char>(kSe)};
        break;
    }
  }

  door::TelnetFilter whole;
  if (started) whole.Start();
  std::string keys;
  std::string replies;
  whole.Feed(stream, keys, replies);
  FUZZ_CHECK(keys == expected);
  CheckReplies(replies);

  // The same stream in pieces cut where the script's own bytes say.
  door::TelnetFilter pieces;
  if (started) pieces.Start();
  std::string pieceKeys;
  std::string pieceReplies;
  std::size_t at = 0;
  for (std::size_t cut = 0; at < stream.size(); ++cut) {
    const std::size_t length = 1 + (data[cut % size] % 7);
    pieces.Feed(std::string_view(stream).substr(at, length), pieceKeys, pieceReplies);
    at += length;
  }
  FUZZ_CHECK(pieceKeys == keys && pieceReplies == replies);

  const std::string_view text = fuzz::Bytes(data, size);
  const std::string escaped = door::TelnetFilter::Escape(text);
  FUZZ_CHECK(escaped == Escaped(text));
  door::TelnetFilter reader;
  std::string readKeys;
  std::string readReplies;
  reader.Feed(escaped, readKeys, readReplies);
  FUZZ_CHECK(readKeys == text && readReplies.empty());
  return 0;
}
