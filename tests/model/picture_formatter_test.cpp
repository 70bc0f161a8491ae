/*
 * Checks how numbers and strings are written through picture fields such as "$$#,###.##", and in
 * free format without one. A picture is scanned for fields, the items fill them in order, and the
 * picture starts again when items remain. Underneath, DigitsOf turns a number into decimal digits
 * and an exponent, and the rounding of the figures is checked against those digits. Most tests are
 * tables run through Format, which feeds a PictureStatement one item at a time.
 */
#include "model/picture_formatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace prepay {
namespace {

using Item = std::variant<int16_t, double, std::string_view>;

// The visit hands Put the item's own type, so that an integer, a double and a string each reach
// the handling meant for them. The order of the items matters, because each one takes the next
// field.
std::string Format(std::string_view picture, const std::vector<Item>& items) {
  PictureStatement statement(picture);
  for (const Item& item : items) std::visit([&](auto value) { statement.Put(value); }, item);
  return statement.text();
}

std::string Describe(const Item& item) {
  return std::visit(
      [](auto value) {
        // The branches are chosen at compile time because the lambda is instantiated for each type
        // in Item, and std::to_string would not compile for a string_view.
        if constexpr (std::is_same_v<decltype(value), std::string_view>) {
          return "\"" + std::string(value) + "\"";
        } else if constexpr (std::is_same_v<decltype(value), int16_t>) {
          return "integer " + std::to_string(value);
        } else {
          char buffer[40];
          // Seventeen significant digits tell any two doubles apart, so a failure at a rounding
          // tie shows which neighbour was used.
          std::snprintf(buffer, sizeof buffer, "%.17g", value);
          return std::string(buffer);
        }
      },
      item);
}

struct PictureCase {
  // This is only a view, so the text given to a case must outlive the table, as a string literal
  // does.
  std::string_view picture;
  std::vector<Item> items;
  std::string expected;
};

void ExpectAll(const std::vector<PictureCase>& cases) {
  for (const PictureCase& c : cases) {
    std::string items;
    for (const Item& item : c.items) items += Describe(item) + " ";
    EXPECT_EQ(Format(c.picture, c.items), c.expected) << "\"" << c.picture << "\" with " << items;
  }
}

// A bare int literal does not convert to Item, whose numeric types are int16_t and double. I(5)
// picks the integer and 5.0 the double, which matters because the two overflow into different
// exponent forms.
constexpr int16_t I(int value) {
  return static_cast<int16_t>(value);
}

// A figure too wide for its field is written whole behind a "%": 1234567.891 needs 13 characters
// where "$$###,###.##" has 12. A zero before the point is dropped when the sign needs its place,
// so -0.78 in "#.##" is "-.78". Halves go up by decimal digits, so 2.675 shows 2.68 although the
// double lies just below the tie.
TEST(PictureFormatter, EdgeCaseTable) {
  ExpectAll({
      {"$$###,###.##", {85000.0}, "  $85,000.00"},
      {"$$###,###.##", {1234567.891}, "%$1,234,567.89"},
      {"##.###%", {9.5}, " 9.500%"},
      {"##/", {I(5), I(15)}, " 5/15/"},
      {"/####", {I(1993)}, "/1993"},
      {"##.##", {0.78}, " 0.78"},
      {"#.##", {-0.78}, "-.78"},
      {"##.##", {-0.0001}, "-0.00"},
      {"###,###.##", {0.125}, "      0.13"},
      {"###,###.##", {2.675}, "      2.68"},
      {"      ###,###.##   ", {123456.785}, "      123,456.79   "},
      {"##", {2.5}, " 3"},
      {"##", {0.5}, " 1"},
      {"##.##", {999.995}, "%1000.00"},
      {"$$#", {5.0}, " $5"},
      {"$$#", {123.0}, "%$123"},
      {"$$###.##", {0.5}, "   $0.50"},
      {"#,###.## ", {12345.67}, "%12,345.67 "},
      {"####", {I(0)}, "   0"},
      {"#### Annual Total    ", {I(1993)}, "1993 Annual Total    "},
      {"\\       \\", {std::string_view("Feburary")}, "Feburary "},
  });
  // Free format starts with a blank or a minus sign and ends with a blank, and it writes no zero
  // before the decimal point.
  EXPECT_EQ(FreeFormat(I(5)), " 5 ");
  EXPECT_EQ(FreeFormat(I(-12)), "-12 ");
  EXPECT_EQ(FreeFormat(0.5), " .5 ");
  EXPECT_EQ(FreeFormat(100.0), " 100 ");
  EXPECT_EQ(FreeFormat(123.45), " 123.45 ");
  EXPECT_EQ(FreeFormat(1e16), " 1D+16 ");
  EXPECT_EQ(FreeFormat(0.0), " 0 ");
}

// A minus sign joins the dollar sign and takes a position of its own: "-$17,980.00" is 11
// characters in a field of 10 and gets the "%". A string field is as wide as its two backslashes
// and what lies between them, so "May" is padded to 9 characters and "June" in a field of 2 is cut
// to "Ju".
TEST(PictureFormatter, PicturesOfTheReports) {
  ExpectAll({
      // One field, two items: the whole picture is written twice.
      {"      ###,###.##   ",
       {150000.0, 98765.4},
       std::string(6, ' ') + "150,000.00" + std::string(3 + 6, ' ') + " 98,765.40   "},
      {"    ##/", {I(12), I(1)}, "    12/     1/"},
      {" -$$#,###.##", {1234.5}, " - $1,234.50"},
      {"        Principal+Interest:$$#,###.##", {665.3}, "        Principal+Interest:   $665.30"},
      {"   method.  After 5 years, your equity is$$###,###.##",
       {45678.9},
       "   method.  After 5 years, your equity is  $45,678.90"},
      {"The number of payments should be less than ###",
       {I(360)},
       "The number of payments should be less than 360"},
      {"   Rate:##.###%", {10.25}, "   Rate:10.250%"},
      {"$$###,###", {250000.0}, " $250,000"},
      {"$$##,###.##", {-7980.0}, " -$7,980.00"},
      {"$$#,###.##", {-17980.0}, "%-$17,980.00"},
      {"   equivalent rate of return of ##.##%",
       {12.345},
       "   equivalent rate of return of 12.35%"},
      {"   number of payments by ###.##", {87.5}, "   number of payments by  87.50"},
      {"##,###.##", {99999.995}, "%100,000.00"},
      {"\\       \\", {std::string_view("May")}, "May      "},
      {"\\       \\", {std::string_view("September")}, "September"},
      {"\\\\", {std::string_view("June")}, "Ju"},
  });
}

// The overflow is counted in characters before the point. 1e7 needs nine with its dollar sign
// where "$$###.##" has five, four over and still plain; 1e8 is five over and takes an exponent.
// One position is kept for the sign, so 98765432 in "###" has two digits left and rounds to
// 99D+06. Integers write E where doubles write D.
TEST(PictureFormatter, OverflowBeyondFourCharactersUsesExponentForm) {
  ExpectAll({
      {"##", {1e9}, "% 1D+09"},
      {"$$###.##", {1e7}, "%$10000000.00"},  // four over: still the plain "%" form
      {"$$###.##", {1e8}, "% $100.00D+06"},
      {"##.##", {-1e10}, "%-1.00D+10"},
      {"$$###,###.##", {1e300}, "% $1000000.00D+294"},
      {"##", {I(32767)}, "%32767"},  // three over
      {"#", {I(-32768)}, "%-3E+04"},
      {"#.#", {I(-32767)}, "%-.3E+05"},
      {"##", {123456789.0}, "% 1D+08"},
      {"###", {98765432.0}, "% 99D+06"},
  });
}

// The cents a figure shows, rounded half up from its digits as DigitsOf names
// them, written as "##############.##" writes them (values of at least 1).
std::string CentsOfDigits(double value) {
  // The value is digits times ten to the exponent. For 2.675 that is 2675 and -3: one digit is
  // dropped, 267 remains with a rest of 5, and twice 5 reaches 10, so the result is 268 cents.
  // Integer arithmetic keeps binary error out of the expected text.
  const DigitForm form = DigitsOf(value);
  unsigned long long cents = std::stoull(form.digits);
  // Scales up to cents when the digits stop short of them: 85 with exponent 3 is multiplied by ten
  // five times, giving 8500000 cents.
  for (int e = form.exponent; e > -2; --e) cents *= 10;
  if (form.exponent < -2) {
    unsigned long long dropped = 1;
    for (int e = form.exponent; e < -2; ++e) dropped *= 10;
    const unsigned long long rest = cents % dropped;
    // The sign is kept apart and only the magnitude is rounded, so a negative half moves away from
    // zero.
    cents = cents / dropped + (rest * 2 >= dropped ? 1 : 0);
  }
  const std::string whole = (form.negative ? "-" : "") + std::to_string(cents / 100);
  // Adding 100 and cutting the first digit keeps a leading zero: 5 cents become "105" and then
  // "05".
  const std::string hundredths = std::to_string(100 + cents % 100).substr(1);
  // The whole part with its sign must fit the 14 positions, or the unsigned subtraction wraps
  // round.
  return std::string(14 - whole.size(), ' ') + whole + "." + hundredths;
}

// Figures are rounded straight from the double where no tie is near: they must
// show what rounding their digits shows, at ties, a step of the double either
// side of one and in sums of cents such as the reports carry.
TEST(PictureFormatter, FiguresRoundAsTheirDigitsDo) {
  std::vector<double> values;
  for (double tie : {0.125, 2.675, 1.005, 123456.785, 99999.995, 1234567890.125, 9999999.995}) {
    double below = tie;
    double above = tie;
    for (int step = 0; step < 4; ++step) {
      // The values are stored before stepping, so the first round takes the tie itself and the
      // next three take its nearest doubles on either side.
      values.insert(values.end(), {below, above, -below});
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, 1e300);
    }
  }
  double sum = 0;
  for (int month = 1; month <= 600; ++month) {
    // Adding month after month without rounding lets binary error build up, so the sums, which
    // reach about 501,801, drift slightly off whole cents.
    sum += 833.33 + month * 0.01;
    values.push_back(sum);
  }
  for (double value : values)
    EXPECT_EQ(Picture("##############.##", value), CentsOfDigits(value)) << Describe(value);
}

