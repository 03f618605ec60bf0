// The line editor on the test platform, on a line that may speak telnet and
// UTF-8: the input scripts line bytes and local keys (at fuzzed moments) and
// picks the prompts the program asks. Nothing from the line becomes a local
// key: the door ends with code 0 only when F8 was pressed on the local
// keyboard. An answer holds only printable bytes, fits its prompt's length,
// holds only the prompt's allowed keys (or is its default), and outside word
// wrap no ";" (what follows one is stacked for later prompts); the More prompt
// answers one of its three choices.
#include "door/line_input.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "door/door_exit.h"
#include "door/door_state.h"
#include "door/prompts.h"
#include "fuzz_check.h"
#include "platform/test_platform.h"

namespace {

using platform::TestPlatform;

using door::InputOptions;

// The prompts the program asks, and one of fuzzed length and keys.
const InputOptions kPrompts[] = {
    InputOptions::WrappedLine(),                     // a question
    InputOptions::Answer(),                          // one key ended by Enter
    InputOptions::Answer("Y", "YNyn"),               // yes or no with a default
    InputOptions::Key("Y", "YNCync"),                // the More prompt's key
    InputOptions::Line(60),                          // a line
    {.maxLength = 2, .allowedChars = "0123456789"},  // a number
};

// Queues a few arrivals on the line and the local keyboard; true when one of
// the local keys is F8.
bool Script(FuzzedDataProvider& input, TestPlatform& io) {
  bool f8 = false;
  const int arrivals = input.ConsumeIntegralInRange(0, 6);
  for (int i = 0; i < arrivals; ++i) {
    const std::int64_t at = io.MonotonicMillis() + input.ConsumeIntegralInRange(0, 2500);
    if (input.ConsumeIntegralInRange(0, 3) != 0) {
      io.QueueLineBytes(input.ConsumeRandomLengthString(24), at);
    } else {
      const std::string key = input.ConsumeBytesAsString(input.ConsumeBool() ? 2 : 1);
      if (key.empty()) continue;
      f8 = f8 || key == TestPlatform::F8;
      io.QueueLocalKey(key, at);
    }
  }
  return f8;
}

void CheckAnswer(const std::string& answer, const InputOptions& prompt) {
  for (const char c : answer) FUZZ_CHECK(c >= 32 && c < 127);
  // A word-wrapped line keeps its semicolons; other prompts stack what follows one.
  if (!prompt.wordWrap) FUZZ_CHECK(answer.find(';') == std::string::npos);
  if (!prompt.wordWrap) FUZZ_CHECK(answer.size() <= static_cast<std::size_t>(prompt.maxLength));
  if (prompt.wordWrap) FUZZ_CHECK(answer.size() <= 76);
  if (!prompt.allowedChars.empty() && answer != prompt.defaultText) {
    FUZZ_CHECK(answer.find_first_not_of(prompt.allowedChars) == std::string::npos);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  TestPlatform io;
  // Five quiet seconds end the script, long before the idle limit would.
  io.SetIdleBudget(5000);
  door::DoorState door(io);
  door.CallerName = "JOHN SMITH";
  door.ErrLogName = "/dev/null";
  door.AnsiMode = input.ConsumeBool();
  // The line may speak telnet and UTF-8: its protocol bytes go through the same editor.
  door.callerLine.started = true;
  door.callerLine.telnet = input.ConsumeBool();
  door.callerLine.utf8 = input.ConsumeBool();
  door.ComPort = 1;
  door.SessionStart = door::ClockNow(door);
  door.SessionEnd = door.SessionStart + 12 * 3600;
  door.TimeLeft = 12 * 3600;
  io.OpenLine({});

  bool localF8 = false;
  for (int round = 0; round < 12 && input.remaining_bytes() > 0; ++round) {
    localF8 = Script(input, io) || localF8;
    const int pick = input.ConsumeIntegralInRange(0, 8);
    try {
      if (pick < 6) {
        CheckAnswer(door::LineInput(door, kPrompts[pick]), kPrompts[pick]);
      } else if (pick == 6) {
        door::MorePrompt(door);
      } else if (pick == 7) {
        door::PressAnyKey(door);
      } else {
        const std::string allowed = input.ConsumeRandomLengthString(8);
        const int maxLength = input.ConsumeIntegralInRange(1, 80);
        const InputOptions prompt{
            .maxLength = maxLength, .allowedChars = allowed, .promptText = "? "};
        CheckAnswer(door::LineInput(door, prompt), prompt);
      }
    } catch (const TestPlatform::NothingToWaitFor&) {
      // The script ran dry at this prompt; the next round scripts more.
    } catch (const door::ExitRequest& request) {
      FUZZ_CHECK(request.code != 0 || localF8);
      return 0;
    }
  }
  return 0;
}
