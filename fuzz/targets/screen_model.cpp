// The ANSI parser with the local screen model and its renderer: after every
// print the cursor stays in the text window (rows 1-23, columns 1-80), the
// status rows 24-25 keep what was written there, the attribute is a PC text
// attribute, and a second render of an unchanged model sends nothing. Every
// parser action has at most its parameter count of parameters, none below -1.
#include "platform/screen_model.h"

#include <algorithm>
#include <string>

#include "fuzz_check.h"
#include "platform/ansi_parser.h"
#include "platform/terminal_renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text = fuzz::Bytes(data + 1, size - 1);
  const std::size_t chunk = data[0] % 32 + 1;

  platform::AnsiParser parser;
  for (const char c : text) {
    const platform::AnsiAction action = parser.Feed(static_cast<unsigned char>(c));
    FUZZ_CHECK(action.paramCount >= 0 && action.paramCount <= platform::AnsiAction::kMaxParams);
    FUZZ_CHECK(std::all_of(action.params.begin(), action.params.begin() + action.paramCount,
                           [](int p) { return p >= -1; }));
  }

  platform::ScreenModel model;
  model.VideoWrite(24, 1, " F8-Exit  status line one", 0x30);
  model.VideoWrite(25, 1, " status line two", 0x4f);
  const std::string status24 = model.RowText(24);
  const std::string status25 = model.RowText(25);
  platform::TerminalRenderer renderer;
  // Rendering is the slow part: it follows the model at most 4 times a run.
  const std::size_t chunks = (text.size() + chunk - 1) / chunk;
  const std::size_t renderEvery = std::max<std::size_t>(1, chunks / 4);
  std::size_t printed = 0;
  for (std::size_t at = 0; at < text.size(); at += chunk) {
    model.Print(text.substr(at, chunk));
    FUZZ_CHECK(model.cursorRow() >= 1 && model.cursorRow() <= platform::ScreenModel::kWindowRows);
    FUZZ_CHECK(model.cursorCol() >= 1 && model.cursorCol() <= platform::ScreenModel::kCols);
    FUZZ_CHECK(model.attribute() >= 0 && model.attribute() <= 255);
    FUZZ_CHECK(model.RowText(24) == status24 && model.RowText(25) == status25);
    if (++printed % renderEvery == 0 || at + chunk >= text.size()) {
      renderer.Render(model);
      FUZZ_CHECK(renderer.Render(model).empty());
    }
  }
  return 0;
}
