#include "reading/layout_file.h"

#include <utility>

#include "door/error_report.h"
#include "door/file_names.h"
#include "reading/layout_parse.h"
#include "reading/program_error.h"
#include "reading/session_state.h"

namespace reading {

door::Parsed<LayoutDefinition> ReadLayoutFile(std::string_view contents, int layoutNumber,
                                              int deckSize) {
  door::Parsed<LayoutDefinition> parsed = ParseLayout(contents);
  if (!parsed.ok()) return parsed;
  const int needed = PositionsNeeded(layoutNumber);
  if (parsed.value.positionCount < needed) {
    parsed.fault = "this layout needs " + std::to_string(needed) + " positions, it has " +
                   std::to_string(parsed.value.positionCount);
  } else if (parsed.value.positionCount > deckSize) {
    parsed.fault = "its " + std::to_string(parsed.value.positionCount) +
                   " positions do not fit a deck of " + std::to_string(deckSize);
  }
  return parsed;
}

void LoadLayout(door::DoorState& door, SessionState& session, const std::string& layoutFileName) {
  const auto contents = door.io.ReadFile(door::FindFile(layoutFileName));
  if (!contents) {
    ErrorReport(door, ProgramError::DataFileFault,
                "Layout file " + layoutFileName +
                    " cannot be read: " + door.io.LastFileFault().reason + ".");
  }
  door::Parsed<LayoutDefinition> parsed =
      ReadLayoutFile(*contents, session.layoutNumber, session.deckSize);
  const std::string problem = std::move(parsed.fault);
  if (problem.empty()) session.layout = std::move(parsed.value);
  if (!problem.empty()) {
    ErrorReport(door, ProgramError::DataFileFault,
                "Layout file " + layoutFileName + " is damaged: " + problem + ".");
  }
}

}  // namespace reading
