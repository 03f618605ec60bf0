#include "platform/test_platform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/file_access.h"

namespace platform {

namespace {

constexpr std::int64_t kAtOnce = std::numeric_limits<std::int64_t>::min();
// Waits in a row without any input delivered before the test is declared hung.
constexpr int kMaxIdleWaits = 1'000'000;

}  // namespace

TestPlatform::TestPlatform() {
  wallBaseMillis_ = nowMillis_;
}

void TestPlatform::QueueLocalKey(std::string_view key, std::optional<std::int64_t> atMillis) {
  localKeys_.push_back({atMillis.value_or(kAtOnce), std::string{key}});
}

void TestPlatform::QueueLocalKeys(std::string_view text, std::optional<std::int64_t> atMillis) {
  for (const char c : text) QueueLocalKey(std::string_view{&c, 1}, atMillis);
}

void TestPlatform::QueueLineBytes(std::string_view bytes, std::optional<std::int64_t> atMillis) {
  for (const char c : bytes) lineBytes_.push_back({atMillis.value_or(kAtOnce), std::string(1, c)});
}

void TestPlatform::SetClock(double secondsSinceMidnight, std::string date) {
  wallBaseSeconds_ = secondsSinceMidnight;
  wallBaseMillis_ = nowMillis_;
  date_ = std::move(date);
}

void TestPlatform::Advance(std::int64_t millis) {
  nowMillis_ += std::max<std::int64_t>(0, millis);
  UpdateCarrier();
}

void TestPlatform::LocalPrint(std::string_view text) {
  localOutput += text;
  screen.Print(text);
}

void TestPlatform::VideoWrite(int row, int col, std::string_view text, int attribute) {
  videoWrites.push_back({row, col, std::string{text}, attribute});
  screen.VideoWrite(row, col, text, attribute);
}

void TestPlatform::ClearWholeScreen() {
  ++clearWholeScreenCalls;
  screen.ClearAll();
}

std::string TestPlatform::ReadLocalKey() {
  if (localKeys_.empty() || localKeys_.front().atMillis > nowMillis_) return "";
  std::string key = std::move(localKeys_.front().value);
  localKeys_.pop_front();
  idleMillis_ = idleWaits_ = 0;
  return key;
}

std::string TestPlatform::WaitLocalKey() {
  if (HangUpSignalled()) return "";
  if (localKeys_.empty() && hangUpAt_) {
    nowMillis_ = std::max(nowMillis_, *hangUpAt_);
    return "";
  }
  if (localKeys_.empty()) throw NothingToWaitFor("TestPlatform: WaitLocalKey with no key queued");
  nowMillis_ = std::max(nowMillis_, localKeys_.front().atMillis);
  UpdateCarrier();
  return ReadLocalKey();
}

bool TestPlatform::OpenLine(const LineSettings& settings) {
  ++openLineCalls;
  lastLineSettings = settings;
  Advance(openLineMillis);
  lineOpen_ = openLineResult_;
  if (!lineOpen_) lastFault_ = openLineFault_;
  return lineOpen_;
}

void TestPlatform::CloseLine() {
  ++closeLineCalls;
  lineOpen_ = false;
}

void TestPlatform::LineSend(std::string_view bytes) {
  UpdateCarrier();
  if (!lineOpen_ || !carrier_) return;
  if (carrierBytesLeft_) {
    bytes = bytes.substr(0, std::min(bytes.size(), *carrierBytesLeft_));
    *carrierBytesLeft_ -= bytes.size();
  }
  if (lineStalled_) return;
  if (readingBytesLeft_ && bytes.size() > *readingBytesLeft_) {
    lineOutput += bytes.substr(0, *readingBytesLeft_);
    *readingBytesLeft_ = 0;
    if (lineSendDeadline > nowMillis_) nowMillis_ = lineSendDeadline;
    lineStalled_ = lineSendDeadline > 0;
    return;
  }
  if (readingBytesLeft_) *readingBytesLeft_ -= bytes.size();
  lineOutput += bytes;
  UpdateCarrier();
}

void TestPlatform::SetLineSendDeadline(std::int64_t monotonicMillis) {
  lineSendDeadline = monotonicMillis;
}

int TestPlatform::LineReadByte() {
  if (!lineOpen_ || lineBytes_.empty() || lineBytes_.front().atMillis > nowMillis_) return -1;
  const auto byte = static_cast<unsigned char>(lineBytes_.front().value[0]);
  lineBytes_.pop_front();
  idleMillis_ = idleWaits_ = 0;
  return byte;
}

bool TestPlatform::LineCarrier() {
  UpdateCarrier();
  return lineOpen_ && carrier_;
}

void TestPlatform::UpdateCarrier() {
  if (carrierDropAt_ && nowMillis_ >= *carrierDropAt_) carrier_ = false;
  if (carrierBytesLeft_ && *carrierBytesLeft_ == 0) carrier_ = false;
}

PortStatus TestPlatform::QueryPort(const std::string& device) {
  const auto it = ports_.find(device);
  return it == ports_.end() ? PortStatus{} : it->second;
}

double TestPlatform::SecondsSinceMidnight() {
  const double seconds =
      wallBaseSeconds_ + static_cast<double>(nowMillis_ - wallBaseMillis_) / 1000.0;
  return std::fmod(seconds, 86400.0);
}

std::string TestPlatform::TimeText() {
  const long long total = std::llround(SecondsSinceMidnight()) % 86400;
  char text[16];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                total % 60);
  return text;
}

