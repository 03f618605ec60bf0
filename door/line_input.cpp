#include "door/line_input.h"

#include <algorithm>

#include "door/door_exit.h"
#include "door/get_key.h"
#include "door/output.h"
#include "door/session_watch.h"

namespace door {

namespace {

constexpr std::string_view kF8 = std::string_view("\0\x42", 2);

// How one call of LineInput behaves: its options as the cursor and the
// caller's terminal settle them.
struct InputRules {
  std::size_t maxLength = 1;
  bool wordWrap = false;
  bool echo = true;
  bool endOnEnter = true;
  bool newlineAfter = true;
  std::string defaultText;
  std::string mask;  // echoed for each key of a call without echo; empty: nothing
  Attribute promptColour = Colour::LightGrey;
  Attribute inputColour = Colour::LightGrey;
  std::string_view allowedChars;  // empty: every key
};

InputRules RulesFor(DoorState& door, const InputOptions& options) {
  InputRules rules;
  rules.maxLength = static_cast<std::size_t>(std::max(1, options.maxLength));
  rules.echo = options.echo;
  rules.endOnEnter = options.endOnEnter;
  rules.newlineAfter = options.lineEnd;
  if (options.wordWrap) {
    // Word wrap fills the line up to column 76; a cursor far right still gets one place.
    rules.maxLength = static_cast<std::size_t>(std::max(1, 77 - door.io.CursorCol()));
    rules.wordWrap = true;
    rules.echo = true;
    rules.endOnEnter = false;
    rules.newlineAfter = true;
  }
  if (rules.echo) rules.defaultText = options.defaultText;
  if (!rules.echo && options.mask != 0) rules.mask = std::string(1, options.mask);
  // Without ANSI the prompt keeps the plain colour.
  rules.promptColour = door.AnsiMode ? options.promptColour : Colour::LightGrey;
  rules.inputColour = options.inputColour;
  rules.allowedChars = options.allowedChars;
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
      ColorPrint(door, rules.promptColour, Newline::No, Rubout);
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
  const std::size_t most = rules.maxLength;
  line += key;
  if (line.size() == most && !rules.endOnEnter) {
    lastKey = key;
    return true;
  }
  if (line.size() == most + 1 && rules.endOnEnter) {
    line.pop_back();
    return false;
  }
  if (rules.echo) {
    ColorPrint(door, rules.inputColour, Newline::No, key);
  } else if (!rules.mask.empty() && line.size() < most) {
    // The key that fills a line without echo waits for Enter unshown, mask or not.
    ColorPrint(door, rules.inputColour, Newline::No, rules.mask);
  }
  return false;
}

// Shows the end of the line: the default taken, a word carried over, or the
// ending key and line end.
void EndLine(DoorState& door, const InputRules& rules, std::string& line,
             const std::string& lastKey) {
  if (line.empty() && !rules.defaultText.empty()) {
    line = rules.defaultText;
    ColorPrint(door, rules.inputColour, Newline::No, line);
  } else if (rules.wordWrap && line.size() == rules.maxLength) {
    const size_t blank = line.rfind(' ');
    if (blank == std::string::npos) {
      ColorPrint(door, rules.promptColour, Newline::No, CrLf);
      return;
    }
    door.typeAhead = line.substr(blank + 1);
    std::string erase;
    for (size_t i = 0; i < door.typeAhead.size(); ++i) erase += Rubout;
    line.erase(blank);
    ColorPrint(door, rules.promptColour, Newline::Yes, erase);
  } else {
    std::string echo = (!rules.endOnEnter && !rules.echo) ? "" : lastKey;
    if (rules.newlineAfter) echo += CrLf;
    ColorPrint(door, rules.inputColour, Newline::No, echo);
  }
}

}  // namespace

std::string LineInput(DoorState& door, const InputOptions& options) {
  door.io.GiveTimeSlice();
  const InputRules rules = RulesFor(door, options);
  SetCurrentColour(door, rules.promptColour);
  if (!rules.echo) door.typeAhead.clear();

  ColorPrint(door, rules.promptColour, Newline::No, options.promptText);
  if (!rules.defaultText.empty()) {
    ColorPrint(door, rules.inputColour, Newline::No,
               rules.defaultText + std::string(rules.defaultText.size(), '\b'));
  }
  door.IdleDeadline = ClockNow(door) + door.IdleLimit;

  std::string line;
  std::string lastKey;  // the key that ended the line
  for (;;) {
    if (!rules.echo) door.typeAhead.clear();
    const std::string key = NextKey(door, rules.allowedChars);
    if (key == kF8) DoorExit(door, 0);
    if (key.empty()) continue;
    door.IdleDeadline = ClockNow(door) + door.IdleLimit;
    if (ApplyKey(door, rules, key, line, lastKey)) break;
  }
  EndLine(door, rules, line, lastKey);
  if (!rules.wordWrap) StackAnswers(door, line);
  return line;
}

}  // namespace door
