#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace door {

// The telnet protocol on a caller's line, as a pure state machine: fed the
// bytes a client sends, it gives back the caller's data bytes and the bytes to
// send in reply. Every command and subnegotiation is removed from the data;
// IAC IAC is a data byte 255. Line ends (CR NUL, CR LF) pass as they are: the
// caller's line makes each one Enter, as it does for every other line. The door offers to echo
// and to suppress go-ahead, and binary transmission both ways; every other
// option is refused, once per option and side. Each option and side is answered
// a few times at most, so a hostile client cannot draw an endless reply stream,
// and nothing is stored of a subnegotiation, so its length costs no memory.
class TelnetFilter {
 public:
  static constexpr unsigned char kIac = 255;

  // The offers to send once the line is open.
  std::string Start();
  // One byte from the client: the data byte it makes (0-255), or -1 when it
  // belongs to the protocol. Replies are appended to replies.
  int Feed(unsigned char byte, std::string& replies);
  // A whole run of bytes: data and replies appended.
  void Feed(std::string_view bytes, std::string& keys, std::string& replies);

  // Data for the client: every 255 doubled.
  static std::string Escape(std::string_view bytes);

 private:
  enum class State : std::uint8_t { kData, kIac, kOption, kSub, kSubIac };
  enum class Side : std::uint8_t { kOurs, kTheirs };  // WILL/WONT we send, or they send
  enum class Agreement : std::uint8_t { kNo, kWanted, kYes };

  struct Option {
    Agreement agreement = Agreement::kNo;
    std::uint8_t answers = 0;  // replies sent for this option and side
  };

  static bool Supported(Side side, unsigned char option);
  void Negotiate(unsigned char verb, unsigned char option, std::string& replies);
  void Answer(Option& option, unsigned char verb, unsigned char code, std::string& replies);

  State state_ = State::kData;
  unsigned char verb_ = 0;
  std::array<Option, 256> ours_{};
  std::array<Option, 256> theirs_{};
};

}  // namespace door
