#pragma once

#include <string>
#include <string_view>

#include "door/session.h"

namespace door {

// Shows the message for code on the local screen, appends it to the error log
// and, for every code but 0, ends the door with |code| as exit code. With no
// local console, or when the log cannot be written, the report also goes to
// standard error (never to the caller's line).
void ErrorReport(DoorState& door, int code, std::string_view text);
// The message ErrorReport shows and logs for a code (without the final CR LF).
std::string ErrorMessage(int code, std::string_view text);

// An error the numbered messages do not word: "Error #" + code + " occured
// within the " + routine, then "      * " + detail; shown and logged like every
// report, and the end of the door with code as exit code.
[[noreturn]] void DetailedErrorReport(DoorState& door, int code, std::string_view routine,
                                      std::string_view detail);
std::string DetailedErrorMessage(int code, std::string_view routine, std::string_view detail);

// Error 1 for a file or device that could not be opened: the first line names
// the routine as ErrorReport(-1, routine) does, the second the file and the
// system's reason ("      * DOOR.SYS: Permission denied.").
void OpenErrorReport(DoorState& door, std::string_view routine, std::string_view fileName,
                     std::string_view reason);
std::string OpenErrorMessage(std::string_view routine, std::string_view fileName,
                             std::string_view reason);

// As ErrorReport, for a door started outside its own directory: the entry goes
// to an error log already there, but no log is created.
void ErrorReportOutsideDoorDirectory(DoorState& door, int code, std::string_view text);

}  // namespace door
