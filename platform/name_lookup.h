#pragma once

#include <netdb.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

struct AddressListFree {
  void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddressList = std::unique_ptr<addrinfo, AddressListFree>;

// The resolver to use: getaddrinfo's own signature, so tests can hand in one
// that never answers.
using Resolver = std::function<int(const char*, const char*, const addrinfo*, addrinfo**)>;

struct LookupResult {
  AddressList addresses;  // empty when the lookup failed
  std::string error;      // why, when it failed
};

// The stream addresses of host:port, IPv6 and IPv4 alike, found by the
// deadline (monotonic milliseconds) or not at all. A numeric address is
// taken at once; a name is looked up on a thread of its own, so a resolver
// that does not answer (a dead name server) cannot hold the door past its
// deadline, and a hang-up signal ends the wait too. A lookup given up on
// finishes in the background and frees what it found.
LookupResult LookUpAddress(const std::string& host, const std::string& port, std::int64_t deadline,
                           const Resolver& resolve = ::getaddrinfo);

}  // namespace platform
