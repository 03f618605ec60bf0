#include "door/error_report.h"

#include <fstream>
#include <sstream>
#include <type_traits>
#include <variant>

#include "door_fixture.h"
#include "support/test_support.h"

namespace door {
namespace {

class ErrorReportTest : public DoorTest {
 protected:
  static std::string LogText() { return support::ReadFile("AUGURY.ERR"); }
};

// A note that lets the door go on.
struct Note {};

// A kit error, the program's own exit code, or a note.
struct MessageCase {
  std::variant<KitError, int, Note> error;
  const char* text;
  const char* message;
  std::optional<int> exitCode;
};

const MessageCase kMessages[] = {
    {KitError::FileSharingTimeout, "PrintFile SUB.",
     "Error #1 occured within the PrintFile SUB.\r\n      * File sharing timeout error.", 1},
    {KitError::DropFileNotFound, "PCBOARD.SYS",
     "Error #2 occured within the DoorInfo FN.\r\n      * PCBOARD.SYS not found.", 2},
    {KitError::OutOfTime, "14:05:09/12-10-1992 * JOHN SMITH",
     "Error #3 occured within the CheckTime SUB.\r\n"
     "      * 14:05:09/12-10-1992 * JOHN SMITH ran out of time.",
     3},
    {KitError::ConfigNotFound, "AUGURY.CFG",
     "Error #4 occured within the DoorInit SUB.\r\n      * AUGURY.CFG file not found.", 4},
    {KitError::HelpNotFound, "AUGURY.HLP",
     "Error #5 occured within the Help SUB.\r\n      * AUGURY.HLP file not found.", 5},
    {KitError::DoorFileNotDeclared, "ignored",
     "Error #6 occured within the DoorInit SUB.\r\n      * DOORFILE variable not declared in .CFG!",
     6},
    {KitError::CarrierLost, "14:05:09/12-10-1992 JOHN SMITH",
     "14:05:09/12-10-1992 JOHN SMITH has dropped carrier!", 7},
    {KitError::DisplayFileNotFound, "AUGURY.SCR",
     "Error #8 occured within the PrintFile SUB.\r\n      * AUGURY.SCR was not found.", 8},
    {9, "AUGURY.OVL is damaged.", "AUGURY.OVL is damaged.", 9},
    {10, "AUGURY.STS cannot be written.", "AUGURY.STS cannot be written.", 10},
    {Note{}, "Just a note.", "Just a note.", std::nullopt},
};

TEST_F(ErrorReportTest, EveryCodeShowsAndLogsItsMessageAndEndsWithItsNumber) {
  std::string log;
  for (const auto& c : kMessages) {
    SCOPED_TRACE(c.message);
    ClearRecords();
    io.OpenLine({});
    if (const auto* kitError = std::get_if<KitError>(&c.error)) {
      EXPECT_EQ(ErrorMessage(*kitError, c.text), c.message);
    }
    EXPECT_EQ(ExitCodeOf([&] {
                std::visit(
                    [&](auto error) {
                      if constexpr (std::is_same_v<decltype(error), Note>) {
                        NoteError(door, c.text);
                      } else {
                        ErrorReport(door, error, c.text);
                      }
                    },
                    c.error);
              }),
              c.exitCode);
    const std::string entry = std::string(c.message) + "\r\n";
    EXPECT_EQ(io.localOutput, entry);
    EXPECT_EQ(io.lineOutput, "");  // nothing goes to the caller
    EXPECT_EQ(io.LineIsOpen(), !c.exitCode.has_value());
    log += entry;
    EXPECT_EQ(LogText(), log);  // appended, never overwritten
  }
}

TEST_F(ErrorReportTest, ALogThatCannotBeWrittenStillShowsTheMessageAndEndsTheDoor) {
  io.FailOpens("AUGURY.ERR", 1);
  EXPECT_EQ(ExitCodeOf([&] { ErrorReport(door, KitError::DisplayFileNotFound, "AUGURY.SCR"); }), 8);
  const std::string message =
      "Error #8 occured within the PrintFile SUB.\r\n      * AUGURY.SCR was not found.\r\n";
  EXPECT_EQ(io.localOutput.substr(0, message.size()), message);
  EXPECT_NE(io.localOutput.find("AUGURY.ERR could not be written"), std::string::npos);
  EXPECT_EQ(LogText(), "");
}

TEST_F(ErrorReportTest, AnExistingLogInAnotherCaseIsAppendedTo) {
  support::WriteFile("augury.err", "old\r\n");
  EXPECT_EQ(ExitCodeOf([&] { ErrorReport(door, KitError::CarrierLost, "x"); }), 7);
  EXPECT_EQ(support::ReadFile("augury.err"), "old\r\nx has dropped carrier!\r\n");
}

TEST_F(ErrorReportTest, AnOpenFailureNamesTheFileAndTheReasonOnItsSecondLine) {
  EXPECT_EQ(
      ExitCodeOf([&] { OpenErrorReport(door, "DoorInfo FN.", "DOOR.SYS", "Permission denied"); }),
      1);
  const std::string entry =
      "Error #1 occured within the DoorInfo FN.\r\n      * DOOR.SYS: Permission denied.\r\n";
  EXPECT_EQ(io.localOutput, entry);
  EXPECT_EQ(LogText(), entry);
  EXPECT_EQ(io.standardError, "");  // the operator's console shows it
}

TEST_F(ErrorReportTest, WithNoLocalConsoleTheReportAlsoGoesToStandardError) {
  io.consoleShown = false;
  EXPECT_EQ(ExitCodeOf([&] { ErrorReport(door, 10, "Cannot create AUGURY.STS: Read-only."); }), 10);
  EXPECT_EQ(io.standardError, "Cannot create AUGURY.STS: Read-only.\n");
  EXPECT_EQ(LogText(), "Cannot create AUGURY.STS: Read-only.\r\n");
  io.standardError.clear();
  EXPECT_EQ(ExitCodeOf([&] { ErrorReport(door, KitError::DropFileNotFound, "DOOR.SYS"); }), 2);
  EXPECT_EQ(io.standardError,
            "Error #2 occured within the DoorInfo FN.\n      * DOOR.SYS not found.\n");
}

TEST_F(ErrorReportTest, ALogThatCannotBeWrittenSendsTheReportAndItsOwnFailureToStandardError) {
  io.FailOpens("AUGURY.ERR", 1, platform::TestPlatform::DeniedFault());
  EXPECT_EQ(ExitCodeOf([&] { ErrorReport(door, KitError::ConfigNotFound, "VEILCARD.CFG"); }), 4);
  const std::string failure = "(the error log AUGURY.ERR could not be written: Permission denied)";
  EXPECT_NE(io.localOutput.find(failure), std::string::npos);
  EXPECT_EQ(io.standardError,
            "Error #4 occured within the DoorInit SUB.\n      * VEILCARD.CFG file not found.\n" +
                failure + "\n");
}

TEST_F(ErrorReportTest, OutsideTheDoorDirectoryNoLogIsCreatedButAnExistingOneIsAppendedTo) {
  EXPECT_EQ(ExitCodeOf([&] { ErrorReportOutsideDoorDirectory(door, 9, "AUGURY.OVL is missing."); }),
            9);
  EXPECT_EQ(io.localOutput, "AUGURY.OVL is missing.\r\n");
  EXPECT_FALSE(std::filesystem::exists("AUGURY.ERR"));
  support::WriteFile("AUGURY.ERR", "old\r\n");
  EXPECT_EQ(ExitCodeOf([&] { ErrorReportOutsideDoorDirectory(door, 9, "AUGURY.OVL is missing."); }),
            9);
  EXPECT_EQ(LogText(), "old\r\nAUGURY.OVL is missing.\r\n");
}

}  // namespace
}  // namespace door
