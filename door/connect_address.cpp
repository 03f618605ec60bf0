#include "door/connect_address.h"

#include <algorithm>

namespace door {

namespace {

constexpr long kHighestPort = 65535;

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string PortProblem(std::string_view port) {
  if (port.empty()) return "has no port";
  if (!AllDigits(port)) return {};
  const auto first = port.find_first_not_of('0');
  const std::string_view digits =
      first == std::string_view::npos ? std::string_view() : port.substr(first);
  if (digits.empty()) return "has port 0";
  if (digits.size() > 5 || std::stol(std::string(digits)) > kHighestPort)
    return "has a port past 65535";
  return {};
}

std::string HostProblem(std::string_view host) {
  if (host.empty()) return "has no host";
  const bool bracketed = host.front() == '[';
  if (bracketed && (host.size() < 3 || host.back() != ']')) return "has unmatched brackets";
  const std::string_view inside = bracketed ? host.substr(1, host.size() - 2) : host;
  if (inside.find_first_of("[]") != std::string_view::npos) return "has unmatched brackets";
  return {};
}

}  // namespace

std::string ConnectAddressProblem(std::string_view address) {
  const auto colon = address.rfind(':');
  if (colon == std::string_view::npos || address.back() == ']') return "has no port";
  if (std::string problem = HostProblem(address.substr(0, colon)); !problem.empty()) return problem;
  return PortProblem(address.substr(colon + 1));
}

}  // namespace door
