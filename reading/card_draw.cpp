#include "reading/card_draw.h"

#include "door/input.h"
#include "door/session_watch.h"
#include "door/terminal.h"
#include "door/text.h"
#include "reading/calendar.h"
#include "reading/card_texts.h"
#include "reading/deal_plan.h"
#include "reading/locate.h"
#include "reading/random_draw.h"
#include "reading/wrap_line.h"

namespace reading {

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

void PrintRule(door::DoorState& door, char rule, int colour) {
  door::ColorPrint(door, colour, 1, std::string(kPlainWidth, rule));
}

// A picture line or card picture sent with its prefix, then the colour reset.
void SendPicture(door::DoorState& door, std::string_view prefix, std::string_view picture,
                 int newline) {
  door::ColorPrint(door, 0, newline,
                   std::string(prefix) + std::string(picture) + std::string(kReset));
}

// The panel's title: a rule across the panel, the name in a box centred on it.
void PanelTitle(door::DoorState& door, const std::string& name, int ruleColour, int boxColour,
                std::string_view left, std::string_view right, int locateColour) {
  const int g = (27 - (static_cast<int>(name.size()) + 4)) / 2;
  Locate(door, 2, kPanelColumn, locateColour);
  door::ColorPrint(door, ruleColour, 1, std::string(kPanelWidth, kSingleRule));
  Locate(door, 2, 51 + g, boxColour);
  door::ColorPrint(door, boxColour, 0, left);
  door::ColorPrint(door, 15, 0, name);
  door::ColorPrint(door, boxColour, 0, right);
}

// The description in the panel from row 3 down; returns the row after the last.
int PanelText(door::DoorState& door, std::string text) {
  int row = 3;
  while (!text.empty()) {
    const std::string line = WrapLine(text, kPanelWidth);
    Locate(door, row, kPanelColumn, 14);
    ++row;
    door::ColorPrint(door, 14, 1, line);
  }
  return row;
}

// Blanks the panel rows a longer previous description left below row.
void BlankPanelRest(door::DoorState& door, int row, int& boxBottom) {
  if (boxBottom == 0) boxBottom = row;
  for (int r = row; r < boxBottom; ++r) {
    Locate(door, r, kPanelColumn, 14);
    door::ColorPrint(door, 14, 1, std::string(kPanelWidth, ' '));
  }
  boxBottom = row;
}

void Pause(door::DoorState& door) {
  door::ColorPrint(door, 14, 0, "");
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
      Locate(door, row, kMeaningColumn, 7);
    } else {
      line = WrapLine(meaning, -kPlainWidth);
    }
    ++row;
    door::ColorPrint(door, 15, 1, line);
  }
  if (!colour) return;
  if (row == 21) {
    Locate(door, 21, kMeaningColumn, 7);
    door::ColorPrint(door, 7, 1, std::string(kMeaningWidth, ' '));
  } else if (row == 22) {
    Locate(door, 22, kMeaningColumn, 7);
    door::ColorPrint(door, 9, 1, std::string(kMeaningWidth, kSingleRule));
  }
  Locate(door, kPauseRow, 2, 7);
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
  Locate(door, kLabelRow, kLabelColumn, 7);
  door::ColorPrint(door, 4, 0, kTitleLeft);
  door::ColorPrint(door, 15, 0, label);
  door::ColorPrint(door, 4, 0, std::string(kTitleRight) + std::string(3, kSingleRule));
}

}  // namespace

