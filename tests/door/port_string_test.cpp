#include "door/port_string.h"

#include <gtest/gtest.h>

namespace door {
namespace {

const std::array<std::string, 4> kDevices = {"/dev/pts/3", "", "STDIO", ""};

platform::LineSettings Settings(std::string device, std::int32_t speed, char parity, int data,
                                int stop, bool options) {
  platform::LineSettings settings;
  settings.device = std::move(device);
  settings.speed = speed;
  settings.parity = parity;
  settings.dataBits = data;
  settings.stopBits = stop;
  settings.ignoreClearToSend = options;
  settings.ignoreDataSetReady = options;
  settings.ignoreCarrierDetect = options;
  settings.reportParityErrors = options;
  return settings;
}

TEST(PortLineSettings, ReadsTheLineSpecification) {
  struct Case {
    const char* portString;
    platform::LineSettings settings;
  } cases[] = {
      {"COM1:2400,N,8,1,CS,DS,CD,PE,DT", Settings("/dev/pts/3", 2400, 'N', 8, 1, true)},
      {"COM2:9600,E,7,1,CS,DS,CD,PE,DT", Settings("/dev/ttyS1", 9600, 'E', 7, 1, true)},
      {"COM3:38400,O,7,2", Settings("STDIO", 38400, 'O', 7, 2, false)},
      {"COM4:19200", Settings("/dev/ttyS3", 19200, 'N', 8, 1, false)},
      {"COM1:38400,CS,DS,CD,PE,DT", Settings("/dev/pts/3", 38400, 'N', 8, 1, true)},
      {"COM1:,N,8,1,CS,DS,CD,PE,DT", Settings("/dev/pts/3", 0, 'N', 8, 1, true)},
      {"COM1:2400,X,9,3", Settings("/dev/pts/3", 2400, 'N', 8, 1, false)},
      {"COM1:2400,n,8,1,cs,ds,cd,pe", Settings("/dev/pts/3", 2400, 'N', 8, 1, true)},
      {"COM5:2400,N,8,1", Settings("", 2400, 'N', 8, 1, false)},
      {"COM", Settings("", 0, 'N', 8, 1, false)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PortLineSettings(c.portString, kDevices), c.settings) << c.portString;
}

TEST(PortLineSettings, TimeoutsWithANumberKeepWaiting) {
  const auto settings = PortLineSettings("COM1:2400,N,8,1,CS500,DS,CD0", kDevices);
  EXPECT_FALSE(settings.ignoreClearToSend);
  EXPECT_TRUE(settings.ignoreDataSetReady);
  EXPECT_FALSE(settings.ignoreCarrierDetect);
}

TEST(PortDevice, MappedOrTheUsualSerialDevice) {
  EXPECT_EQ(PortDevice(kDevices, 1), "/dev/pts/3");
  EXPECT_EQ(PortDevice(kDevices, 2), "/dev/ttyS1");
  EXPECT_EQ(PortDevice(kDevices, 3), "STDIO");
  EXPECT_EQ(PortDevice(kDevices, 0), "");
  EXPECT_EQ(PortDevice(kDevices, 5), "");
  EXPECT_EQ(PortDevice(kDevices, -1), "");
}

TEST(PortNumberOf, TheFourthCharacter) {
  EXPECT_EQ(PortNumberOf("COM2:2400"), 2);
  EXPECT_EQ(PortNumberOf("COM"), 0);
  EXPECT_EQ(PortNumberOf("LOCAL"), 0);
  EXPECT_EQ(PortNumberOf("COM:2400"), 0);
}

}  // namespace
}  // namespace door
