#include "reading/question_prompt.h"

#include <array>
#include <string_view>

#include "door/line_input.h"
#include "door/output.h"
#include "door/prompts.h"
#include "door/watch_note.h"
#include "reading/end_session.h"
#include "reading/question_commands.h"
#include "reading/stats_reports.h"

namespace reading {

using door::Colour;
using door::Newline;

namespace {

// Each rule is followed by an empty line.
constexpr std::array<std::array<std::string_view, 3>, 4> kRules = {{
    {" - Direct your questions to the future, don't ask it things concerning",
     "   the program, like 'WILL YOU TELL ME THE TRUTH?'... it's only a program.", ""},
    {" - Keep all proper names on a one word basis.  For instance, a name like",
     "   JOHN DOE would become JOHN or DOE, or you can hyphenate and it",
     "   would become JOHN-DOE.  A Mr., Mrs., or Ms., is fine."},
    {" - Concentrate on your question by repeating in your mind during",
     "   the reading, believe it or not, it actually helps for a more", "   accurate reading."},
    {" - Even though this program is pretty thorough, please don't ask it",
     "   stupid questions, like 'IS JOHN MY WIFE?', etc...", ""},
}};

constexpr std::array<std::string_view, 4> kCommands = {
    "To list other players type LIST (or just L) as your question.",
    "To see the current statistics, type STATS (or just S) as your question.",
    "To display this help again, for it won't be displayed after your",
    "first initial time, just type HELP (or just H) as your question.",
};

void Say(door::DoorState& door, door::Attribute colour, std::string_view text) {
  door::ColorPrint(door, colour, Newline::Yes, text);
}

void ShowPromptHeading(door::DoorState& door) {
  Say(door, Colour::Yellow,
      "Enter your question now and I will attempt to answer it accurately...");
  Say(door, Colour::Yellow, "Type QUIT (or just Q) alone to end, HELP for other commands.");
}

}  // namespace

void ShowRules(door::DoorState& door, SessionState& session) {
  Say(door, Colour::Yellow,
      "Now is the time to ask your question, here are a few simple rules to follow:");
  Say(door, Colour::Yellow, "");
  for (size_t i = 0; i < kRules.size(); ++i) {
    for (std::string_view line : kRules[i]) {
      if (!line.empty()) Say(door, Colour::White, line);
    }
    Say(door, i + 1 < kRules.size() ? Colour::White : Colour::Yellow, "");
  }
  door::PressAnyKey(door);
  door::ClearScreen(door);
  for (size_t i = 0; i < kCommands.size(); ++i) {
    Say(door, Colour::White, kCommands[i]);
    if (i != 2) Say(door, Colour::White, "");
  }
  session.player.setHelpSeen('X');
}

void AskQuestion(door::DoorState& door, SessionState& session) {
  for (;;) {
    door::ClearScreen(door);
    if (session.player.helpSeen() != 'X') ShowRules(door, session);
    ShowPromptHeading(door);
    bool again = true;
    door::WatchActivity(door, "at the question prompt");
    while (again) {
      Say(door, Colour::LightGrey, "");
      door::ColorPrint(door, Colour::White, Newline::No, ": ");
      session.question = door::LineInput(door, door::InputOptions::WrappedLine());
      switch (JudgeQuestion(session.question, session.previousQuestion)) {
        case QuestionVerdict::kQuit:
          EndSession(door, session);
        case QuestionVerdict::kList:
          door::WatchActivity(door, "reading the player list");
          ListPlayers(door, session);
          again = false;
          break;
        case QuestionVerdict::kHelp:
          session.player.setHelpSeen(' ');
          again = false;
          break;
        case QuestionVerdict::kStats:
          door::WatchActivity(door, "reading the statistics");
          ShowStats(door, session);
          again = false;
          break;
        case QuestionVerdict::kNotFuture:
          Say(door, Colour::LightGrey, "PLEASE DIRECT YOUR QUESTIONS TO THE FUTURE.");
          break;
        case QuestionVerdict::kAlreadyAnswered:
          Say(door, Colour::LightGrey,
              "I HAVE ALREADY ANSWERED THAT QUESTION, TRY REPHRASING IT A DIFFERENT");
          Say(door, Colour::LightGrey, "WAY AND CONSENTRATE ON THE QUESTION ITSELF.");
          break;
        case QuestionVerdict::kAccept:
          session.previousQuestion = session.question;
          return;
      }
    }
  }
}

}  // namespace reading
