#include "door/caller_line.h"

#include <optional>
#include <string>

#include "door/ansi_probe.h"
#include "door/get_key.h"
#include "door/line_input.h"
#include "door/output.h"
#include "door_fixture.h"

namespace door {
namespace {

#define B(literal) std::string(literal, sizeof(literal) - 1)
const std::string kOffers = B("\xff\xfb\x01\xff\xfb\x03\xff\xfb\x00\xff\xfd\x00");

class CallerLineTest : public DoorTest {
 protected:
  CallerLineTest() { door.AnsiMode = false; }

  // Every key the polls give until the queued bytes are used up.
  std::string Keys() {
    std::string keys;
    while (io.PendingLineBytes() > 0) keys += GetKey(door);
    return keys;
  }
};

TEST(CallerLineSettings, ConfigurationValuesInAnyCase) {
  EXPECT_EQ(TelnetChoiceOf(" yes "), TelnetChoice::kYes);
  EXPECT_EQ(TelnetChoiceOf("NO"), TelnetChoice::kNo);
  EXPECT_EQ(TelnetChoiceOf("AUTO"), TelnetChoice::kAuto);
  EXPECT_EQ(TelnetChoiceOf("maybe"), TelnetChoice::kAuto);
  EXPECT_EQ(CharsetOf("utf8"), Charset::kUtf8);
  EXPECT_EQ(CharsetOf("UTF-8"), Charset::kUtf8);
  EXPECT_EQ(CharsetOf("Auto"), Charset::kAuto);
  EXPECT_EQ(CharsetOf(""), Charset::kAuto);
  EXPECT_EQ(CharsetOf("CP437"), Charset::kCp437);
  EXPECT_EQ(CharsetOf(" ascii "), Charset::kAscii);
}

TEST(CallerLineSettings, IanaCharacterSetNamesAndTheirAliases) {
  struct Case {
    const char* name;
    Charset charset;
  } cases[] = {
      {"UTF-8", Charset::kUtf8},
      {"utf-8", Charset::kUtf8},
      {"csUTF8", Charset::kUtf8},
      {"IBM437", Charset::kCp437},
      {"cp437", Charset::kCp437},
      {"437", Charset::kCp437},
      {"csPC8CodePage437", Charset::kCp437},
      {"US-ASCII", Charset::kAscii},
      {"ANSI_X3.4-1968", Charset::kAscii},
      {"ISO-8859-1", Charset::kAscii},
      {"KOI8-R", Charset::kAscii},
      {"", Charset::kAscii},
  };
  for (const auto& c : cases) EXPECT_EQ(CharsetOfIanaName(c.name), c.charset) << c.name;
}

TEST_F(CallerLineTest, DelFromTheCallersBackspaceKeyIsBackspaceOnEveryLine) {
  for (const bool telnet : {false, true}) {
    door.callerLine = CallerLine{};
    door.callerLine.telnet = telnet;
    io.QueueLineBytes(B("ab"));
    EXPECT_EQ(Keys(), B("ab")) << telnet;
  }
}

TEST_F(CallerLineTest, TelnetIsOnForAHandedTcpSocketOrWhenAskedFor) {
  struct Case {
    const char* what;
    TelnetChoice choice;
    bool socket;
    bool telnet;
  } cases[] = {
      {"AUTO on a pty", TelnetChoice::kAuto, false, false},
      {"AUTO on a handed socket", TelnetChoice::kAuto, true, true},
      {"YES on a pty", TelnetChoice::kYes, false, true},
      {"NO on a handed socket", TelnetChoice::kNo, true, false},
  };
  for (const auto& c : cases) {
    door.callerLine = CallerLine{};
    door.callerLine.telnetChoice = c.choice;
    io.SetLineIsHandedTcpSocket(c.socket);
    io.lineOutput.clear();
    StartCallerLine(door);
    StartCallerLine(door);  // once only
    EXPECT_EQ(door.callerLine.telnet, c.telnet) << c.what;
    EXPECT_EQ(io.lineOutput, c.telnet ? kOffers : "") << c.what;
  }
}

// A caller who never reads from the first byte on: the telnet offers and the
// first screen already have the idle limit as their deadline, so the door is
// ended at the idle limit, not at the session's end.
TEST_F(CallerLineTest, TheFirstBytesSentHaveTheIdleLimitAsTheirDeadline) {
  for (const bool telnet : {true, false}) {
    SCOPED_TRACE(telnet ? "telnet offers" : "first screen");
    door.callerLine = CallerLine{};
    door.callerLine.telnetChoice = telnet ? TelnetChoice::kYes : TelnetChoice::kNo;
    door.IdleDeadline = 0;
    door.IdleLimit = 3;
    door.SessionEnd = ClockNow(door) + 3600;
    io.lineSendDeadline = 0;
    const std::int64_t start = io.MonotonicMillis();
    StartCallerLine(door);
    if (!telnet) CallerSend(door, "the first screen");
    EXPECT_NEAR(static_cast<double>(io.lineSendDeadline), static_cast<double>(start + 3000), 1000);
  }
}

TEST_F(CallerLineTest, EveryLineEndIsOneEnter) {
  struct Case {
    const char* what;
    bool telnet;
    std::string bytes;
    std::string keys;
  } cases[] = {
      {"CR", false, B("a\rb"), B("a\rb")},
      {"bare LF", false, B("a\nb"), B("a\rb")},
      {"CR LF", false, B("a\r\nb"), B("a\rb")},
      {"LF LF", false, B("\n\n"), B("\r\r")},
      {"CR LF LF", false, B("\r\n\n"), B("\r\r")},
      {"CR CR LF", false, B("\r\r\n"), B("\r\r")},
      {"telnet CR NUL", true, B("a\r\0b"), B("a\rb")},
      {"telnet CR LF", true, B("a\r\nb"), B("a\rb")},
      {"telnet bare LF", true, B("a\nb"), B("a\rb")},
      {"telnet CR NUL LF", true, B("\r\0\n"), B("\r\r")},
      {"telnet CR, a command, LF", true, B("\r\xff\xf1\n"), B("\r")},
      {"telnet CR, IAC IAC, LF", true, B("\r\xff\xff\n"), B("\r\xff\r")},
  };
  for (const auto& c : cases) {
    door.callerLine = CallerLine{};
    door.callerLine.telnet = c.telnet;
    io.QueueLineBytes(c.bytes);
    EXPECT_EQ(Keys(), c.keys) << c.what;
  }
}

TEST_F(CallerLineTest, NegotiationIsAnsweredButIsNoKeyAndDoesNotRenewTheIdleLimit) {
  door.callerLine.telnet = true;
  door.callerLine.telnetFilter.Start();
  io.QueueLineBytes(B("\xff\xfd\x18\xff\xfb\x1f\xff\xfa\x18\x00XTERM\xff\xf0"));
  for (int poll = 0; poll < 3; ++poll) EXPECT_EQ(GetKey(door), "");
  EXPECT_EQ(io.PendingLineBytes(), 0u);
  EXPECT_EQ(io.lineOutput, B("\xff\xfc\x18\xff\xfe\x1f"));
  // A prompt waiting for a caller who only negotiates ends at the idle limit.
  door.IdleLimit = 20;
  for (int i = 1; i <= 40; ++i) io.QueueLineBytes(B("\xff\xf1\xff\xfd\x18"), After(i * 1000));
  EXPECT_EQ(ExitCodeOf([&] { LineInput(door, {.maxLength = 10, .promptText = ": "}); }), 3);
}

TEST_F(CallerLineTest, ATelnetCallerTypesALineAmongNegotiation) {
  door.callerLine.telnet = true;
  door.callerLine.telnetFilter.Start();
  io.QueueLineBytes(B("\xff\xfd\x01wi\xff\xfb\x18ll\xff\xfa\x18\x00vt100\xff\xf0 it&!\r\0"));
  EXPECT_EQ(LineInput(door, {.maxLength = 30, .promptText = ": "}), "will it&!");
}

TEST_F(CallerLineTest, EncodingForEachKindOfCaller) {
  struct Case {
    const char* what;
    bool utf8, telnet, ansi;
    std::string bytes;
    std::string sent;
  } cases[] = {
      {"code page 437 as it is", false, false, false, B("\xc9\xcd\xbb\f\xff"),
       B("\xc9\xcd\xbb\f\xff")},
      {"ANSI caller: clear after the form feed", false, false, true, B("a\fb"),
       B("a\f\x1b[2J\x1b[Hb")},
      {"UTF-8 box drawing and clear", true, false, true, B("\xc9\xcd\xbb\f\r\n\b\a\x1b[0m"),
       B("\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\x1b[2J\x1b[H\r\n\b\a\x1b[0m")},
      {"UTF-8 without ANSI gets no escape sequence", true, false, false, B("a\fb"), B("a\fb")},
      {"telnet doubles 255", false, true, false,
       B("a\xff"
         "b"),
       B("a\xff\xff"
         "b")},
      {"telnet UTF-8 has no 255 to double", true, true, false, B("\xff"), B("\xc2\xa0")},
  };
  for (const auto& c : cases) {
    CallerLine line;
    line.utf8 = c.utf8;
    line.telnet = c.telnet;
    EXPECT_EQ(EncodeForCaller(line, c.ansi, c.bytes), c.sent) << c.what;
  }
}

TEST_F(CallerLineTest, AnAsciiCallerGetsSevenBitStandIns) {
  CallerLine line;
  line.ascii = true;
  // Boxes, shades and accents as the local console shows them without UTF-8.
  const std::string sent = EncodeForCaller(line, true, B("\xc9\xcd\xbb\xb3\xb1\x82\x1b[1m\f"));
  EXPECT_EQ(sent, B("+-+|#e\x1b[1m\f\x1b[2J\x1b[H"));
  EXPECT_EQ(EncodeForCaller(line, false, B("\xda\xc4\f")), B("+-\f"));
  door.callerLine.ascii = true;
  io.QueueLineBytes("caf\xc3\xa9 ok\r");
  EXPECT_EQ(Keys(), "caf ok\r");
}

TEST_F(CallerLineTest, AUtf8CallersCharactersBeyondAsciiAreDropped) {
  door.callerLine.utf8 = true;
  io.QueueLineBytes("caf\xc3\xa9 \xe2\x95\x94ok\r");
  EXPECT_EQ(Keys(), "caf ok\r");
}

TEST_F(CallerLineTest, PrintsAndClearsGoThroughTheEncoding) {
  door.AnsiMode = true;
  door.callerLine.utf8 = true;
  ColorPrint(door, kSameColour, Newline::No, "\xc4");
  ClearScreen(door);
  EXPECT_EQ(io.lineOutput, B("\xe2\x94\x80\x1b[2J\x1b[H"));
  // The local console keeps code page 437 and its own form feed.
  EXPECT_EQ(io.localOutput, B("\xc4\f"));
}

TEST_F(CallerLineTest, CharsetAutoTakesTheDropFilesSetElseAsksAnAnsiTerminal) {
  struct Case {
    const char* what;
    std::optional<Charset> drop;
    bool ansi;
    std::string reply;
    std::int64_t replyAfter;
    Charset result;
    bool asked;
  } cases[] = {
      {"one column: UTF-8", {}, true, B("\x1b[5;2R"), 50, Charset::kUtf8, true},
      {"two columns: code page 437", {}, true, B("\x1b[5;3R"), 50, Charset::kCp437, true},
      {"a second away: UTF-8", {}, true, B("\x1b[5;2R"), 1100, Charset::kUtf8, true},
      {"a second away: code page 437", {}, true, B("\x1b[5;3R"), 1100, Charset::kCp437, true},
      {"no answer", {}, true, B(""), 0, Charset::kCp437, true},
      {"no ANSI", {}, false, B("\x1b[5;2R"), 50, Charset::kCp437, false},
      {"drop file says UTF-8", Charset::kUtf8, true, B(""), 0, Charset::kUtf8, false},
      {"drop file says ASCII", Charset::kAscii, false, B(""), 0, Charset::kAscii, false},
      {"drop file says IBM437", Charset::kCp437, true, B(""), 0, Charset::kCp437, false},
  };
  for (const auto& c : cases) {
    door.callerLine = CallerLine{};
    door.callerLine.dropCharset = c.drop;
    door.AnsiMode = c.ansi;
    io.lineOutput.clear();
    if (!c.reply.empty()) io.QueueLineBytes(c.reply, After(c.replyAfter));
    const std::int64_t start = io.MonotonicMillis();
    SettleCharset(door);
    EXPECT_EQ(door.callerLine.utf8, c.result == Charset::kUtf8) << c.what;
    EXPECT_EQ(door.callerLine.ascii, c.result == Charset::kAscii) << c.what;
    EXPECT_EQ(io.lineOutput.find(B("\r\xc3\xa9\x1b[6n")) == 0, c.asked) << c.what;
    if (c.asked) {
      EXPECT_TRUE(io.lineOutput.ends_with("\r  \r")) << c.what;
    }
    // A terminal that answers goes on as soon as its report is in.
    if (!c.reply.empty() && c.asked) {
      EXPECT_LE(io.MonotonicMillis() - start, c.replyAfter + 50) << c.what;
    }
    io.Advance(100);  // a reply nobody asked for arrives and is read away
    while (io.PendingLineBytes() > 0) EXPECT_EQ(GetKey(door), "") << c.what;
  }
}

// The ANSI probe's own reports may come late; they are counted off and never
// taken for the answer about the character set.
TEST_F(CallerLineTest, ALateAnswerToTheAnsiProbeNeverDecidesTheCharacterSet) {
  door.callerLine = CallerLine{};
  door.AnsiMode = true;
  // A UTF-8 terminal 300 ms away: each report comes 300 ms after its request.
  // The ANSI probe asks at 0 and 250 ms and takes the first report as its yes;
  // the second, at 550 ms, belongs to it too; the character set's is at 800.
  io.QueueLineBytes(B("\x1b[1;1R"), After(300));
  io.QueueLineBytes(B("\x1b[1;1R"), After(550));
  io.QueueLineBytes(B("\x1b[1;2R"), After(800));
  EXPECT_EQ(AnsiProbe(door), 'Y');
  SettleCharset(door);
  EXPECT_TRUE(door.callerLine.utf8);
  EXPECT_EQ(door.callerLine.cursorReportsOwed, 0);
}

// What the caller types while the door waits for the report is kept for the
// next prompt.
TEST_F(CallerLineTest, KeysTypedDuringTheProbeAreKept) {
  door.callerLine = CallerLine{};
  door.AnsiMode = true;
  io.QueueLineBytes("ja", After(100));
  io.QueueLineBytes(B("ne\x1b[5;2Rdoe\r"), After(300));
  SettleCharset(door);
  EXPECT_TRUE(door.callerLine.utf8);
  std::string keys;
  for (int poll = 0; poll < 10; ++poll) keys += GetKey(door);
  EXPECT_EQ(keys, "janedoe\r");
}

// A report that comes after the probe gave up is never read as keys.
TEST_F(CallerLineTest, AReportAfterTheProbeGaveUpIsNoKey) {
  door.callerLine = CallerLine{};
  door.AnsiMode = true;
  io.QueueLineBytes(B("\x1b[5;2R"), After(2500));
  io.QueueLineBytes("y", After(2600));
  SettleCharset(door);
  EXPECT_FALSE(door.callerLine.utf8);
  io.Advance(3000);
  EXPECT_EQ(Keys(), "y");
}

}  // namespace
}  // namespace door
