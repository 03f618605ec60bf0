#include "door/port_string.h"

#include <gtest/gtest.h>

namespace door {
namespace {

const PortDevices kDevices = [] {
  PortDevices devices = {"/dev/pts/3", "", "STDIO", ""};
  devices[9] = "/dev/pts/10";
  return devices;
}();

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
      {"COM2:9600,E,7,1,CS,DS,CD,PE,DT", Settings("STDIO", 9600, 'E', 7, 1, true)},
      {"COM3:38400,O,7,2", Settings("STDIO", 38400, 'O', 7, 2, false)},
      {"COM4:19200", Settings("STDIO", 19200, 'N', 8, 1, false)},
      {"COM10:2400,N,8,1", Settings("/dev/pts/10", 2400, 'N', 8, 1, false)},
      {"COM100:2400,N,8,1", Settings("", 2400, 'N', 8, 1, false)},
      {"COM1:38400,CS,DS,CD,PE,DT", Settings("/dev/pts/3", 38400, 'N', 8, 1, true)},
      {"COM1:,N,8,1,CS,DS,CD,PE,DT", Settings("/dev/pts/3", 0, 'N', 8, 1, true)},
      {"COM1:2400,X,9,3", Settings("/dev/pts/3", 2400, 'N', 8, 1, false)},
      {"COM1:2400,n,8,1,cs,ds,cd,pe", Settings("/dev/pts/3", 2400, 'N', 8, 1, true)},
      {"COM0:2400,N,8,1", Settings("", 2400, 'N', 8, 1, false)},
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

// A port without a COMn= key is the door's standard input and output.
TEST(PortDevice, MappedOrStandardIo) {
  EXPECT_EQ(PortDevice(kDevices, 1), "/dev/pts/3");
  EXPECT_EQ(PortDevice(kDevices, 2), "STDIO");
  EXPECT_EQ(PortDevice(kDevices, 3), "STDIO");
  EXPECT_EQ(PortDevice(kDevices, 10), "/dev/pts/10");
  EXPECT_EQ(PortDevice(kDevices, 99), "STDIO");
  EXPECT_EQ(PortDevice(kDevices, 0), "");
  EXPECT_EQ(PortDevice(kDevices, 100), "");
  EXPECT_EQ(PortDevice(kDevices, -1), "");
}

TEST(PortNumberOf, TheWholeNumberFromTheFourthCharacter) {
  struct Case {
    const char* portSpec;
    int port;
  } cases[] = {
      {"COM2:2400", 2}, {"COM10:2400", 10}, {"COM99:", 99},
      {"COM05:", 5},    {"COM123:", 100},   {"COM99999999999:", 100},
      {"COM", 0},       {"LOCAL", 0},       {"COM:2400", 0},
      {"COM0:", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PortNumberOf(c.portSpec), c.port) << c.portSpec;
}

TEST(IsLocalPort, OnlyPortZero) {
  struct Case {
    const char* portSpec;
    bool local;
  } cases[] = {
      {"COM0:", true},       {"COM00:2400", true},      {"COM0", true},
      {"COM10:2400", false}, {"COM1:2400,COM0", false}, {"XCOM0:", false},
      {"COM:0", false},      {"LOCAL", false},          {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsLocalPort(c.portSpec), c.local) << c.portSpec;
}

TEST(WithPortNumber, ReplacesTheWholeNumber) {
  EXPECT_EQ(WithPortNumber("COM1:2400,N,8,1", 12), "COM12:2400,N,8,1");
  EXPECT_EQ(WithPortNumber("COM10:2400", 2), "COM2:2400");
  EXPECT_EQ(WithPortNumber("COMX:2400", 3), "COM3:2400");
  EXPECT_EQ(WithPortNumber("COM", 3), "COM");
}

// The rewritten text reads back as the new port, whatever stood at the 4th character.
TEST(WithPortNumber, ReadsBackAsTheNewPort) {
  struct Case {
    const char* portSpec;
    const char* rewritten;
  } cases[] = {
      {"COM:2400", "COM3:2400"}, {"COM,2400", "COM3,2400"},    {"COMX5:2400", "COM3:2400"},
      {"COOM4M0:0", "COO3M0:0"}, {"COM 12:2400", "COM3:2400"}, {"COM1 2400", "COM3 2400"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithPortNumber(c.portSpec, 3), c.rewritten) << c.portSpec;
    EXPECT_EQ(PortNumberOf(WithPortNumber(c.portSpec, 3)), 3) << c.portSpec;
  }
}

}  // namespace
}  // namespace door
