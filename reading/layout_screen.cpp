#include "reading/layout_screen.h"

#include <algorithm>

#include "door/output.h"
#include "door/text.h"
#include "door/text_file.h"
#include "reading/door_identity.h"
#include "reading/locate.h"
#include "reading/session_state.h"

namespace reading {

using door::Colour;
using door::Newline;

namespace {

constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kShade = "\xB0\xB0\xB0\xB0\xB0";  // ░░░░░
constexpr std::string_view kBoxLeft = "\xBD ";               // ╜
constexpr std::string_view kBoxRight = " \xD3";              // ╙
// Every position mark of a picture line and the blank field, in replacing order.
constexpr std::string_view kMarks[] = {"  S  ", "  1  ", "  2  ", "  3  ", "  4  ", "  5  ",
                                       "  6  ", "  7  ", "  8  ", "  9  ", "  0  ", "     "};

std::string ShadeMarks(std::string line) {
  for (std::string_view mark : kMarks) {
    for (size_t at = line.find(mark); at != std::string::npos; at = line.find(mark, at)) {
      line.replace(at, mark.size(), kShade);
      at += kShade.size();
    }
  }
  return line;
}

}  // namespace

bool SkipsShadedPictures(const LayoutDefinition& layout) {
  return layout.title.find("Celtic") != std::string::npos;
}

void ShowLayoutScreen(door::DoorState& door, SessionState& session) {
  const LayoutDefinition& layout = session.layout;
  const bool colour = session.cardsInAnsi;
  door::ClearScreen(door);
  if (colour) {
    Locate(door, 1, 1, Colour::Black);
    door::PrintFile(door, door::FileDisplay::ClearedContinuous, std::string(kScreenFileName));
    Locate(door, 1, 1, Colour::Black);
    door::ColorPrint(door, Colour::Yellow, Newline::Yes, door::UpperCase(session.question));
    const int boxLength =
        static_cast<int>(kBoxLeft.size() + layout.title.size() + kBoxRight.size());
    Locate(door, 2, std::max(1, (52 - boxLength) / 2), Colour::Black);
    door::ColorPrint(door, Colour::LightRed, Newline::No, kBoxLeft);
    door::ColorPrint(door, Colour::White, Newline::No, layout.title);
    door::ColorPrint(door, Colour::LightRed, Newline::No, kBoxRight);
  }
  if (!colour || SkipsShadedPictures(layout)) return;
  for (int i = 1; i <= layout.positionCount && i < static_cast<int>(layout.pictureLines.size());
       ++i) {
    door::ColorPrint(door, Colour::Black, Newline::Yes,
                     layout.gridPrefix + ShadeMarks(layout.pictureLines[i]) + std::string(kReset));
  }
}

}  // namespace reading
