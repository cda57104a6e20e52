/*
 * Looks up sign wording in a text table that is read from disk once and then shared by all
 * lookups. The English and Korean calls differ only in the language they pass to one common
 * helper, which finds the key and fills in the values.
 */
#include "SignTexts.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/scene/Texts.h"

namespace assetgen {
namespace {

const ow::TextTable& table() {
  // Initialization of a local static is thread safe, so concurrent first callers wait for one
  // parse. If it throws, the next call tries again.
  static const ow::TextTable t = [] {
    std::ifstream in(textsFile(), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the texts " + textsFile());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto parsed = ow::TextTable::parse(text, error);
    if (!parsed) throw std::runtime_error(textsFile() + ": " + error);
    return std::move(*parsed);
  }();
  return t;
}

std::string word(std::string_view key, ow::Language language, const std::vector<std::string>& values) {
  const ow::TextTable::Entry* e = table().find(key);
  if (!e) throw std::runtime_error("no text " + std::string(key) + " in " + textsFile());
  return ow::fillIn(e->in(language), values);
}

}  // namespace

std::string textsFile() {
  // A variable set to an empty string counts as unset.
  if (const char* env = std::getenv("OSTWICK_ASSETGEN_TEXTS"); env && *env) return env;
  return OSTWICK_ASSETGEN_TEXTS;
}

std::string english(std::string_view key, const std::vector<std::string>& values) {
  return word(key, ow::Language::English, values);
}

std::string korean(std::string_view key, const std::vector<std::string>& values) {
  return word(key, ow::Language::Korean, values);
}

}  // namespace assetgen
