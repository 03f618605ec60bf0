#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <random>
#include <string>

#include "reading/stats_file.h"
#include "reading/stats_test_files.h"

namespace reading {
namespace {

using testing::ReadBytes;
using testing::ScratchDirectory;

constexpr int kProcesses = 6;
constexpr int kRuns = 12;
constexpr const char* kToday = "03-01-2000";

// What run r of process p does; the parent works out the expected file from it.
struct RunPlan {
  std::string caller;
  int readings;
  bool saves;  // false: the run is cut short (carrier loss, time limit ...)
};

RunPlan PlanOf(int p, int r) {
  RunPlan plan{"", (p + r) % 4, true};
  if (r == 5 && p % 2 == 1) {
    plan.caller = "CUT SHORT ON NODE " + std::to_string(p);
    plan.saves = false;
  } else if (r % 4 == 0) {
    plan.caller = "SHARED CALLER";
  } else if (r % 4 == 1) {
    plan.caller = "new caller " + std::to_string(r);  // every node at once, in any case
    if (p % 2 == 0) plan.caller = "NEW CALLER " + std::to_string(r);
  } else {
    plan.caller = "NODE " + std::to_string(p) + " CALLER " + std::to_string(r % 3);
  }
  return plan;
}

int LayoutOf(int p, int r, int i) {
  return (p + r + i) % 5;
}
int SignifierOf(int p, int i) {
  return (p + i) % 12;
}
int SentenceOf(int r, int i) {
  return (r + i) % 14;
}
int ScoreOf(int p, int r, int i) {
  return (p * 7 + r * 3 + i) % 5 - 2;
}

std::string Key(std::string name) {
  for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  name.resize(30, ' ');
  return name;
}

// One reading as the program records it, with the asker's name as its topic.
void AddReading(SessionState& session, const std::string& caller, int p, int r, int i) {
  StatsHeader& header = session.statsHeader;
  ++header.layoutTotals.at(static_cast<std::size_t>(LayoutOf(p, r, i)));
  ++header.signifierTotals.at(static_cast<std::size_t>(SignifierOf(p, i)));
  ++header.sentenceTotals.at(static_cast<std::size_t>(SentenceOf(r, i)));
  ++header.questionsAsked;
  header.scoreSum += ScoreOf(p, r, i);
  header.PushTopic(RecentTopic::Of(Key(caller), session.currentPlayer));
  session.player.setTotalQuestions(session.player.totalQuestions() + 1);
  ++session.unsavedReadings;
}

// The runs of one node, started together with the others; the exit status
// tells the parent whether every load and save went through.
int RunNode(const std::string& path, int p, int gate) {
  char none;
  if (read(gate, &none, 1) != 0) return 3;
  std::minstd_rand pause(static_cast<unsigned>(p + 1));
  for (int r = 0; r < kRuns; ++r) {
    const RunPlan plan = PlanOf(p, r);
    SessionState session;
    if (LoadStatisticsFile(path, plan.caller, kToday, session)) return 1;
    usleep(
        static_cast<useconds_t>(pause() % 700));  // the caller is reading cards; other nodes go on
    for (int i = 0; i < plan.readings; ++i) AddReading(session, plan.caller, p, r, i);
    if (plan.saves && SaveStatisticsFile(path, session)) return 2;
  }
  return 0;
}

TEST(StatsConcurrency, OverlappingNodesLoseNoCountAndShareNoRecord) {
  ScratchDirectory directory;
  const std::string path = directory.File("AUGURY.STS");
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  pid_t nodes[kProcesses];
  for (int p = 0; p < kProcesses; ++p) {
    nodes[p] = fork();
    ASSERT_GE(nodes[p], 0);
    if (nodes[p] == 0) {
      close(gate[1]);
      _exit(RunNode(path, p, gate[0]));
    }
  }
  close(gate[0]);
  close(gate[1]);  // opens the gate for every node at once
  for (pid_t node : nodes) {
    int status = 0;
    ASSERT_EQ(waitpid(node, &status, 0), node);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }

  // The file every node should have left together.
  std::int64_t runs = 0, questions = 0, scoreSum = 0;
  std::int64_t layouts[5] = {}, signifiers[12] = {}, sentences[14] = {};
  struct Visits {
    int timesIn = 0;
    int totalQuestions = 0;
  };
  std::map<std::string, Visits> callers;
  for (int p = 0; p < kProcesses; ++p) {
    for (int r = 0; r < kRuns; ++r) {
      const RunPlan plan = PlanOf(p, r);
      Visits& visits = callers[Key(plan.caller)];
      if (!plan.saves) continue;
      ++runs;
      ++visits.timesIn;
      for (int i = 0; i < plan.readings; ++i) {
        ++questions;
        ++visits.totalQuestions;
        scoreSum += ScoreOf(p, r, i);
        ++layouts[LayoutOf(p, r, i)];
        ++signifiers[SignifierOf(p, i)];
        ++sentences[SentenceOf(r, i)];
      }
    }
  }

  const std::string bytes = ReadBytes(path);
  const auto parsed = ParseStatsFile(bytes);
  ASSERT_TRUE(parsed.ok()) << parsed.fault.message;
  const StatsHeader& header = parsed.value.header;
  EXPECT_EQ(header.timesInvoked, runs);
  EXPECT_EQ(header.timesToday, runs);
  EXPECT_EQ(header.questionsAsked, questions);
  EXPECT_EQ(header.scoreSum, scoreSum);
  EXPECT_EQ(header.scoreAverage, scoreSum / questions);
  for (int n = 1; n <= kLayoutCount; ++n) EXPECT_EQ(header.layoutTotal(n), layouts[n - 1]) << n;
  for (int n = 1; n <= kSignifierCount; ++n) {
    EXPECT_EQ(header.signifierTotal(n), signifiers[n - 1]) << n;
  }
  for (int n = 1; n <= kSentenceTypeCount; ++n) {
    EXPECT_EQ(header.sentenceTotal(n), sentences[n - 1]) << n;
  }

  const std::int32_t count = header.playerCount;
  ASSERT_EQ(count, static_cast<std::int32_t>(callers.size()));
  ASSERT_EQ(static_cast<std::int64_t>(bytes.size()), RecordOffset(count + 1));
  const std::vector<PlayerRecord>& records = parsed.value.players;
  std::map<std::string, int> seen;
  for (int k = 1; k <= count; ++k) {
    const PlayerRecord& record = records.at(static_cast<std::size_t>(k));
    const std::string name = Key(record.name());  // as the first node spelt it
    ASSERT_EQ(callers.count(name), 1u) << name;
    EXPECT_EQ(++seen[name], 1) << name << " has more than one record";
    EXPECT_EQ(record.timesIn(), callers[name].timesIn) << name;
    EXPECT_EQ(record.totalQuestions(), callers[name].totalQuestions) << name;
  }

  // The ring holds ten of the latest topics, each naming its asker's record.
  for (int i = 1; i <= kRecentTopicCount; ++i) {
    const RecentTopic& topic = header.recentTopic(i);
    const std::int32_t asker = topic.Asker();
    ASSERT_GE(asker, 1) << i;
    ASSERT_LE(asker, count) << i;
    EXPECT_EQ(topic.Text().substr(0, 30), Key(records.at(static_cast<std::size_t>(asker)).name()))
        << i;
  }
}

}  // namespace
}  // namespace reading
