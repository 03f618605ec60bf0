#include "reading/stats_masks.h"

namespace reading {

std::string NumberThroughMask(std::string_view mask, std::int64_t value) {
  const size_t start = mask.find('#');
  if (start == std::string_view::npos) return std::string(mask);
  size_t end = start;
  while (end < mask.size() && mask[end] == '#') ++end;
  std::string number = std::to_string(value);
  if (number.size() < end - start) number.insert(0, end - start - number.size(), ' ');
  return std::string(mask.substr(0, start)) + number + std::string(mask.substr(end));
}

std::string TextThroughMask(std::string_view mask, std::string_view text) {
  const size_t start = mask.find('\\');
  const size_t end = start == std::string_view::npos ? start : mask.find('\\', start + 1);
  if (end == std::string_view::npos) return std::string(mask);
  const size_t width = end - start + 1;
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  return std::string(mask.substr(0, start)) + field + std::string(mask.substr(end + 1));
}

}  // namespace reading
