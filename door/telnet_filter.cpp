#include "door/telnet_filter.h"

namespace door {

namespace {

constexpr unsigned char kSe = 240;
constexpr unsigned char kSb = 250;
constexpr unsigned char kWill = 251;
constexpr unsigned char kWont = 252;
constexpr unsigned char kDo = 253;
constexpr unsigned char kDont = 254;

constexpr unsigned char kBinary = 0;
constexpr unsigned char kEcho = 1;
constexpr unsigned char kSuppressGoAhead = 3;

// Replies allowed per option and side over the whole session: enough for a
// client that changes its mind, too few for a negotiation loop.
constexpr std::uint8_t kMostAnswers = 4;

}  // namespace

std::string TelnetFilter::Start() {
  std::string offers;
  for (const unsigned char option : {kEcho, kSuppressGoAhead, kBinary}) {
    ours_[option].agreement = Agreement::kWanted;
    offers += {static_cast<char>(kIac), static_cast<char>(kWill), static_cast<char>(option)};
  }
  theirs_[kBinary].agreement = Agreement::kWanted;
  offers += {static_cast<char>(kIac), static_cast<char>(kDo), static_cast<char>(kBinary)};
  return offers;
}

bool TelnetFilter::Supported(Side side, unsigned char option) {
  if (side == Side::kTheirs) return option == kBinary;
  return option == kEcho || option == kSuppressGoAhead || option == kBinary;
}

void TelnetFilter::Answer(Option& option, unsigned char verb, unsigned char code,
                          std::string& replies) {
  if (option.answers >= kMostAnswers) return;
  ++option.answers;
  replies += {static_cast<char>(kIac), static_cast<char>(verb), static_cast<char>(code)};
}

// Agreement as RFC 1143 keeps it, without the queue: the door never changes
// its mind, so a request is either the answer to an offer, a change to confirm
// once, or one to refuse once.
void TelnetFilter::Negotiate(unsigned char verb, unsigned char code, std::string& replies) {
  const bool aboutOurs = verb == kDo || verb == kDont;
  const bool enable = verb == kDo || verb == kWill;
  const Side side = aboutOurs ? Side::kOurs : Side::kTheirs;
  Option& option = aboutOurs ? ours_[code] : theirs_[code];
  const unsigned char yes = aboutOurs ? kWill : kDo;
  const unsigned char no = aboutOurs ? kWont : kDont;
  switch (option.agreement) {
    case Agreement::kWanted:
      // The answer to our offer: nothing more to say either way.
      option.agreement = enable ? Agreement::kYes : Agreement::kNo;
      return;
    case Agreement::kYes:
      if (enable) return;
      option.agreement = Agreement::kNo;
      Answer(option, no, code, replies);
      return;
    case Agreement::kNo:
      if (!enable) return;
      if (Supported(side, code)) {
        if (option.answers >= kMostAnswers) return;
        option.agreement = Agreement::kYes;
        Answer(option, yes, code, replies);
      } else if (option.answers == 0) {
        Answer(option, no, code, replies);
      }
      return;
  }
}

int TelnetFilter::Feed(unsigned char byte, std::string& replies) {
  switch (state_) {
    case State::kData:
      if (byte == kIac) {
        state_ = State::kIac;
        return -1;
      }
      return byte;
    case State::kIac:
      state_ = State::kData;
      if (byte == kIac) return byte;
      if (byte >= kWill) {
        verb_ = byte;
        state_ = State::kOption;
      } else if (byte == kSb) {
        state_ = State::kSub;
      }
      return -1;  // every other command (NOP, GA, AYT, a stray SE ...) is dropped
    case State::kOption:
      state_ = State::kData;
      Negotiate(verb_, byte, replies);
      return -1;
    case State::kSub:
      if (byte == kIac) state_ = State::kSubIac;
      return -1;
    case State::kSubIac:
      // IAC SE ends the subnegotiation, IAC IAC is data inside it; any other
      // command ends it too and is taken as a command of its own.
      if (byte == kIac) {
        state_ = State::kSub;
      } else if (byte == kSe) {
        state_ = State::kData;
      } else {
        state_ = State::kIac;
        return Feed(byte, replies);
      }
      return -1;
  }
  return -1;
}

void TelnetFilter::Feed(std::string_view bytes, std::string& keys, std::string& replies) {
  for (const char c : bytes) {
    const int key = Feed(static_cast<unsigned char>(c), replies);
    if (key >= 0) keys += static_cast<char>(key);
  }
}

std::string TelnetFilter::Escape(std::string_view bytes) {
  std::string escaped;
  escaped.reserve(bytes.size());
  for (const char c : bytes) {
    escaped += c;
    if (static_cast<unsigned char>(c) == kIac) escaped += c;
  }
  return escaped;
}

}  // namespace door
