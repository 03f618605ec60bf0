#include "door/error_report.h"

#include <cstdlib>

#include "door/door_exit.h"
#include "door/file_names.h"
#include "door/terminal.h"

namespace door {

namespace {

struct ErrorForm {
  int code;
  std::string_view routine;  // where the error was met; empty: the text is the routine
  std::string_view before;   // text of the second line before the caller's text
  std::string_view after;    // text of the second line after it
};

// The second line of each door-kit error is "      * " + before + text + after.
constexpr ErrorForm kErrorForms[] = {
    {-1, "", "", "      * File sharing timeout error."},
    {-2, "DoorInfo FN.", "      * ", " not found."},
    {-3, "CheckTime SUB.", "      * ", " ran out of time."},
    {-4, "DoorInit SUB.", "      * ", " file not found."},
    {-5, "Help SUB.", "      * ", " file not found."},
    {-8, "PrintFile SUB.", "      * ", " was not found."},
};

}  // namespace

std::string ErrorMessage(int code, std::string_view text) {
  const std::string head = "Error #" + std::to_string(std::abs(code)) + " occured within the ";
  if (code == -6) {
    return head + "DoorInit SUB." + std::string(CrLf) +
           "      * DOORFILE variable not declared in .CFG!";
  }
  if (code == -7) return std::string(text) + " has dropped carrier!";
  for (const ErrorForm& form : kErrorForms) {
    if (form.code != code) continue;
    if (form.routine.empty())
      return head + std::string(text) + std::string(CrLf) + std::string(form.after);
    return head + std::string(form.routine) + std::string(CrLf) + std::string(form.before) +
           std::string(text) + std::string(form.after);
  }
  return std::string(text);
}

void ErrorReport(DoorState& door, int code, std::string_view text) {
  const std::string entry = ErrorMessage(code, text) + std::string(CrLf);
  door.io.LocalPrint(entry);
  // The report is one append, so two nodes writing at once do not interleave lines.
  if (!door.io.AppendFile(FindFile(door.ErrLogName), entry)) {
    door.io.LocalPrint("(the error log " + door.ErrLogName + " could not be written)" +
                       std::string(CrLf));
  }
  if (code != 0) DoorExit(door, std::abs(code));
}

}  // namespace door
