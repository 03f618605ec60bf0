#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <span>
#include <string>
#include <string_view>

#include "caller_run_fixture.h"
#include "door_files.h"
#include "pty_harness.h"

namespace e2e {

inline constexpr const char* kQuestion = "Will my garden grow this spring?";

// The caller's side of the door: the line (a pty or socket) or, for a door on
// standard I/O, the console pty.
struct Caller {
  PtySession& door;
  bool onConsole = false;

  bool Wait(std::string_view text) {
    return onConsole ? door.WaitConsole(text) : door.WaitLine(text);
  }
  void Send(std::string_view bytes) {
    if (onConsole) {
      door.SendConsole(bytes);
    } else {
      door.SendLine(bytes);
    }
  }
  std::string Since() const { return onConsole ? door.ConsoleSinceMatch() : door.LineSinceMatch(); }
  const std::string& Output() const { return onConsole ? door.ConsoleOutput() : door.LineOutput(); }
};

// The operator at the local keyboard as a caller: the console is drawn with
// cursor moves, so a wait looks at its screen.
struct AtConsole {
  PtySession& door;

  bool Wait(std::string_view text) { return door.WaitScreen(text); }
  void Send(std::string_view keys) { door.SendConsole(keys); }
};

// For a walk whose screens need no look at the other side.
inline constexpr auto kNothingToCheck = [](std::string_view) {};

// Walks screens with a caller (anything that can Wait for a text and Send
// keys): waits for each screen's text, hands it to shown once it has come, so
// that a test can look at the other side meanwhile, then sends the screen's
// keys (if any).
template <typename AnyCaller, typename Shown>
void WalkScreens(AnyCaller&& caller, std::span<const Prompt> screens, Shown&& shown) {
  for (const Prompt& screen : screens) {
    ASSERT_TRUE(caller.Wait(screen.text)) << screen.text;
    shown(screen.text);
    if (::testing::Test::HasFatalFailure()) return;
    if (!screen.answer.empty()) caller.Send(screen.answer);
  }
}

// A first visit from the title screen to the question prompt: a text each
// screen shows and the key that leaves it (none at the prompt, which wants the
// question).
inline constexpr Prompt kFirstVisit[] = {
    {"Press any key to continue", "\r"},     // the title screen's pause
    {"Concentrate on your question", "\r"},  // the rules, before their pause
    {"Enter your question now", ""},         // the question prompt
};

// Walks a first visit, handing each screen's text to shown. A caller already
// waited to the title screen's pause (atTitle) starts by leaving it.
template <typename AnyCaller, typename Shown>
void WalkFirstVisit(AnyCaller&& caller, Shown&& shown, bool atTitle = false) {
  std::span<const Prompt> screens = kFirstVisit;
  if (atTitle) {
    caller.Send(screens.front().answer);
    screens = screens.subspan(1);
  }
  WalkScreens(caller, screens, shown);
}

// A look for a first visit that sees the rules' pause come before the walk
// leaves it.
template <typename AnyCaller>
auto WaitForTheRulesPause(AnyCaller caller) {
  return [caller](std::string_view shown) mutable {
    if (shown != kFirstVisit[1].text) return;
    EXPECT_TRUE(caller.Wait("Press any key to continue: ")) << "no pause after the rules";
  };
}

// From a question just typed at the prompt to the cards on the screen: the
// third layout, the first signifier, and the offered way of showing the cards.
inline constexpr Prompt kToTheThirdLayout[] = {
    {"Your Choice (Q to Quit): ", "3\r"},
    {"Choose your signifier (Q to Quit): ", "1\r"},
    {"Do you wish to display each card in ANSI? (Y/n/Q to Quit): ", "\r"},
};

// Plays one Horse Shoe reading, answering every prompt as it comes, up to the
// question whether to ask another. The question is typed as given (keys and
// all), so a caller can correct it on the way.
inline void PlayOneReading(Caller caller, const std::string& typed = kQuestion) {
  const Prompt prompts[] = {
      {"Would you like to turn ANSI on for this program only? (Y/n): ", "\r"},
      {"Press any key to continue: ", "\r"},
      {"HELP for other commands.", ""},  // the question prompt follows
      {"Your Choice (Q to Quit): ", "1\r"},
      {"Would you like to use the full deck, including the minor arcana? (Y/n): ", "\r"},
      {"Choose your signifier (Q to Quit): ", "9\r"},
      {"Do you wish to display each card in ANSI? (Y/n/Q to Quit): ", "n\r"},
  };
  const std::string done = "Press any key to ask another question, or press Q to Quit now: ";
  for (int steps = 0; steps < 60; ++steps) {
    std::size_t first = std::string::npos;
    const Prompt* next = nullptr;
    std::string since;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (next == nullptr && std::chrono::steady_clock::now() < deadline) {
      caller.door.Collect(Millis(20));
      since = caller.Since();
      if (since.find(done) != std::string::npos) return;
      for (const Prompt& prompt : prompts) {
        const std::size_t at = since.find(prompt.text);
        if (at < first) first = at, next = &prompt;
      }
    }
    ASSERT_NE(next, nullptr) << "no prompt came; last text: " << StripAnsi(since);
    ASSERT_TRUE(caller.Wait(next->text));
    if (!next->answer.empty()) {
      caller.Send(next->answer);
    } else {
      ASSERT_TRUE(caller.Wait(": "));
      caller.Send(typed + "\r");
    }
  }
  FAIL() << "the reading did not end";
}

}  // namespace e2e
