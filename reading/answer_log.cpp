#include "reading/answer_log.h"

#include "door/file_names.h"

namespace reading {

std::string AnswerLogEntry(std::string_view callerName, std::string_view timeText,
                           std::string_view dateText, std::string_view question,
                           std::string_view answer) {
  std::string entry(79, '\xC4');  // ─
  entry += "\r\nU: ";
  entry.append(callerName).append(" - ").append(timeText).append("/").append(dateText);
  entry.append("\r\nQ: ").append(question);
  entry.append("\r\nA: ").append(answer).append("\r\n");
  return entry;
}

bool LogAnswer(door::DoorState& door, std::string_view question, std::string_view answer) {
  const std::string entry =
      AnswerLogEntry(door.CallerName, door.io.TimeText(), door.io.DateText(), question, answer);
  return door.io.AppendFile(door::FindFile(kAnswerLogName), entry);
}

}  // namespace reading
