#include "reading/layout_file.h"

#include <utility>

#include "door/error_report.h"
#include "door/file_names.h"
#include "reading/layout_parse.h"
#include "reading/program_error.h"
#include "reading/session_state.h"

namespace reading {

void LoadLayout(door::DoorState& door, SessionState& session, const std::string& layoutFileName) {
  const auto contents = door.io.ReadFile(door::FindFile(layoutFileName));
  if (!contents) {
    ErrorReport(door, ProgramError::DataFileFault,
                "Layout file " + layoutFileName +
                    " cannot be read: " + door.io.LastFileFault().reason + ".");
  }
  door::Parsed<LayoutDefinition> parsed = ParseLayout(*contents);
  std::string problem = std::move(parsed.fault);
  if (problem.empty()) session.layout = std::move(parsed.value);
  const int needed = PositionsNeeded(session.layoutNumber);
  if (problem.empty() && session.layout.positionCount < needed) {
    problem = "this layout needs " + std::to_string(needed) + " positions, it has " +
              std::to_string(session.layout.positionCount);
  }
  if (problem.empty() && session.layout.positionCount > session.deckSize) {
    problem = "its " + std::to_string(session.layout.positionCount) +
              " positions do not fit a deck of " + std::to_string(session.deckSize);
  }
  if (!problem.empty()) {
    ErrorReport(door, ProgramError::DataFileFault,
                "Layout file " + layoutFileName + " is damaged: " + problem + ".");
  }
}

}  // namespace reading
