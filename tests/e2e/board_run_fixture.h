#pragma once

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "door_files.h"
#include "loopback_listener.h"
#include "pty_harness.h"

// A board's node directory with the sample files, and the ways a board hands
// its caller to the door: the caller's socket inherited as a descriptor, or a
// connect-back port the door dials. The console is the board's terminal.
namespace e2e {

inline constexpr int kDoorSocket = 5;  // the descriptor number the door inherits

// A DOOR32.SYS for ANN LEE with the comm type and handle given.
inline std::string Door32Sys(int commType, int handle) {
  return std::to_string(commType) + "\r\n" + std::to_string(handle) +
         "\r\n38400\r\nCrystal Cave BBS\r\n17\r\nAnn Lee\r\nSeer\r\n20\r\n60\r\n1\r\n1\r\n";
}

class BoardRunTest : public ::testing::Test {
 protected:
  explicit BoardRunTest(const char* tempName) : temp_(tempName) { CopySampleFiles(dir_); }
  ~BoardRunTest() override {
    if (boardSide_ >= 0) ::close(boardSide_);
  }

  // A door in the node directory with no line pty: its caller comes on a
  // socket or on its console.
  PtySession::Options Options(std::vector<std::pair<int, int>> inherit = {},
                              std::vector<std::string> env = {}) const {
    PtySession::Options options;
    options.withLine = false;
    options.workDir = dir_.string();
    options.inherit = std::move(inherit);
    options.env = std::move(env);
    return options;
  }

  // Starts door_, noting the console's mode just before.
  void Launch(const std::string& program, const std::vector<std::string>& args) {
    consoleBefore_ = door_->ConsoleMode();
    ASSERT_TRUE(door_->Start(program, args));
  }

  // A caller connected to the board's port: the door inherits the board's end
  // as descriptor kDoorSocket, the test is the caller at the other end, and
  // the board keeps no copy open once the door has started.
  void StartOnSocket(const std::string& program, const std::vector<std::string>& args,
                     std::vector<std::string> env = {}) {
    const auto [caller, boardSide] = board_.ConnectCaller();
    ASSERT_GE(boardSide, 0);
    boardSide_ = boardSide;
    door_.emplace(Options({{boardSide, kDoorSocket}}, std::move(env)));
    door_->UseLineDescriptor(caller);
    ASSERT_NO_FATAL_FAILURE(Launch(program, args));
    ::close(boardSide_);
    boardSide_ = -1;
  }

  // A board with a connect-back port: the door is started with --connect to
  // it, and the connection the board accepts is the caller's side.
  void StartConnectingBack(const std::string& program, std::vector<std::string> args) {
    door_.emplace(Options());
    args.insert(args.end(), {"--connect", board_.Address()});
    ASSERT_NO_FATAL_FAILURE(Launch(program, args));
    const int relay = board_.Accept();
    ASSERT_GE(relay, 0);
    door_->UseLineDescriptor(relay);
  }

  support::TempDir temp_;
  std::filesystem::path dir_ = temp_.path();
  Listener board_;
  std::optional<PtySession> door_;
  termios consoleBefore_{};

 private:
  int boardSide_ = -1;
};

}  // namespace e2e
