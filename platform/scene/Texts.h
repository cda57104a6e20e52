#pragma once
// What a player reads, in each language the game speaks: a table of texts by key. The scene and
// the code name a text by its key; the overlay shows it in the language of the moment. A string
// that is no key of the table is shown as it is (a name, a number, a test's own label).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ow {

enum class Language { English, Korean };

// "en" or "ko".
std::string_view languageCode(Language language);
// A locale as the system names it ("ko", "ko_KR.UTF-8", "ko-KR"): Korean for every "ko", English
// for anything else.
Language languageOfLocale(std::string_view locale);
// The first of the system's preferred locales decides; none at all means English.
Language languageOfLocales(const std::vector<std::string>& locales);

class TextTable {
 public:
  struct Entry {
    std::string key, english, korean;
    const std::string& in(Language l) const { return l == Language::Korean ? korean : english; }
  };

  // Lines of "key<TAB>English<TAB>Korean"; blank lines and lines starting with '#' are skipped.
  // Nothing on a bad line (a missing column, an empty cell, a key twice): `error` names the line.
  static std::optional<TextTable> parse(std::string_view text, std::string& error);

  const Entry* find(std::string_view key) const;
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

// The program's texts: the table and the language they are shown in now. The session keeps one
// in its host; a test makes its own.
struct Texts {
  TextTable table;
  Language language = Language::English;
  // The command line's choice, which goes before the player's and the system's.
  std::optional<Language> forced;
  // The system's preferred language, asked once when the program starts.
  Language system = Language::English;
  // The language shown: the command line's, else the player's choice (none: the system's).
  Language pick(std::optional<Language> chosen) const { return forced ? *forced : chosen ? *chosen : system; }

  // The text for `keyOrText` in the language shown now, its "{}" filled with `values` in order;
  // a string that is no key comes back as it is.
  std::string say(std::string_view keyOrText, const std::vector<std::string>& values = {}) const {
    return say(language, keyOrText, values);
  }
  // The same in a given language.
  std::string say(Language in, std::string_view keyOrText, const std::vector<std::string>& values = {}) const;
};

// A key of the texts with the values that fill its "{}": a line worded in whichever language.
struct Phrase {
  std::string key;
  std::vector<std::string> values;
  bool operator==(const Phrase&) const = default;
};

// `pattern` with each "{}" replaced by the next of `values` (a missing one by nothing).
std::string fillIn(std::string_view pattern, const std::vector<std::string>& values);

}  // namespace ow
