#include "reading/program_flow.h"

#include <array>
#include <string_view>

#include "door/exit_hook.h"
#include "door/line_input.h"
#include "door/output.h"
#include "door/prompts.h"
#include "door/text.h"
#include "door/watch_note.h"
#include "reading/answer_step.h"
#include "reading/card_texts.h"
#include "reading/deal_layout.h"
#include "reading/door_identity.h"
#include "reading/layout_menu.h"
#include "reading/question_prompt.h"
#include "reading/stats_file.h"

namespace reading {

using door::Colour;
using door::Newline;

namespace {

constexpr int kTitleWidth = 78;

void Centred(door::DoorState& door, door::Attribute colour, std::string_view text) {
  door::ColorPrint(door, colour, Newline::Yes, door::CenterText(text, kTitleWidth));
}

}  // namespace

void ColourOffer(door::DoorState& door) {
  door.AnsiMode = true;
  constexpr std::array<std::string_view, 4> kOffer = {
      "Your configuration says that you do not or cannot support",
      "ANSI Color Graphics.  If you can view ANSI Color, each of",
      "these lines will be in a different color.  This program is",
      "much better with ANSI Color ON.",
  };
  // One colour per line, so the caller sees whether colour shows.
  constexpr std::array<Colour, 4> kOfferColours = {Colour::White, Colour::Yellow,
                                                   Colour::LightMagenta, Colour::LightRed};
  for (size_t i = 0; i < kOffer.size(); ++i) {
    door::ColorPrint(door, kOfferColours[i], Newline::Yes, kOffer[i]);
  }
  door::ColorPrint(door, Colour::LightGrey, Newline::No,
                   "Would you like to turn ANSI on for this program only? (Y/n): ");
  const std::string answer = door::LineInput(door, door::InputOptions::Answer("Y", "YNyn"));
  if (door::UpperCase(answer) == "N") door.AnsiMode = false;
}

void TitleScreen(door::DoorState& door) {
  door::ClearScreen(door);
  Centred(door, door::Attribute(Colour::Black, Colour::LightGrey), kDoorName);
  Centred(door, Colour::White, kVersionText);
  door::ColorPrint(door, Colour::LightGrey, Newline::Yes, "");
  door::ColorPrint(door, Colour::LightGrey, Newline::Yes, "");
  Centred(door, Colour::Yellow, door.ExtraLine);
  door::ColorPrint(door, Colour::LightGrey, Newline::Yes, "");
  Centred(door, Colour::White, "This program consists of 5 different tarot card layouts using");
  Centred(door, Colour::White, "both the Major and Minor Arcana.  Ask any question you wish but");
  Centred(door, Colour::White, "please follow the rules as they are laid out.");
  door::ColorPrint(door, Colour::LightGrey, Newline::Yes, "");
  door::ColorPrint(door, Colour::LightGrey, Newline::Yes, "Loading data...");
  door::ColorPrint(door, Colour::LightGrey, Newline::Yes, "");
}

void StartUp(door::DoorState& door, SessionState& session) {
  door::ClearScreen(door);
  if (!door.AnsiMode) ColourOffer(door);
  TitleScreen(door);
  LoadStatistics(door, session);
  LoadCardTexts(door, session.cards);
}

void RunProgram(door::DoorState& door, SessionState& session) {
  StartUp(door, session);
  // From here on every end of the run saves what the run counted.
  const door::ExitHook saveCounts(door, [&door, &session] { SaveStatistics(door, session); });
  door::ColorPrint(door, Colour::Yellow, Newline::No, "");
  door::WatchActivity(door, "at the title screen");
  door::PressAnyKey(door);
  for (;;) {
    AskQuestion(door, session);
    LayoutMenu(door, session);
    DealLayout(door, session);
    AnswerStep(door, session);
  }
}

}  // namespace reading
