#include "reading/deal_layout.h"

#include "door/output.h"
#include "door/prompts.h"
#include "door/session_watch.h"
#include "door/text.h"
#include "door/watch_note.h"
#include "reading/calendar.h"
#include "reading/card_texts.h"
#include "reading/deal_plan.h"
#include "reading/draw_card.h"
#include "reading/locate.h"
#include "reading/wrap_line.h"

namespace reading {

using door::Colour;
using door::Newline;

namespace {

constexpr std::string_view kReset = "\x1b[0m";
constexpr char kSingleRule = '\xC4';                   // ─
constexpr char kDoubleRule = '\xCD';                   // ═
constexpr std::string_view kTitleLeft = "\xB7 ";       // ╖
constexpr std::string_view kTitleRight = " \xD6";      // ╓
constexpr std::string_view kSignifierLeft = "\xBD ";   // ╜
constexpr std::string_view kSignifierRight = " \xD3";  // ╙
constexpr int kPanelColumn = 52;
constexpr int kPanelWidth = 25;
constexpr int kMeaningRow = 19;
constexpr int kMeaningColumn = 2;
constexpr int kMeaningWidth = 48;
constexpr int kLabelRow = 18;
constexpr int kLabelColumn = 3;
constexpr int kPauseRow = 23;
constexpr int kPlainWidth = 78;

void PrintRule(door::DoorState& door, char rule, door::Attribute colour) {
  door::ColorPrint(door, colour, Newline::Yes, std::string(kPlainWidth, rule));
}

// A picture line or card picture sent with its prefix, then the colour reset.
void SendPicture(door::DoorState& door, std::string_view prefix, std::string_view picture,
                 Newline newline) {
  door::ColorPrint(door, Colour::Black, newline,
                   std::string(prefix) + std::string(picture) + std::string(kReset));
}

// The panel's title: a rule across the panel, the name in a box centred on it.
void PanelTitle(door::DoorState& door, const std::string& name, door::Attribute ruleColour,
                door::Attribute boxColour, std::string_view left, std::string_view right,
                door::Attribute locateColour) {
  const int g = (27 - (static_cast<int>(name.size()) + 4)) / 2;
  Locate(door, 2, kPanelColumn, locateColour);
  door::ColorPrint(door, ruleColour, Newline::Yes, std::string(kPanelWidth, kSingleRule));
  Locate(door, 2, 51 + g, boxColour);
  door::ColorPrint(door, boxColour, Newline::No, left);
  door::ColorPrint(door, Colour::White, Newline::No, name);
  door::ColorPrint(door, boxColour, Newline::No, right);
}

// The description in the panel from row 3 down; returns the row after the last.
int PanelText(door::DoorState& door, std::string text) {
  int row = 3;
  while (!text.empty()) {
    const std::string line = WrapLine(text, kPanelWidth);
    Locate(door, row, kPanelColumn, Colour::Yellow);
    ++row;
    door::ColorPrint(door, Colour::Yellow, Newline::Yes, line);
  }
  return row;
}

// Blanks the panel rows a longer previous description left below row.
void BlankPanelRest(door::DoorState& door, int row, int& boxBottom) {
  if (boxBottom == 0) boxBottom = row;
  for (int r = row; r < boxBottom; ++r) {
    Locate(door, r, kPanelColumn, Colour::Yellow);
    door::ColorPrint(door, Colour::Yellow, Newline::Yes, std::string(kPanelWidth, ' '));
  }
  boxBottom = row;
}

void Pause(door::DoorState& door) {
  door::ColorPrint(door, Colour::Yellow, Newline::No, "");
  door::PressAnyKey(door);
  door::StatusLine(door);
}

// The score a decoded meaning begins with, in its first two characters.
int MeaningScore(std::string_view meaning) {
  return static_cast<int>(door::RoundHalfEven(door::ReadNumber(meaning.substr(0, 2))));
}

void ShowMeaning(door::DoorState& door, bool colour, std::string meaning) {
  int row = kMeaningRow;
  while (!meaning.empty()) {
    std::string line;
    if (colour) {
      line = WrapLine(meaning, kMeaningWidth);
      Locate(door, row, kMeaningColumn, Colour::LightGrey);
    } else {
      line = WrapLine(meaning, -kPlainWidth);
    }
    ++row;
    door::ColorPrint(door, Colour::White, Newline::Yes, line);
  }
  if (!colour) return;
  if (row == 21) {
    Locate(door, 21, kMeaningColumn, Colour::LightGrey);
    door::ColorPrint(door, Colour::LightGrey, Newline::Yes, std::string(kMeaningWidth, ' '));
  } else if (row == 22) {
    Locate(door, 22, kMeaningColumn, Colour::LightGrey);
    door::ColorPrint(door, Colour::LightBlue, Newline::Yes,
                     std::string(kMeaningWidth, kSingleRule));
  }
  Locate(door, kPauseRow, 2, Colour::LightGrey);
}

const std::string& PictureLine(const SessionState& session, int position) {
  static const std::string kNone;
  const auto& lines = session.layout.pictureLines;
  return position >= 0 && position < static_cast<int>(lines.size()) ? lines[position] : kNone;
}

const std::string& CardPicture(const SessionState& session, int position, int orientation) {
  static const std::string kNone;
  const auto& pictures = session.layout.cardPictures;
  return position >= 1 && position < static_cast<int>(pictures.size())
             ? pictures[position][orientation]
             : kNone;
}

void ShowRowLabel(door::DoorState& door, const std::string& label) {
  Locate(door, kLabelRow, kLabelColumn, Colour::LightGrey);
  door::ColorPrint(door, Colour::Red, Newline::No, kTitleLeft);
  door::ColorPrint(door, Colour::White, Newline::No, label);
  door::ColorPrint(door, Colour::Red, Newline::No,
                   std::string(kTitleRight) + std::string(3, kSingleRule));
}

}  // namespace

void ShowSignifier(door::DoorState& door, SessionState& session, DealProgress& progress) {
  const bool colour = session.cardsInAnsi;
  const int card = session.signifierCard;
  if (card < 1 || card > kCardCount) return;
  const std::string name = DecodeCardText(session.cards.cardNames[card]);
  if (colour) {
    SendPicture(door, session.layout.highlightPrefix, PictureLine(session, 0), Newline::Yes);
    PanelTitle(door, name, Colour::Red, Colour::Red, kSignifierLeft, kSignifierRight,
               Colour::LightRed);
  } else {
    PrintRule(door, kDoubleRule, Colour::LightBlue);
    door::ColorPrint(door, Colour::Yellow, Newline::Yes,
                     door::CenterText("Signifier - " + name, kPlainWidth));
    PrintRule(door, kSingleRule, Colour::Red);
  }
  if (card <= static_cast<int>(session.deal.usedCards.size()))
    session.deal.usedCards[card - 1] = 'X';
  std::string text = DecodeCardText(session.cards.cardTexts[card][0]);
  int row = 3;
  if (colour) {
    row = PanelText(door, text);
  } else {
    while (!text.empty()) {
      const std::string line = WrapLine(text, -kPlainWidth);
      ++row;
      door::ColorPrint(door, Colour::Yellow, Newline::Yes, line);
    }
  }
  if (progress.boxBottom == 0) progress.boxBottom = row;
  if (colour) {
    Locate(door, kPauseRow, 2, Colour::LightGrey);
  } else {
    PrintRule(door, kDoubleRule, Colour::LightBlue);
  }
  Pause(door);
  if (colour) SendPicture(door, session.layout.gridPrefix, PictureLine(session, 0), Newline::Yes);
}

void DealCard(door::DoorState& door, SessionState& session, DealProgress& progress) {
  const bool colour = session.cardsInAnsi;
  const int position = progress.currentPosition;
  const DrawnCard drawn = DrawCard(door.io.FreshSeed(), session.deckSize, session.signifierCard,
                                   session.deal.usedCards);
  if (drawn.card == 0) return;
  int orientation = drawn.orientation;
  const auto& texts = session.cards.cardTexts[drawn.card];
  const std::string name = DecodeCardText(session.cards.cardNames[drawn.card]);
  std::string description = session.deal.currentMeaning + DecodeCardText(texts[0]);
  if (colour) {
    PanelTitle(door, name, Colour::Yellow, Colour::Yellow, kTitleLeft, kTitleRight,
               Colour::LightGrey);
    BlankPanelRest(door, PanelText(door, description), progress.boxBottom);
    const std::string& picture = CardPicture(session, position, orientation);
    if (!picture.empty()) SendPicture(door, session.layout.placedPrefix, picture, Newline::No);
  } else {
    const std::string header = progress.positionLabel.empty() ? "" : progress.positionLabel + " - ";
    const std::string suffix = orientation == 2 ? ", Reversed" : "";
    PrintRule(door, kDoubleRule, Colour::LightBlue);
    door::ColorPrint(door, Colour::Yellow, Newline::Yes,
                     door::CenterText(header + name + suffix, kPlainWidth));
    PrintRule(door, kSingleRule, Colour::Red);
  }
  // The Celtic Cross reads and scores every card upright.
  if (IsCelticCross(session.layoutNumber)) orientation = 1;
  const std::string m = DecodeCardText(texts[orientation]);
  session.deal.readingScore += MeaningScore(m);
  std::string meaning = m.size() > 2 ? m.substr(2) : "";
  if (!colour) meaning = description + "  " + meaning;
  ShowMeaning(door, colour, meaning);
  if (!colour) PrintRule(door, kDoubleRule, Colour::LightBlue);
  Pause(door);
  if (colour) {
    SendPicture(door, session.layout.gridPrefix, PictureLine(session, position), Newline::No);
    const std::string& picture = CardPicture(session, position, orientation);
    if (!picture.empty()) SendPicture(door, session.layout.placedPrefix, picture, Newline::No);
  }
}

void DealLayout(door::DoorState& door, SessionState& session) {
  DealProgress progress;
  door::WatchActivity(door, "reading layout " + std::to_string(session.layoutNumber) + " (" +
                                session.layoutFileName + ")");
  if (!PictureLine(session, 0).empty()) ShowSignifier(door, session, progress);
  const std::string today = door.io.DateText();
  for (const DealStep& step :
       DealPlan(session.layoutNumber, session.layout.positionCount, WeekDay(today), today)) {
    progress.currentPosition = step.position;
    session.deal.currentMeaning = step.meaning;
    if (session.cardsInAnsi) {
      if (step.labelInRow) ShowRowLabel(door, step.label);
      SendPicture(door, session.layout.highlightPrefix, PictureLine(session, step.position),
                  Newline::No);
    } else {
      progress.positionLabel = step.label;
    }
    DealCard(door, session, progress);
  }
}

}  // namespace reading
