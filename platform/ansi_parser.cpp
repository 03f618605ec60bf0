#include "platform/ansi_parser.h"

namespace platform {

namespace {

constexpr unsigned char kEsc = 27;
// Parameters are capped so that a flood of digits cannot overflow.
constexpr int kMaxParamValue = 9999;

bool IsIntermediate(unsigned char b) {
  return b >= 0x20 && b <= 0x2f;
}
bool IsCsiFinal(unsigned char b) {
  return b >= 0x40 && b <= 0x7e;
}
bool IsEscFinal(unsigned char b) {
  return b >= 0x30 && b <= 0x7e;
}

AnsiAction ByteAction(unsigned char b) {
  AnsiAction action;
  action.kind = AnsiAction::Kind::Byte;
  action.byte = b;
  return action;
}

}  // namespace

int AnsiAction::Param(int n, int fallback) const {
  if (n < 0 || n >= paramCount || params[n] < 0) return fallback;
  return params[n];
}

AnsiAction AnsiParser::Feed(unsigned char byte) {
  if (byte == kEsc) {
    state_ = State::Escape;
    pending_ = AnsiAction{};
    return {};
  }
  switch (state_) {
    case State::Ground:
      return ByteAction(byte);
    case State::Escape:
    case State::EscapeIntermediate:
      return FeedEscape(byte);
    default:
      return FeedCsi(byte);
  }
}

AnsiAction AnsiParser::FeedEscape(unsigned char byte) {
  if (byte < 0x20) return ByteAction(byte);
  if (state_ == State::Escape && byte == '[') {
    StartCsi();
    return {};
  }
  if (IsIntermediate(byte)) {
    state_ = State::EscapeIntermediate;
    pending_.intermediate = true;
    return {};
  }
  state_ = State::Ground;
  if (!IsEscFinal(byte)) return ByteAction(byte);  // not a sequence after all
  AnsiAction action = pending_;
  action.kind = AnsiAction::Kind::Escape;
  action.final = byte;
  return action;
}

void AnsiParser::StartCsi() {
  state_ = State::CsiEntry;
  pending_ = AnsiAction{};
  pending_.params.fill(-1);
}

AnsiAction AnsiParser::FeedCsi(unsigned char byte) {
  if (byte < 0x20) return ByteAction(byte);
  if (state_ == State::CsiEntry && byte >= 0x3c && byte <= 0x3f) {
    pending_.marker = static_cast<char>(byte);
    state_ = State::CsiParam;
    return {};
  }
  if (state_ != State::CsiIgnore && (byte >= '0' && byte <= '9')) {
    if (pending_.paramCount == 0) pending_.paramCount = 1;
    int& value = pending_.params[pending_.paramCount - 1];
    value = value < 0 ? 0 : value;
    value = value * 10 + (byte - '0');
    if (value > kMaxParamValue) value = kMaxParamValue;
    state_ = State::CsiParam;
    return {};
  }
  if (state_ != State::CsiIgnore && byte == ';') {
    if (pending_.paramCount == 0) pending_.paramCount = 1;  // a leading ';'
    if (pending_.paramCount < AnsiAction::kMaxParams) {
      pending_.params[pending_.paramCount] = -1;
      ++pending_.paramCount;
    }
    state_ = State::CsiParam;
    return {};
  }
  if (IsIntermediate(byte)) {
    pending_.intermediate = true;
    return {};
  }
  if (IsCsiFinal(byte)) {
    const bool ignored = state_ == State::CsiIgnore;
    state_ = State::Ground;
    if (ignored) return {};
    AnsiAction action = pending_;
    action.kind = AnsiAction::Kind::Csi;
    action.final = byte;
    return action;
  }
  // A byte that cannot belong to a sequence (a misplaced marker, DEL, a high
  // byte): the sequence is spoiled and swallowed up to its final byte, except
  // that a high byte ends it at once so that screen text is not lost.
  if (byte >= 0x80) {
    state_ = State::Ground;
    return ByteAction(byte);
  }
  state_ = State::CsiIgnore;
  return {};
}

}  // namespace platform