void ShowSignifier(door::DoorState& door, SessionState& session, DealProgress& progress) {
  const bool colour = session.cardsInAnsi;
  const int card = session.signifierCard;
  if (card < 1 || card > kCardCount) return;
  const std::string name = DecodeCardText(session.cards.cardNames[card]);
  if (colour) {
    SendPicture(door, session.layout.highlightPrefix, PictureLine(session, 0), 1);
    PanelTitle(door, name, 4, 4, kSignifierLeft, kSignifierRight, 12);
  } else {
    PrintRule(door, kDoubleRule, 9);
    door::ColorPrint(door, 14, 1, door::CenterText("Signifier - " + name, kPlainWidth));
    PrintRule(door, kSingleRule, 4);
  }
  if (card <= static_cast<int>(session.usedCards.size())) session.usedCards[card - 1] = 'X';
  std::string text = DecodeCardText(session.cards.cardTexts[card][0]);
  int row = 3;
  if (colour) {
    row = PanelText(door, text);
  } else {
    while (!text.empty()) {
      const std::string line = WrapLine(text, -kPlainWidth);
      ++row;
      door::ColorPrint(door, 14, 1, line);
    }
  }
  if (progress.boxBottom == 0) progress.boxBottom = row;
  if (colour) {
    Locate(door, kPauseRow, 2, 7);
  } else {
    PrintRule(door, kDoubleRule, 9);
  }
  Pause(door);
  if (colour) SendPicture(door, session.layout.gridPrefix, PictureLine(session, 0), 1);
}

void DealCard(door::DoorState& door, SessionState& session, DealProgress& progress) {
  const bool colour = session.cardsInAnsi;
  const int position = progress.currentPosition;
  const DrawnCard drawn =
      DrawCard(door.io.FreshSeed(), session.deckSize, session.signifierCard, session.usedCards);
  if (drawn.card == 0) return;
  int orientation = drawn.orientation;
  const auto& texts = session.cards.cardTexts[drawn.card];
  const std::string name = DecodeCardText(session.cards.cardNames[drawn.card]);
  std::string description = session.currentMeaning + DecodeCardText(texts[0]);
  if (colour) {
    PanelTitle(door, name, 14, 14, kTitleLeft, kTitleRight, 7);
    BlankPanelRest(door, PanelText(door, description), progress.boxBottom);
    const std::string& picture = CardPicture(session, position, orientation);
    if (!picture.empty()) SendPicture(door, session.layout.placedPrefix, picture, 0);
  } else {
    const std::string header = progress.positionLabel.empty() ? "" : progress.positionLabel + " - ";
    const std::string suffix = orientation == 2 ? ", Reversed" : "";
    PrintRule(door, kDoubleRule, 9);
    door::ColorPrint(door, 14, 1, door::CenterText(header + name + suffix, kPlainWidth));
    PrintRule(door, kSingleRule, 4);
  }
  // The Celtic Cross reads and scores every card upright.
  if (IsCelticCross(session.layoutNumber)) orientation = 1;
  const std::string m = DecodeCardText(texts[orientation]);
  session.readingScore += MeaningScore(m);
  std::string meaning = m.size() > 2 ? m.substr(2) : "";
  if (!colour) meaning = description + "  " + meaning;
  ShowMeaning(door, colour, meaning);
  if (!colour) PrintRule(door, kDoubleRule, 9);
  Pause(door);
  if (colour) {
    SendPicture(door, session.layout.gridPrefix, PictureLine(session, position), 0);
    const std::string& picture = CardPicture(session, position, orientation);
    if (!picture.empty()) SendPicture(door, session.layout.placedPrefix, picture, 0);
  }
}

void DealLayout(door::DoorState& door, SessionState& session) {
  DealProgress progress;
  if (!PictureLine(session, 0).empty()) ShowSignifier(door, session, progress);
  const std::string today = door.io.DateText();
  for (const DealStep& step :
       DealPlan(session.layoutNumber, session.layout.positionCount, WeekDay(today), today)) {
    progress.currentPosition = step.position;
    session.currentMeaning = step.meaning;
    if (session.cardsInAnsi) {
      if (step.labelInRow) ShowRowLabel(door, step.label);
      SendPicture(door, session.layout.highlightPrefix, PictureLine(session, step.position), 0);
    } else {
      progress.positionLabel = step.label;
    }
    DealCard(door, session, progress);
  }
}

}  // namespace reading
