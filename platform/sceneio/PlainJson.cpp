#include "platform/sceneio/PlainJson.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ow {

namespace {

using json = nlohmann::json;

// Every power of ten up to 10^22 is a double exactly.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t kExactDigits = std::uint64_t{1} << 53;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// (A compiler extension: no standard type holds 128 bits.)
__extension__ typedef unsigned __int128 Wide;

int bitLength(Wide x) {
  int n = 0;
  for (; x != 0; x >>= 1) ++n;
  return n;
}

// The double nearest to num / den (ties to even), for a quotient well inside the doubles'
// normal range: the quotient's first 54 bits and whether anything is left decide the rounding.
double nearestQuotient(Wide num, Wide den) {
  int shift = 53 + bitLength(den) - bitLength(num);
  auto quotient = [&](int s, Wide& rest) {
    const Wide n = s >= 0 ? num << s : num, d = s >= 0 ? den : den << -s;
    rest = n % d;
    return n / d;
  };
  Wide rest = 0;
  Wide q = quotient(shift, rest);
  if (q < (Wide{1} << 53)) q = quotient(++shift, rest);
  auto m = static_cast<std::uint64_t>(q >> 1);
  if ((q & 1) != 0 && (rest != 0 || (m & 1) != 0)) ++m;  // past half, or half and odd
  return std::ldexp(static_cast<double>(m), 1 - shift);  // 2^53 after rounding up is exact too
}

double byStrtod(const char* begin, const char* end) {
  std::string token(begin, end);
  return std::strtod(token.c_str(), nullptr);
}

class Reader {
 public:
  Reader(const char* at, const char* end) : at_(at), end_(end) {}

  bool document(json& doc) {
    // The full reader reads numbers in the program's locale; this one knows only the point.
    const std::lconv* locale = std::localeconv();
    if (!locale || std::strcmp(locale->decimal_point, ".") != 0) return false;
    skipSpace();
    if (!value(doc, 0)) return false;
    skipSpace();
    return at_ == end_;
  }

 private:
  // Far below the full reader's limit: a deeper text is left to it, which knows the limit.
  static constexpr int kMaxDepth = 32;

  void skipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }

  bool literal(const char* word, std::size_t length) {
    if (static_cast<std::size_t>(end_ - at_) < length || std::memcmp(at_, word, length) != 0) return false;
    at_ += length;
    return true;
  }

  bool value(json& v, int depth) {
    if (at_ == end_) return false;
    switch (*at_) {
      case '{':
        return object(v, depth + 1);
      case '[':
        return list(v, depth + 1);
      case '"': {
        std::string s;
        if (!text(s)) return false;
        v = std::move(s);
        return true;
      }
      case 't':
        v = true;
        return literal("true", 4);
      case 'f':
        v = false;
        return literal("false", 5);
      case 'n':
        v = nullptr;
        return literal("null", 4);
      default:
        return number(v);
    }
  }

  // Takes `c` when it comes next.
  bool take(char c) {
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }

  // The entries of an object or a list up to `close`, each read by `entry`, with commas between.
  template <class Entry>
  bool entries(char close, Entry&& entry) {
    skipSpace();
    if (take(close)) return true;
    for (;;) {
      if (!entry()) return false;
      skipSpace();
      if (take(close)) return true;
      if (!take(',')) return false;
      skipSpace();
    }
  }

  bool object(json& v, int depth) {
    if (depth > kMaxDepth) return false;
    ++at_;
    v = json::object();
    auto& members = v.get_ref<json::object_t&>();
    return entries('}', [&] {
      std::string key;
      if (at_ == end_ || *at_ != '"' || !text(key)) return false;
      skipSpace();
      if (!take(':')) return false;
      skipSpace();
      auto [slot, added] = members.emplace(std::move(key), nullptr);
      return added && value(slot->second, depth);  // a key given twice is the full reader's to tell
    });
  }

  bool list(json& v, int depth) {
    if (depth > kMaxDepth) return false;
    ++at_;
    v = json::array();
    auto& items = v.get_ref<json::array_t&>();
    return entries(']', [&] { return value(items.emplace_back(), depth); });
  }

