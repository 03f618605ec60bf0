// The --connect address: every address is judged without a fault, and one
// that passes has a colon after a non-empty host, a port that is not empty,
// brackets only around the whole host, and a port in digits from 1 to 65535
// (a port of other characters is left to the resolver as a service name).
#include "door/connect_address.h"

#include <algorithm>
#include <string>

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view address = fuzz::Bytes(data, size);
  const std::string problem = door::ConnectAddressProblem(address);
  if (!problem.empty()) return 0;
  const auto colon = address.rfind(':');
  FUZZ_CHECK(colon != std::string_view::npos && colon > 0 && colon + 1 < address.size());
  const std::string_view host = address.substr(0, colon);
  const std::string_view port = address.substr(colon + 1);
  const auto brackets =
      std::count_if(host.begin(), host.end(), [](char c) { return c == '[' || c == ']'; });
  FUZZ_CHECK(brackets == 0 ||
             (brackets == 2 && host.front() == '[' && host.back() == ']' && host.size() > 2));
  if (std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    const auto first = port.find_first_not_of('0');
    FUZZ_CHECK(first != std::string_view::npos && port.size() - first <= 5);
    const long number = std::stol(std::string(port.substr(first)));
    FUZZ_CHECK(number >= 1 && number <= 65535);
  }
  return 0;
}
