#include "door/config_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/test_support.h"

namespace door {
namespace {

TEST(ParseConfig, ReadsEveryKeyAsWritten) {
  const DoorConfig config = ParseConfig(
      "; Veilcard\r\nSYSOPF= Ann\r\nSYSOPL=Lee \r\nDOORFILE=/bbs/node1/door.sys\r\nMAXTIME=30\r\n"
      "KBTIME=2.5\r\nCOMPORT=2\r\nIRQ=4\r\nEXTRA=  Welcome, seekers  \r\n"
      "COM1=/dev/pts/7\r\nCOM2= STDIO \r\n");
  EXPECT_EQ(config.sysopFirst, " Ann");
  EXPECT_EQ(config.sysopLast, "Lee ");
  EXPECT_EQ(config.doorFile, "/bbs/node1/door.sys");
  EXPECT_EQ(config.maxTime, 30);
  EXPECT_EQ(config.kbTime, 2.5);
  EXPECT_EQ(config.comPort, 2);
  EXPECT_EQ(config.irq, "4");
  EXPECT_EQ(config.extra, "  Welcome, seekers  ");
  EXPECT_EQ(config.comDevices[0], "/dev/pts/7");
  EXPECT_EQ(config.comDevices[1], "STDIO");
  EXPECT_EQ(config.comDevices[2], "");
}

TEST(ParseConfig, PortKeysFromCom1ToCom99) {
  const DoorConfig config = ParseConfig(
      "COM1=/dev/ttyS0\nCOM10=/dev/pts/10\nCOM99= STDIO\nCOM0=/dev/a\nCOM100=/dev/b\n"
      "COM01=/dev/c\nCOM1X=/dev/d\ncom2=/dev/e\nCOMPORT=3\n");
  PortDevices devices{};
  devices[0] = "/dev/ttyS0";
  devices[9] = "/dev/pts/10";
  devices[98] = "STDIO";
  EXPECT_EQ(config.comDevices, devices);
  EXPECT_EQ(config.comPort, 3);
}

TEST(ParseConfig, ReadsTheLineKeys) {
  const DoorConfig config = ParseConfig("TELNET=NO\r\nCHARSET=UTF8\r\nCONSOLE=NO\r\n");
  EXPECT_EQ(config.telnet, "NO");
  EXPECT_EQ(config.charset, "UTF8");
  EXPECT_EQ(config.console, "NO");
  EXPECT_EQ(ParseConfig("SYSOPF=Ann\r\n").telnet, "");
}

TEST(ParseConfig, KeysCountOnlyInColumnOneAndUpperCase) {
  const DoorConfig config = ParseConfig(
      "maxtime=30\n MAXTIME=40\n;MAXTIME=50\nSysopF=Ann\nDOORFILE =x\nKBTIME\n\x1aMAXTIME=60\n");
  EXPECT_EQ(config, DoorConfig{});
}

TEST(ParseConfig, LastLineWinsAndEveryLineEndingCounts) {
  const DoorConfig config =
      ParseConfig("MAXTIME=30\rMAXTIME=10\nDOORFILE=DOOR.SYS\r\nDOORFILE=\r\nKBTIME=x\n");
  EXPECT_EQ(config.maxTime, 10);
  EXPECT_EQ(config.doorFile, "");
  EXPECT_EQ(config.kbTime, 0);
}

// The value is everything after the key's own "=": a copy of the key inside it
// stays, and removing one copy never re-forms another.
TEST(ParseConfig, ValueIsAllAfterTheKeysEqualsSign) {
  EXPECT_EQ(ParseConfig("DOORFILE=C:\\DOORFILE=X\\DOOR.SYS").doorFile, "C:\\DOORFILE=X\\DOOR.SYS");
  EXPECT_EQ(ParseConfig("SYSOPF=SYSOSYSOPF=PF=x").sysopFirst, "SYSOSYSOPF=PF=x");
  EXPECT_EQ(ParseConfig("EXTRA=").extra, "");
  EXPECT_EQ(ParseConfig("EXTRA=a=b").extra, "a=b");
}

// The operator's name may become a caller's name: it loses control bytes as
// names from drop files do, and keeps every other byte.
TEST(ParseConfig, OperatorNamesLoseControlBytes) {
  const DoorConfig config = ParseConfig(
      "SYSOPF=\x1b[2J\aSam\x7f\r\nSYSOPL= L\x01\x82"
      "e\r\n");
  EXPECT_EQ(config.sysopFirst, "[2JSam");
  EXPECT_EQ(config.sysopLast,
            " L\x82"
            "e");
}

class ConfigSearch : public ::testing::Test {
 protected:
  void Touch(const std::string& name) { support::WriteFile(directory_ / name, "x"); }
  std::string First() { return FirstConfigFile(directory_.string()); }
  support::TempDir temp_{"veilcard-cfg"};
  std::filesystem::path directory_ = temp_.path();
};

TEST_F(ConfigSearch, NoneFoundIsEmpty) {
  Touch("door.sys");
  Touch("cfg");
  Touch(".cfg");
  std::filesystem::create_directory(directory_ / "A.CFG");
  EXPECT_EQ(First(), "");
}

TEST_F(ConfigSearch, FirstInSortedOrderInAnyCase) {
  Touch("veilcard.cfg");
  Touch("VEILCARD.CFG");
  Touch("augury.Cfg");
  EXPECT_EQ(First(), (directory_ / "VEILCARD.CFG").string());
  std::filesystem::remove(directory_ / "VEILCARD.CFG");
  EXPECT_EQ(First(), (directory_ / "augury.Cfg").string());
}

}  // namespace
}  // namespace door
