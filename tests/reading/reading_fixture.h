#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "door/door_exit.h"
#include "door/door_state.h"
#include "platform/test_platform.h"
#include "reading/card_symbols.h"
#include "reading/door_identity.h"
#include "reading/session_state.h"
#include "support/test_support.h"

// A reading program on the scripted test platform, run in a scratch directory
// that is the current directory for the test's length.
namespace reading::testing {

class ReadingTest : public ::testing::Test {
 protected:
  ReadingTest() {
    door.LocalMode = true;
    door.AnsiMode = true;
    door.CallerName = "JOHN DOE";
    door.ErrLogName = "AUGURY.ERR";
    door.ProgramTitle = kStatusTitle;
    door.SessionEnd = door::ClockNow(door) + 3600;
    door.TimeCheckOff = true;
    FillCards();
  }

  // Two letters naming card c (the card alphabet has no digits above 2).
  static std::string CardCode(int c) {
    return {static_cast<char>('A' + (c - 1) / 26), static_cast<char>('a' + (c - 1) % 26)};
  }
  static int CardFromCode(const std::string& code) {
    return (code[0] - 'A') * 26 + (code[1] - 'a') + 1;
  }
  // Card c is called "Card <code>", scores 1 upright and -1 reversed.
  void FillCards() {
    for (int c = 1; c <= kCardCount; ++c) {
      const std::string code = CardCode(c);
      SetCard(c, "Card " + code, "Description of " + code + ".", " 1Upright " + code + ".",
              "-1Reversed " + code + ".");
    }
  }
  void SetCard(int c, const std::string& name, const std::string& description,
               const std::string& upright, const std::string& reversed) {
    session.cards.cardNames[c] = PackCardText(name);
    session.cards.cardTexts[c] = {PackCardText(description), PackCardText(upright),
                                  PackCardText(reversed)};
  }

  // Leaves only card c in the deck, so that the next draw must take it.
  void OnlyCardLeft(int c) {
    session.deal.usedCards = std::string(kCardCount, 'X');
    session.deal.usedCards[c - 1] = ' ';
  }

  static void WriteFile(const std::string& name, const std::string& bytes) {
    support::WriteFile(name, bytes);
  }
  static std::string ReadFile(const std::string& name) { return support::ReadFile(name); }

  // How often the text was printed on the local screen.
  int Count(const std::string& text) {
    int n = 0;
    for (size_t at = io.localOutput.find(text); at != std::string::npos;
         at = io.localOutput.find(text, at + 1)) {
      ++n;
    }
    return n;
  }
  // Runs the code, which must end the door; returns the exit code.
  template <typename F>
  int ExitCodeOf(F run) {
    const std::optional<int> code = support::ExitCodeOf(run);
    if (!code) ADD_FAILURE() << "the door did not end";
    return code.value_or(-1);
  }

  // Columns col .. col + width - 1 of a screen row.
  std::string ScreenText(int row, int col, int width) {
    return io.screen.RowText(row).substr(col - 1, width);
  }

  platform::TestPlatform io;
  door::DoorState door{io};
  SessionState session;

 private:
  support::TempCurrentDir dir_{"veilcard-reading"};
};

}  // namespace reading::testing
