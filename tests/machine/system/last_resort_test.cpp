/*
 * Runs sessions that throw or end normally and checks the status, the restore step and the error
 * text. An escaping exception leads to one restore, then one line on the stream, then status 70; a
 * normal end skips the first two.
 */
#include "machine/system/last_resort.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace prepay {
namespace {

TEST(LastResort, AnEscapingExceptionRestoresFirstThenSaysSoOnOneLineWithStatus70) {
  // The line break inside "picture\nwithout a field" becomes a blank to keep the report on one
  // line, and a thrown int has no text to show.
  const struct {
    std::function<int()> session;
    std::string message;
  } cases[] = {
      {[]() -> int { throw std::out_of_range("screen cell 26,1"); },
       "prepay: internal error: screen cell 26,1\n"},
      {[]() -> int { throw std::logic_error("picture\nwithout a field"); },
       "prepay: internal error: picture without a field\n"},
      {[]() -> int { throw 5; }, "prepay: internal error: unknown exception\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream errors;
    int restored = 0;
    bool quietWhileRestoring = false;
    const int status = RunWithLastResort(
        c.session,
        [&] {
          ++restored;
          // The stream must still be empty here, which proves that restoring comes before the
          // message.
          quietWhileRestoring = errors.str().empty();
        },
        errors);
    EXPECT_EQ(status, 70);
    EXPECT_EQ(restored, 1);
    EXPECT_TRUE(quietWhileRestoring);
    EXPECT_EQ(errors.str(), c.message);
  }
}

TEST(LastResort, ANormalEndKeepsItsStatusAndARestoreThatFailsStillEnds) {
  std::ostringstream errors;
  int restored = 0;
  EXPECT_EQ(RunWithLastResort([] { return 130; }, [&] { ++restored; }, errors), 130);
  EXPECT_EQ(restored, 0);
  EXPECT_EQ(errors.str(), "");

  // The restore's own exception is swallowed: the message stays that of the first one.
  const int status = RunWithLastResort([]() -> int { throw std::logic_error("first"); },
                                       [] { throw std::runtime_error("second"); }, errors);
  EXPECT_EQ(status, 70);
  EXPECT_EQ(errors.str(), "prepay: internal error: first\n");
}

}  // namespace
}  // namespace prepay
