// The language of every text the user reads on the screen, in the dialog and in the messages,
// and the one function through which those texts are looked up. German is the program's own
// language: its texts, written in the code, are the ids; another language takes each text
// from its catalogue (po/LANG.po) and falls back to the German id where the catalogue lacks
// it, as gettext does. Files, command-line errors and --info never go through here.
//
// The language belongs to the process, like a locale: it is chosen once at start-up, before
// anything is shown, and read by every layer that writes a text; tests keep it in a scope.
#pragma once

#include <cstdlib>  // getenv: the default source of the environment
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace filmview {

/// The program's own language, whose texts are the ids.
inline constexpr std::string_view kOwnLanguage = "de";

/// Every language the program speaks: German first, then each catalogue's ("en").
std::vector<std::string_view> AvailableLanguages();

/// AvailableLanguages as the command lines name them: "de|en".
std::string LanguageChoices();

/// True when code names one of AvailableLanguages exactly ("de", "en").
bool IsAvailableLanguage(std::string_view code);

/// The language the program speaks for a locale name or a browser's language tag:
/// "en_GB.UTF-8", "en-GB" and "en" give "en" (or "en_GB" if there is such a catalogue),
/// "de_AT@euro" gives "de"; empty when the program does not speak it ("fr_FR").
std::string_view SpokenLanguage(std::string_view name);

/// Reads one variable of the environment; nullptr when it is not set.
using Environment = std::function<const char*(const char*)>;

/// The language the environment asks for, in gettext's order: the locale of messages is the
/// first set of LC_ALL, LC_MESSAGES and LANG; the C (or POSIX) locale, or none, is German,
/// and LANGUAGE is then ignored as gettext ignores it. Otherwise the first entry of the list
/// LANGUAGE (en_GB:de) that the program speaks, else the locale's own language if it does,
/// else English. "de_AT.UTF-8@euro" is German: encoding and modifier do not count, and a
/// country falls back to its language.
std::string_view LanguageOfEnvironment(const Environment& environment = std::getenv);

/// Makes code, one of AvailableLanguages, the language of every text looked up from now on.
void SetLanguage(std::string_view code);

/// The language texts are looked up in ("de" until SetLanguage says otherwise).
std::string_view CurrentLanguage();

/// Holds a language for its lifetime and then gives back the one before it.
class LanguageScope {
 public:
  explicit LanguageScope(std::string_view code);
  ~LanguageScope();
  LanguageScope(const LanguageScope&) = delete;
  LanguageScope& operator=(const LanguageScope&) = delete;

 private:
  std::string before_;  // the language given back at the end of the scope
};

/// Returns the text of the German id (CP437) in the current language: the id itself in German
/// and wherever the language's catalogue lacks it.
std::string_view Tr(std::string_view id);
/// Marks a text kept in a table for translation; Tr looks it up where it is shown.
constexpr std::string_view N_(std::string_view id) {
  return id;
}

/// Tr(id) with each "{0}" … "{9}" replaced by the argument of that index, so that a
/// translation may put the parts in its own order; a number without an argument stays as it is.
std::string Tr(std::string_view id, std::initializer_list<std::string_view> arguments);

/// True when a typed number may write its decimals after a comma ("1,5"), as German hands do;
/// in every other language only the point is a decimal separator.
bool DecimalCommaTyped();

}  // namespace filmview
