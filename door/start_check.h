#pragma once

#include "door/check_report.h"
#include "door/command_line.h"
#include "platform/system_probe.h"

// The door kit's part of `veilcard --check`: what DoorInit would make of the
// same command line in this directory (the configuration, the drop file, the
// caller's line), found with the door's own readers and start-up rules but
// without opening the line or writing anything.
namespace door {

// Who runs the check, where, and whether the directory takes new files.
void CheckWhereAndWho(platform::SystemProbe& probe, CheckReport& report);

// What the start would do; true when it is a start at the keyboard (LOCAL,
// NONE, ?), false for a caller on a line.
bool CheckStart(platform::SystemProbe& probe, const CommandLine& line, CheckReport& report);

// A file the door appends to or rewrites: whether this user may write it, or
// create it when it is not there yet. what says what the file is for.
void CheckWritable(platform::SystemProbe& probe, const std::string& name, std::string_view what,
                   CheckReport& report);

// "mode 0644, owner bob": for messages about permissions.
std::string OwnerText(const platform::PathFacts& facts);

}  // namespace door