// After the last item the literal text runs on up to the next field and stops there, so a third
// item in "## and ##" ends with " and ". With no item at all nothing is written, not even the
// opening bracket.
TEST(PictureFormatter, StatementCycleWithSeveralFields) {
  ExpectAll({
      {"## and ##", {I(1), I(2)}, " 1 and  2"},
      {"## and ##", {I(1), I(2), I(3)}, " 1 and  2 3 and "},
      {"\\   \\: $$#,###.##", {std::string_view("Rent"), 900.0}, "Rent :    $900.00"},
      {"(##)", {I(7)}, "( 7)"},
      {"(##)", {}, ""},
  });
}

// integerPositions counts every character before the point, the dollar signs and commas included:
// "$$###,###.##" has 2 + 3 + 1 + 3 = 9. In these pictures the field spans the whole text, so its
// end is the picture's size.
TEST(PictureFormatter, FieldShapes) {
  const struct {
    std::string_view picture;
    int p;
    int d;
    bool hasPoint;
    bool dollar;
    bool grouping;
  } cases[] = {
      {"##", 2, 0, false, false, false},        {"###", 3, 0, false, false, false},
      {"####", 4, 0, false, false, false},      {"##.##", 2, 2, true, false, false},
      {"##.###", 2, 3, true, false, false},     {"###.##", 3, 2, true, false, false},
      {"#,###.##", 5, 2, true, false, true},    {"##,###.##", 6, 2, true, false, true},
      {"###,###.##", 7, 2, true, false, true},  {"$$#", 3, 0, false, true, false},
      {"$$###.##", 5, 2, true, true, false},    {"$$#,###.##", 7, 2, true, true, true},
      {"$$##,###.##", 8, 2, true, true, true},  {"$$###,###", 9, 0, false, true, true},
      {"$$###,###.##", 9, 2, true, true, true}, {".##", 0, 2, true, false, false},
  };
  for (const auto& c : cases) {
    const auto field = FindField(c.picture, 0);
    // This has to be an assertion that stops the test, since the lines below dereference the
    // field.
    ASSERT_TRUE(field) << c.picture;
    EXPECT_FALSE(field->isString);
    EXPECT_EQ(field->begin, 0u) << c.picture;
    EXPECT_EQ(field->end, c.picture.size()) << c.picture;
    EXPECT_EQ(field->integerPositions, c.p) << c.picture;
    EXPECT_EQ(field->decimals, c.d) << c.picture;
    EXPECT_EQ(field->hasPoint, c.hasPoint) << c.picture;
    EXPECT_EQ(field->dollar, c.dollar) << c.picture;
    EXPECT_EQ(field->grouping, c.grouping) << c.picture;
  }
  const auto month = FindField("\\       \\", 0);
  ASSERT_TRUE(month);
  EXPECT_TRUE(month->isString);
  // Both backslashes count, so seven blanks between them make a width of 9.
  EXPECT_EQ(month->width, 9);
}

