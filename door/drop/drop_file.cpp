#include "door/drop/drop_file.h"

#include <string>
#include <utility>

#include "door/drop/bbsdev.h"
#include "door/drop/door32.h"
#include "door/drop/formats.h"
#include "door/text.h"

namespace door {

namespace {

struct FormatName {
  DropFormat format;
  std::string_view first;
  std::string_view second;  // also needed when not empty
};

constexpr FormatName kFormatNames[] = {
    {DropFormat::PcboardSys, "PCBOARD.SYS", ""},   {DropFormat::DorinfoDef, "DORINFO", ".DEF"},
    {DropFormat::CallinfoBbs, "CALLINFO.BBS", ""}, {DropFormat::DoorSys, "DOOR.SYS", ""},
    {DropFormat::ChainTxt, "CHAIN.TXT", ""},       {DropFormat::UbbsSys, "UBBS.SYS", ""},
    {DropFormat::SfdoorsDat, "SFDOORS.DAT", ""},   {DropFormat::Door32Sys, "DOOR32.SYS", ""},
    {DropFormat::BbsdevDrp, "BBSDEV.DRP", ""},
};

}  // namespace

DropFormat DropFormatOf(std::string_view name) {
  const std::string upper = UpperCase(name);
  for (const FormatName& candidate : kFormatNames) {
    if (upper.find(candidate.first) == std::string::npos) continue;
    if (candidate.second.empty() || upper.find(candidate.second) != std::string::npos) {
      return candidate.format;
    }
  }
  return DropFormat::Direct;
}

Parsed<DropRecord> ReadDropFile(DropFormat format, std::string_view bytes,
                                std::int64_t nowUnixSeconds) {
  switch (format) {
    case DropFormat::PcboardSys:
      return ReadPcboardSys(bytes);
    case DropFormat::DorinfoDef:
      return {ReadDorinfoDef(bytes)};
    case DropFormat::CallinfoBbs:
      return {ReadCallinfoBbs(bytes)};
    case DropFormat::DoorSys:
      return {ReadDoorSys(bytes)};
    case DropFormat::ChainTxt:
      return {ReadChainTxt(bytes)};
    case DropFormat::UbbsSys:
      return {ReadUbbsSys(bytes)};
    case DropFormat::SfdoorsDat:
      return {ReadSfdoorsDat(bytes)};
    case DropFormat::Door32Sys: {
      Door32Reading reading = ReadDoor32Sys(bytes);
      return {std::move(reading.value.record), std::move(reading.fault)};
    }
    case DropFormat::BbsdevDrp: {
      BbsdevReading reading = ReadBbsdevDrp(bytes, nowUnixSeconds);
      return {std::move(reading.value.record), std::move(reading.fault)};
    }
    case DropFormat::Direct:
      break;
  }
  return {.fault = "no drop-file format has this name"};
}

}  // namespace door
