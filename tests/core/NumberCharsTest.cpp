// The number texts against the C++ library's own to_chars and from_chars. The WebAssembly build
// has no floating-point to_chars or from_chars and writes and reads numbers through snprintf and
// strtod: its texts must be the native build's, byte for byte. Where the library has both ways,
// every value is compared one by one; everywhere, a digest of all texts and values is compared
// with the digest the native build's to_chars and from_chars give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "core/NumberChars.h"

namespace t555 {
namespace {

// What the number texts are written with: the JSON numbers (17), the command line's short
// numbers (6, 4, 3), and the 18 significant digits of the component values.
constexpr int kGeneralPrecisions[] = {17, 6, 4, 3};
constexpr int kScientificPrecision = 17;

// std::bit_cast, which the WebAssembly build's library lacks.
template <typename To, typename From>
To BitCast(From from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// FNV-1a over every text and every value read back.
class Digest {
 public:
  void Add(std::string_view text) {
    for (const char c : text) Byte(static_cast<unsigned char>(c));
    Byte(0);
  }
  void Add(std::optional<LeadingDouble> read) {
    if (!read) return Add("none");
    Add(std::to_string(BitCast<std::uint64_t>(read->value)) + "/" + std::to_string(read->length));
  }
  std::uint64_t value() const { return hash_; }

 private:
  void Byte(unsigned char byte) {
    hash_ ^= byte;
    hash_ *= 0x100000001b3u;
  }
  std::uint64_t hash_ = 0xcbf29ce484222325u;
};

// Values of every kind from a fixed seed (the engine's sequence is the same everywhere; the values
// are built from its raw bits, never through a distribution, whose results may differ): any finite
// double, component-sized values, and decimal texts of up to 25 digits with any exponent.
class Values {
 public:
  double Next() {
    const std::uint64_t bits = engine_();
    switch (bits % 3) {
      case 0: {
        const double any = BitCast<double>(engine_());
        return std::isfinite(any) ? any : 0.0;
      }
      case 1: {
        const double mantissa = static_cast<double>(engine_() >> 11) * 0x1p-53;  // 0 .. 1
        const int exponent = static_cast<int>(engine_() % 40) - 20;
        return mantissa * std::pow(10.0, exponent);
      }
      default:
        return -static_cast<double>(engine_() % 1000000) / 1000.0;
    }
  }

  std::string NextText() {
    std::string text;
    if (engine_() % 4 == 0) text += '-';
    const int digits = 1 + static_cast<int>(engine_() % 25);
    const int point = static_cast<int>(engine_() % static_cast<std::uint64_t>(digits + 1));
    for (int i = 0; i < digits; ++i) {
      if (i == point) text += '.';
      text += static_cast<char>('0' + engine_() % 10);
    }
    if (engine_() % 2 == 0) text += "e" + std::to_string(static_cast<int>(engine_() % 660) - 340);
    return text;
  }

 private:
  std::mt19937_64 engine_{20261215};
};

constexpr int kValueCount = 200000;

// The digest of every text of kValueCount values and every reading of kValueCount decimal texts,
// as the native build's to_chars and from_chars give them (the test below says the new figure
// when a change of the values makes this one stale).
constexpr std::uint64_t kNativeDigest = 800070881124314215u;

using Writer = std::string (*)(double, int);
using Reader = std::optional<LeadingDouble> (*)(std::string_view);

std::uint64_t DigestOf(Writer scientific, Writer general, Reader read) {
  Values values;
  Digest digest;
  for (int i = 0; i < kValueCount; ++i) {
    const double value = values.Next();
    digest.Add(scientific(value, kScientificPrecision));
    for (const int precision : kGeneralPrecisions) digest.Add(general(value, precision));
    digest.Add(read(values.NextText()));
  }
  return digest.value();
}

TEST(NumberCharsTest, TextsAndValuesAreTheNativeBuildsByteForByte) {
  EXPECT_EQ(
      DigestOf(&c_library::ScientificText, &c_library::GeneralText, &c_library::ReadLeadingDouble),
      kNativeDigest);
  EXPECT_EQ(DigestOf(&ScientificText, &GeneralText, &ReadLeadingDouble), kNativeDigest);
}

#if defined(__cpp_lib_to_chars)
TEST(NumberCharsTest, TheCLibraryWritesAndReadsAsToCharsAndFromChars) {
  Values values;
  int mismatches = 0;
  for (int i = 0; i < kValueCount && mismatches < 10; ++i) {
    const double value = values.Next();
    const auto expect_same = [&](const std::string& c_text, const std::string& text) {
      EXPECT_EQ(c_text, text) << std::hexfloat << value;
      mismatches += c_text != text;
    };
    expect_same(c_library::ScientificText(value, kScientificPrecision),
                ScientificText(value, kScientificPrecision));
    for (const int precision : kGeneralPrecisions) {
      expect_same(c_library::GeneralText(value, precision), GeneralText(value, precision));
    }
    const std::string text = values.NextText();
    const auto c_read = c_library::ReadLeadingDouble(text);
    const auto read = ReadLeadingDouble(text);
    ASSERT_EQ(c_read.has_value(), read.has_value()) << text;
    if (read) {
      EXPECT_EQ(BitCast<std::uint64_t>(c_read->value), BitCast<std::uint64_t>(read->value)) << text;
      EXPECT_EQ(c_read->length, read->length) << text;
      mismatches += c_read->value != read->value;
    }
  }
}
#endif

TEST(NumberCharsTest, ReadingTakesTheLongestDecimalNumberAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<double> value;
    std::size_t length;
  };
  const double smallest = std::numeric_limits<double>::denorm_min();
  // clang-format off
  const Case cases[] = {
      {"4.7e-9",                  4.7e-9,   6},
      {"-0.5 V",                  -0.5,     4},
      {".5",                      0.5,      2},
      {"1.",                      1.0,      2},
      {"1.e3",                    1000.0,   4},
      {"12e",                     12.0,     2},   // an exponent needs digits
      {"12e+x",                   12.0,     2},
      {"2E-3F",                   2e-3,     4},
      {"0x10",                    0.0,      1},   // no hexadecimal
      {"-0",                      -0.0,     2},
      {"4.9e-324",                smallest, 8},
      {"1.7976931348623157e308",  std::numeric_limits<double>::max(), 22},
      {"1e309",                   std::nullopt, 0},   // too large
      {"1e-400",                  std::nullopt, 0},   // reads as zero
      {"0e-400",                  0.0,      6},
      {"+1",                      std::nullopt, 0},
      {" 1",                      std::nullopt, 0},
      {"-",                       std::nullopt, 0},
      {".",                       std::nullopt, 0},
      {"inf",                     std::nullopt, 0},
      {"nan",                     std::nullopt, 0},
      {"",                        std::nullopt, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    for (const Reader read : {Reader{&ReadLeadingDouble}, Reader{&c_library::ReadLeadingDouble}}) {
      const auto result = read(c.text);
      ASSERT_EQ(result.has_value(), c.value.has_value()) << '"' << c.text << '"';
      if (!result) continue;
      EXPECT_EQ(result->value, *c.value) << '"' << c.text << '"';
      EXPECT_EQ(std::signbit(result->value), std::signbit(*c.value)) << '"' << c.text << '"';
      EXPECT_EQ(result->length, c.length) << '"' << c.text << '"';
    }
  }
}

TEST(NumberCharsTest, TextsHaveTheFormsOfPrintf) {
  for (const Writer general : {Writer{&GeneralText}, Writer{&c_library::GeneralText}}) {
    EXPECT_EQ(general(1000.0, 6), "1000");
    EXPECT_EQ(general(2.5e-7, 6), "2.5e-07");
    EXPECT_EQ(general(0.1, 17), "0.10000000000000001");
    EXPECT_EQ(general(-1e100, 17), "-1e+100");
  }
  for (const Writer scientific : {Writer{&ScientificText}, Writer{&c_library::ScientificText}}) {
    EXPECT_EQ(scientific(0.0, 17), "0.00000000000000000e+00");
    EXPECT_EQ(scientific(5e-324, 17), "4.94065645841246544e-324");
    EXPECT_EQ(scientific(123.0, 2), "1.23e+02");
  }
}

}  // namespace
}  // namespace t555
