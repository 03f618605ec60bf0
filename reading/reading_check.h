#pragma once

#include "door/check_report.h"
#include "door/command_line.h"
#include "platform/system_probe.h"

// The reading's part of `veilcard --check`: its data files read with the
// door's own readers, the statistics file, and whether the files the door
// writes can be written here. Nothing is created, written or held.
namespace reading {

// The card texts, the five layouts, the reading screen and the help (needed
// only when helpStart). A directory without any of them is said not to be a
// door directory.
void CheckDataFiles(platform::SystemProbe& probe, bool helpStart, door::CheckReport& report);

// AUGURY.STS (players, readings, damage), AUGURY.Q&A and AUGURY.ERR, and
// whether file locks work here.
void CheckFilesWritten(platform::SystemProbe& probe, door::CheckReport& report);

// Everything a start with this command line would meet, in the order the
// door meets it: where and who, the data files, the configuration, the drop
// file and the caller's line, then the files the door writes.
door::CheckReport CheckDoor(platform::SystemProbe& probe, const door::CommandLine& line);

}  // namespace reading
