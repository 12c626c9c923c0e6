// The text console: writing with wrap and scroll, colours, line input, and its picture.
#include "platform/TextConsole.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/Keyboard.hpp"

namespace filmview {

namespace {

// Only the rows listed are compared, so rows beyond them go unchecked. Column and row count from
// 0.
struct WriteCase {
  const char* what;
  std::string text;
  std::vector<std::string> rows;  // the first rows afterwards
  int column, row;                // the cursor afterwards
};

TEST(ConsoleWrite, Text_WrapsLikeATerminal) {
  // The cursor leaves a full line at once, not at the next character. After 80 z it stands at
  // column 0 of row 1, so CR changes nothing, LF moves to row 2 and q lands there, leaving row 1
  // empty. The bell text is split in two because "\x07b" would be read as one hex escape.
  const WriteCase cases[] = {
      {"plain", "abc", {"abc"}, 3, 0},
      {"LF starts a line", "ab\ncd", {"ab", "cd"}, 2, 1},
      {"CR LF starts one line", "ab\r\ncd", {"ab", "cd"}, 2, 1},
      {"CR alone goes back", "abc\rX", {"Xbc"}, 1, 0},
      {"backspace moves back", "abc\bX", {"abX"}, 3, 0},
      {"bell is silent",
       "a\x07"
       "b",
       {"ab"},
       2,
       0},
      {"arrows are glyphs", "\x18\x19\x1B", {"\x18\x19\x1B"}, 3, 0},
      {"wrap at column 80",
       std::string(85, 'x'),
       {std::string(80, 'x'), std::string(5, 'x')},
       5,
       1},
      {"a full line moves the cursor on", std::string(80, 'y'), {std::string(80, 'y'), ""}, 0, 1},
      {"a full line then CR LF leaves an empty line",
       std::string(80, 'z') + "\r\nq",
       {std::string(80, 'z'), "", "q"},
       1,
       2},
  };
  for (const WriteCase& c : cases) {
    // A new console for each case, so every text starts at the top left of an empty screen.
    TextConsole console;
    console.Write(c.text);
    for (std::size_t r = 0; r < c.rows.size(); ++r)
      EXPECT_EQ(console.RowText(r), c.rows[r]) << c.what;
    EXPECT_EQ(console.CursorColumn(), c.column) << c.what;
    EXPECT_EQ(console.CursorRow(), c.row) << c.what;
  }
}

TEST(ConsoleWrite, Bottom_ScrollsInTheColours) {
  TextConsole console;
  console.TextBackground(Colour::Blue);
  console.ClrScr();
  // Each WriteLine ends with a line feed, so L24 on the bottom row already scrolls once: L0 is
  // lost, L1 is on row 0 and L24 on row 23.
  for (int i = 0; i < 25; ++i) console.WriteLine("L" + std::to_string(i));
  console.TextBackground(Colour::Red);
  // L25 is written on row 24 and its line end scrolls a second time, which puts L2 on top. The row
  // scrolled in takes the current red, while older rows move up with the colours they had.
  console.WriteLine("L25");
  EXPECT_EQ(console.RowText(0), "L2");
  EXPECT_EQ(console.RowText(23), "L25");
  EXPECT_EQ(console.RowText(24), "");
  EXPECT_EQ(console.CursorRow(), 24);
  EXPECT_EQ(console.Cell(0, 24).background, Colour::Red);    // scrolled in just now
  EXPECT_EQ(console.Cell(10, 22).background, Colour::Blue);  // from the ClrScr
  // Writing in the last cell of the screen scrolls at once.
  console.GotoXY(79, 24);
  // Filling the last cell moves the cursor on, which here means a scroll: the E goes up to row 23
  // and the cursor returns to column 0 of row 24. RowText keeps the 79 leading blanks but drops
  // trailing ones.
  console.Write("E");
  EXPECT_EQ(console.RowText(23), std::string(79, ' ') + "E");
  EXPECT_EQ(console.CursorRow(), 24);
  EXPECT_EQ(console.CursorColumn(), 0);
}

TEST(ConsoleWrite, Cells_KeepTheirColours) {
  TextConsole console;
  console.TextBackground(Colour::Blue);
  console.TextColor(Colour::Yellow);
  console.ClrScr();
  console.Write("A");
  console.TextColor(Colour::LightGreen);
  console.Write("B");
  // 13 + 16 = 29, whose low four bits are 13 again, the LightMagenta expected for the C.
  console.TextColor(
      ColourOf(13 + 16));  // a palette index as a number: only the low four bits count
  console.Write("C");
  constexpr Colour kBlue = Colour::Blue;
  EXPECT_EQ(console.Cell(0, 0), (ConsoleCell{'A', Colour::Yellow, kBlue}));
  EXPECT_EQ(console.Cell(1, 0), (ConsoleCell{'B', Colour::LightGreen, kBlue}));
  EXPECT_EQ(console.Cell(2, 0), (ConsoleCell{'C', Colour::LightMagenta, kBlue}));
  // Cells not written since ClrScr keep the yellow in force at that time, although the text colour
  // has changed twice.
  EXPECT_EQ(console.Cell(3, 0), (ConsoleCell{' ', Colour::Yellow, kBlue}));
  EXPECT_EQ(console.Cell(79, 24), (ConsoleCell{' ', Colour::Yellow, kBlue}));
  EXPECT_EQ(console.CursorColumn(), 3);
}

// Line input driven by a key script; the prompt is written first.
struct ReadCase {
  const char* what;
  std::string prompt;
  // Key script in UTF-8, with named keys in braces.
  const char* keys;
  // What ReadLine returns, in CP437 and without the prompt or the Enter.
  std::string line;
  std::vector<std::string> rows;
  int column, row;
};

TEST(ConsoleReadLine, Typing_EchoesAndEdits) {
  // In the wrap case the 78 dots leave two columns, so a and b fill row 0 and c goes to row 1. Two
  // backspaces remove c and then b, stepping back over the line break, and Enter moves from row 0
  // to row 1. Backspace never eats into the prompt, since it stops where the input began.
  const ReadCase cases[] = {
      {"typing", "? ", "abc{Enter}", "abc", {"? abc", ""}, 0, 1},
      {"empty line", "? ", "{Enter}", "", {"?"}, 0, 1},
      {"backspace edits", "? ", "ab{Backspace}c{Enter}", "ac", {"? ac"}, 0, 1},
      {"backspace stops at the line's start",
       "? ",
       "{Backspace}{Backspace}x{Enter}",
       "x",
       {"? x"},
       0,
       1},
      {"cursor and function keys are ignored",
       "",
       "a{Left}{Up}{F1}{Del}b{Enter}",
       "ab",
       {"ab"},
       0,
       1},
      {"control keys are ignored", "", "a{Tab}{Esc}b{Enter}", "ab", {"ab"}, 0, 1},
      {"umlauts are CP437", "", "\xC3\xA4\xC3\x9F{Enter}", "\x84\xE1", {"\x84\xE1"}, 0, 1},
      {"backspace across the wrap",
       std::string(78, '.'),
       "abc{Backspace}{Backspace}{Enter}",
       "a",
       {std::string(78, '.') + "a", ""},
       0,
       1},
  };
  for (const ReadCase& c : cases) {
    // There is no back end, so the script is the only source of keys. With Quit, a script that
    // runs out throws QuitRequested, so a faulty case fails and does not wait for ever.
    Keyboard keyboard(nullptr, WhenScriptEnds::Quit);
    keyboard.SetScript(KeyScript(*ParseKeyScript(c.keys)));
    TextConsole console;
    console.Write(c.prompt);
    EXPECT_EQ(console.ReadLine(keyboard), c.line) << c.what;
    for (std::size_t r = 0; r < c.rows.size(); ++r)
      EXPECT_EQ(console.RowText(r), c.rows[r]) << c.what;
    EXPECT_EQ(console.CursorColumn(), c.column) << c.what;
    EXPECT_EQ(console.CursorRow(), c.row) << c.what;
    EXPECT_FALSE(console.CursorVisible()) << c.what;
  }
}

TEST(ConsoleReadLine, EscWhereAsked_EndsInput) {
  // An empty optional means Esc was pressed, which differs from an entered line, even an empty
  // one. In the last case Enter ends the input first, so the Esc after it has no effect on the
  // result.
  const struct {
    const char* keys;
    std::optional<std::string> line;
  } cases[] = {
      {"ab{Esc}c{Enter}", std::nullopt},
      {"{Esc}", std::nullopt},
      {"ab{Backspace}{Enter}{Esc}", "a"},
  };
  for (const auto& c : cases) {
    Keyboard keyboard(nullptr, WhenScriptEnds::Quit);
    keyboard.SetScript(KeyScript(*ParseKeyScript(c.keys)));
    TextConsole console;
    EXPECT_EQ(console.ReadLineUnlessEsc(keyboard), c.line) << c.keys;
    // Esc has to move to the next line just as Enter does.
    EXPECT_EQ(console.CursorRow(), 1) << "a new line started";
    EXPECT_FALSE(console.CursorVisible());
  }
}

TEST(ConsoleReadLine, LongInput_AtMost255Chars) {
  // Of the 300 characters the first 255 are kept and 45 ignored. The backspace therefore removes
  // the 255th, not one of the ignored ones, and y takes its place.
  std::string keys = std::string(300, 'x') + "{Backspace}y{Enter}";
  Keyboard keyboard(nullptr, WhenScriptEnds::Quit);
  keyboard.SetScript(KeyScript(*ParseKeyScript(keys)));
  TextConsole console;
  std::string line = console.ReadLine(keyboard);
  EXPECT_EQ(line, std::string(254, 'x') + "y");
  EXPECT_EQ(console.RowText(3), std::string(14, 'x') + "y");  // 3 full rows, then 15 characters
}

TEST(ConsoleReadLine, Waiting_CursorShown) {
  Keyboard keyboard(nullptr, WhenScriptEnds::Quit);
  keyboard.SetScript(KeyScript(*ParseKeyScript("ab{Enter}")));
  TextConsole console;
  console.TextBackground(Colour::Blue);
  console.TextColor(Colour::LightMagenta);
  console.ClrScr();
  auto picture = std::make_unique<Page>();
  std::vector<int> cursorColours;  // colour under the cursor cell's underline at each look
  // The presenter runs while ReadLine looks for keys, so it sees the screen as a user would see it
  // at that moment. It samples a pixel on the cursor's underline and records -1, which matches no
  // colour, if the cursor is hidden.
  keyboard.SetPresenter([&] {
    console.Render(*picture);
    int x = console.CursorColumn() * kCellWidth + 3;
    int y = console.CursorRow() * kCellHeight + 11;
    cursorColours.push_back(console.CursorVisible() ? (*picture)[y * kScreenWidth + x] : -1);
  });
  console.ReadLine(keyboard);
  // Without this check the loop below would pass without testing anything if the presenter were
  // never called.
  ASSERT_FALSE(cursorColours.empty());
  for (int colour : cursorColours) EXPECT_EQ(colour, PaletteIndex(Colour::LightMagenta));
  console.Render(*picture);
  // Enter has moved the cursor to column 0 of row 1; the same spot in that cell must now show
  // plain background.
  EXPECT_EQ((*picture)[(kCellHeight + 11) * kScreenWidth + 3],
            PaletteIndex(Colour::Blue));  // hidden after Enter
}

// The script ends without an Enter, so ReadLine is left by the exception. The cursor must be
// switched off on that way out too.
TEST(ConsoleReadLine, WindowClosed_InputEnds) {
  Keyboard keyboard(nullptr, WhenScriptEnds::Quit);
  keyboard.SetScript(KeyScript(*ParseKeyScript("ab")));
  TextConsole console;
  EXPECT_THROW(console.ReadLine(keyboard), QuitRequested);
  EXPECT_FALSE(console.CursorVisible());
}

TEST(ConsoleRender, Cells_GlyphInTheirColours) {
  TextConsole console;
  console.TextBackground(Colour::Blue);
  console.TextColor(Colour::Yellow);
  console.ClrScr();
  // Two literals, because the A would otherwise be taken as a further hex digit of the escape.
  console.Write(
      "\xDB"
      "A");  // full block, then a letter
  auto picture = std::make_unique<Page>();
  console.Render(*picture);
  // The page holds one byte per pixel, row after row.
  auto pixel = [&](int x, int y) { return ColourOf((*picture)[y * kScreenWidth + x]); };
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      EXPECT_EQ(pixel(x, y), Colour::Yellow) << x << "," << y;  // the block fills its cell
      const auto& glyph = ConsoleGlyph('A');
      // The top bit of a glyph row is its leftmost pixel: x = 0 tests 0x80 and x = 7 tests 0x01.
      // The letter is in the second cell, hence 8 + x.
      EXPECT_EQ(pixel(8 + x, y), (glyph[y] & (0x80 >> x)) ? Colour::Yellow : Colour::Blue)
          << x << "," << y;
    }
  }
  EXPECT_EQ(pixel(639, 349), Colour::Blue);
}

