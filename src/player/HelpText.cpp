#include "player/HelpText.hpp"

#include "files/NumberFormat.hpp"  // FormatFixed, FormatInteger

namespace filmview {

std::vector<std::string> HelpLines(const StateRecord& film) {
  // CP437: \x81 ü, \x84 ä, \x94 ö, \xE1 ß; codes 24, 25 and 27 are the arrow glyphs.
  std::vector<std::string> lines = {
      "Simulation des harmonischen Oszillators",
      "",
      "B Bild f\x81r Bild anzeigen (Richtung: +,- )",
      "F Film abspielen",
      "A,Z [Alle/Einige [Anzahl: <,>; Anfang: (,) ]] Zwischenbilder anzeigen",
      "Q neuen gequetschten Zustand berechnen",
      "K neuen koh\x84renten Zustand berechnen",
      "N Energieeigenzustaende berechnen",
      "L neue Dateiliste",
      "\x18 Liste hoch",
      "\x19 Liste runter",
      "/ schneller * langsamer",
      "C auch Real und Imagin\x84rteil der Koeffizienten anzeigen",
      "\x1B so schnell wie m\x94glich",
      "H Hilfe",
      "W Bildschirm wei\xE1",
      "D Darstellung wechseln: Ortsdichte, Impulsdichte, Wigner-Funktion",
      "F11, Alt+Enter Vollbild ein/aus   Mausklick auf Listenzeile l\x84"
      "dt ihren Film",
      "",
      "Falls Datei QUORVEL.INI existiert werden daraus die Namen der Anfangs zu",
      "ladenden Filme gelesen. Falls Parameter angegeben, werden aus der als",
      "Parameter angegebenen Datei Koeffizienten geladen und Berechnung durchgefuehrt.",
      "",
  };
  lines.push_back("aktueller Film: " + film.fileName);
  lines.push_back("xmax: " + FormatFixed(film.xmax, 3, 2) + "   Bilder: " +
                  FormatInteger(film.maxFrame) + "   Punkte: " + FormatInteger(film.maxPoint) +
                  "   Koeffizienten: " + FormatInteger(film.maxCoefficient));
  return lines;
}

}  // namespace filmview
