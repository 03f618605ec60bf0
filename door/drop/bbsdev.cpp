#include "door/drop/bbsdev.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/cp437.h"

namespace door {

namespace {

constexpr std::size_t kLines = 19;
// Minutes for a call the board does not end: the most the record holds;
// MAXTIME= caps them as it caps every drop file's.
constexpr long kNoLogoffMinutes = std::numeric_limits<std::int16_t>::max();

using Lines = std::vector<std::string_view>;

std::string LineFault(std::size_t number, std::string_view what) {
  return "line " + std::to_string(number) + ": " + std::string(what);
}

// Length of the UTF-8 character starting at text[at]; 0 when it is not sound
// (a stray continuation byte, a cut-off or overlong form, a surrogate, beyond U+10FFFF).
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  return length;
}

// Splits the file into lines, or says which line breaks the rules.
Parsed<Lines> SplitLines(std::string_view bytes) {
  Parsed<Lines> split;
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    split.fault = LineFault(1, "the file starts with a byte-order mark");
    return split;
  }
  std::size_t number = 1, start = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const char c = bytes[at];
    if (c == '\n' || (c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n')) {
      split.value.push_back(bytes.substr(start, at - start));
      at += c == '\n' ? 1 : 2;
      start = at;
      ++number;
      continue;
    }
    if (c == '\r') {
      split.fault = LineFault(number, "a CR that does not end the line");
      return split;
    }
    const std::size_t length = Utf8Length(bytes, at);
    if (length == 0) {
      split.fault = LineFault(number, "not valid UTF-8");
      return split;
    }
    at += length;
  }
  if (start < bytes.size()) split.value.push_back(bytes.substr(start));
  return split;
}

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A decimal number of at most max; nullopt for anything else.
std::optional<long> Unsigned(std::string_view text, long max) {
  if (!AllDigits(text)) return std::nullopt;
  long value = 0;
  for (const char c : text) {
    value = value * 10 + (c - '0');
    if (value > max) return std::nullopt;
  }
  return value;
}

bool YesNo(std::string_view text) {
  return text == "Y" || text == "N";
}

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// The version must be 1.minor.
std::string VersionFault(std::string_view version) {
  const std::size_t dot = version.find('.');
  if (dot == std::string_view::npos || !AllDigits(version.substr(0, dot)) ||
      !AllDigits(version.substr(dot + 1))) {
    return LineFault(1, "version \"" + std::string(version) + "\" is not a version number");
  }
  const std::string_view major = version.substr(0, dot);
  if (major.find_first_not_of('0') == std::string_view::npos ||
      major.substr(major.find_first_not_of('0')) != "1") {
    return LineFault(1, "version " + std::string(version) + " is not a 1.x version");
  }
  return {};
}

// The caller's line from lines 2 and 3.
Parsed<LineHandoff> LineOf(std::string_view type, std::string_view parameters) {
  Parsed<LineHandoff> line;
  const std::string kind = LowerCase(type);
  const bool descriptorKind = kind == "socket" || kind == "serial";
  if (kind == "local" || kind == "stdio") {
    line.value.kind =
        kind == "local" ? LineHandoff::Kind::PortString : LineHandoff::Kind::StandardIo;
    if (!parameters.empty())
      line.fault = LineFault(3, "parameters \"" + std::string(parameters) + "\" given for " + kind);
  } else if (descriptorKind) {
    const std::optional<long> descriptor = Unsigned(parameters, std::numeric_limits<int>::max());
    if (!descriptor) {
      line.fault =
          LineFault(3, kind == "socket"
                           ? "socket \"" + std::string(parameters) + "\" is not a descriptor number"
                           : "serial parameters \"" + std::string(parameters) +
                                 "\" name no descriptor the door can use");
      return line;
    }
    line.value.kind =
        kind == "socket" ? LineHandoff::Kind::Socket : LineHandoff::Kind::SerialHandle;
    line.value.descriptor = static_cast<int>(*descriptor);
    line.value.origin = "line 3 " + kind + " " + std::to_string(*descriptor);
  } else if (kind == "winserial" || kind == "uart" || kind == "fossil") {
    line.fault = LineFault(2, "communications type " + kind + " cannot be served on this machine");
  } else {
    line.fault = LineFault(2, "communications type \"" + std::string(type) + "\" is not known");
  }
  return line;
}

std::string PortTextOf(const LineHandoff& line) {
  switch (line.kind) {
    case LineHandoff::Kind::PortString:
      return "LOCAL";
    case LineHandoff::Kind::StandardIo:
      return "STDIO";
    case LineHandoff::Kind::Socket:
      return "SOCKET:" + std::to_string(line.descriptor);
    default:
      return "HANDLE:" + std::to_string(line.descriptor);
  }
}

