#pragma once

#include <termios.h>

#include <string>

// Fatal signals must not leave a terminal in raw mode. The handlers of SIGINT
// and SIGQUIT restore every terminal registered here with async-signal-safe
// calls and then let the signal take its default course. SIGHUP and SIGTERM,
// the board's way of saying the caller has gone, are only noted (and wake any
// poll through a pipe): the door then ends through its carrier check, in its
// normal flow, so nothing it is writing is cut off halfway.
namespace platform {

// Installs the handlers for SIGINT, SIGTERM, SIGHUP and SIGQUIT (once per
// process) and ignores SIGPIPE, so a hung-up line shows as EPIPE instead.
void InstallSignalHandlers();

// Remembers the settings fd had before the door changed them (at most two
// terminals: the console and a line on standard I/O). goodbye, when not null,
// is written to fd after restoring (a static string: the handler cannot build one).
void RememberTerminal(int fd, const termios& saved, const char* goodbye);
void ForgetTerminal(int fd);

// A file (the door's watch socket) that the handlers of SIGINT and SIGQUIT
// remove before the process ends, so that it does not outlive the door;
// relative to the current directory, which the door never changes.
void RemoveOnFatalSignal(const std::string& path);
void ForgetRemoveOnFatalSignal();

// True once SIGHUP or SIGTERM has come; it stays true.
bool HangUpSeen();
// A descriptor that turns readable once SIGHUP or SIGTERM has come (-1 before
// the handlers are installed), for the door's polls to wake up at once.
int HangUpWakeFd();

// True once SIGWINCH has come since the last call.
bool TakeWindowChange();
// True once SIGCONT has come since the last call: the door was stopped, and
// the shell may have put the terminal back into its own mode meanwhile.
bool TakeContinued();

}  // namespace platform
