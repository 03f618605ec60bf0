#include "reading/layout_menu.h"

#include <array>

#include "door/line_input.h"
#include "door/output.h"
#include "door/text.h"
#include "door/watch_note.h"
#include "reading/door_identity.h"
#include "reading/end_session.h"
#include "reading/layout_definition.h"
#include "reading/layout_file.h"
#include "reading/layout_screen.h"
#include "reading/reading_count.h"
#include "reading/stats_reports.h"

namespace reading {

using door::Colour;
using door::Newline;

namespace {

constexpr std::array<std::string_view, 20> kLayoutMenu = {
    "1 - Horse Shoe Layout - This layout is the most straight-forward of the tarot",
    "                        spreads.  It is particularly useful for answering",
    "                        specific questions.",
    "",
    "2 - 21 Card Spread    - This is a very useful, in-depth, & easily interpreted",
    "                        tarot spread.",
    "",
    "3 - 7 Pointed Star    - This spread can be used on any day of the week to",
    "                        predict the events for the next seven days.",
    "",
    "4 - Circular Spread   - This spread gives a general impression of the coming",
    "                        year, based on 12 months from today.",
    "",
    "5 - Celtic Cross      - Probably the most useful and versatile of all the",
    "                        tarot spreads.  It can be used for just about any",
    "                        question put to it.",
    "",
    "S - Show Status       - Displays the status of the door since it was",
    "                        first invoked.",
    "",
};

constexpr std::array<std::string_view, 12> kSignifierMenu = {
    "1  - Queen of Cups       - For a fair-haired young woman.",
    "2  - Queen of Pentacles  - For a fair, mature woman (especially if well-to-do).",
    "3  - Queen of Wands      - For a dark, and perhaps dangerous woman.",
    "4  - Queen of Swords     - For a dark and sad woman.",
    "5  - Knight of Cups      - For a fair young man, or any young man in love.",
    "6  - Knight of Pentacles - For a wealthy young man.",
    "7  - Knight of Wands     - For a dark young man.",
    "8  - Knave of Wands      - For a dangerous young man.",
    "9  - King of Cups        - For a fair-haired mature man.",
    "10 - King of Pentacles   - For a wealthy mature man.",
    "11 - King of Swords      - For a mature man in a position of power.",
    "12 - Kings of Wands      - For a dark and/or dangerous mature man.",
};

// Card numbers of the twelve signifiers, in menu order.
constexpr std::array<int, 12> kSignifierCards = {33, 63, 77, 49, 34, 62, 76, 75, 36, 64, 50, 78};

std::string ReadLine(door::DoorState& door) {
  return door::LineInput(door, door::InputOptions::WrappedLine());
}

std::string ReadYesNo(door::DoorState& door) {
  return door::LineInput(door, door::InputOptions::Answer("Y", "YNyn"));
}

void ShowLayoutMenu(door::DoorState& door, SessionState& session) {
  door::ColorPrint(door, Colour::LightGrey, Newline::Yes, "");
  door::ClearScreen(door);
  session.deal = {};
  door::ColorPrint(door, Colour::Yellow, Newline::Yes, "Chose the layout you wish to use:");
  door::ColorPrint(door, Colour::White, Newline::Yes, "");
  for (std::string_view line : kLayoutMenu)
    door::ColorPrint(door, Colour::White, Newline::Yes, line);
}

// Asks the Celtic Cross's deck question: N keeps to the major arcana.
int AskDeckSize(door::DoorState& door) {
  door::ColorPrint(door, Colour::LightGrey, Newline::Yes, "");
  door::ColorPrint(door, Colour::LightGrey, Newline::No,
                   "Would you like to use the full deck, including the minor arcana? (Y/n): ");
  return door::UpperCase(ReadYesNo(door)) == "N" ? kMajorArcana : kCardCount;
}

}  // namespace

void SelectLayout(SessionState& session, int number) {
  session.layoutNumber = number;
  session.layoutFileName = LayoutFileName(number);
  session.deckSize = DefaultDeckSize(number);
}

long MenuNumber(std::string_view answer) {
  return door::RoundHalfEven(door::ReadNumber(answer));
}

void ChooseLayout(door::DoorState& door, SessionState& session) {
  door::WatchActivity(door, "choosing a layout");
  ShowLayoutMenu(door, session);
  for (;;) {
    door::ColorPrint(door, Colour::Yellow, Newline::No, "Your Choice (Q to Quit): ");
    const std::string answer = ReadLine(door);
    const std::string upper = door::UpperCase(answer);
    if (upper == "Q") EndSession(door, session);
    if (upper == "S") {
      ShowStats(door, session);
      ShowLayoutMenu(door, session);
      continue;
    }
    const long number = MenuNumber(answer);
    if (number < 1 || number > 5) continue;
    SelectLayout(session, static_cast<int>(number));
    CountLayoutChoice(session, session.layoutNumber);
    if (IsCelticCross(session.layoutNumber)) session.deckSize = AskDeckSize(door);
    break;
  }
  LoadLayout(door, session, session.layoutFileName);
}

void ChooseSignifier(door::DoorState& door, SessionState& session) {
  if (session.layout.pictureLines.empty() || session.layout.pictureLines[0].empty()) return;
  door::ColorPrint(door, Colour::LightGrey, Newline::Yes, "");
  door::ClearScreen(door);
  door::ColorPrint(door, Colour::Yellow, Newline::Yes,
                   "For this spread, we will need what is known as a signifier card, this is a");
  door::ColorPrint(door, Colour::Yellow, Newline::Yes,
                   "card that represents you most closely in the layout.  Read the decriptions");
  door::ColorPrint(door, Colour::Yellow, Newline::Yes,
                   "below and choose the card that most closely represents you as a person.");
  door::ColorPrint(door, Colour::White, Newline::Yes, "");
  for (std::string_view line : kSignifierMenu)
    door::ColorPrint(door, Colour::White, Newline::Yes, line);
  door::ColorPrint(door, Colour::White, Newline::Yes, "");
  door::WatchActivity(door, "choosing a signifier for " + session.layoutFileName);
  for (;;) {
    door::ColorPrint(door, Colour::Yellow, Newline::No, "Choose your signifier (Q to Quit): ");
    const std::string answer = ReadLine(door);
    if (door::UpperCase(answer) == "Q") EndSession(door, session);
    const long number = MenuNumber(answer);
    if (number < 1 || number > 12) continue;
    session.signifierChoice = static_cast<int>(number);
    session.signifierCard = kSignifierCards[number - 1];
    CountSignifierChoice(session, session.signifierChoice);
    return;
  }
}

void ChooseDisplay(door::DoorState& door, SessionState& session) {
  CountCallersQuestion(session);
  if (door.AnsiMode) {
    door::ColorPrint(door, Colour::LightGrey, Newline::No,
                     "Do you wish to display each card in ANSI? (Y/n/Q to Quit): ");
    const std::string upper = door::UpperCase(ReadLine(door));
    if (upper == "Q") EndSession(door, session);
    session.cardsInAnsi = upper != "N";
  }
  ShowLayoutScreen(door, session);
}

void LayoutMenu(door::DoorState& door, SessionState& session) {
  ChooseLayout(door, session);
  ChooseSignifier(door, session);
  ChooseDisplay(door, session);
}

}  // namespace reading
