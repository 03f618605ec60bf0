// The key decoder: the front of the input is the keyboard's bytes, its back the
// milliseconds before each byte. Every key that comes out is one byte other
// than NUL, or NUL and a scan code; a waiting sequence never waits longer than
// the escape timeout; once the timer has run out nothing waits.
#include "platform/key_decoder.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  platform::KeyDecoder decoder;
  std::int64_t now = 1'000'000;
  const auto drain = [&] {
    while (decoder.HasKey()) {
      const std::string key = decoder.NextKey();
      FUZZ_CHECK((key.size() == 1 && key[0] != '\0') || (key.size() == 2 && key[0] == '\0'));
    }
    FUZZ_CHECK(decoder.NextKey().empty());
  };
  while (input.remaining_bytes() > 0) {
    const std::uint8_t byte = input.ConsumeBytes<std::uint8_t>(1)[0];
    now += input.ConsumeIntegral<std::uint8_t>() % 64;
    decoder.Expire(now);
    decoder.Feed(byte, now);
    drain();
    if (const auto wait = decoder.MillisUntilTimeout(now)) {
      FUZZ_CHECK(*wait >= 0 && *wait <= platform::KeyDecoder::kEscapeTimeoutMillis);
    }
  }
  now += platform::KeyDecoder::kEscapeTimeoutMillis;
  decoder.Expire(now);
  drain();
  FUZZ_CHECK(!decoder.MillisUntilTimeout(now));
  return 0;
}
