#include "reading/card_texts.h"

#include <cstdint>

#include "door/error_report.h"
#include "door/file_names.h"
#include "door/shared_file.h"
#include "reading/card_symbols.h"
#include "reading/door_identity.h"
#include "reading/program_error.h"

namespace reading {
namespace {

constexpr std::string_view kRecordNames[4] = {"name", "description", "upright meaning",
                                              "reversed meaning"};

std::string RecordText(int card, int record) {
  return "the " + std::string(kRecordNames[record]) + " of card " + std::to_string(card);
}

}  // namespace

std::string DecodeCardText(std::string_view packed) {
  std::string out;
  out.reserve(packed.size() * 8 / 6);
  std::uint32_t bits = 0;  // bits not yet cut into codes, lowest |held| bits
  int held = 0;
  for (std::size_t i = 0; i + 1 < packed.size(); i += 2) {
    const auto low = static_cast<unsigned char>(packed[i]);
    const auto high = static_cast<unsigned char>(packed[i + 1]);
    bits = (bits << 16) | (static_cast<std::uint32_t>(high) << 8) | low;
    held += 16;
    while (held >= 6) {
      held -= 6;
      out.push_back(CardSymbolChar(static_cast<int>((bits >> held) & 0x3F)));
    }
    bits &= (1U << held) - 1;
  }
  const auto end = out.find_last_not_of(' ');
  out.erase(end == std::string::npos ? 0 : end + 1);
  return out;
}

door::Parsed<CardStore> ParseCardFile(std::string_view bytes) {
  door::Parsed<CardStore> result;
  CardStore& parsed = result.value;
  std::size_t at = 0;
  for (int card = 1; card <= kCardCount; ++card) {
    for (int record = 0; record < 4; ++record) {
      if (bytes.size() - at < 2) {
        return {.fault = "the file ends early, at " + RecordText(card, record)};
      }
      const auto length = static_cast<std::int16_t>(static_cast<std::uint16_t>(
          static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8));
      at += 2;
      const std::string what = RecordText(card, record);
      if (length < 0) {
        return {.fault = what + " has a negative length (" + std::to_string(length) + ")"};
      }
      if (length % 2 != 0) {
        return {.fault = what + " has an odd length (" + std::to_string(length) + ")"};
      }
      if (static_cast<std::size_t>(length) > bytes.size() - at) {
        return {.fault = what + " runs past the end of the file (length " + std::to_string(length) +
                         ", " + std::to_string(bytes.size() - at) + " bytes left)"};
      }
      std::string packed(bytes.substr(at, length));
      at += length;
      if (record == 0) {
        parsed.cardNames[card] = std::move(packed);
      } else {
        parsed.cardTexts[card][record - 1] = std::move(packed);
      }
    }
  }
  return result;
}

void LoadCardTexts(door::DoorState& door, CardStore& store) {
  if (!door::FileExists(kCardFileName)) {
    ErrorReport(door, ProgramError::DataFileFault,
                "The card text file " + std::string(kCardFileName) + " is missing.");
  }
  const std::string bytes = door::ReadSharedFile(door, kCardFileName, "LoadCardTexts");
  door::Parsed<CardStore> parsed = ParseCardFile(bytes);
  if (!parsed.ok()) {
    ErrorReport(
        door, ProgramError::DataFileFault,
        "The card text file " + std::string(kCardFileName) + " is damaged: " + parsed.fault + ".");
  }
  store = std::move(parsed.value);
}

}  // namespace reading
