#include "player/HelpText.hpp"

#include <initializer_list>

#include "files/NumberFormat.hpp"  // FormatFixed, FormatInteger
#include "language/Language.hpp"   // Tr: the help screen in the chosen language
#include "player/KeyTable.hpp"     // the help screen's own keys

namespace filmview {

std::vector<std::string> HelpLines(const StateRecord& film) {
  // CP437: \x81 ü, \x84 ä, \x94 ö, \xE1 ß; codes 24, 25 and 27 are the arrow glyphs.
  const std::initializer_list<std::string_view> texts = {
      Tr("Simulation des harmonischen Oszillators"),
      "",
      Tr("B Bild f\x81r Bild anzeigen (Richtung: +,- )"),
      Tr("F Film abspielen"),
      Tr("A,Z [Alle/Einige [Anzahl: <,>; Anfang: (,) ]] Zwischenbilder anzeigen"),
      Tr("Q neuen gequetschten Zustand berechnen"),
      Tr("K neuen koh\x84renten Zustand berechnen"),
      Tr("N Energieeigenzustaende berechnen"),
      Tr("L neue Dateiliste"),
      Tr("\x18 Liste hoch"),
      Tr("\x19 Liste runter"),
      Tr("/ schneller * langsamer"),
      Tr("C auch Real und Imagin\x84rteil der Koeffizienten anzeigen"),
      Tr("\x1B so schnell wie m\x94glich"),
      Tr("H Hilfe"),
      Tr("W Bildschirm wei\xE1"),
  };
  const std::initializer_list<std::string_view> notes = {
      "",
      Tr("Falls Datei QUORVEL.INI existiert werden daraus die Namen der Anfangs zu"),
      Tr("ladenden Filme gelesen. Falls Parameter angegeben, werden aus der als"),
      Tr("Parameter angegebenen Datei Koeffizienten geladen und Berechnung durchgefuehrt."),
      "",
  };
  std::vector<std::string> lines(texts.begin(), texts.end());
  // The help screen's own keys: the way to the second page, and the way back.
  for (const KeyRow& row : KeyTable()) {
    if (row.mode == KeyMode::Help && !row.help.empty()) lines.emplace_back(Tr(row.help));
  }
  lines.insert(lines.end(), notes.begin(), notes.end());
  lines.push_back(Tr("aktueller Film: {0}", {film.fileName}));
  lines.push_back(Tr("xmax: {0}   Bilder: {1}   Punkte: {2}   Koeffizienten: {3}",
                     {FormatFixed(film.xmax, 3, 2), FormatInteger(film.maxFrame),
                      FormatInteger(film.maxPoint), FormatInteger(film.maxCoefficient)}));
  return lines;
}

}  // namespace filmview
