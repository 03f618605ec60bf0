#include "door/get_key.h"

#include "door/caller_line.h"
#include "door/session_watch.h"

namespace door {

std::string GetKey(DoorState& door) {
  CheckTime(door);
  CheckCarrier(door);
  // A byte from the line wins; a local key pressed at the same moment stays in
  // the keyboard queue for the next poll instead of being lost. Line bytes are
  // single-byte keys, so nothing a caller sends can become a local extended key;
  // NUL and the bytes of terminal escape sequences are dropped.
  if (!door.LocalMode) {
    const int byte = CallerReadByte(door);
    if (byte > 0 &&
        door.lineKeys.Accept(static_cast<unsigned char>(byte), door.io.MonotonicMillis())) {
      return std::string(1, static_cast<char>(byte));
    }
  }
  return door.io.ReadLocalKey();
}

}  // namespace door
