#include "platform/watch_protocol.h"

#include <climits>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

constexpr char kInfoTag = 'I';
constexpr char kScreenTag = 'S';
constexpr std::string_view kPrefix = ".veilcard.";
constexpr std::string_view kSuffix = ".watch";
constexpr std::size_t kFieldLimit = 200;

// A field holds no line end (the separator) and no control bytes.
std::string Field(std::string_view text) {
  std::string field;
  for (const char c : text.substr(0, kFieldLimit)) {
    if (static_cast<unsigned char>(c) >= 32 && c != 127) field += c;
  }
  return field;
}

std::optional<int> Number(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > INT_MAX) return std::nullopt;
  return static_cast<int>(negative ? -value : value);
}

std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto end = text.find('\n');
    parts.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return parts;
    text.remove_prefix(end + 1);
  }
}

std::optional<WatchMessage> DecodeInfo(std::string_view bytes) {
  const std::vector<std::string_view> parts = Split(bytes);
  if (parts.size() != 5) return std::nullopt;
  const auto pid = Number(parts[0]);
  const auto minutes = Number(parts[3]);
  if (!pid || !minutes) return std::nullopt;
  WatchMessage message;
  message.info = {*pid, Field(parts[1]), Field(parts[2]), *minutes, Field(parts[4])};
  return message;
}

std::optional<WatchMessage> DecodeScreen(std::string_view bytes) {
  if (bytes.size() != kWatchScreenSize - 1) return std::nullopt;
  WatchMessage message;
  message.kind = WatchMessage::Kind::Screen;
  ScreenModel& screen = message.screen;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  std::size_t at = 4;
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int col = 1; col <= ScreenModel::kCols; ++col, at += 2) {
      screen.VideoWrite(row, col, std::string(1, bytes[at]), byte(at + 1));
    }
  }
  screen.SetCursor(byte(0), byte(1));
  screen.SetCursorVisible(byte(2) != 0);
  return message;
}

}  // namespace

std::string EncodeWatchInfo(const WatchInfo& info) {
  return std::string(1, kInfoTag) + std::to_string(info.pid) + "\n" + Field(info.caller) + "\n" +
         Field(info.line) + "\n" + std::to_string(info.minutesLeft) + "\n" + Field(info.activity);
}

std::string EncodeWatchScreen(const ScreenModel& screen) {
  std::string bytes;
  bytes.reserve(kWatchScreenSize);
  bytes += kScreenTag;
  bytes += static_cast<char>(screen.cursorRow());
  bytes += static_cast<char>(screen.cursorCol());
  bytes += static_cast<char>(screen.cursorVisible() ? 1 : 0);
  bytes += '\0';
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int col = 1; col <= ScreenModel::kCols; ++col) {
      const Cell& cell = screen.cell(row, col);
      bytes += static_cast<char>(cell.ch);
      bytes += static_cast<char>(cell.attribute);
    }
  }
  return bytes;
}

std::optional<WatchMessage> DecodeWatchMessage(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  const char tag = bytes.front();
  bytes.remove_prefix(1);
  if (tag == kInfoTag) return DecodeInfo(bytes);
  if (tag == kScreenTag) return DecodeScreen(bytes);
  return std::nullopt;
}

std::string WatchSocketName(std::string_view host, int pid) {
  return std::string(kPrefix) + std::string(host) + "." + std::to_string(pid) +
         std::string(kSuffix);
}

int WatchSocketPid(std::string_view name, std::string_view host) {
  const std::string start = std::string(kPrefix) + std::string(host) + ".";
  if (!name.starts_with(start) || !name.ends_with(kSuffix)) return 0;
  name.remove_prefix(start.size());
  name.remove_suffix(kSuffix.size());
  const auto pid = Number(name);
  return pid && *pid > 0 ? *pid : 0;
}

}  // namespace platform
