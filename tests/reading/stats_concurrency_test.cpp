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

using testing::IntAt;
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
  header.Add(StatsHeader::kLayoutTotals + 4 * LayoutOf(p, r, i), 1);
  header.Add(StatsHeader::kSignifierTotals + 4 * SignifierOf(p, i), 1);
  header.Add(StatsHeader::kSentenceTotals + 4 * SentenceOf(r, i), 1);
  header.Add(StatsHeader::kQuestionsAsked, 1);
  header.Add(StatsHeader::kScoreSum, ScoreOf(p, r, i));
  unsigned char* ring = &header.bytes[StatsHeader::kRecentTopics];
  std::memmove(ring + 40, ring, 360);
  const std::string topic = Key(caller) + "      ";
  std::memcpy(ring, topic.data(), 36);
  WriteInt32(ring + 36, session.currentPlayer);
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
  EXPECT_EQ(IntAt(bytes, 5), runs);
  EXPECT_EQ(IntAt(bytes, 13), runs);
  EXPECT_EQ(IntAt(bytes, 17), questions);
  EXPECT_EQ(IntAt(bytes, 21), scoreSum);
  EXPECT_EQ(IntAt(bytes, 25), scoreSum / questions);
  for (int n = 0; n < 5; ++n) EXPECT_EQ(IntAt(bytes, 29 + 4 * n), layouts[n]) << n;
  for (int n = 0; n < 12; ++n) EXPECT_EQ(IntAt(bytes, 49 + 4 * n), signifiers[n]) << n;
  for (int n = 0; n < 14; ++n) EXPECT_EQ(IntAt(bytes, 497 + 4 * n), sentences[n]) << n;

  const std::int32_t count = IntAt(bytes, 553);
  ASSERT_EQ(count, static_cast<std::int32_t>(callers.size()));
  ASSERT_EQ(bytes.size(), 557u + 44u * count);
  std::map<std::string, int> seen;
  for (int k = 1; k <= count; ++k) {
    const std::size_t at = 557 + 44 * (k - 1);
    const std::string name = Key(bytes.substr(at, 30));  // as the first node spelt it
    ASSERT_EQ(callers.count(name), 1u) << name;
    EXPECT_EQ(++seen[name], 1) << name << " has more than one record";
    EXPECT_EQ(IntAt(bytes, at + 30), callers[name].timesIn) << name;
    EXPECT_EQ(IntAt(bytes, at + 38), callers[name].totalQuestions) << name;
  }

  // The ring holds ten of the latest topics, each naming its asker's record.
  for (int i = 0; i < 10; ++i) {
    const std::size_t at = 97 + 40 * i;
    const std::int32_t asker = IntAt(bytes, at + 36);
    ASSERT_GE(asker, 1) << i;
    ASSERT_LE(asker, count) << i;
    EXPECT_EQ(bytes.substr(at, 30), Key(bytes.substr(557 + 44 * (asker - 1), 30))) << i;
  }
}

}  // namespace
}  // namespace reading
