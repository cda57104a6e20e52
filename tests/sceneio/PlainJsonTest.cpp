// The short way of reading a scene's JSON: its numbers are strtod's to the bit, the document it
// reads is the full reader's to the value and type, and whatever it does not take it leaves to
// the full reader (which alone words the faults).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/Session.h"
#include "platform/sceneio/PlainJson.h"

namespace ow {
namespace {

using nlohmann::json;

// Holds the short JSON reader against two references: decimalNumber against strtod, and
// readPlainJson against nlohmann's json::parse. Number texts, first a fixed list and then two
// generated streams, go through expectLikeStrtod; whole documents are read both ways and the two
// trees walked together by expectSame. Both comparisons rest on this bit pattern, because == would
// take -0.0 for 0.0. The last test lists the texts for which readPlainJson has to return false, so
// that its caller turns to the full reader.
std::uint64_t bitsOf(double d) {
  std::uint64_t b;
  // Copying the bytes is the defined way to see a double as an integer; reading it through a cast
  // pointer would break the aliasing rules.
  std::memcpy(&b, &d, sizeof b);
  return b;
}

void expectLikeStrtod(const std::string& text) {
  const double want = std::strtod(text.c_str(), nullptr);
  // Takes a begin and an end pointer, where strtod above relies on the terminating NUL.
  const double got = decimalNumber(text.data(), text.data() + text.size());
  EXPECT_EQ(bitsOf(got), bitsOf(want)) << text << ": " << fmt::format("{} against {}", got, want);
}

// Some traced cases: 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to the
// even one, 9007199254740992. 2e-324 is less than half the smallest subnormal (about 4.94e-324),
// so it becomes zero. 1e309 becomes infinity here, although readPlainJson has to refuse a number
// of that size.
TEST(PlainJson, NumbersAreStrtodsToTheBit) {
  // Where the exact way ends (2^53 digits, 10^22) and where it never applies, the extremes of
  // the doubles, signed zeros, halfway cases and what a scene holds.
  for (const char* text : {"0",
                           "-0",
                           "0.0",
                           "-0.0",
                           "0e5",
                           "-0e-400",
                           "1",
                           "-1",
                           "0.5",
                           "0.1",
                           "0.2",
                           "0.30000000000000004",
                           "1.5e3",
                           "1E22",
                           "1e23",
                           "1e-22",
                           "1e-23",
                           "123456789012345.6",
                           "9007199254740992",
                           "9007199254740993",
                           "9007199254740993e-5",
                           "9007199254740991.5",
                           "4.9e-324",
                           "2e-324",
                           "2.2250738585072014e-308",
                           "2.2250738585072011e-308",
                           "1.7976931348623157e308",
                           "1e308",
                           "1e309",
                           "-1e309",
                           "1e-400",
                           "0.000000000000000000000000000001",
                           "1234567890123456789",
                           "12345678901234567890",
                           "1.00000000000000000000000000000001",
                           "100000000000000000000000.0",
                           "7.038531e-26",
                           "0.1e1",
                           "5e-1",
                           "9.999999999999999e22",
                           "8.98846567431158e307",
                           "2.4703282292062327e-324",
                           "-12.75",
                           "0.001",
                           "3.0517578125e-05",
                           "0.0078125"})
    expectLikeStrtod(text);
  // Numbers as the generator writes them and beyond: digits of every length before and after
  // the point, with and without an exponent.
  std::uint64_t state = 0x9e3779b97f4a7c15ull;
  // A xorshift generator with a fixed seed, so a failing text comes up again on the next run. The
  // state must not be zero, since it would then stay zero. The result lies in 0 to below - 1, and
  // below must not be 0.
  auto next = [&](std::uint64_t below) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state % below;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string text = next(2) ? "-" : "";
    const std::uint64_t whole = next(4);
    // The inner draw picks a bound from 2^1 to 2^40 and the outer one a number up to it, so short
    // numbers come up as often as long ones. The + 1 keeps this branch from writing a zero.
    text += whole == 0 ? "0" : std::to_string(next(std::uint64_t{1} << (next(40) + 1)) + 1);
    // 0 to 19 digits; with 0 the point is left out too, so no text ends in a bare point.
    const std::uint64_t fraction = next(20);
    if (fraction > 0) {
      text += '.';
      for (std::uint64_t d = 0; d < fraction; ++d) text += static_cast<char>('0' + next(10));
    }
    // About a third of the numbers get an exponent, from -39 to 39.
    if (next(3) == 0) text += fmt::format("e{}{}", next(2) ? "-" : "", next(40));
    expectLikeStrtod(text);
  }
  // Sixteen to nineteen digits, more than a double holds, the point anywhere among them.
  for (int i = 0; i < 20000; ++i) {
    // The sum runs from 10^15 to just under 9.001 * 10^18, which is 16 to 19 digits and still fits
    // in 64 unsigned bits.
    const std::string digits = std::to_string(next(9'000'000'000'000'000'000u) + 1'000'000'000'000'000u);
    // The + 1 lets the point fall behind the last digit as well, and then none is written. At 0
    // the text starts with "0.", as JSON wants a digit before the point.
    const std::size_t point = next(digits.size() + 1);
    std::string text = point == 0 ? "0" : digits.substr(0, point);
    if (point < digits.size()) text += "." + digits.substr(point);
    // The cast comes before the subtraction, since an unsigned draw below 25 would wrap round. The
    // exponent lies between -25 and 25.
    if (next(2)) text += fmt::format("e{}", static_cast<int>(next(51)) - 25);
    expectLikeStrtod(text);
  }
}

// The same document: types (unsigned, signed, double) and doubles to the bit, not only values.
void expectSame(const json& got, const json& want, const std::string& at) {
  // Needed because the library's == finds 1 and 1.0 equal. ASSERT leaves only this call, so the
  // siblings of a mismatch are still compared.
  ASSERT_EQ(got.type(), want.type()) << at;
  if (got.is_number_float()) {
    EXPECT_EQ(bitsOf(got.get<double>()), bitsOf(want.get<double>())) << at;
  } else if (got.is_array()) {
    // The loop below indexes both arrays by got's size, so the sizes must agree first.
    ASSERT_EQ(got.size(), want.size()) << at;
    for (std::size_t i = 0; i < got.size(); ++i) expectSame(got[i], want[i], at + "/" + std::to_string(i));
  } else if (got.is_object()) {
    // With equal sizes, finding every key of want in got also shows that got has no extra ones.
    ASSERT_EQ(got.size(), want.size()) << at;
    for (auto& [key, v] : want.items()) {
      // Indexing a const object by a key it lacks is undefined in this library, so the key is
      // looked for first.
      ASSERT_TRUE(got.contains(key)) << at << "/" << key;
      expectSame(got[key], v, at + "/" + key);
    }
  } else {
    EXPECT_EQ(got, want) << at;
  }
}

TEST(PlainJson, ReadsWhatTheFullReaderReadsTheSame) {
  // If the file cannot be opened, the text stays empty; the short reader refuses that, so the test
  // fails instead of passing on nothing.
  std::ifstream in(*sceneFileFor("Ostwick", findGamePaths(OSTWICK_BINARY)));
  std::stringstream shipped;
  shipped << in.rdbuf();
  // The number list holds 0, -0 and -0.0, which the full reader makes an unsigned integer, a
  // signed integer and a double.
  for (const std::string& text :
       {shipped.str(), std::string(R"({"a": [1, -1, -0, 0, 1.0, -0.0, 2.5e-3, 123456789012345678,
                                    -123456789012345678], "b": {"c": null, "d": true, "e": false},
                                    "f": "plain \" \\ \/ \b \f \n \r \t text", "": [], "g": {}})"),
        std::string("[\"del \x7f\"]"), std::string(" \r\n\t[ [ [] ] , {} ] \n"), std::string("\"top\""),
        std::string("17"), std::string("null")}) {
    SCOPED_TRACE(text.substr(0, 60));
    json plain;
    ASSERT_TRUE(readPlainJson(text, plain));
    expectSame(plain, json::parse(text), "");
  }
}

