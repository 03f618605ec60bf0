#include "reading/locate.h"

#include "door/terminal.h"

namespace reading {

void Locate(door::DoorState& door, int row, int col, int colour) {
  door::ColorPrint(door, colour, 0, door::AnsiLocate(door, row, col));
}

}  // namespace reading
