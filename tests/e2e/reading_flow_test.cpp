#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "caller_walk.h"
#include "door/output.h"
#include "door/text.h"
#include "door_files.h"
#include "platform/screen_model.h"
#include "pty_harness.h"
#include "reading/card_texts.h"
#include "reading/layout_parse.h"
#include "reading/session_state.h"
#include "reading/stats_file.h"
#include "terminal_screen.h"

// Whole readings through real pseudo-terminals: the door started as a board
// starts it for a caller on a line, and as the operator starts it locally.
namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kDouble(78, '\xCD');
const std::string kSingle(78, '\xC4');

std::chrono::year_month_day DateOf(const std::string& mmddyyyy) {
  return {std::chrono::year(std::stoi(mmddyyyy.substr(6, 4))),
          std::chrono::month(static_cast<unsigned>(std::stoi(mmddyyyy.substr(0, 2)))),
          std::chrono::day(static_cast<unsigned>(std::stoi(mmddyyyy.substr(3, 2))))};
}

// The 7 Pointed Star's labels: the seven days from tomorrow on.
std::vector<std::string> DaysFromTomorrow(const std::string& today) {
  static const char* const kNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                       "Thursday", "Friday", "Saturday"};
  std::vector<std::string> days;
  for (int ahead = 1; ahead <= 7; ++ahead) {
    const std::chrono::weekday day{std::chrono::sys_days(DateOf(today)) + std::chrono::days(ahead)};
    days.push_back(kNames[day.c_encoding()]);
  }
  return days;
}

// The Circular Spread's labels: the twelve months from next month on, with years.
std::vector<std::string> MonthsFromNext(const std::string& today) {
  static const char* const kNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};
  std::vector<std::string> months;
  const std::chrono::year_month first = {DateOf(today).year(), DateOf(today).month()};
  for (int ahead = 1; ahead <= 12; ++ahead) {
    const std::chrono::year_month month = first + std::chrono::months(ahead);
    months.push_back(std::string(kNames[static_cast<unsigned>(month.month()) - 1]) + " " +
                     std::to_string(static_cast<int>(month.year())));
  }
  return months;
}

// The labels a layout shows over its cards: in colour those in the label row,
// without colour also the signifier's.
std::vector<std::string> KnownLabels(int layoutNumber, bool colour, const std::string& today) {
  if (layoutNumber == 3) return DaysFromTomorrow(today);
  if (layoutNumber != 4) return {};
  std::vector<std::string> labels = MonthsFromNext(today);
  if (!colour) labels.insert(labels.begin(), "Signifier");
  return labels;
}