// Counts the set pixels of a glyph, whose rows are one byte each; 0 means a blank cell.
int InkOf(std::uint8_t code) {
  int ink = 0;
  for (std::uint8_t row : ConsoleGlyph(code)) ink += __builtin_popcount(row);
  return ink;
}

TEST(ConsoleRender, EveryCode_HasOwnGlyph) {
  for (int code = 0; code < 256; ++code) {
    // Checked both ways: these three codes must be blank, and every other code must have at least
    // one pixel.
    bool blank = code == 0 || code == ' ' || code == 0xFF;
    EXPECT_EQ(InkOf(code) == 0, blank) << "code " << code;
  }
  // The characters the dialog and the help screen write must not share shapes.
  const char distinct[] =
      "\x18\x19\x1B\x84\x94\x81\x8E\x99\x9A\xE1\xE0\xE8\xE9\xF8\xFD\xB3"
      "aou";
  // The inner loop starts behind a, so each pair is compared once and no glyph with itself. The
  // terminating zero ends both loops.
  for (const char* a = distinct; *a; ++a) {
    for (const char* b = a + 1; *b; ++b) {
      EXPECT_NE(ConsoleGlyph(*a), ConsoleGlyph(*b))
          << int(std::uint8_t(*a)) << " " << int(std::uint8_t(*b));
    }
  }
  // The full block must set all eight pixels in every row, so that neighbouring blocks join
  // without gaps.
  EXPECT_EQ(InkOf(0xDB), 8 * kCellHeight);
}

}  // namespace

}  // namespace filmview
