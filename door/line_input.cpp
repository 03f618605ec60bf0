#include <algorithm>
#include <cstdlib>

#include "door/door_exit.h"
#include "door/input.h"
#include "door/session_watch.h"
#include "door/terminal.h"

namespace door {

namespace {

constexpr std::string_view kF8 = std::string_view("\0\x42", 2);
constexpr int kNoNewlineMode = 9876;

// How one call of LineInput behaves, worked out from its arguments.
struct InputRules {
  int maxLength = 0;
  bool wordWrap = false;
  bool limited = false;
  bool endOnEnter = false;
  bool newlineAfter = false;
  std::string defaultText;
  std::string mask;  // echoed for each key of an unlimited call; empty: nothing
  int promptColour = 7;
  int inputColour = 7;
  std::string_view allowedChars;  // empty: every key
};

InputRules RulesFor(DoorState& door, int maxLength, int mode, std::string_view defaultText) {
  InputRules rules;
  rules.maxLength = maxLength;
  if (maxLength == 0) {
    // Word wrap fills the line up to column 76; a cursor far right still gets one place.
    rules.maxLength = std::max(1, 77 - door.io.CursorCol());
    rules.wordWrap = true;
  }
  rules.limited = rules.maxLength > 0;
  rules.endOnEnter = mode == 0;
  rules.newlineAfter = mode >= 0;
  if (mode == kNoNewlineMode) {
    rules.endOnEnter = true;
    rules.newlineAfter = false;
  }
  if (rules.wordWrap) {
    rules.endOnEnter = false;
    rules.newlineAfter = true;
  }
  rules.defaultText = defaultText;
  if (!rules.limited && !rules.defaultText.empty()) {
    rules.mask = rules.defaultText.substr(0, 1);
    rules.defaultText.clear();
  }
  return rules;
}

// A prompt with a set of allowed keys takes the next stacked answer only when
// every character of it is in the set; otherwise the stacked answers were meant
// for other prompts, and all of them are dropped so the caller answers here by
// hand. This keeps answers and their CR separators together: an answer is
// never typed in part, and a CR never accepts a default in its place.
void FilterTypeAhead(std::string& typeAhead, std::string_view allowedChars) {
  if (allowedChars.empty() || typeAhead.empty()) return;
  const std::string_view answer = std::string_view(typeAhead).substr(0, typeAhead.find('\r'));
  if (answer.find_first_not_of(allowedChars) != std::string_view::npos) typeAhead.clear();
}

// Sets the current colour from an attribute, as ColorPrint does with ANSI on.
void TakeColour(DoorState& door, int attribute) {
  if (attribute == -1) return;
  door.CurFore = (attribute & 15) + 16 * (attribute / 128);
  door.CurBack = (attribute / 16) & 7;
}

// The next key from the type-ahead buffer, or from a poll; blocks between polls
// until a key may be waiting or the session watch is due.
std::string NextKey(DoorState& door, std::string_view allowedChars) {
  FilterTypeAhead(door.typeAhead, allowedChars);
  if (!door.typeAhead.empty()) {
    std::string key = door.typeAhead.substr(0, 1);
    door.typeAhead.erase(0, 1);
    return key;
  }
  CheckCarrier(door);
  std::string key = GetKey(door);
  if (key.empty()) door.io.WaitForInput(WatchWaitMillis(door));
  return key;
}

// Stacked answers: the text after the first ";" goes to the type-ahead buffer,
// one answer per ";", each ended by CR.
void StackAnswers(DoorState& door, std::string& line) {
  const size_t first = line.find(';');
  if (first == std::string::npos) return;
  door.typeAhead += line.substr(first + 1) + ";";
  for (char& c : door.typeAhead) {
    if (c == ';') c = '\r';
  }
  line.erase(first);
}

// What one key does to the line being edited; true when it ends the line.
bool ApplyKey(DoorState& door, const InputRules& rules, const std::string& key, std::string& line,
              std::string& lastKey) {
  if (key == "\b") {
    if (!line.empty()) {
      line.pop_back();
      ColorPrint(door, rules.promptColour, 0, Rubout);
    }
    return false;
  }
  if (key == "\r") {
    lastKey = Cr;
    return true;
  }
  const auto c = static_cast<unsigned char>(key[0]);
  if (key.size() != 1 || c <= 31 || c >= 127) return false;
  if (!rules.allowedChars.empty() && rules.allowedChars.find(key[0]) == std::string_view::npos) {
    return false;
  }
  const auto most = static_cast<size_t>(std::abs(static_cast<long long>(rules.maxLength)));
  line += key;
  if (line.size() == most && !rules.endOnEnter) {
    lastKey = key;
    return true;
  }
  if (line.size() == most + 1 && rules.endOnEnter) {
    line.pop_back();
    return false;
  }
  if (rules.limited) {
    ColorPrint(door, rules.inputColour, 0, key);
  } else if (!rules.mask.empty() && line.size() < most) {
    // The key that fills an unlimited line waits for Enter unshown, mask or not.
    ColorPrint(door, rules.inputColour, 0, rules.mask);
  }
  return false;
}

// Shows the end of the line: the default taken, a word carried over, or the
// ending key and line end.
void EndLine(DoorState& door, const InputRules& rules, std::string& line,
             const std::string& lastKey) {
  if (line.empty() && !rules.defaultText.empty()) {
    line = rules.defaultText;
    ColorPrint(door, rules.inputColour, 0, line);
  } else if (rules.wordWrap && line.size() == static_cast<size_t>(rules.maxLength)) {
    const size_t blank = line.rfind(' ');
    if (blank == std::string::npos) {
      ColorPrint(door, rules.promptColour, 0, CrLf);
      return;
    }
    door.typeAhead = line.substr(blank + 1);
    std::string erase;
    for (size_t i = 0; i < door.typeAhead.size(); ++i) erase += Rubout;
    line.erase(blank);
    ColorPrint(door, rules.promptColour, 1, erase);
  } else {
    std::string echo = (!rules.endOnEnter && !rules.limited) ? "" : lastKey;
    if (rules.newlineAfter) echo += CrLf;
    ColorPrint(door, rules.inputColour, 0, echo);
  }
}

}  // namespace

std::string LineInput(DoorState& door, int promptColour, int maxLength, int mode,
                      std::string_view defaultText, int inputColour, std::string_view allowedChars,
                      std::string_view promptText) {
  door.io.GiveTimeSlice();
  if (!door.AnsiMode) promptColour = 7;
  TakeColour(door, promptColour);
  InputRules rules = RulesFor(door, maxLength, mode, defaultText);
  rules.promptColour = promptColour;
  rules.inputColour = inputColour;
  rules.allowedChars = allowedChars;
  if (!rules.limited) door.typeAhead.clear();

  ColorPrint(door, promptColour, 0, promptText);
  if (!rules.defaultText.empty()) {
    ColorPrint(door, inputColour, 0,
               rules.defaultText + std::string(rules.defaultText.size(), '\b'));
  }
  door.IdleDeadline = ClockNow(door) + door.IdleLimit;
  door.bellInterval = 60;

  std::string line;
  std::string lastKey;  // the key that ended the line
  for (;;) {
    if (!rules.limited) door.typeAhead.clear();
    const std::string key = NextKey(door, allowedChars);
    if (key == kF8) DoorExit(door, 0);
    if (key.empty()) continue;
    door.IdleDeadline = ClockNow(door) + door.IdleLimit;
    if (ApplyKey(door, rules, key, line, lastKey)) break;
  }
  EndLine(door, rules, line, lastKey);
  if (!rules.wordWrap) StackAnswers(door, line);
  return line;
}

int LastInstr(std::string_view text, std::string_view pattern) {
  if (pattern.empty() || pattern.size() > text.size()) return 0;
  const size_t found = text.rfind(pattern);
  return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

}  // namespace door
