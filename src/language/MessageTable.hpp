// The translated texts: one catalogue for each language besides German, generated at build time
// by potable from po/LANG.po. Ids and texts are CP437, as the system holds its text.
#pragma once

#include <span>
#include <string_view>

namespace filmview {

/// One text: the German id and its translation, both CP437; the translation is never empty.
struct Message {
  std::string_view id;
  std::string_view text;
};

/// The texts of one language, sorted by id (bytes compared as unsigned).
struct Catalogue {
  std::string_view language;  // the .po file's name: "en", or "pt_BR"
  std::span<const Message> messages;
};

/// Every catalogue, sorted by language.
std::span<const Catalogue> Catalogues();

}  // namespace filmview
