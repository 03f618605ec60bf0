#include "reading/reading_check.h"

#include <optional>
#include <string>

#include "door/file_names.h"
#include "door/start_check.h"
#include "door/start_mode.h"
#include "reading/answer_log.h"
#include "reading/card_texts.h"
#include "reading/door_identity.h"
#include "reading/layout_file.h"
#include "reading/stats_image.h"
#include "reading/stats_store.h"

namespace reading {

namespace {

using door::CheckReport;
using platform::SystemProbe;

constexpr std::string_view kCardFile = "AUGURY.OVL";
constexpr std::string_view kScreenFile = "AUGURY.SCR";
constexpr int kLayouts = 5;
constexpr int kDeckSize = 78;

std::string LayoutName(int number) {
  return "AUGURY.CL" + std::to_string(number);
}

std::string SampleRemedy(std::string_view name) {
  return "copy " + std::string(name) + " from the sample door directory (share/veilcard)";
}

// The file's bytes, or a problem naming the file and the code the door would end with.
std::optional<std::string> ReadDataFile(SystemProbe& probe, std::string_view name, int exitCode,
                                        CheckReport& report) {
  const std::string file(name);
  const std::string code = "; the door would end with code " + std::to_string(exitCode);
  if (!door::FileExists(file)) {
    report.Problem(file, "missing" + code, SampleRemedy(name));
    return std::nullopt;
  }
  platform::FileFault fault;
  const std::string path = door::FindFile(file);
  auto bytes = probe.Read(path, fault);
  if (!bytes) {
    report.Problem(file,
                   "cannot be read: " + fault.reason + " (" + door::OwnerText(probe.Examine(path)) +
                       ")" + code,
                   "make it readable by user " + probe.UserName());
  }
  return bytes;
}

void CheckCardFile(SystemProbe& probe, CheckReport& report) {
  const auto bytes = ReadDataFile(probe, kCardFile, 9, report);
  if (!bytes) return;
  const door::Parsed<CardStore> cards = ParseCardFile(*bytes);
  if (cards.ok()) {
    report.Note(std::string(kCardFile), "the card texts read whole");
  } else {
    report.Problem(std::string(kCardFile),
                   "damaged: " + cards.fault + "; the door would end with code 9",
                   SampleRemedy(kCardFile));
  }
}

void CheckLayoutFile(SystemProbe& probe, int number, CheckReport& report) {
  const std::string name = LayoutName(number);
  const auto bytes = ReadDataFile(probe, name, 9, report);
  if (!bytes) return;
  const auto layout = ReadLayoutFile(*bytes, number, kDeckSize);
  if (layout.ok()) {
    report.Note(name, "layout " + std::to_string(number) + " read whole (" +
                          std::to_string(layout.value.positionCount) + " positions)");
  } else {
    report.Problem(name, "damaged: " + layout.fault + "; the door would end with code 9",
                   SampleRemedy(name));
  }
}

void CheckDisplayFile(SystemProbe& probe, std::string_view name, std::string_view what,
                      int exitCode, CheckReport& report) {
  if (const auto bytes = ReadDataFile(probe, name, exitCode, report)) {
    report.Note(std::string(name),
                std::string(what) + ", " + std::to_string(bytes->size()) + " bytes");
  }
}

void CheckStatistics(SystemProbe& probe, CheckReport& report) {
  const std::string name(kStatsFileName);
  if (door::FileExists(name)) {
    platform::FileFault fault;
    const std::string path = door::FindFile(name);
    if (const auto bytes = probe.Read(path, fault); bytes && bytes->empty()) {
      report.Note(name, "empty: the next caller gives it its first contents");
    } else if (bytes) {
      // The door's own header checks, on the bytes read.
      BytesStore store(*bytes);
      const auto header = ReadStatsHeader(store);
      if (header.ok()) {
        report.Note(name, std::to_string(header.value.playerCount) + " players, " +
                              std::to_string(header.value.questionsAsked) + " readings, " +
                              std::to_string(header.value.timesInvoked) + " runs; not damaged");
      } else {
        report.Problem(name, header.fault.message + " The door would end with code 9",
                       "move it aside (mv AUGURY.STS AUGURY.BAD); the next caller starts a "
                       "fresh one");
      }
    } else {
      report.Problem(name, "cannot be read: " + fault.reason + "; the door would end with code 9",
                     "make it readable and writable by user " + probe.UserName());
    }
  }
  door::CheckWritable(probe, name, "the statistics, updated under a lock", report);
}

// Locks are tried on a file that is there: the statistics file, else the card texts.
void CheckLocks(SystemProbe& probe, CheckReport& report) {
  std::string name(kStatsFileName);
  if (!door::FileExists(name)) name = std::string(kCardFile);
  if (!door::FileExists(name)) return;
  const platform::LockFacts locks = probe.TryLock(door::FindFile(name));
  if (locks.works) {
    report.Note("file locks", "work on this file system (tried on " + name + ", released at once)");
  } else {
    report.Problem("file locks",
                   "refused on this file system (" + locks.reason +
                       "); the door would end with code 10 at AUGURY.STS",
                   "keep the door directory on a file system with locks (for NFS: lockd running, "
                   "not mounted nolock)");
  }
}

}  // namespace

void CheckDataFiles(SystemProbe& probe, bool helpStart, CheckReport& report) {
  bool any = door::FileExists(std::string(kCardFile)) || door::FileExists(std::string(kScreenFile));
  for (int number = 1; number <= kLayouts; ++number)
    any = any || door::FileExists(LayoutName(number));
  if (!any) {
    report.Problem("directory",
                   "this is not a door directory: none of the door's data files is here; the "
                   "door would end with code 9 before touching anything",
                   "have the board start the door in its own directory (cd there first)");
  }
  CheckCardFile(probe, report);
  for (int number = 1; number <= kLayouts; ++number) CheckLayoutFile(probe, number, report);
  CheckDisplayFile(probe, kScreenFile, "the reading screen", 8, report);
  if (helpStart) {
    CheckDisplayFile(probe, kHelpFileName, "the operator's help", 5, report);
  } else if (door::FileExists(std::string(kHelpFileName))) {
    report.Note(std::string(kHelpFileName), "the operator's help (shown by veilcard ?)");
  } else {
    report.Note(std::string(kHelpFileName), "missing: only veilcard ? needs it (code 5)");
  }
}

void CheckFilesWritten(SystemProbe& probe, CheckReport& report) {
  CheckStatistics(probe, report);
  door::CheckWritable(probe, std::string(kAnswerLogName), "every question and answer", report);
  door::CheckWritable(probe, std::string(kErrorLogName), "the error log", report);
  CheckLocks(probe, report);
}

door::CheckReport CheckDoor(SystemProbe& probe, const door::CommandLine& line) {
  CheckReport report;
  door::CheckWhereAndWho(probe, report);
  const bool helpStart = door::ChooseStartMode(line.text).kind == door::StartChoice::Kind::Help;
  CheckDataFiles(probe, helpStart, report);
  door::CheckStart(probe, line, report);
  CheckFilesWritten(probe, report);
  return report;
}

}  // namespace reading
