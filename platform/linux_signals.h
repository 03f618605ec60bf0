#pragma once

#include <termios.h>

// Fatal signals must not leave a terminal in raw mode. The handlers restore
// every terminal registered here with async-signal-safe calls and then let the
// signal take its default course. SIGHUP while a remote line is open is only
// noted: the door then ends through its carrier check.
namespace platform {

// Installs the handlers for SIGINT, SIGTERM, SIGHUP and SIGQUIT (once per
// process) and ignores SIGPIPE, so a hung-up line shows as EPIPE instead.
void InstallSignalHandlers();

// Remembers the settings fd had before the door changed them (at most two
// terminals: the console and a line on standard I/O). goodbye, when not null,
// is written to fd after restoring (a static string: the handler cannot build one).
void RememberTerminal(int fd, const termios& saved, const char* goodbye);
void ForgetTerminal(int fd);

// While set, SIGHUP counts as the far end of the line hanging up.
void SetHangUpEndsLine(bool lineOpen);
bool HangUpSeen();
void ClearHangUp();

// True once SIGWINCH has come since the last call.
bool TakeWindowChange();
// True once SIGCONT has come since the last call: the door was stopped, and
// the shell may have put the terminal back into its own mode meanwhile.
bool TakeContinued();

}  // namespace platform
