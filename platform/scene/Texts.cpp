/*
 * Reads a tab-separated table of texts, finds entries by key and fills their "{}" with values. The
 * parser looks each new key up in the table built so far, so a finished table holds a key once.
 * Saying a text joins the steps: find the entry, take the language's cell, fill it in.
 */
#include "platform/scene/Texts.h"

#include <algorithm>

namespace ow {

std::string_view languageCode(Language language) { return language == Language::Korean ? "ko" : "en"; }

// What follows "ko" must end the language part: "ko-KR" is Korean, "kok" is English.
Language languageOfLocale(std::string_view locale) {
  const bool korean =
      locale.size() >= 2 && (locale[0] == 'k' || locale[0] == 'K') &&
      (locale[1] == 'o' || locale[1] == 'O') &&
      (locale.size() == 2 || locale[2] == '_' || locale[2] == '-' || locale[2] == '.' || locale[2] == '@');
  return korean ? Language::Korean : Language::English;
}

Language languageOfLocales(const std::vector<std::string>& locales) {
  return locales.empty() ? Language::English : languageOfLocale(locales.front());
}

std::optional<TextTable> TextTable::parse(std::string_view text, std::string& error) {
  TextTable table;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    // A last line without a newline gives npos, cut here to the text's size; the min below then
    // keeps the removal within the text.
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string_view> cells;
    // A tab at the line's end adds an empty third cell to "a<TAB>b<TAB>", so that line fails as an
    // empty cell, not for its column count.
    for (std::size_t start = 0;;) {
      const std::size_t tab = line.find('\t', start);
      cells.push_back(
          line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
    const std::string where = "line " + std::to_string(lineNumber);
    if (cells.size() != 3) {
      error = where + ": a key, the English and the Korean, split by tabs";
      return std::nullopt;
    }
    if (std::any_of(cells.begin(), cells.end(), [](std::string_view c) { return c.empty(); })) {
      error = where + ": an empty cell";
      return std::nullopt;
    }
    if (table.find(cells[0])) {
      error = where + ": the key " + std::string(cells[0]) + " a second time";
      return std::nullopt;
    }
    table.entries_.push_back({std::string(cells[0]), std::string(cells[1]), std::string(cells[2])});
  }
  return table;
}

// The pointer leads into the table's own vector, so it must not outlive the table.
const TextTable::Entry* TextTable::find(std::string_view key) const {
  for (const Entry& e : entries_)
    if (e.key == key) return &e;
  return nullptr;
}

// One pass over the pattern only: a "{}" inside a value is copied as it stands, and surplus values
// are ignored.
std::string fillIn(std::string_view pattern, const std::vector<std::string>& values) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
      if (next < values.size()) out += values[next];
      ++next;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

std::string Texts::say(Language in, std::string_view keyOrText,
                       const std::vector<std::string>& values) const {
  const TextTable::Entry* e = table.find(keyOrText);
  return e ? fillIn(e->in(in), values) : std::string(keyOrText);
}

}  // namespace ow