  // A text of printable ASCII; of the escapes, only the short ones.
  bool text(std::string& s) {
    ++at_;
    const char* run = at_;
    for (;;) {
      if (at_ == end_) return false;
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        s.append(run, at_);
        ++at_;
        return true;
      }
      if (c < 0x20 || c > 0x7f) return false;
      if (c != '\\') {
        ++at_;
        continue;
      }
      s.append(run, at_);
      if (++at_ == end_) return false;
      switch (*at_) {
        case '"':
        case '\\':
        case '/':
          s += *at_;
          break;
        case 'b':
          s += '\b';
          break;
        case 'f':
          s += '\f';
          break;
        case 'n':
          s += '\n';
          break;
        case 'r':
          s += '\r';
          break;
        case 't':
          s += '\t';
          break;
        default:
          return false;
      }
      run = ++at_;
    }
  }

  bool number(json& v) {
    const char* start = at_;
    const bool negative = at_ != end_ && *at_ == '-';
    if (negative) ++at_;
    // Digits: "0" alone or a first digit that is not 0.
    if (at_ == end_ || !isDigit(*at_)) return false;
    if (*at_ == '0')
      ++at_;
    else
      while (at_ != end_ && isDigit(*at_)) ++at_;
    const char* integerEnd = at_;
    bool whole = true;
    if (at_ != end_ && *at_ == '.') {
      whole = false;
      if (++at_ == end_ || !isDigit(*at_)) return false;
      while (at_ != end_ && isDigit(*at_)) ++at_;
    }
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
      whole = false;
      ++at_;
      if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
      if (at_ == end_ || !isDigit(*at_)) return false;
      while (at_ != end_ && isDigit(*at_)) ++at_;
    }
    if (whole) {
      // Eighteen digits always fit; a longer integer is the full reader's (it may become a double).
      const char* digits = negative ? start + 1 : start;
      if (integerEnd - digits > 18) return false;
      std::uint64_t n = 0;
      for (const char* d = digits; d != integerEnd; ++d) n = n * 10 + static_cast<std::uint64_t>(*d - '0');
      if (negative)
        v = -static_cast<std::int64_t>(n);
      else
        v = n;
      return true;
    }
    const double d = decimalNumber(start, at_);
    if (!std::isfinite(d)) return false;  // the full reader refuses it, and says so
    v = d;
    return true;
  }

  const char* at_;
  const char* end_;
};

}  // namespace

double decimalNumber(const char* begin, const char* end) {
  const char* at = begin;
  const bool negative = at != end && *at == '-';
  if (negative) ++at;
  // The significant digits as an integer, and the power of ten that scales it.
  std::uint64_t digits = 0;
  int scale = 0;
  int significant = 0;
  bool point = false;
  for (; at != end && (isDigit(*at) || (*at == '.' && !point)); ++at) {
    if (*at == '.') {
      point = true;
      continue;
    }
    if (digits == 0 && *at == '0') {
      if (point) --scale;
      continue;
    }
    // Nineteen digits always fit in 64 bits; past them the fast way is no longer exact anyway.
    if (++significant > 19) return byStrtod(begin, end);
    digits = digits * 10 + static_cast<std::uint64_t>(*at - '0');
    if (point) --scale;
  }
  if (at != end && (*at == 'e' || *at == 'E')) {
    ++at;
    const bool down = at != end && *at == '-';
    if (at != end && (*at == '-' || *at == '+')) ++at;
    int exponent = 0;
    for (; at != end && isDigit(*at); ++at) {
      if (exponent > 1000) return byStrtod(begin, end);
      exponent = exponent * 10 + (*at - '0');
    }
    scale += down ? -exponent : exponent;
  }
  if (at != end) return byStrtod(begin, end);
  // Where the digits and the power of ten are both exact doubles, one correctly rounded product
  // or quotient is the nearest double to the number, which is what strtod gives.
  double d = 0;
  if (digits == 0) {
    d = 0;
  } else if (digits <= kExactDigits && scale >= -22 && scale <= 22) {
    d = static_cast<double>(digits);
    if (scale < 0)
      d /= kPowersOfTen[-scale];
    else
      d *= kPowersOfTen[scale];
  } else if (scale >= -19 && scale <= 19) {
    // More digits than a double holds exactly: the exact quotient or product in 128 bits,
    // rounded once.
    Wide power = 1;
    for (int i = 0; i < (scale < 0 ? -scale : scale); ++i) power *= 10;
    d = scale < 0 ? nearestQuotient(digits, power) : nearestQuotient(Wide{digits} * power, 1);
  } else {
    return byStrtod(begin, end);
  }
  return negative ? -d : d;
}

bool readPlainJson(std::string_view text, nlohmann::json& doc) {
  return Reader(text.data(), text.data() + text.size()).document(doc);
}

}  // namespace ow
