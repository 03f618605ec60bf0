#pragma once

#include <string>
#include <string_view>

#include "door/door_state.h"

namespace door {

// The door kit's own errors, each with its message form; the number is the
// exit code the door ends with.
enum class KitError {
  FileSharingTimeout = 1,   // text: the routine; a file stayed busy
  DropFileNotFound = 2,     // text: the drop file's name
  OutOfTime = 3,            // text: when and who
  ConfigNotFound = 4,       // text: the configuration file's name
  HelpNotFound = 5,         // text: the help file's name
  DoorFileNotDeclared = 6,  // no DOORFILE= line; text unused
  CarrierLost = 7,          // text: when and who
  DisplayFileNotFound = 8,  // text: the display file's name
};

// Shows a kit error's message on the local screen, appends it to the error log
// and ends the door with the error's number. With no local console, or when
// the log cannot be written, the report also goes to standard error (never to
// the caller's line).
[[noreturn]] void ErrorReport(DoorState& door, KitError error, std::string_view text);
// As above for an error of the program built on the kit, whose message is
// shown as it stands; the program names its codes (above the kit's own) and
// the door ends with exitCode.
[[noreturn]] void ErrorReport(DoorState& door, int exitCode, std::string_view text);
// Shows and logs the program's message as ErrorReport does, and the door goes on.
void NoteError(DoorState& door, std::string_view text);
// The message ErrorReport shows and logs for a kit error (without the final CR LF).
std::string ErrorMessage(KitError error, std::string_view text);

// A kit error in words of its own: "Error #" + its number + " occured within
// the " + routine, then "      * " + detail; shown and logged like every
// report, and the end of the door with the error's number as exit code.
[[noreturn]] void DetailedErrorReport(DoorState& door, KitError error, std::string_view routine,
                                      std::string_view detail);
std::string DetailedErrorMessage(KitError error, std::string_view routine, std::string_view detail);

// Error 1 for a file or device that could not be opened: the first line names
// the routine as ErrorReport(-1, routine) does, the second the file and the
// system's reason ("      * DOOR.SYS: Permission denied.").
[[noreturn]] void OpenErrorReport(DoorState& door, std::string_view routine,
                                  std::string_view fileName, std::string_view reason);
std::string OpenErrorMessage(std::string_view routine, std::string_view fileName,
                             std::string_view reason);

// As ErrorReport, for a door started outside its own directory: the entry goes
// to an error log already there, but no log is created.
[[noreturn]] void ErrorReportOutsideDoorDirectory(DoorState& door, KitError error,
                                                  std::string_view text);
[[noreturn]] void ErrorReportOutsideDoorDirectory(DoorState& door, int exitCode,
                                                  std::string_view text);

}  // namespace door
