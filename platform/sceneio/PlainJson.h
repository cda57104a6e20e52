#pragma once
// The JSON our scene tools write, read straight into a document: objects, lists, texts of
// printable ASCII with the short escapes, numbers, true, false and null. A text holding anything
// else (a \u escape, a byte outside ASCII, a key given twice, deep nesting, a number out of
// range, anything that is not JSON) is not read here: readPlainJson says only that it did not
// read it, and the scene reader's full JSON reader takes it or says exactly what is wrong. What
// it reads is the document the full reader makes of the same text, value for value and type for
// type (an integer without a sign is unsigned, one with a minus signed, any other number a
// double), so a scene loads the same whichever reader read it.
#include <string_view>

#include <nlohmann/json.hpp>

namespace ow {

// True when `text` was read whole into `doc`; false (with `doc` left to be thrown away) when
// it holds anything outside what this reader takes.
bool readPlainJson(std::string_view text, nlohmann::json& doc);

// The double that strtod gives for the decimal number [begin, end) (JSON's grammar: an
// optional minus, digits, an optional fraction and exponent), bit for bit. Exact arithmetic
// where the digits and the power of ten are both exact doubles; strtod itself otherwise.
double decimalNumber(const char* begin, const char* end);

}  // namespace ow
