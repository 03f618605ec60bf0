#include "platform/linux_clock.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

namespace {

timespec Now(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return now;
}

// Local calendar time of the wall clock rounded to the nearest second.
tm RoundedLocalTime() {
  const timespec now = Now(CLOCK_REALTIME);
  const time_t seconds = now.tv_sec + (now.tv_nsec >= 500'000'000 ? 1 : 0);
  tm local{};
  localtime_r(&seconds, &local);
  return local;
}

std::string Format(const char* format, int a, int b, int c) {
  char text[32];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

}  // namespace

double LinuxSecondsSinceMidnight() {
  const timespec now = Now(CLOCK_REALTIME);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(now.tv_nsec) / 1e9;
}

std::string LinuxDateText() {
  const tm local = RoundedLocalTime();
  return Format("%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
}

std::string LinuxTimeText() {
  const tm local = RoundedLocalTime();
  return Format("%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
}

std::int64_t LinuxMonotonicMillis() {
  const timespec now = Now(CLOCK_MONOTONIC);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

std::uint64_t SplitMix64(std::uint64_t value) {
  value += 0x9e3779b97f4a7c15ULL;
  value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
  value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
  return value ^ (value >> 31);
}

std::uint64_t LinuxFreshSeed(std::uint64_t& counter) {
  const timespec now = Now(CLOCK_REALTIME);
  const std::uint64_t nanos = static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000ULL +
                              static_cast<std::uint64_t>(now.tv_nsec);
  const std::uint64_t pid = static_cast<std::uint64_t>(getpid());
  ++counter;
  return SplitMix64(nanos ^ SplitMix64(counter) ^ (pid << 40));
}

}  // namespace platform