TEST(PictureFormatter, LiteralTextAroundFields) {
  const struct {
    std::string_view picture;
    std::size_t begin;
    std::size_t end;
  } cases[] = {
      {" -$$#,###.##", 2, 12},
      {"Principal,$$###,###.##", 10, 22},  // a "," before a field is literal
      {"$$###.## goes toward Principal,", 0, 8},
      {"method.  After $ ##", 17, 19},  // "." not before "#", single "$"
      {"a \\ x\\ ##", 7, 9},            // a backslash pair with a letter is literal
      {"###.", 0, 3},                   // the last character is literal unless "#"
      {"###,", 0, 3},
  };
  for (const auto& c : cases) {
    const auto field = FindField(c.picture, 0);
    ASSERT_TRUE(field) << c.picture;
    EXPECT_EQ(field->begin, c.begin) << c.picture;
    EXPECT_EQ(field->end, c.end) << c.picture;
  }
  // Dollar signs with no "#" after them are literal text and make no field.
  EXPECT_FALSE(FindField("Total: $$", 0));
  // The final point lies outside the field, so 12.7 is rounded to a whole number and the point
  // follows as text.
  EXPECT_EQ(Picture("###.", 12.7), " 13.");
  // The final comma is literal too and asks for no grouping, so 1234 appears without a separator,
  // one digit over.
  EXPECT_EQ(Picture("###,", 1234.0), "%1234,");
}

