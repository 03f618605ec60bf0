// What a watcher makes of a packet from a door's watch socket: anything but a
// whole message is refused; a message that is taken encodes back to the same
// kind, an info's fields hold no control bytes, a screen's cursor is on the
// screen, and encoding what was decoded and decoding it again gives the same.
#include <string>

#include "fuzz_check.h"
#include "platform/watch_protocol.h"

namespace {

bool Printable(const std::string& field) {
  for (const char c : field) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto message = platform::DecodeWatchMessage(fuzz::Bytes(data, size));
  if (!message) return 0;
  if (message->kind == platform::WatchMessage::Kind::Info) {
    const platform::WatchInfo& info = message->info;
    FUZZ_CHECK(Printable(info.caller) && Printable(info.line) && Printable(info.activity));
    const auto again = platform::DecodeWatchMessage(platform::EncodeWatchInfo(info));
    FUZZ_CHECK(again && again->kind == platform::WatchMessage::Kind::Info && again->info == info);
    return 0;
  }
  const platform::ScreenModel& screen = message->screen;
  FUZZ_CHECK(size == platform::kWatchScreenSize);
  FUZZ_CHECK(screen.cursorRow() >= 1 && screen.cursorRow() <= platform::ScreenModel::kRows);
  FUZZ_CHECK(screen.cursorCol() >= 1 && screen.cursorCol() <= platform::ScreenModel::kCols);
  const std::string encoded = platform::EncodeWatchScreen(screen);
  const auto again = platform::DecodeWatchMessage(encoded);
  FUZZ_CHECK(again && again->kind == platform::WatchMessage::Kind::Screen);
  FUZZ_CHECK(platform::EncodeWatchScreen(again->screen) == encoded);
  return 0;
}