bool TestPlatform::InputReady() const {
  return (!localKeys_.empty() && localKeys_.front().atMillis <= nowMillis_) ||
         (lineOpen_ && !lineBytes_.empty() && lineBytes_.front().atMillis <= nowMillis_);
}

std::optional<std::int64_t> TestPlatform::NextEvent() const {
  std::optional<std::int64_t> next;
  const auto consider = [&](std::int64_t at) {
    if (at > nowMillis_ && (!next || at < *next)) next = at;
  };
  if (!localKeys_.empty()) consider(localKeys_.front().atMillis);
  if (lineOpen_ && !lineBytes_.empty()) consider(lineBytes_.front().atMillis);
  if (lineOpen_ && carrier_ && carrierDropAt_) consider(*carrierDropAt_);
  if (hangUpAt_) consider(*hangUpAt_);
  return next;
}

void TestPlatform::WaitForInput(std::int64_t maxMillis) {
  ++waitCalls;
  if (++idleWaits_ > kMaxIdleWaits)
    throw NothingToWaitFor("TestPlatform: the door keeps waiting and no input comes");
  UpdateCarrier();
  if (InputReady() || (lineOpen_ && !carrier_) || HangUpSignalled()) return;
  std::int64_t step = std::max<std::int64_t>(0, maxMillis);
  if (const auto next = NextEvent()) step = std::min(step, *next - nowMillis_);
  if (step > idleBudgetMillis_ - idleMillis_)
    throw NothingToWaitFor("TestPlatform: waited past the idle budget with nothing scripted");
  idleMillis_ += step;
  Advance(step);
}

void TestPlatform::Sleep(std::int64_t millis) {
  sleeps.push_back(millis);
  Advance(millis);
}

bool TestPlatform::TakeOpenFailure(const std::string& path) {
  const auto it = failOpens_.find(path);
  if (it == failOpens_.end() || it->second.count <= 0) return false;
  --it->second.count;
  lastFault_ = it->second.fault;
  return true;
}

std::optional<std::string> TestPlatform::ReadFile(const std::string& path) {
  if (TakeOpenFailure(path)) return std::nullopt;
  return ReadWholeFile(path, lastFault_);
}

bool TestPlatform::AppendFile(const std::string& path, std::string_view bytes) {
  if (TakeOpenFailure(path)) return false;
  if (!AppendWholeFile(path, bytes, lastFault_)) return false;
  appendedPaths.push_back(path);
  return true;
}

}  // namespace platform