// Lines of stripped output as the caller sees them: a CR without LF returns to
// the start of the line, so only what follows the last one stays.
std::vector<std::string> ScreenLines(std::string_view bytes) {
  std::vector<std::string> lines;
  const std::string text = StripAnsi(bytes);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    const size_t cr = line.rfind('\r');
    if (cr != std::string::npos) line.erase(0, cr + 1);
    line.erase(std::remove(line.begin(), line.end(), '\f'), line.end());
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

int Occurrences(std::string_view text, std::string_view part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The texts between left and right in the output, where colour sequences may
// stand around the text (as in the card and label boxes).
struct Boxed {
  std::string text;
  bool rule = false;  // followed by a rule: a weekday or month label
};
std::vector<Boxed> BoxedTexts(std::string_view raw, std::string_view left, std::string_view right) {
  std::vector<Boxed> found;
  for (size_t at = raw.find(left); at != std::string_view::npos; at = raw.find(left, at + 1)) {
    size_t i = at + left.size();
    auto skipSequence = [&] {
      if (raw.substr(i, 2) != "\x1b[") return;
      while (i < raw.size() && raw[i] != 'm') ++i;
      ++i;
    };
    skipSequence();
    const size_t end = raw.find('\x1b', i);
    if (end == std::string_view::npos) break;
    Boxed box{std::string(raw.substr(i, end - i))};
    i = end;
    skipSequence();
    if (raw.substr(i, right.size()) != right) continue;
    box.rule = raw.substr(i + right.size(), 1) == "\xC4";
    found.push_back(box);
  }
  return found;
}

class ReadingFlowTest : public ::testing::Test {
 protected:
  ReadingFlowTest() {
    CopySampleFiles(dir_);
    cards_ = reading::ParseCardFile(ReadBytes(dir_ / "AUGURY.OVL")).value;
    for (int n = 1; n <= 5; ++n) {
      layouts_[n] = reading::ParseLayout(ReadBytes(dir_ / ("AUGURY.CL" + std::to_string(n)))).value;
    }
  }

  std::string CardName(int card) const { return reading::DecodeCardText(cards_.cardNames[card]); }
  bool IsMajorArcana(const std::string& name) const {
    for (int card = 1; card <= reading::kMajorArcana; ++card) {
      if (CardName(card) == name) return true;
    }
    return false;
  }

  PtySession::Options InDataCopy(bool withLine) {
    PtySession::Options options;
    options.withLine = withLine;
    options.workDir = dir_.string();
    return options;
  }

  // The last entry of the question-and-answer log.
  std::vector<std::string> LastLogEntry() {
    const std::string log = ReadBytes(dir_ / "AUGURY.Q&A");
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(log.substr(start, end - start));
    }
    if (lines.size() < 4) return {};
    return {lines.end() - 4, lines.end()};
  }

  support::TempDir temp_{"veilcard-e2e"};
  fs::path dir_ = temp_.path();
  reading::CardStore cards_;
  reading::LayoutDefinition layouts_[6];
};

// A caller on the line, the door started by a board with a DOOR.SYS.
class RemoteReading : public ReadingFlowTest {
 protected:
  RemoteReading() : door_(InDataCopy(true)) {
    WriteBytes(dir_ / "VEILCARD.CFG",
               "SYSOPF=Sam\r\nSYSOPL=Sysop\r\nDOORFILE=DOOR.SYS\r\nMAXTIME=60\r\nKBTIME=5\r\n"
               "COMPORT=0\r\nCOM1=" +
                   door_.LinePath() + "\r\nEXTRA=Welcome to the Crystal Cave\r\n");
    WriteDropFile("GR");
  }

  void WriteDropFile(const std::string& graphics) {
    WriteBytes(dir_ / "DOOR.SYS", DoorSysFor(graphics));
  }

  // The caller's screen: what the line carried, shown by a terminal.
  platform::ScreenModel CallerScreen() {
    platform::ScreenModel screen;
    screen.Print(door_.LineOutput());
    return screen;
  }
  // The local console mirrors the caller's screen in rows 1-23 once it has
  // caught up with what the door printed.
  void ExpectConsoleMirrorsCaller(const std::string& where) {
    const platform::ScreenModel caller = CallerScreen();
    TerminalScreen console;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    int differing = 0;
    do {
      door_.Collect(Millis(20));
      console = TerminalScreen();
      console.Feed(door_.ConsoleOutput());
      differing = 0;
      for (int row = 1; row <= 23; ++row) differing += console.Row(row) != caller.RowText(row);
    } while (differing > 0 && std::chrono::steady_clock::now() < deadline);
    for (int row = 1; row <= 23; ++row) {
      EXPECT_EQ(console.Row(row), caller.RowText(row)) << where << ", row " << row;
    }
  }

  void Reading(int layoutNumber, bool colour, const std::string& question);

  // After the caller's quit the door says goodbye and ends with code 0.
  void ExpectGoodbye() {
    ASSERT_TRUE(door_.WaitLine("Thanks for using Veilcard Version 1.2!"));
    const auto end = door_.WaitExit();
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(end->exited);
    EXPECT_EQ(end->code, 0);
  }

  PtySession door_;
};

void RemoteReading::Reading(int layoutNumber, bool colour, const std::string& question) {
  SCOPED_TRACE("layout " + std::to_string(layoutNumber) + (colour ? ", colour" : ", plain"));
  const reading::LayoutDefinition& layout = layouts_[layoutNumber];
  const bool signifier = !layout.pictureLines[0].empty();
  const bool majorOnly = layoutNumber == 1 || (layoutNumber == 5 && !colour);
  ASSERT_TRUE(door_.WaitLine(": "));
  door_.SendLine(question + "\r");
  ASSERT_TRUE(door_.WaitLine("Chose the layout you wish to use:"));
  ASSERT_TRUE(door_.WaitLine("Your Choice (Q to Quit): "));
  door_.SendLine(std::to_string(layoutNumber) + "\r");
  if (layoutNumber == 5) {
    ASSERT_TRUE(door_.WaitLine("Would you like to use the full deck, including the minor arcana?"));
    door_.SendLine(colour ? "\r" : "n\r");
  }
  if (signifier) {
    ASSERT_TRUE(door_.WaitLine("Choose your signifier (Q to Quit): "));
    door_.SendLine("9\r");
  }
  ASSERT_TRUE(door_.WaitLine("Do you wish to display each card in ANSI? (Y/n/Q to Quit): "));
  const size_t dealStart = door_.LineOutput().size();
  door_.SendLine(colour ? "\r" : "n\r");
  const int pauses = layout.positionCount + (signifier ? 1 : 0);
  for (int i = 0; i < pauses; ++i) {
    ASSERT_TRUE(door_.WaitLine("Press any key to continue: ")) << "pause " << i;
    if (i == 1) ExpectConsoleMirrorsCaller("at the first card");
    door_.SendLine("\r");
  }
  ASSERT_TRUE(door_.WaitLine("According to the cards, the answer to your question is:"));
  ASSERT_TRUE(door_.WaitLine("Press any key to ask another question, or press Q to Quit now: "));
  const std::string deal = door_.LineOutput().substr(dealStart);
  const std::string today = Today();
  const std::string signifierName = CardName(36);  // choice 9

  // The cards of this deal, none twice, never the signifier, and the labels
  // of today's date.
  std::vector<std::string> names;
  std::vector<std::string> labels;
  if (colour) {
    for (const Boxed& box : BoxedTexts(deal, "\xB7 ", " \xD6")) {
      (box.rule ? labels : names).push_back(box.text);
    }
    // The same box holds the layout's title and the signifier's name.
    auto signifierBoxes = BoxedTexts(deal, "\xBD ", " \xD3");
    ASSERT_FALSE(signifierBoxes.empty());
    EXPECT_EQ(signifierBoxes[0].text, layout.title);
    signifierBoxes.erase(signifierBoxes.begin());
    EXPECT_EQ(signifierBoxes.size(), signifier ? 1u : 0u);
    if (signifier && !signifierBoxes.empty()) {
      EXPECT_EQ(signifierBoxes[0].text, signifierName);
    }
  } else {
    const auto lines = ScreenLines(deal);
    for (size_t i = 0; i + 2 < lines.size(); ++i) {
      if (lines[i] != kDouble || lines[i + 2] != kSingle) continue;
      std::string header = door::TrimBoth(lines[i + 1]);
      if (header.size() > 10 && header.substr(header.size() - 10) == ", Reversed") {
        header.resize(header.size() - 10);
      }
      const size_t dash = header.find(" - ");
      if (signifier && names.empty() && labels.empty() &&
          header == "Signifier - " + signifierName) {
        continue;
      }
      if (layoutNumber == 3 || layoutNumber == 4) {
        ASSERT_NE(dash, std::string::npos) << header;
        labels.push_back(header.substr(0, dash));
        header.erase(0, dash + 3);
      }
      names.push_back(header);
    }
    if (signifier) {
      EXPECT_NE(deal.find("Signifier - " + signifierName), std::string::npos);
    }
  }
  EXPECT_EQ(static_cast<int>(names.size()), layout.positionCount);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  for (const auto& name : names) {
    if (signifier) {
      EXPECT_NE(name, signifierName);
    }
    if (majorOnly) {
      EXPECT_TRUE(IsMajorArcana(name)) << name;
    }
  }
  EXPECT_EQ(labels, KnownLabels(layoutNumber, colour, today));

  // The answer on the screen is the one in the log, under the caller's name.
  const auto answerLines = ScreenLines(deal.substr(deal.rfind("According to the cards")));
  ASSERT_GE(answerLines.size(), 3u);
  const std::string answer = answerLines[2];
  EXPECT_FALSE(answer.empty());
  EXPECT_NE(StripAnsi(deal).find(door::UpperCase(question)), std::string::npos);
  const auto entry = LastLogEntry();
  ASSERT_EQ(entry.size(), 4u);
  EXPECT_EQ(entry[0], std::string(79, '\xC4'));
  EXPECT_EQ(entry[1].substr(0, 13), "U: ANN LEE - ");
  EXPECT_EQ(entry[1].substr(entry[1].size() - 11), "/" + today);
  EXPECT_EQ(entry[2], "Q: " + question);
  EXPECT_EQ(entry[3], "A: " + answer);
  ExpectConsoleMirrorsCaller("at the answer");
  door_.SendLine("\r");
  ASSERT_TRUE(door_.WaitLine(std::end(kFirstVisit)[-1].text));
}

TEST_F(RemoteReading, RulesRefusalsAndStatisticsThenQuitAtTheMenu) {
  ASSERT_TRUE(door_.Start(VEILCARD_BINARY, {"VEILCARD.CFG"}));
  // A caller whose drop file says GR is not offered colour. A first visit:
  // the title, the rules, then the question prompt.
  ASSERT_NO_FATAL_FAILURE(WalkFirstVisit(Caller{door_}, [&](std::string_view shown) {
    if (shown != kFirstVisit[0].text) return;
    EXPECT_EQ(door_.LineOutput().find("Would you like to turn ANSI on"), std::string::npos);
    ExpectConsoleMirrorsCaller("on the title screen");
  }));
  ASSERT_TRUE(door_.WaitLine(": "));
  door_.SendLine("What does it mean\r");
  ASSERT_TRUE(door_.WaitLine("PLEASE DIRECT YOUR QUESTIONS TO THE FUTURE."));
  ASSERT_TRUE(door_.WaitLine(": "));
  door_.SendLine("\r");
  ASSERT_TRUE(
      door_.WaitLine("I HAVE ALREADY ANSWERED THAT QUESTION, TRY REPHRASING IT A DIFFERENT"));
  ASSERT_TRUE(door_.WaitLine("WAY AND CONSENTRATE ON THE QUESTION ITSELF."));
  ASSERT_TRUE(door_.WaitLine(": "));
  door_.SendLine("Will the harvest be good?\r");
  ASSERT_TRUE(door_.WaitLine("Your Choice (Q to Quit): "));
  door_.SendLine("s\r");  // the statistics, then the menu again
  // Through the statistics screens, whatever their pauses.
  for (int i = 0; i < 20 && !door_.WaitLine("Chose the layout you wish to use:", Millis(1500));
       ++i) {
    door_.SendLine("c\r");
  }
  ASSERT_TRUE(door_.WaitLine("Your Choice (Q to Quit): "));
  door_.SendLine("q\r");
  ASSERT_NO_FATAL_FAILURE(ExpectGoodbye());
}

TEST_F(RemoteReading, EveryLayoutInBothPresentations) {
  ASSERT_TRUE(door_.Start(VEILCARD_BINARY, {"VEILCARD.CFG"}));
  ASSERT_NO_FATAL_FAILURE(WalkFirstVisit(Caller{door_}, [](std::string_view) {}));
  int round = 0;
  for (bool colour : {true, false}) {
    for (int layoutNumber = 1; layoutNumber <= 5; ++layoutNumber) {
      Reading(layoutNumber, colour,
              "Will the harvest be good in round " + std::to_string(++round) + "?");
      if (HasFatalFailure()) return;
    }
  }
  ASSERT_TRUE(door_.WaitLine(": "));
  door_.SendLine("Q\r");
  ASSERT_NO_FATAL_FAILURE(ExpectGoodbye());
  // The run's ten readings reached the statistics file.
  reading::SessionState saved;
  ASSERT_FALSE(
      reading::LoadStatisticsFile((dir_ / "AUGURY.STS").string(), "ANN LEE", Today(), saved)
          .has_value());
  EXPECT_EQ(saved.statsHeader.questionsAsked, 10);
  EXPECT_EQ(saved.player.totalQuestions(), 10);
  EXPECT_EQ(saved.player.helpSeen(), 'X');
}

TEST_F(RemoteReading, ACallerWithoutColourIsOfferedItAndCanRefuseIt) {
  WriteDropFile("NG");
  ASSERT_TRUE(door_.Start(VEILCARD_BINARY, {"VEILCARD.CFG"}));
  ASSERT_TRUE(door_.WaitLine("Your configuration says that you do not or cannot support"));
  ASSERT_TRUE(door_.WaitLine("Would you like to turn ANSI on for this program only? (Y/n): "));
  // The offer itself is shown in colour, so that the caller can judge.
  EXPECT_NE(door_.LineOutput().find("\x1b[0;1;35;40mthese lines will be in a different color."),
            std::string::npos);
  const size_t offer = door_.LineOutput().size();
  door_.SendLine("n\r");
  // Without colour the display question is not asked: the cards come as text.
  ASSERT_NO_FATAL_FAILURE(PlayOneReading(Caller{door_}, "Will the river rise?"));
  // From the title screen on, which begins with a clear.
  const size_t afterOffer = door_.LineOutput().find('\f', offer);
  ASSERT_TRUE(door_.WaitLine("Press any key to ask another question, or press Q to Quit now: "));
  door_.SendLine("q\r");
  ASSERT_NO_FATAL_FAILURE(ExpectGoodbye());
  const std::string after = door_.LineOutput().substr(afterOffer);
  EXPECT_EQ(after.find("Do you wish to display each card in ANSI?"), std::string::npos);
  EXPECT_EQ(after.find('\x1b'), std::string::npos) << "no escape sequence after N";
  EXPECT_EQ(Occurrences(after, kDouble), 2 * layouts_[1].positionCount);
}

// The operator at the keyboard: everything happens on the console alone.
class LocalReading : public ReadingFlowTest {
 protected:
  LocalReading() : door_(InDataCopy(false)) {}

  // Polls the console until the condition holds for what it shows.
  bool WaitScreen(const std::function<bool(const TerminalScreen&)>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    do {
      door_.Collect(Millis(20));
      screen_ = TerminalScreen();
      screen_.Feed(door_.ConsoleOutput());
      if (condition(screen_)) return true;
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
  }
  bool WaitShown(const std::string& text) {
    return WaitScreen([&](const TerminalScreen& screen) {
      for (int row = 1; row <= 25; ++row) {
        if (screen.Row(row).find(text) != std::string::npos) return true;
      }
      return false;
    });
  }
  std::string Dump() {
    std::string all;
    for (int row = 1; row <= 25; ++row) all += screen_.Row(row) + "\n";
    return all;
  }
  std::string At(int row, int col, int width) { return screen_.Row(row).substr(col - 1, width); }

  // The operator as the caller of the shared walks: a wait looks at the screen.
  struct AtTheKeyboard {
    LocalReading& test;
    bool Wait(std::string_view text) { return test.WaitShown(std::string(text)); }
    void Send(std::string_view keys) { test.door_.SendConsole(keys); }
  };

  PtySession door_;
  TerminalScreen screen_;
};

TEST_F(LocalReading, SevenPointedStarInColourOnTheConsole) {
  ASSERT_TRUE(door_.Start(VEILCARD_BINARY, {"local"}));
  ASSERT_TRUE(WaitShown("Enter your first and last name (RETURN for SAM SYSOP): "));
  door_.SendConsole("\r");
  ASSERT_NO_FATAL_FAILURE(WalkFirstVisit(AtTheKeyboard{*this}, [&](std::string_view shown) {
    if (shown != kFirstVisit[0].text) return;
    EXPECT_EQ(screen_.Row(1), door::CenterText("Veilcard!", 78) + "  ");
    EXPECT_EQ(screen_.Attribute(1, 1), 0x70);
    EXPECT_NE(screen_.Row(24).find(" SAM SYSOP (LOCAL) "), std::string::npos);
  }));
  door_.SendConsole("Will the stars align?\r");
  ASSERT_NO_FATAL_FAILURE(WalkScreens(AtTheKeyboard{*this}, kToTheThirdLayout, kNothingToCheck));

  // The signifier in its box over the panel, the cursor parked at row 23.
  const std::string queen = CardName(33);
  ASSERT_TRUE(WaitScreen([&](const TerminalScreen& s) {
    return s.Row(23).substr(1, 26) == "Press any key to continue:" &&
           s.Row(2).find("\xBD " + queen + " \xD3") != std::string::npos;
  }));
  EXPECT_EQ(At(2, 52, 1), "\xC4");
  EXPECT_EQ(At(2, 76, 1), "\xC4");
  // The signifier box is centred over columns 51-77.
  EXPECT_EQ(queen, "Queen of Cups");
  EXPECT_EQ(screen_.Row(2).find("\xBD " + queen), 55u);
  EXPECT_NE(At(3, 52, 25), std::string(25, ' '));
  EXPECT_NE(screen_.Row(2).find("7 Pointed Star"), std::string::npos);
  door_.SendConsole("\r");

  std::set<std::string> names;
  platform::ScreenModel frame;
  frame.Print("\f");
  for (const std::string& line : door::SplitTextLines(ReadBytes(dir_ / "AUGURY.SCR"))) {
    frame.Print(line + "\r\n");
  }
  for (const std::string& day : DaysFromTomorrow(Today())) {
    const std::string label = "\xB7 " + day + " \xD6\xC4\xC4\xC4";
    ASSERT_TRUE(WaitScreen([&](const TerminalScreen& s) {
      return s.Row(18).substr(2, label.size()) == label &&
             s.Row(23).substr(1, 26) == "Press any key to continue:";
    })) << day;
    // The card's title box on the panel rule, its text below, the meaning at the bottom.
    const std::string rule = At(2, 52, 25);
    const size_t open = rule.find("\xB7 ");
    const size_t close = rule.find(" \xD6");
    ASSERT_NE(open, std::string::npos);
    ASSERT_NE(close, std::string::npos);
    const std::string name = rule.substr(open + 2, close - open - 2);
    EXPECT_NE(name, queen);
    names.insert(name);
    EXPECT_EQ(screen_.Attribute(2, 52 + static_cast<int>(open) + 2), 15);
    // The panel and the meaning area stay inside the screen file's frame.
    for (const auto& [row, col] : {std::pair{3, 51}, {3, 77}, {19, 1}, {19, 51}}) {
      EXPECT_EQ(At(row, col, 1), std::string(1, static_cast<char>(frame.cell(row, col).ch)))
          << row << "," << col;
    }
    EXPECT_NE(At(19, 2, 48), std::string(48, ' '));
    door_.SendConsole("\r");
  }
  EXPECT_EQ(names.size(), 7u);

  ASSERT_TRUE(WaitShown("Press any key to ask another question, or press Q to Quit now: "))
      << Dump();
  EXPECT_EQ(At(3, 1, 21), "WILL THE STARS ALIGN?");
  const std::string answer = door::TrimBoth(screen_.Row(7));
  EXPECT_FALSE(answer.empty());
  door_.SendConsole("q\r");
  const auto end = door_.WaitExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_TRUE(end->exited);
  EXPECT_EQ(end->code, 0);
  // The last screen: handing the console back leaves the farewell where it
  // is and clears the status lines.
  screen_ = TerminalScreen();
  screen_.Feed(door_.ConsoleOutput());
  EXPECT_EQ(At(1, 1, 38), "Thanks for using Veilcard Version 1.2!");
  EXPECT_EQ(screen_.Attribute(1, 1), 15);
  EXPECT_EQ(screen_.Row(25).find("F8-Exit"), std::string::npos);
  EXPECT_EQ(screen_.cursorCol(), 1);
  const auto entry = LastLogEntry();
  ASSERT_EQ(entry.size(), 4u);
  EXPECT_EQ(entry[1].substr(0, 15), "U: SAM SYSOP - ");
  EXPECT_EQ(entry[2], "Q: Will the stars align?");
  EXPECT_EQ(entry[3], "A: " + answer);
}

}  // namespace
}  // namespace e2e
