// The configuration file: every text value stays within its line (no CR, LF or
// end-of-file byte), the operator's names hold no control bytes, numbers are
// finite, device paths carry no surrounding blanks, and writing the text
// values back as KEY=value lines reads back the same values (a value may hold
// its own key: SYSOPF=SYSOPF=x is the value SYSOPF=x). The key lines a check
// lists stay within their lines, come in line order, and the last DOORFILE=
// among them holds the value the door takes.
#include "door/config_file.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "fuzz_check.h"

namespace {

std::size_t Index(int port) {
  return static_cast<std::size_t>(port - 1);
}

bool WithinLine(const std::string& value) {
  return value.find_first_of(std::string_view("\r\n\x1a", 3)) == std::string::npos;
}

void WriteBack(std::string& file, std::string_view key, const std::string& value) {
  file += std::string(key) + value + "\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const door::DoorConfig config = door::ParseConfig(fuzz::Bytes(data, size));
  for (const std::string* value :
       {&config.sysopFirst, &config.sysopLast, &config.doorFile, &config.irq, &config.extra}) {
    FUZZ_CHECK(WithinLine(*value));
  }
  for (const std::string* name : {&config.sysopFirst, &config.sysopLast}) {
    FUZZ_CHECK(std::none_of(name->begin(), name->end(), fuzz::IsControl));
  }
  for (const auto& number : {config.maxTime, config.kbTime, config.comPort}) {
    FUZZ_CHECK(!number || std::isfinite(*number));
  }
  for (const std::string& device : config.comDevices) {
    FUZZ_CHECK(WithinLine(device));
    FUZZ_CHECK(device.empty() || (device.front() != ' ' && device.back() != ' '));
  }

  std::string lastDoorFile;
  int lastLine = 0;
  for (const door::ConfigKeyLine& line : door::ConfigKeyLines(fuzz::Bytes(data, size))) {
    FUZZ_CHECK(line.number > lastLine && WithinLine(line.key) && WithinLine(line.value));
    FUZZ_CHECK(!line.key.empty() && line.key.back() == '=');
    lastLine = line.number;
    if (line.known && line.key == "DOORFILE=") lastDoorFile = line.value;
  }
  FUZZ_CHECK(lastDoorFile == config.doorFile);

  std::string file;
  WriteBack(file, "SYSOPF=", config.sysopFirst);
  WriteBack(file, "SYSOPL=", config.sysopLast);
  WriteBack(file, "DOORFILE=", config.doorFile);
  WriteBack(file, "IRQ=", config.irq);
  WriteBack(file, "EXTRA=", config.extra);
  for (int port = 1; port <= door::kHighestPort; ++port) {
    WriteBack(file, "COM" + std::to_string(port) + "=", config.comDevices[Index(port)]);
  }
  const door::DoorConfig again = door::ParseConfig(file);
  FUZZ_CHECK(again.sysopFirst == config.sysopFirst);
  FUZZ_CHECK(again.sysopLast == config.sysopLast);
  FUZZ_CHECK(again.doorFile == config.doorFile);
  FUZZ_CHECK(again.irq == config.irq);
  FUZZ_CHECK(again.extra == config.extra);
  FUZZ_CHECK(again.comDevices == config.comDevices);
  return 0;
}
