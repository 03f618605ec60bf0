#include "door/connect_address.h"

#include <gtest/gtest.h>

namespace door {
namespace {

TEST(ConnectAddress, SaysWhatMakesAnAddressImpossible) {
  struct Case {
    const char* address;
    const char* problem;
  } cases[] = {
      {"127.0.0.1:4000", ""},
      {"bbs.example.org:23", ""},
      {"[::1]:4000", ""},
      {"::1:4000", ""},  // the last colon ends the host
      {"localhost:telnet", ""},
      {"127.0.0.1:65535", ""},
      {"127.0.0.1:00023", ""},
      {"127.0.0.1", "has no port"},
      {"127.0.0.1:", "has no port"},
      {"[::1]", "has no port"},
      {":4000", "has no host"},
      {"127.0.0.1:0", "has port 0"},
      {"127.0.0.1:000", "has port 0"},
      {"127.0.0.1:65536", "has a port past 65535"},
      {"127.0.0.1:216608", "has a port past 65535"},
      {"127.0.0.1:99999999999999999999", "has a port past 65535"},
      {"[::1:4000", "has unmatched brackets"},
      {"::1]:4000", "has unmatched brackets"},
      {"[]:4000", "has unmatched brackets"},
      {"[[::1]]:4000", "has unmatched brackets"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConnectAddressProblem(c.address), c.problem) << c.address;
  }
}

}  // namespace
}  // namespace door