// The fields the door does not use, checked so that a broken file is told
// before the caller is dropped for a reason nobody sees.
std::string OtherFieldsFault(const Lines& lines) {
  struct Required {
    std::size_t number;
    const char* what;
  };
  for (const Required field :
       {Required{5, "the user key"}, Required{12, "the character set"},
        Required{13, "the language"}, Required{14, "the board software"},
        Required{15, "the board's name"}, Required{16, "the sysop's alias"}}) {
    if (lines[field.number - 1].empty())
      return LineFault(field.number, std::string(field.what) + " is empty");
  }
  for (const std::size_t number : {std::size_t{6}, std::size_t{7}}) {
    const std::optional<long> size = Unsigned(lines[number - 1], 65535);
    if (!size || *size < 1)
      return LineFault(number,
                       "screen size \"" + std::string(lines[number - 1]) + "\" is not 1-65535");
  }
  for (const std::size_t number : {std::size_t{8}, std::size_t{9}, std::size_t{19}}) {
    if (!YesNo(lines[number - 1]))
      return LineFault(number, "\"" + std::string(lines[number - 1]) + "\" is not Y or N");
  }
  const std::string_view access = lines[16];
  if (access != "sysop" && access != "cosysop" && !AllDigits(access))
    return LineFault(
        17, "access level \"" + std::string(access) + "\" is not a number, sysop or cosysop");
  if (!AllDigits(lines[17]))
    return LineFault(18, "node \"" + std::string(lines[17]) + "\" is not a number");
  return {};
}

// Minutes from now to the logoff time, rounded down; none once it has passed.
Parsed<long> MinutesLeft(std::string_view logoff, std::int64_t now) {
  Parsed<long> minutes;
  if (logoff.empty()) {
    minutes.value = kNoLogoffMinutes;
    return minutes;
  }
  const std::optional<std::int64_t> deadline = UtcSecondsOf(logoff);
  if (!deadline) {
    minutes.fault =
        LineFault(11, "logoff time \"" + std::string(logoff) + "\" is not YYYY-MM-DDTHH:MM:SSZ");
    return minutes;
  }
  const std::int64_t left = std::max<std::int64_t>(*deadline - now, 0) / 60;
  minutes.value = static_cast<long>(std::min<std::int64_t>(left, kNoLogoffMinutes));
  return minutes;
}

// The alias in code page 437: each character the code page has becomes its
// byte, any other becomes '?'.
std::string Cp437Name(std::string_view utf8) {
  std::string name;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t length = std::max<std::size_t>(Utf8Length(utf8, at), 1);
    const std::string_view character = utf8.substr(at, length);
    at += length;
    if (length == 1) {
      name += character;
      continue;
    }
    char byte = '?';
    for (int code = 128; code < 256; ++code) {
      if (platform::Cp437Glyph(static_cast<unsigned char>(code)) == character) {
        byte = static_cast<char>(code);
        break;
      }
    }
    name += byte;
  }
  return name;
}

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

}  // namespace

std::optional<std::int64_t> UtcSecondsOf(std::string_view text) {
  constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:ddZ";
  if (text.size() != kShape.size()) return std::nullopt;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
  }
  const auto number = [&](std::size_t at, std::size_t length) {
    return *Unsigned(text.substr(at, length), 9999);
  };
  const long year = number(0, 4), month = number(5, 2), day = number(8, 2);
  const long hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
  constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return std::nullopt;
  if (month == 2 && day == 29 && !leap) return std::nullopt;
  if (hour > 23 || minute > 59 || second > 60) return std::nullopt;
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
         hour * 3600 + minute * 60 + second;
}

BbsdevReading ReadBbsdevDrp(std::string_view bytes, std::int64_t nowUnixSeconds) {
  BbsdevReading reading;
  const Parsed<Lines> split = SplitLines(bytes);
  if (!split.ok()) {
    reading.fault = split.fault;
    return reading;
  }
  const Lines& lines = split.value;
  if (lines.empty()) {
    reading.fault = LineFault(1, "missing: the file is empty");
    return reading;
  }
  if (std::string fault = VersionFault(lines[0]); !fault.empty()) {
    reading.fault = fault;
    return reading;
  }
  if (lines.size() < kLines) {
    reading.fault =
        LineFault(lines.size() + 1, "missing: the file has " + std::to_string(lines.size()) +
                                        " lines of the 19 it needs");
    return reading;
  }
  const Parsed<LineHandoff> line = LineOf(lines[1], lines[2]);
  if (!line.ok()) {
    reading.fault = line.fault;
    return reading;
  }
  if (lines[3].empty()) {
    reading.fault = LineFault(4, "the user's alias is empty");
    return reading;
  }
  if (std::string fault = OtherFieldsFault(lines); !fault.empty()) {
    reading.fault = fault;
    return reading;
  }
  const Parsed<long> minutes = MinutesLeft(lines[10], nowUnixSeconds);
  if (!minutes.ok()) {
    reading.fault = minutes.fault;
    return reading;
  }
  BbsdevCall& call = reading.value;
  call.line = line.value;
  call.charset = CharsetOfIanaName(lines[11]);
  call.record = MakeDropRecord(Cp437Name(lines[3]), lines[7], minutes.value, PortTextOf(call.line));
  return reading;
}

}  // namespace door
