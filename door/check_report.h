#pragma once

#include <string>
#include <string_view>
#include <vector>

// What a start-up check found: one finding a line, each problem on a line of
// its own naming what it is about, why, and what to do.
namespace door {

struct CheckFinding {
  bool problem = false;
  std::string subject;  // the file, device, descriptor or setting
  std::string text;     // what was found, or what is wrong
  std::string remedy;   // for a problem: what to do about it
  bool operator==(const CheckFinding&) const = default;
};

class CheckReport {
 public:
  void Note(std::string_view subject, std::string_view text);
  void Problem(std::string_view subject, std::string_view reason, std::string_view remedy);

  bool ok() const { return problems_ == 0; }
  int problems() const { return problems_; }
  const std::vector<CheckFinding>& findings() const { return findings_; }
  // Every finding as a line, then the verdict.
  std::string Text() const;

 private:
  std::vector<CheckFinding> findings_;
  int problems_ = 0;
};

// "ok      SUBJECT: text" or "PROBLEM SUBJECT: reason. Fix: remedy."; bytes
// that are not printable ASCII are shown as \xNN.
std::string FindingLine(const CheckFinding& finding);

}  // namespace door