TEST(PictureFormatter, ALiteralIsScannedAsTheProgramIsCompiledAndWritesAsTheSameTextWould) {
  // Being constexpr, the literal is scanned during compilation, which lets the static assertions
  // below read its fields.
  constexpr ScannedPicture literal = "Amount:$$###,###.##   Rate:##.###% \\  \\";
  // "Amount:" takes 7 characters and the field 12, which gives 7 and 19; "   Rate:" adds 8 more,
  // so the second field begins at 27.
  static_assert(literal.first && literal.first->begin == 7 && literal.first->end == 19);
  static_assert(literal.first->dollar && literal.first->grouping && literal.first->decimals == 2);
  static_assert(literal.second && literal.second->begin == 27 && literal.second->decimals == 3);
  // The copy hides the literal from the compiler, so Format has to scan the same text at run time.
  // It must stay alive while a statement reads it.
  const std::string text(literal.text);
  for (const std::vector<Item>& items : std::vector<std::vector<Item>>{
           {100000.0, 10.0, std::string_view("May")}, {-1.5, 99.9994, std::string_view("")}}) {
    PictureStatement compiled(literal);
    for (const Item& item : items) std::visit([&](auto value) { compiled.Put(value); }, item);
    // Both routes must give the same text, including the rounding of 99.9994 to the three decimals
    // of its field.
    EXPECT_EQ(compiled.text(), Format(text, items));
  }
  static_assert(!ScannedPicture("Total:").first);
  // A field of 25 positions is only flagged by the scan; the exception comes when a number is
  // written through it.
  static_assert(ScannedPicture("#########################").first->tooLong());
  // A statement reads its picture where it lies: a text about to be gone is refused.
  static_assert(std::is_constructible_v<PictureStatement, const std::string&>);
  static_assert(!std::is_constructible_v<PictureStatement, std::string>);
}

// An item must match its field: a number cannot fill a string field, nor a string a number field,
// and a picture without a field can take no item. Twenty-four positions is the widest numeric
// field accepted.
TEST(PictureFormatter, ProgrammingErrorsThrow) {
  EXPECT_THROW(Picture("Total:", 1.0), std::logic_error);
  EXPECT_THROW(Picture("\\  \\", 1.0), std::logic_error);
  EXPECT_THROW(Picture("\\  \\", I(1)), std::logic_error);
  EXPECT_THROW(Picture("##", std::string_view("May")), std::logic_error);
  EXPECT_THROW(Picture("#########################", 1.0), std::logic_error);  // 25 positions
  EXPECT_NO_THROW(Picture("########################", 1.0));
}

