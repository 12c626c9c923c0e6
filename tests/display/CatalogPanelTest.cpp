#include "display/CatalogPanel.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestFiles.hpp"  // ScratchDirectory, FilmHeaderBytes
#include "TestSurface.hpp"
#include "display/PanelLayout.hpp"  // the areas of the film and the catalog
#include "display/PanelText.hpp"    // CatalogDescription: the rows under the header
#include "files/FilmCatalog.hpp"
#include "language/Language.hpp"  // LanguageScope, Tr: the header in each language
#include "platform/Platform.hpp"
#include "platform/StrokeFont.hpp"  // StrokeTextWidth
#include "platform/headless/HeadlessBackend.hpp"

namespace filmview {

using namespace testsurface;

namespace {

namespace fs = std::filesystem;

// A catalog of n films, made in a fresh current directory.
class CatalogPanel : public ::testing::Test {
 protected:
  FilmCatalog& Catalog(int n) {
    for (int i = 0; i < n; ++i) {
      // Kinds the panel does not know are described by their number: every row differs.
      std::ofstream("f" + std::to_string(100 + i) + ".osz", std::ios::binary)
          << FilmHeaderBytes(static_cast<StateKind>(100 + i));
    }
    EXPECT_TRUE(catalog_.Init(kCatalogPage).empty());
    EXPECT_EQ(catalog_.count(), n);
    return catalog_;
  }

 private:
  // Declared before catalog_, so the directory exists before the catalog is built and is removed
  // after it is gone.
  ScratchDirectory scratch_{"catalogpanel"};
  FilmCatalog catalog_;
};

// Which of the six rows show a row number, and where the red markers stand.
struct PanelCase {
  int entries;
  int pagesDown;
  int rows;
  bool lowerMarker;
  bool upperMarker;
};

TEST_F(CatalogPanel, Page_RowsAndMarkers) {
  // Twenty films over six rows: the lower marker means more films below, the upper one more above.
  // After three pages down the panel still has six full rows, although 20 is no multiple of 6.
  for (const PanelCase& c : {PanelCase{3, 0, 3, false, false}, PanelCase{20, 0, 6, true, false},
                             PanelCase{20, 1, 6, true, true}, PanelCase{20, 3, 6, false, true},
                             PanelCase{6, 0, 6, false, false}, PanelCase{0, 0, 0, false, false}}) {
    // Empties the directory of the previous case's files; 20 films would otherwise still lie there
    // when the case with 6 begins.
    for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    FilmCatalog& catalog = Catalog(c.entries);
    for (int i = 0; i < c.pagesDown; ++i) catalog.ScrollPage(+1);
    Graphics g;
    FillPage(g, kGrey);
    DrawCatalog(g, catalog);
    EXPECT_EQ(BoundingBox(g, Colour::White), (Box{470, 280, 639, 349})) << "the panel is cleared";
    EXPECT_GT(CountColour(g, {470, 280, 477, 289}, Colour::Green), 0) << "the help key";
    EXPECT_GT(CountColour(g, {480, 280, 639, 289}, Colour::Black), 0) << "the column headings";
    // Row 0 covers y 290–299 and row 5 covers 340–349, the same rows in which the markers are
    // looked for.
    for (int row = 0; row < 6; ++row) {
      const int y = 290 + row * 10;
      const bool shown = row < c.rows;
      EXPECT_EQ(CountColour(g, {470, y, 477, y + 9}, Colour::Green) > 0, shown)
          << c.entries << " entries, row " << row;
      EXPECT_EQ(CountColour(g, {488, y, 639, y + 9}, Colour::Black) > 0, shown)
          << c.entries << " entries, description " << row;
    }
    EXPECT_EQ(CountColour(g, {478, 340, 487, 349}, Colour::Red) > 0, c.lowerMarker) << c.entries;
    EXPECT_EQ(CountColour(g, {478, 290, 487, 299}, Colour::Red) > 0, c.upperMarker) << c.entries;
    EXPECT_EQ(CountColour(g, {478, 300, 487, 339}, Colour::Red), 0)
        << "markers on the end rows only";
    // The drawing colour left behind is checked too: red after rows were drawn, black for an empty
    // catalog.
    EXPECT_EQ(g.GetColor(), c.entries > 0 ? Colour::Red : Colour::Black);
  }
}

TEST_F(CatalogPanel, Scroll_BothPagesIfChanged) {
  FilmCatalog& catalog = Catalog(20);
  Platform platform(std::make_unique<HeadlessBackend>());
  Screen& screen = platform.screen();
  Graphics& g = platform.graphics();
  screen.InitScreen();
  screen.ClearBothPages();
  // Packs the panel's 170 × 70 pixels into a string, so that two states compare with a single ==.
  const auto panel = [&g](int page) {
    std::string pixels;
    for (int y = 280; y <= 349; ++y) {
      for (int x = 470; x <= 639; ++x) pixels += static_cast<char>(g.Pixel(page, x, y));
    }
    return pixels;
  };
  struct Step {
    int direction;
    bool changed;
  };
  std::string previous = panel(0);
  // Three steps down reach the end of 20 films, the fourth has nowhere to go, and the fifth goes
  // back up.
  for (const Step& s :
       {Step{+1, true}, Step{+1, true}, Step{+1, true}, Step{+1, false}, Step{-1, true}}) {
    const int shown = screen.ShownPage();
    EXPECT_EQ(ScrollPage(screen, catalog, s.direction), s.changed);
    EXPECT_EQ(screen.ShownPage() != shown, s.changed) << "one flip when changed, none else";
    EXPECT_EQ(panel(0), panel(1)) << "both pages show the same rows";
    EXPECT_EQ(panel(0) != previous, s.changed);
    previous = panel(0);
  }
}

// The header's α/ß, r and Φ stand over the columns of a squeezed state's row: in every language
// each mark lies at most a pixel farther from where its column starts than German's mark does.
// (A language may name the amplitude by α alone; blanks move a mark by whole blanks only.)
TEST(CatalogHeader, EveryLanguage_ColumnsWhereGermanHasThem) {
  const std::string_view id = " Hilfe       \xE0/\xE1      r   \xE8";
  const auto widthBefore = [](std::string_view text, std::size_t at) {
    return StrokeTextWidth(kLabelTextSize, text.substr(0, at));
  };
  const auto headings = [&](std::string_view header) {
    std::vector<int> x;
    for (const char mark : {'\xE0', 'r', '\xE8'})
      x.push_back(widthBefore(header, header.rfind(mark)));
    return x;
  };
  CatalogEntry squeezed;
  squeezed.kind = Kind::Squeezed;
  squeezed.alpha = Complex{-3, 0};
  squeezed.squeezeDegree = 1;
  squeezed.squeezeAngle = 3.14159265358979323846L;
  const auto columns = [&] {
    const std::string row = CatalogDescription(squeezed);
    std::vector<int> x;
    for (const char* value : {"-3.0", "1.0", "180"}) x.push_back(widthBefore(row, row.find(value)));
    return x;
  };
  const std::vector<int> german = headings(id), germanColumns = columns();
  for (const std::string_view language : AvailableLanguages()) {
    const LanguageScope scope(language);
    const std::vector<int> shown = headings(Tr(id)), shownColumns = columns();
    // Advances are summed in font units and rounded once: a pixel either way.
    for (std::size_t i = 0; i < german.size(); ++i) {
      EXPECT_LE(std::abs(shown[i] - shownColumns[i]), std::abs(german[i] - germanColumns[i]) + 1)
          << language << " heading " << i;
    }
  }
}

}  // namespace

}  // namespace filmview
