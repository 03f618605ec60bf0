#include "reading/locate.h"

namespace reading {

void Locate(door::DoorState& door, int row, int col, door::Attribute colour) {
  door::ColorPrint(door, colour, door::Newline::No, door::AnsiLocate(door, row, col));
}

}  // namespace reading