TEST(PlainJson, LeavesEverythingElseToTheFullReader) {
  // Well-formed, but nested 40 levels deep, which is already too deep for the short reader.
  const std::string deep = std::string(40, '[') + std::string(40, ']');
  for (const std::string& text : {std::string(""),
                                  std::string("  "),
                                  std::string("\xEF\xBB\xBF{}"),
                                  std::string(R"("\u00e9")"),
                                  std::string("\"\xC3\xA9\""),
                                  std::string("\"a\tb\""),
                                  std::string(R"({"a": 1, "a": 2})"),
                                  std::string(R"("\x")"),
                                  deep,
                                  std::string("01"),
                                  std::string("1."),
                                  std::string(".5"),
                                  std::string("-"),
                                  std::string("+1"),
                                  std::string("1e"),
                                  std::string("1e+"),
                                  std::string("1e400"),
                                  std::string("-1e400"),
                                  std::string("1234567890123456789"),
                                  std::string("[1,]"),
                                  std::string("[1 2]"),
                                  std::string(R"({"a" 1})"),
                                  std::string(R"({"a": 1,})"),
                                  std::string("{1: 2}"),
                                  std::string("tru"),
                                  std::string("nul"),
                                  std::string("1 2"),
                                  std::string("[1]]"),
                                  std::string("/* note */ 1"),
                                  std::string("NaN"),
                                  std::string("[\"open"),
                                  std::string("{\"a\":")}) {
    json plain;
    EXPECT_FALSE(readPlainJson(text, plain)) << text;
  }
}

}  // namespace
}  // namespace ow
