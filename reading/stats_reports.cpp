#include "reading/stats_reports.h"

#include <algorithm>
#include <array>
#include <vector>

#include "door/file_names.h"
#include "door/output.h"
#include "door/prompts.h"
#include "door/text.h"
#include "door/text_file.h"
#include "reading/calendar.h"
#include "reading/door_identity.h"
#include "reading/stats_file.h"
#include "reading/stats_masks.h"

namespace reading {

using door::Colour;

namespace {

// Records of the player list read at a time.
constexpr std::int32_t kListPage = 256;

constexpr std::array<std::string_view, kLayoutCount> kLayoutLabels = {
    " Horse Shoe Layout   =", " 21 Card Spread      =", " 7 Pointed Star      =",
    " Circular Spread     =", " Celtic Cross        =",
};

constexpr std::array<std::string_view, kSignifierCount> kSignifierLabels = {
    " Queen of Cups       =", " Queen of Pentacles  =", " Queen of Wands      =",
    " Queen of Swords     =", " Knight of Cups      =", " Knight of Pentacles =",
    " Knight of Wands     =", " Knave of Wands      =", " King of Cups        =",
    " King of Pentacles   =", " King of Swords      =", " Kings of Wands      =",
};

constexpr std::array<std::string_view, kSentenceTypeCount> kSentenceLabels = {
    " WHO    =", " WHAT   =", " WHEN   =", " WHERE  =", " HOW    =", " WHY    =", " AM I   =",
    " CAN    =", " WILL   =", " IS     =", " COULD  =", " SHOULD =", " WOULD  =", " Misc   =",
};

void Line(door::DoorState& door, door::Attribute colour, std::string_view text) {
  door::ColorPrint(door, colour, door::Newline::Yes, text);
}

std::string Joined(std::string_view text, std::int32_t value) {
  return std::string(text) + door::NumberText(value);
}

void FirstPage(door::DoorState& door, const SessionState& session) {
  const StatsHeader& header = session.statsHeader;
  door::ClearScreen(door);
  Line(door, Colour::Yellow, "This door was first played " + DateText(header.firstPlayed));
  Line(door, Colour::Yellow,
       Joined("The total times this door has been invoked since that day is", header.timesInvoked));
  Line(door, Colour::Yellow,
       Joined("The total times this door has been opened today is", header.timesToday));
  Line(door, Colour::Yellow,
       Joined("So far", header.questionsAsked) + " questions have been asked.");
  Line(door, Colour::Yellow,
       "The average good/bad responses have been " +
           std::string(AveragePhrase(header.scoreAverage)));
  Line(door, Colour::Yellow,
       Joined("The total number of users that have used this door so far is", session.playerCount));
  Line(door, Colour::Yellow, "");
  door::PressAnyKey(door);
}

void TotalsPage(door::DoorState& door, const StatsHeader& header) {
  door::ClearScreen(door);
  Line(door, Colour::Yellow, "Total for each layout type used so far:");
  for (int n = 1; n <= kLayoutCount; ++n)
    Line(door, Colour::White, Joined(kLayoutLabels[n - 1], header.layoutTotal(n)));
  Line(door, Colour::White, "");
  Line(door, Colour::Yellow, "Total for each signifier card that was used:");
  for (int n = 1; n <= kSignifierCount; ++n) {
    Line(door, Colour::White, Joined(kSignifierLabels[n - 1], header.signifierTotal(n)));
  }
  Line(door, Colour::White, "");
  door::PressAnyKey(door);
}

// The name in record n as the file holds it now (a record's name never
// changes); blanks for 0, for an index no record has and when it cannot be read.
std::string AskerName(const SessionState& session, std::int32_t n) {
  std::vector<PlayerRecord> record;
  if (n < 1 || n > session.playerCount ||
      ReadStatisticsPlayers(door::FindFile(kStatsFileName), n, 1, record) || record.empty()) {
    return std::string(PlayerRecord::kNameSize, ' ');
  }
  return record.front().name();
}

void TopicsPage(door::DoorState& door, const SessionState& session) {
  door::ClearScreen(door);
  Line(door, Colour::Yellow, "The last ten topics that were discussed are:");
  for (int i = 1; i <= kRecentTopicCount; ++i) {
    const RecentTopic& entry = session.statsHeader.recentTopic(i);
    Line(door, Colour::White, TopicLine(entry, i, AskerName(session, entry.Asker())));
  }
  Line(door, Colour::White, "");
  door::PressAnyKey(door);
}

void SentencePage(door::DoorState& door, const StatsHeader& header) {
  door::ClearScreen(door);
  Line(door, Colour::Yellow, "The totals for each sentence type asked about are:");
  for (int n = 1; n <= kSentenceTypeCount; ++n) {
    Line(door, Colour::White, Joined(kSentenceLabels[n - 1], header.sentenceTotal(n)));
  }
  Line(door, Colour::White, "");
  door::PressAnyKey(door);
}

// The question-and-answer log; before the first reading there is none yet.
void LogPage(door::DoorState& door) {
  if (door::FileExists(kAnswerLogName)) {
    door::PrintFile(door, door::FileDisplay::ClearedPaged, std::string(kAnswerLogName));
  } else {
    door::ClearScreen(door);
    Line(door, Colour::White,
         "No questions have been asked yet, so the cards have no answers to show.");
  }
  Line(door, Colour::White, "");
  door::PressAnyKey(door);
}

}  // namespace

std::string PlayerLine(const PlayerRecord& record) {
  return TextThroughMask("\\                           \\", record.name()) +
         NumberThroughMask("##########       ", record.timesIn()) +
         TextThroughMask(" \\         \\     ", DateText(record.lastDate())) +
         NumberThroughMask("########", record.totalQuestions());
}

std::string_view AveragePhrase(std::int32_t scoreAverage) {
  if (scoreAverage >= 2) return "alot more Good than Bad.";
  if (scoreAverage == 1) return "a little more Good than Bad.";
  if (scoreAverage == 0) return "even between both Good and Bad.";
  if (scoreAverage == -1) return "a little more Bad than Good.";
  return "alot more Bad than Good.";
}

std::string TopicLine(const RecentTopic& entry, int i, std::string_view askerName) {
  std::string line = NumberThroughMask("##", i) + " - " + std::string(entry.Text());
  line += entry.Asker() == 0 ? " - Not used yet" : " - Asked by ";
  std::string name(askerName.substr(0, PlayerRecord::kNameSize));
  name.resize(PlayerRecord::kNameSize, ' ');
  line += name.substr(0, 28);
  return line.substr(0, 79);
}

// The records are read a page at a time, so that a long list needs no more
// memory than a short one; the list ends early if the file can no longer be read.
void ListPlayers(door::DoorState& door, SessionState& session) {
  door::ClearScreen(door);
  Line(door, Colour::Yellow,
       "User name                          Times In    Last Date       Total Questions");
  const std::string path = door::FindFile(kStatsFileName);
  std::vector<PlayerRecord> page;
  for (std::int32_t first = 1; first <= session.playerCount; first += kListPage) {
    const std::int32_t count = std::min(kListPage, session.playerCount - first + 1);
    if (ReadStatisticsPlayers(path, first, count, page)) break;
    for (const PlayerRecord& record : page) Line(door, Colour::White, PlayerLine(record));
  }
  Line(door, Colour::Yellow, "");
  door::PressAnyKey(door);
}

void ShowStats(door::DoorState& door, SessionState& session) {
  FirstPage(door, session);
  ListPlayers(door, session);
  TotalsPage(door, session.statsHeader);
  TopicsPage(door, session);
  SentencePage(door, session.statsHeader);
  LogPage(door);
}

}  // namespace reading
