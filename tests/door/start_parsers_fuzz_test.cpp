#include <gtest/gtest.h>

#include <random>

#include "door/config_file.h"
#include "door/drop/door32.h"
#include "door/drop/formats.h"
#include "door/port_string.h"
#include "door/start_values.h"

namespace door {
namespace {

// Random bytes, biased towards the characters the parsers look for, so that
// lines, commas, digits and NUL padding all come up often.
std::string RandomInput(std::mt19937& random, std::size_t maxLength) {
  static constexpr char kChars[] = "\r\n\x1a\0,:;=. 0123456789COMNEYGR*-";
  static constexpr std::string_view kFavourites(kChars, sizeof kChars - 1);
  std::uniform_int_distribution<std::size_t> length(0, maxLength);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<std::size_t> favourite(0, kFavourites.size() - 1);
  std::string text(length(random), '\0');
  for (char& c : text) {
    c = byte(random) < 128 ? kFavourites[favourite(random)] : static_cast<char>(byte(random));
  }
  return text;
}

TEST(StartParsersFuzz, AnyBytesGiveAWellFormedRecord) {
  std::mt19937 random(20261212);
  const PortDevices devices = {"STDIO", "", "", ""};
  for (int round = 0; round < 3000; ++round) {
    const std::string input = RandomInput(random, round % 2 == 0 ? 300 : 1800);
    for (const DropRecord& record :
         {ReadPcboardSys(input).value, ReadDorinfoDef(input), ReadCallinfoBbs(input),
          ReadDoorSys(input), ReadChainTxt(input), ReadUbbsSys(input), ReadSfdoorsDat(input)}) {
      ASSERT_EQ(record.DropName.size(), 30u);
      for (const char c : record.DropName)
        ASSERT_TRUE(static_cast<unsigned char>(c) >= 32 && c != 127);
      ASSERT_EQ(record.DropPortSpec.size(), 33u);
    }
    const platform::LineSettings settings = PortLineSettings(input, devices);
    ASSERT_GE(settings.speed, 0);
    ASSERT_TRUE(settings.dataBits >= 5 && settings.dataBits <= 8);
    ASSERT_TRUE(settings.stopBits == 1 || settings.stopBits == 2);
    const Door32Reading door32 = ReadDoor32Sys(input);
    if (door32.fault.empty()) {
      ASSERT_EQ(door32.value.record.DropName.size(), 30u);
      ASSERT_NE(door32.value.line.kind, LineHandoff::Kind::PortString);
    }
    const ConfigValues values = ApplyConfig(ParseConfig(input), 43200);
    ASSERT_TRUE(values.comPort >= 0 && values.comPort <= kHighestPort);
    const DropValues taken =
        ApplyDropRecord(ReadDoorSys(input), values.comPort, 43200, values.sessionEnd, false, false);
    ASSERT_TRUE(taken.local || taken.askName || !taken.callerName.empty());
    ASSERT_GE(PortNumberOf(taken.portSpec), 0);
    ASSERT_LE(PortNumberOf(taken.portSpec), kHighestPort + 1);
  }
}

}  // namespace
}  // namespace door
