#include "door/error_report.h"

#include "door/door_exit.h"
#include "door/file_names.h"
#include "door/output.h"

namespace door {

namespace {

struct ErrorForm {
  KitError error;
  std::string_view routine;  // where the error was met; empty: the text is the routine
  std::string_view before;   // text of the second line before the caller's text
  std::string_view after;    // text of the second line after it
};

// The second line of each door-kit error is "      * " + before + text + after.
constexpr ErrorForm kErrorForms[] = {
    {KitError::FileSharingTimeout, "", "", "      * File sharing timeout error."},
    {KitError::DropFileNotFound, "DoorInfo FN.", "      * ", " not found."},
    {KitError::OutOfTime, "CheckTime SUB.", "      * ", " ran out of time."},
    {KitError::ConfigNotFound, "DoorInit SUB.", "      * ", " file not found."},
    {KitError::HelpNotFound, "Help SUB.", "      * ", " file not found."},
    {KitError::DisplayFileNotFound, "PrintFile SUB.", "      * ", " was not found."},
};

int ExitCodeOf(KitError error) {
  return static_cast<int>(error);
}

}  // namespace

std::string ErrorMessage(KitError error, std::string_view text) {
  const std::string head = "Error #" + std::to_string(ExitCodeOf(error)) + " occured within the ";
  if (error == KitError::DoorFileNotDeclared) {
    return head + "DoorInit SUB." + std::string(CrLf) +
           "      * DOORFILE variable not declared in .CFG!";
  }
  if (error == KitError::CarrierLost) return std::string(text) + " has dropped carrier!";
  for (const ErrorForm& form : kErrorForms) {
    if (form.error != error) continue;
    if (form.routine.empty())
      return head + std::string(text) + std::string(CrLf) + std::string(form.after);
    return head + std::string(form.routine) + std::string(CrLf) + std::string(form.before) +
           std::string(text) + std::string(form.after);
  }
  return std::string(text);
}

std::string DetailedErrorMessage(KitError error, std::string_view routine,
                                 std::string_view detail) {
  return "Error #" + std::to_string(ExitCodeOf(error)) + " occured within the " +
         std::string(routine) + std::string(CrLf) + "      * " + std::string(detail);
}

std::string OpenErrorMessage(std::string_view routine, std::string_view fileName,
                             std::string_view reason) {
  return DetailedErrorMessage(KitError::FileSharingTimeout, routine,
                              std::string(fileName) + ": " + std::string(reason) + ".");
}

namespace {

// Standard error takes lines ending in LF alone.
std::string ForStandardError(std::string_view text) {
  std::string lines;
  for (const char c : text) {
    if (c != '\r') lines += c;
  }
  return lines;
}

// Shows and logs the message (in the door directory's log; createLog: made
// when there is none yet).
void ShowAndLog(DoorState& door, const std::string& message, bool createLog) {
  const std::string entry = message + std::string(CrLf);
  door.io.LocalPrint(entry);
  std::string logFailure;
  const std::string logPath = FindFile(door.ErrLogName);
  if (createLog || FileExists(logPath)) {
    // The report is one append, so two nodes writing at once do not interleave lines.
    if (!door.io.AppendFile(logPath, entry)) {
      logFailure = "(the error log " + door.ErrLogName +
                   " could not be written: " + door.io.LastFileFault().reason + ")" +
                   std::string(CrLf);
      door.io.LocalPrint(logFailure);
    }
  }
  // Nobody watching, or no log to look at later: standard error keeps a trace.
  if (!door.io.LocalConsoleShown() || !logFailure.empty())
    door.io.WriteStandardError(ForStandardError(entry + logFailure));
}

[[noreturn]] void Report(DoorState& door, int exitCode, const std::string& message,
                         bool createLog) {
  ShowAndLog(door, message, createLog);
  DoorExit(door, exitCode);
}

}  // namespace

[[noreturn]] void ErrorReport(DoorState& door, KitError error, std::string_view text) {
  Report(door, ExitCodeOf(error), ErrorMessage(error, text), true);
}

[[noreturn]] void ErrorReport(DoorState& door, int exitCode, std::string_view text) {
  Report(door, exitCode, std::string(text), true);
}

void NoteError(DoorState& door, std::string_view text) {
  ShowAndLog(door, std::string(text), true);
}

[[noreturn]] void DetailedErrorReport(DoorState& door, KitError error, std::string_view routine,
                                      std::string_view detail) {
  Report(door, ExitCodeOf(error), DetailedErrorMessage(error, routine, detail), true);
}

[[noreturn]] void OpenErrorReport(DoorState& door, std::string_view routine,
                                  std::string_view fileName, std::string_view reason) {
  Report(door, ExitCodeOf(KitError::FileSharingTimeout),
         OpenErrorMessage(routine, fileName, reason), true);
}

[[noreturn]] void ErrorReportOutsideDoorDirectory(DoorState& door, KitError error,
                                                  std::string_view text) {
  Report(door, ExitCodeOf(error), ErrorMessage(error, text), false);
}

[[noreturn]] void ErrorReportOutsideDoorDirectory(DoorState& door, int exitCode,
                                                  std::string_view text) {
  Report(door, exitCode, std::string(text), false);
}

}  // namespace door
