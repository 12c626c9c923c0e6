/*
 * Chooses the language of the program's texts and looks them up in sorted catalogues. The choice
 * is one atomic pointer shared by the whole process, where nullptr stands for German, whose texts
 * are the ids themselves. SetLanguage and LanguageScope change the pointer, and both forms of Tr,
 * CurrentLanguage and DecimalCommaTyped read it. Locale names are first reduced to a known code by
 * SpokenLanguage, on which LanguageOfEnvironment builds.
 */
#include "language/Language.hpp"

#include <algorithm>
#include <atomic>  // the language may be read from any thread once chosen

#include "language/MessageTable.hpp"  // Catalogues: the table generated from po/*.po

namespace filmview {

namespace {

constexpr std::string_view kFallbackLanguage = "en";  // for a language without a catalogue

// The catalogue of the current language; nullptr while it is German.
std::atomic<const Catalogue*> current{nullptr};

// Gives nullptr for German and for an unknown code alike, so SetLanguage with a code that has no
// catalogue selects German.
const Catalogue* CatalogueOf(std::string_view code) {
  for (const Catalogue& catalogue : Catalogues())
    if (catalogue.language == code) return &catalogue;
  return nullptr;
}

bool IsCLocale(std::string_view locale) {
  return locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

// Treats a variable set to nothing like one that is not set, so the search in
// LanguageOfEnvironment moves on to the next.
std::string_view Variable(const Environment& environment, const char* name) {
  const char* value = environment(name);
  return value == nullptr ? std::string_view{} : std::string_view(value);
}

}  // namespace

std::vector<std::string_view> AvailableLanguages() {
  std::vector<std::string_view> languages = {kOwnLanguage};
  for (const Catalogue& catalogue : Catalogues()) languages.push_back(catalogue.language);
  return languages;
}

std::string LanguageChoices() {
  std::string choices;
  for (const std::string_view language : AvailableLanguages())
    choices += (choices.empty() ? "" : "|") + std::string(language);
  return choices;
}

bool IsAvailableLanguage(std::string_view code) {
  const auto languages = AvailableLanguages();
  return std::find(languages.begin(), languages.end(), code) != languages.end();
}

std::string_view SpokenLanguage(std::string_view name) {
  std::string locale(name.substr(0, name.find_first_of(".@")));
  std::replace(locale.begin(), locale.end(), '-', '_');  // "en-GB" as browsers write it
  const std::string_view language = std::string_view(locale).substr(0, locale.find('_'));
  if (language == kOwnLanguage) return kOwnLanguage;
  // The full name is tried before the bare language, so a catalogue "pt_BR" wins over "pt". The
  // results view the catalogue table or a constant, never the local string locale, which ends with
  // this call.
  if (const Catalogue* exact = CatalogueOf(locale)) return exact->language;
  if (const Catalogue* general = CatalogueOf(language)) return general->language;
  return {};
}

std::string_view LanguageOfEnvironment(const Environment& environment) {
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = Variable(environment, name);
    if (!locale.empty()) break;
  }
  if (locale.empty() || IsCLocale(locale)) return kOwnLanguage;
  std::string_view list = Variable(environment, "LANGUAGE");
  while (!list.empty()) {
    const std::string_view entry = list.substr(0, list.find(':'));
    // The last entry has no colon after it, so entry.size() + 1 would pass the end by one; min
    // prevents that. "en_GB:de" leaves "de", then nothing.
    list.remove_prefix(std::min(list.size(), entry.size() + 1));
    if (const std::string_view spoken = SpokenLanguage(entry); !spoken.empty()) return spoken;
  }
  const std::string_view spoken = SpokenLanguage(locale);
  return spoken.empty() ? kFallbackLanguage : spoken;
}

void SetLanguage(std::string_view code) {
  current.store(CatalogueOf(code));
}

std::string_view CurrentLanguage() {
  const Catalogue* catalogue = current.load();
  return catalogue == nullptr ? kOwnLanguage : catalogue->language;
}

// before_ is filled before the body changes the language. The change applies to the whole process,
// so nested scopes must end in reverse order.
LanguageScope::LanguageScope(std::string_view code) : before_(CurrentLanguage()) {
  SetLanguage(code);
}

LanguageScope::~LanguageScope() {
  SetLanguage(before_);
}

std::string_view Tr(std::string_view id) {
  // Loaded once, so a language change in another thread cannot mix two catalogues in one lookup.
  const Catalogue* catalogue = current.load();
  if (catalogue == nullptr) return id;
  const auto& messages = catalogue->messages;
  // The binary search needs the messages sorted by unsigned bytes, which is how string_view
  // compares. It finds the first id not less than the key, hence the test for equality afterwards.
  // A missing text returns the caller's own view, so id must outlive the result.
  const auto found = std::lower_bound(
      messages.begin(), messages.end(), id,
      [](const Message& message, std::string_view key) { return message.id < key; });
  return found != messages.end() && found->id == id ? found->text : id;
}

std::string Tr(std::string_view id, std::initializer_list<std::string_view> arguments) {
  const std::string_view pattern = Tr(id);
  std::string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Exactly one digit counts, so "{10}" is copied as it stands. "{1}/{0}" with the arguments "a"
    // and "b" gives "b/a".
    const bool placeholder = i + 2 < pattern.size() && pattern[i] == '{' && pattern[i + 1] >= '0' &&
                             pattern[i + 1] <= '9' && pattern[i + 2] == '}';
    const auto index = placeholder ? static_cast<std::size_t>(pattern[i + 1] - '0') : 0;
    if (placeholder && index < arguments.size()) {
      // Inserted text is not scanned again: an argument that itself contains "{0}" appears
      // unchanged.
      text += arguments.begin()[index];
      i += 2;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

bool DecimalCommaTyped() {
  return current.load() == nullptr;
}

}  // namespace filmview
