// A small program that opens the real window through the platform layer, draws a known
// pattern and reports every key code it receives on standard output, one per line.
//   platform_demo [--headless] [--keys SCRIPT]
// Keys: "T" shows the text console and reads a line there; Esc ends.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Platform.hpp"

namespace filmview {

namespace {

// Sixteen colour bars across the upper half, a black frame and a label in the lower half.
void DrawPattern(Graphics& g) {
  for (int index = 0; index < 16; ++index) {
    g.SetFillStyle(ColourOf(index));
    g.Bar(index * 40, 0, index * 40 + 39, 174);
  }
  // The frame: 3 pixels wide around x 9..630, y 184..340.
  g.SetFillStyle(Colour::Black);
  g.Bar(9, 184, 630, 186);
  g.Bar(9, 338, 630, 340);
  g.Bar(9, 184, 11, 340);
  g.Bar(628, 184, 630, 340);
  g.SetFillStyle(Colour::White);
  g.SetColor(Colour::Red);
  g.SetTextStyle(kTitleTextSize);
  g.OutTextXY(30, 200, "filmview platform demo: \x84\x94\x81 \xE1 \xE0 \xE8");
  g.SetColor(Colour::Blue);
  g.SetTextStyle(kLabelTextSize);
  g.OutTextXY(30, 240, "T: text console, Esc: end");
}

void ShowPattern(Screen& screen) {
  screen.InitScreen();
  screen.ClearBothPages();
  screen.DrawOnHiddenPage();
  DrawPattern(screen.graphics());
  screen.FlipPages();
  DrawPattern(screen.graphics());
}

void TextInterlude(Screen& screen) {
  TextConsole& console = screen.console();
  screen.CloseGraph();
  console.TextBackground(Colour::Blue);
  console.TextColor(Colour::Yellow);
  console.ClrScr();
  console.WriteLine("Textkonsole der Plattform");
  console.WriteLine();
  console.TextColor(Colour::LightGreen);
  console.Write("                   Eine Zeile? ");
  console.TextColor(Colour::LightMagenta);
  std::string line = console.ReadLine(screen.keyboard());
  std::printf("line");
  for (char c : line) std::printf(" %d", static_cast<unsigned char>(c));
  std::printf("\n");
  std::fflush(stdout);
  ShowPattern(screen);
}

}  // namespace

}  // namespace filmview

using namespace filmview;

int main(int argc, char** argv) {
  bool headless = false;
  std::string script;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) {
      headless = true;
    } else if (std::strcmp(argv[i], "--keys") == 0 && i + 1 < argc) {
      script = argv[++i];
    } else {
      std::fprintf(stderr, "usage: platform_demo [--headless] [--keys SCRIPT]\n");
      return 2;
    }
  }
  auto keys = ParseKeyScript(script);
  if (!keys) {
    std::fprintf(stderr, "platform_demo: %s\n", keys.message().c_str());
    return 2;
  }
  auto created = CreatePlatform(headless ? BackendKind::Headless : BackendKind::Window);
  if (!created) {
    std::fprintf(stderr, "platform_demo: %s\n", created.message().c_str());
    return 1;
  }
  Platform& platform = **created;
  platform.keyboard().SetScript(KeyScript(std::move(*keys)));
  platform.backend().SetTitle("filmview \u2014 platform demo");
  Screen& screen = platform.screen();
  try {
    ShowPattern(screen);
    std::printf("ready\n");
    std::fflush(stdout);
    bool afterZero = false;
    for (;;) {
      std::uint8_t code = platform.keyboard().ReadKey();
      std::printf("key %d\n", code);
      std::fflush(stdout);
      if (!afterZero && code == keys::kEsc) break;
      if (!afterZero && (code == 'T' || code == 't')) TextInterlude(screen);
      afterZero = !afterZero && code == keys::kExtended;
    }
  } catch (const QuitRequested&) {
    std::printf("quit\n");
  }
  return 0;
}
