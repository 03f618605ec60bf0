#pragma once

#include <string>
#include <string_view>

#include "door/door_state.h"
#include "door/output.h"

// The line editor every answer of the caller goes through.
namespace door {

// What one call of the line editor takes and how it echoes. The door asks in
// four forms, each with a maker below; a call may set the fields one by one:
//
//   LineInput(door, InputOptions::Answer("Y", "YNyn"));
//   LineInput(door, {.maxLength = 30, .promptText = "Your name: "});
struct InputOptions {
  // The most characters the answer holds.
  int maxLength = 1;
  // The line runs to column 76 and ends by itself when full; the words after
  // its last blank carry into the next call (maxLength is not used).
  bool wordWrap = false;
  // Typed keys are shown; when false only the mask is, and stacked answers are
  // not taken.
  bool echo = true;
  char mask = 0;  // shown for each key when echo is false; 0: nothing
  // Enter ends the answer; when false a full answer ends by itself.
  bool endOnEnter = true;
  // A CR LF follows the ending key's echo.
  bool lineEnd = true;
  Attribute promptColour = Colour::LightGrey;
  Attribute inputColour = Colour::LightGrey;
  // What Enter alone gives, shown with the cursor on its start.
  std::string_view defaultText = {};
  // The only characters taken; empty: every printable one.
  std::string_view allowedChars = {};
  std::string_view promptText = {};

  // Up to maxLength characters, ended by Enter; CR CR LF echoed.
  static InputOptions Line(int maxLength) { return {.maxLength = maxLength}; }
  // One character and Enter; Enter alone gives the default.
  static InputOptions Answer(std::string_view defaultText = {},
                             std::string_view allowedChars = {}) {
    return {.defaultText = defaultText, .allowedChars = allowedChars};
  }
  // As Answer, without the line end: only the CR is echoed.
  static InputOptions Key(std::string_view defaultText, std::string_view allowedChars) {
    return {.lineEnd = false, .defaultText = defaultText, .allowedChars = allowedChars};
  }
  // Free text word-wrapped to column 76.
  static InputOptions WrappedLine() { return {.wordWrap = true}; }
  // A pause: any printable key or Enter ends it at once, nothing is echoed.
  static InputOptions AnyKey() {
    return {.echo = false, .endOnEnter = false, .lineEnd = false, .inputColour = Colour::Black};
  }
};

// The line editor. Text after ";" is kept as stacked answers for the next
// prompts; a prompt with allowedChars takes the next stacked answer only when
// all of it is allowed, and otherwise drops them all and asks the caller. F8
// on the local keyboard ends the door with DoorExit(0).
std::string LineInput(DoorState& door, const InputOptions& options);

}  // namespace door
