#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/screen_model.h"

// What a running door tells those who watch it, one message per packet on its
// watch socket: who the caller is and what they are doing, and the whole
// screen. A watcher only ever reads; the door never reads what a watcher sends.
namespace platform {

// A decoded message: the info, or a whole screen.
struct WatchMessage {
  enum class Kind { Info, Screen };
  Kind kind = Kind::Info;
  WatchInfo info;
  ScreenModel screen;
};

// The largest message: a screen of 25 x 80 cells of two bytes and its header.
inline constexpr std::size_t kWatchScreenSize = 1 + 4 + 2 * ScreenModel::kRows * ScreenModel::kCols;

std::string EncodeWatchInfo(const WatchInfo& info);
std::string EncodeWatchScreen(const ScreenModel& screen);
// nullopt for anything that is not a whole, sound message.
std::optional<WatchMessage> DecodeWatchMessage(std::string_view bytes);

// The watch socket's file name in the door directory for a door on this host.
std::string WatchSocketName(std::string_view host, int pid);
// The process number in a watch socket's name for this host; 0 when the name
// is not one, or belongs to another host.
int WatchSocketPid(std::string_view name, std::string_view host);

}  // namespace platform
