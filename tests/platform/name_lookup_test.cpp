#include "platform/name_lookup.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/linux_clock.h"

namespace platform {
namespace {

std::string FirstAddress(const LookupResult& result) {
  char text[INET6_ADDRSTRLEN] = "";
  const addrinfo& first = *result.addresses;
  const void* raw =
      first.ai_family == AF_INET6
          ? static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(first.ai_addr)->sin6_addr)
          : static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(first.ai_addr)->sin_addr);
  inet_ntop(first.ai_family, raw, text, sizeof text);
  return text;
}

TEST(NameLookup, NumericAddressesAndLocalNamesResolveToStreams) {
  const std::int64_t deadline = LinuxMonotonicMillis() + 5000;
  struct Case {
    const char* host;
    const char* anyOf[2];
  } cases[] = {
      {"127.0.0.1", {"127.0.0.1", "127.0.0.1"}},
      {"::1", {"::1", "::1"}},
      {"localhost", {"127.0.0.1", "::1"}},
  };
  for (const Case& c : cases) {
    const LookupResult result = LookUpAddress(c.host, "2323", deadline);
    ASSERT_TRUE(result.addresses) << c.host << ": " << result.error;
    EXPECT_EQ(result.addresses->ai_socktype, SOCK_STREAM) << c.host;
    const std::string found = FirstAddress(result);
    EXPECT_TRUE(found == c.anyOf[0] || found == c.anyOf[1]) << c.host << " gave " << found;
  }
}

TEST(NameLookup, AFailedLookupSaysWhy) {
  const auto noSuchName = [](const char*, const char*, const addrinfo*, addrinfo**) {
    return EAI_NONAME;
  };
  const LookupResult result =
      LookUpAddress("nowhere.invalid", "23", LinuxMonotonicMillis() + 5000, noSuchName);
  EXPECT_FALSE(result.addresses);
  EXPECT_EQ(result.error, gai_strerror(EAI_NONAME));
}

// A name server that never answers: the lookup gives up at its deadline, and
// the abandoned lookup still finishes cleanly once the resolver returns.
TEST(NameLookup, AResolverThatNeverAnswersCannotHoldTheDoorPastItsDeadline) {
  int release[2];
  ASSERT_EQ(pipe(release), 0);
  auto finished = std::make_shared<std::atomic<bool>>(false);
  const auto silent = [&release, finished](const char*, const char*, const addrinfo* hints,
                                           addrinfo**) {
    if (hints->ai_flags & AI_NUMERICHOST) return EAI_NONAME;
    char byte;
    while (read(release[0], &byte, 1) < 0 && errno == EINTR) {
    }
    finished->store(true);
    return EAI_AGAIN;
  };
  const LookupResult result =
      LookUpAddress("bbs.example", "23", LinuxMonotonicMillis() + 150, silent);
  EXPECT_FALSE(result.addresses);
  EXPECT_EQ(result.error, "the name took too long to look up");
  EXPECT_FALSE(finished->load()) << "the lookup was waited for to its end";

  ASSERT_EQ(write(release[1], "x", 1), 1);
  for (int wait = 0; wait < 500 && !finished->load(); ++wait) usleep(10'000);
  EXPECT_TRUE(finished->load());
  close(release[0]);
  close(release[1]);
}

}  // namespace
}  // namespace platform
