#include "door/check_report.h"

#include <cstdio>

namespace door {

namespace {

// Names and values come from files: a control byte must not act on the terminal.
std::string Printable(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127) {
      shown += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  return shown;
}

std::string WithFullStop(std::string text) {
  if (!text.empty() && text.back() != '.') text += '.';
  return text;
}

}  // namespace

void CheckReport::Note(std::string_view subject, std::string_view text) {
  findings_.push_back({false, std::string(subject), std::string(text), {}});
}

void CheckReport::Problem(std::string_view subject, std::string_view reason,
                          std::string_view remedy) {
  findings_.push_back({true, std::string(subject), std::string(reason), std::string(remedy)});
  ++problems_;
}

std::string FindingLine(const CheckFinding& finding) {
  if (!finding.problem)
    return "ok      " + Printable(finding.subject) + ": " + Printable(finding.text);
  return "PROBLEM " + Printable(finding.subject) + ": " + WithFullStop(Printable(finding.text)) +
         " Fix: " + WithFullStop(Printable(finding.remedy));
}

std::string CheckReport::Text() const {
  std::string text;
  for (const CheckFinding& finding : findings_) text += FindingLine(finding) + "\n";
  if (ok()) {
    text += "RESULT  the door would start and serve the caller\n";
  } else {
    text += "RESULT  " + std::to_string(problems_) + (problems_ == 1 ? " problem" : " problems") +
            ": the door would not start or not serve the caller\n";
  }
  return text;
}

}  // namespace door