// The mark replaces the whole field without padding it to width, while literal text around it
// stays, as in "(%Inf)". Free format has no "%" and keeps its usual sign place and trailing blank.
TEST(PictureFormatter, NumbersThatAreNotFiniteAreMarked) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ExpectAll({
      {"$$###,###.##", {nan}, "%NaN"},
      {"(##)", {inf}, "(%Inf)"},
      {"##", {-inf}, "%-Inf"},
  });
  EXPECT_EQ(FreeFormat(nan), " NaN ");
  EXPECT_EQ(FreeFormat(inf), " Inf ");
  EXPECT_EQ(FreeFormat(-inf), "-Inf ");
}

// Plain notation reaches 16 digits on either side of the point. 1e15 has 16 digits and is written
// out, 1e16 has 17 and takes an exponent; 1e-16 fits in 16 decimals, but 2.5e-16 would need 17.
// Negative zero loses its sign.
TEST(FreeFormat, Doubles) {
  const struct {
    double value;
    std::string expected;
  } cases[] = {
      {1e15, " 1000000000000000 "},
      {1e16, " 1D+16 "},
      {-1e16, "-1D+16 "},
      {1.5e17, " 1.5D+17 "},
      {1e100, " 1D+100 "},
      {1e-16, " .0000000000000001 "},
      {1e-17, " 1D-17 "},
      {1.5e-17, " 1.5D-17 "},
      {2.5e-16, " 2.5D-16 "},
      {0.1, " .1 "},
      {0.001, " .001 "},
      {-12.5, "-12.5 "},
      {1.0 / 3.0, " .3333333333333333 "},
      {2.0 / 3.0, " .6666666666666666 "},
      {123456789012345678.0, " 1.234567890123457D+17 "},
      {1234567890123456.0, " 1234567890123456 "},
      {-0.0, " 0 "},
  };
  for (const auto& c : cases) EXPECT_EQ(FreeFormat(c.value), c.expected) << c.value;
  EXPECT_EQ(FreeFormat(I(-32768)), "-32768 ");
  EXPECT_EQ(FreeFormat(I(0)), " 0 ");
}

// A double named exactly by at most 16 digits is those digits; any other has its
// exact value rounded half up at the 16th digit.
TEST(DigitForm, DoublesAreTheirShortDecimalOrTheirExactValueRoundedAtTheSixteenthDigit) {
  const struct {
    double value;
    // The digits carry no trailing zeros, which move into the exponent instead: -85000 is 85 with
    // exponent 3. The largest double needs 17 digits, so it is rounded at the 16th to end in 316.
    DigitForm expected;
  } cases[] = {
      {2.675, {false, "2675", -3}},                          // exact 2.67499999999999982...
      {1234567890123456.5, {false, "1234567890123457", 0}},  // an exact half goes up
      {3.6825600000000005, {false, "368256", -5}},           // exact ...0000000004996...
      {0.3, {false, "3", -1}},
      {-85000.0, {true, "85", 3}},
      {-0.0, {false, "0", 0}},
      {0.0, {false, "0", 0}},
      {877.57, {false, "87757", -2}},      // exact 877.57000000000005002...
      {99.99, {false, "9999", -2}},        // exact 99.98999999999999488...
      {99955.76, {false, "9995576", -2}},  // exact 99955.759999999994761...
      {0.1 + 0.2, {false, "3", -1}},       // 0.30000000000000004 needs 17
      {5e-324, {false, "5", -324}},
      {std::numeric_limits<double>::max(), {false, "1797693134862316", 293}},
      // Whole cents below 10^13 are read as cents; these stand at that path's edges.
      {9999999999999.99, {false, "999999999999999", -2}},
      {1e13, {false, "1", 13}},
      {0.01, {false, "1", -2}},
      {0.005, {false, "5", -3}},
      {-1234.5, {true, "12345", -1}},
  };
  for (const auto& c : cases) EXPECT_EQ(DigitsOf(c.value), c.expected) << c.value;
}

TEST(DigitForm, IntegersAreExact) {
  // The magnitude 32768 does not fit int16_t, so the sign has to be removed in a wider type.
  EXPECT_EQ(DigitsOf(I(-32768)), (DigitForm{true, "32768", 0}));
  EXPECT_EQ(DigitsOf(I(1200)), (DigitForm{false, "12", 2}));
  EXPECT_EQ(DigitsOf(I(0)), (DigitForm{false, "0", 0}));
}

}  // namespace
}  // namespace prepay
