#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace bench {

// CPU time of a running process in milliseconds: the scheduler's nanosecond
// count (/proc/PID/schedstat) where the kernel keeps one, else user plus
// system time from /proc/PID/stat, which counts in clock ticks of 10 ms.
// Read twice around a wait, it gives what the wait alone cost, free of the
// start-up and exit that a whole run's figure carries.
inline double CpuMillis(pid_t pid) {
  const std::string base = "/proc/" + std::to_string(pid);
  std::ifstream schedstat(base + "/schedstat");
  double nanos = 0;
  if (schedstat >> nanos) return nanos / 1e6;
  std::ifstream stat(base + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(all.substr(all.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return 1000.0 * static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace bench
