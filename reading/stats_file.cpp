#include "reading/stats_file.h"

#include "door/error_report.h"
#include "door/file_names.h"
#include "platform/locked_file.h"
#include "reading/calendar.h"
#include "reading/program_error.h"

namespace reading {

namespace {

constexpr std::string_view kFileName = kStatsFileName;

// The locked file on disk as the store the statistics steps work on.
class LockedStore : public StatsStore {
 public:
  explicit LockedStore(platform::LockedFile& file) : file_(file) {}
  std::int64_t Size() override { return file_.Size(); }
  bool ReadAt(std::int64_t offset, void* data, std::size_t size) override {
    return file_.ReadAt(offset, data, size);
  }
  bool WriteAt(std::int64_t offset, const void* data, std::size_t size) override {
    return file_.WriteAt(offset, data, size);
  }
  bool Truncate(std::int64_t size) override { return file_.Truncate(size); }
  bool Sync() override { return file_.Sync(); }
  std::string Error() const override { return file_.Error(); }

 private:
  platform::LockedFile& file_;
};

std::optional<StatsFault> OpenLocked(const std::string& path, bool create,
                                     std::optional<platform::LockedFile>& file) {
  platform::OpenFailure failure;
  file = platform::LockedFile::Open(path, create, failure);
  if (file) return std::nullopt;
  if (failure.notFound && !create) {
    return StatsFault{ProgramError::DataFileFault,
                      std::string(kFileName) +
                          " has vanished since the start of the session; this run's "
                          "statistics could not be saved."};
  }
  return StatsFault{ProgramError::StatsNotWritable,
                    "Cannot " + std::string(create ? "open or create" : "open") + " " +
                        std::string(kFileName) + ": " + failure.reason + "."};
}

// This run's changes since it loaded or last saved.
StatsChanges ChangesOf(const SessionState& session) {
  return {session.currentPlayer, session.statsHeaderAtLoad,
          session.statsHeader,   session.playerAtLoad,
          session.player,        session.unsavedReadings};
}

}  // namespace

std::optional<StatsFault> LoadStatisticsFile(const std::string& path, std::string_view callerName,
                                             std::string_view today, SessionState& session) {
  const std::int32_t todayNumber = DayNumber(today);
  door::Parsed<LoadedStats, StatsFault> loaded;
  {
    std::optional<platform::LockedFile> file;
    if (auto fault = OpenLocked(path, true, file)) return fault;
    LockedStore store(*file);
    loaded = LoadStats(store, callerName, todayNumber);
  }  // the lock is released here
  if (!loaded.ok()) return loaded.fault;

  session.statsHeaderAtLoad = loaded.value.header;
  session.statsHeader = loaded.value.header;
  CountRun(session.statsHeader, today, todayNumber);
  session.playerCount = loaded.value.header.playerCount;
  session.currentPlayer = loaded.value.playerIndex;
  session.playerAtLoad = loaded.value.player;
  session.player = session.playerAtLoad;
  session.player.setTimesIn(AddToCount(session.player.timesIn(), 1));
  session.player.setLastDate(todayNumber);
  session.unsavedReadings = 0;
  return std::nullopt;
}

std::optional<StatsFault> SaveStatisticsFile(const std::string& path, SessionState& session) {
  const StatsChanges changes = ChangesOf(session);
  if (changes.None()) return std::nullopt;  // saved already, and nothing new since
  {
    std::optional<platform::LockedFile> file;
    if (auto fault = OpenLocked(path, false, file)) return fault;
    LockedStore store(*file);
    if (auto fault = SaveStats(store, changes)) return fault;
  }
  // Saved: a second save in the same run adds nothing more.
  session.statsHeaderAtLoad = session.statsHeader;
  session.playerAtLoad = session.player;
  session.unsavedReadings = 0;
  return std::nullopt;
}

std::optional<StatsFault> ReadStatisticsPlayers(const std::string& path, std::int32_t first,
                                                std::int32_t count,
                                                std::vector<PlayerRecord>& records) {
  records.clear();
  std::optional<platform::LockedFile> file;
  if (auto fault = OpenLocked(path, false, file)) return fault;
  LockedStore store(*file);
  return ReadPlayers(store, first, count, records);
}

door::Parsed<StatsHeader, StatsFault> InspectStatisticsFile(const std::string& path) {
  std::optional<platform::LockedFile> file;
  if (auto fault = OpenLocked(path, false, file)) {
    // Damage on opening is a file that is not there: before any run, here.
    if (fault->error == ProgramError::DataFileFault)
      fault->message = std::string(kFileName) + " does not exist yet.";
    return {.fault = std::move(*fault)};
  }
  LockedStore store(*file);
  return ReadStatsHeader(store);
}

void LoadStatistics(door::DoorState& door, SessionState& session) {
  const std::string path = door::FindFile(kFileName);
  if (auto fault = LoadStatisticsFile(path, door.CallerName, door.io.DateText(), session)) {
    ErrorReport(door, fault->error, fault->message);
  }
}

void SaveStatistics(door::DoorState& door, SessionState& session) {
  // A file that failed once is reported once: the end it causes saves nothing more.
  if (session.statsUnusable) return;
  const std::string path = door::FindFile(kFileName);
  if (auto fault = SaveStatisticsFile(path, session)) {
    session.statsUnusable = true;
    ErrorReport(door, fault->error, fault->message);
  }
}

}  // namespace reading
