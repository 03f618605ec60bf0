#include "door/start_values.h"

#include <gtest/gtest.h>

namespace door {
namespace {

constexpr std::int32_t kStart = 43200;

TEST(ApplyConfig, TimesPortAndOperatorName) {
  struct Case {
    const char* config;
    ConfigValues values;
  } cases[] = {
      {"", {0, 300, 0, " "}},
      {"MAXTIME=30\nKBTIME=2.5\nSYSOPF=ann\nSYSOPL=lee\n", {kStart + 1800, 150, 0, "ANN LEE"}},
      {"MAXTIME=0\n", {0, 300, 0, " "}},
      {"COMPORT=2\n", {0, 300, 2, " "}},
      {"COMPORT=10\n", {0, 300, 10, " "}},
      {"COMPORT=99\n", {0, 300, 99, " "}},
      {"COMPORT=99.4\n", {0, 300, 99, " "}},
      {"COMPORT=100\n", {0, 300, 0, " "}},
      {"COMPORT=-3\n", {0, 300, 0, " "}},
      {"COMPORT=0\n", {0, 300, 0, " "}},
      {"COMPORT=1e300\n", {0, 300, 0, " "}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ApplyConfig(ParseConfig(c.config), kStart), c.values) << c.config;
}

DropValues Values(const char* name, bool ask, bool ansi, std::int32_t left, const char* portSpec,
                  bool local) {
  return {name, ask, ansi, {kStart + left, left}, portSpec, local};
}

TEST(ApplyDropRecord, EveryBranch) {
  struct Case {
    const char* what;
    DropRecord record;
    int comPort;
    bool handedOver;
    bool fromCommandLine;
    DropValues values;
  } cases[] = {
      {"a named caller on COM1", MakeDropRecord(" ann lee ", "Y", 45, "COM1:2400,N,8,1"), 0, false,
       false, Values("ANN LEE", false, true, 2700, "COM1:2400,N,8,1", false)},
      {"no colour", MakeDropRecord("ann", "N", 45, "COM1:2400"), 0, false, false,
       Values("ANN", false, false, 2700, "COM1:2400", false)},
      {"the name is asked", MakeDropRecord("*", "Y", 30, "COM1:2400"), 0, false, false,
       Values("", true, true, 1800, "COM1:2400", false)},
      {"a star inside the name", MakeDropRecord("ann*", "Y", 30, "COM1:2400"), 0, false, false,
       Values("", true, true, 1800, "COM1:2400", false)},
      {"no name at all", MakeDropRecord("", "Y", 30, "COM1:2400"), 0, false, false,
       Values("", true, true, 1800, "COM1:2400", false)},
      {"COMPORT= rewrites", MakeDropRecord("ann", "Y", 45, "COM1:2400"), 2, false, false,
       Values("ANN", false, true, 2700, "COM2:2400", false)},
      {"COMPORT= rewrites port 10 whole", MakeDropRecord("ann", "Y", 45, "COM10:2400"), 3, false,
       false, Values("ANN", false, true, 2700, "COM3:2400", false)},
      {"COMPORT= to port 12", MakeDropRecord("ann", "Y", 45, "COM1:2400"), 12, false, false,
       Values("ANN", false, true, 2700, "COM12:2400", false)},
      {"COMPORT= the same port", MakeDropRecord("ann", "Y", 45, "COM10:2400"), 10, false, false,
       Values("ANN", false, true, 2700, "COM10:2400", false)},
      {"COMPORT= on a port text without a number", MakeDropRecord("ann", "Y", 45, "COM:2400"), 3,
       false, false, Values("ANN", false, true, 2700, "COM3:2400", false)},
      {"COMPORT= where a letter and digits stand", MakeDropRecord("ann", "Y", 45, "COMX5:2400"), 3,
       false, false, Values("ANN", false, true, 2700, "COM3:2400", false)},
      {"COMPORT= on a short port text", MakeDropRecord("ann", "Y", 45, "COM"), 2, false, false,
       Values("ANN", false, true, 2700, "COM", false)},
      {"local", MakeDropRecord("ann", "Y", 45, "COM0:"), 2, false, false,
       Values("ANN", false, true, 2700, "LOCAL", true)},
      {"COMPORT= leaves a descriptor alone", MakeDropRecord("ann", "Y", 45, "SOCKET:5"), 2, true,
       false, Values("ANN", false, true, 2700, "SOCKET:5", false)},
      {"a command-line line beats LOCAL", MakeDropRecord("ann", "Y", 45, "COM0:"), 2, true, true,
       Values("ANN", false, true, 2700, "LOCAL", false)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApplyDropRecord(c.record, c.comPort, kStart, 0, c.handedOver, c.fromCommandLine),
              c.values)
        << c.what;
  }
}

TEST(ApplyDropRecord, MaxTimeCapsTheDropFilesTime) {
  const DropRecord record = MakeDropRecord("ann", "Y", 45, "COM1:2400");
  EXPECT_EQ(ApplyDropRecord(record, 0, kStart, kStart + 1800, false, false).times,
            (SessionTimes{kStart + 1800, 1800}));
  EXPECT_EQ(ApplyDropRecord(record, 0, kStart, kStart + 3600, false, false).times,
            (SessionTimes{kStart + 2700, 2700}));
}

}  // namespace
}  // namespace door
