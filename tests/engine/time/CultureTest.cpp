// Culture texts: general and long time forms both ways, and the device culture from the locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/time/Culture.hpp"
#include "tests/engine/time/ScopedTimeZone.hpp"

namespace engine {
namespace {

// The tests turn fixed instants into text through a culture looked up by name, compare that text
// with literals, and then hand text back to Parse. Three shared instants serve the formatting and
// parsing tests: an afternoon, a morning with single-digit parts and a midnight, which between
// them separate 12-hour from 24-hour clocks and padded from unpadded numbers. The locale tests run
// on a fixture that clears and restores process-wide environment variables, because the current
// culture follows those variables on each call.
const DateTime kAfternoon(2019, 5, 14, 13, 40, 0);
// Day 4 and month 5 could each be read as the other, so this value shows which one a culture
// writes first. The single digits show its padding: ru-RU keeps the hour as 9, de-DE writes 09.
const DateTime kMorning(2019, 5, 4, 9, 5, 7);
const DateTime kMidnight(2019, 12, 31, 0, 0, 0);

TEST(CultureTest, GeneralFormOfEachCulture) {
  struct Case {
    const char* culture;
    DateTime value;
    const char* text;
  };
  // The 275 seconds are 4 minutes 35 seconds after the calendar's first instant, so ru-RU prints
  // 0:04:35. Midnight and noon are both here because a 12-hour clock writes each of them as 12 and
  // only AM or PM tells them apart.
  const Case cases[] = {
      {"ru-RU", kAfternoon, "14.05.2019 13:40:00"},
      {"ru-RU", kMorning, "04.05.2019 9:05:07"},
      {"ru-RU", DateTime(0) + TimeSpan::FromSeconds(275), "01.01.0001 0:04:35"},
      {"en-US", kAfternoon, "5/14/2019 1:40:00 PM"},
      {"en-US", kMorning, "5/4/2019 9:05:07 AM"},
      {"en-US", kMidnight, "12/31/2019 12:00:00 AM"},
      {"en-US", DateTime(2019, 12, 31, 12, 0, 0), "12/31/2019 12:00:00 PM"},
      {"en-GB", kMorning, "04/05/2019 09:05:07"},
      {"de-DE", kMorning, "04.05.2019 09:05:07"},
      {"", kMorning, "05/04/2019 09:05:07"},
  };
  for (const Case& c : cases) {
    const Culture* culture = Culture::Find(c.culture);
    // The pointer is dereferenced next, so a failed lookup has to stop the test here.
    ASSERT_NE(culture, nullptr) << c.culture;
    EXPECT_EQ(culture->FormatGeneral(c.value), c.text) << c.culture;
    // The general form has whole seconds only.
    EXPECT_EQ(culture->FormatGeneral(c.value + TimeSpan::FromMilliseconds(999)), c.text);
  }
}

// A duration is shown by adding it to the calendar's first instant and printing only the time of
// day. Whole days drop out on the way: 1 day 2:03:04 prints as 2:03:04.
TEST(CultureTest, LongTimeShowsTheTimeOfDayWithoutWholeDays) {
  const DateTime zero = DateTime::MinValue();
  const TimeSpan day_and_more = TimeSpan::FromDays(1) + TimeSpan::FromHours(2) +
                                TimeSpan::FromMinutes(3) + TimeSpan::FromSeconds(4);
  const Culture& ru = Culture::Get("ru-RU");
  EXPECT_EQ(ru.FormatLongTime(zero + TimeSpan::FromSeconds(330)), "0:05:30");
  EXPECT_EQ(ru.FormatLongTime(zero + day_and_more), "2:03:04");
  EXPECT_EQ(ru.FormatLongTime(zero + TimeSpan::FromMilliseconds(80)), "0:00:00");
  const Culture& us = Culture::Get("en-US");
  // The same 330 seconds give 0:05:30 in ru-RU, but hour 0 is written as 12 AM on the 12-hour
  // clock.
  EXPECT_EQ(us.FormatLongTime(zero + TimeSpan::FromSeconds(330)), "12:05:30 AM");
  EXPECT_EQ(us.FormatLongTime(kAfternoon), "1:40:00 PM");
  EXPECT_EQ(Culture::Get("de-DE").FormatLongTime(zero + day_and_more), "02:03:04");
  // A time left that went below zero shows as no time left, not as garbage.
  EXPECT_EQ(ru.FormatLongTime(zero - TimeSpan::FromSeconds(3)), "0:00:00");
}

TEST(CultureTest, ReadsBackItsOwnGeneralFormAndTheRoundTripForm) {
  // Every value is a whole second, since the general form drops fractions and a finer value could
  // not come back equal.
  const DateTime values[] = {kAfternoon, kMorning, kMidnight, DateTime(2024, 2, 29, 23, 59, 59),
                             DateTime(0) + TimeSpan::FromSeconds(275)};
  for (const char* name : {"ru-RU", "en-US", "en-GB", "de-DE", ""}) {
    const Culture& culture = *Culture::Find(name);
    for (const DateTime& value : values) {
      const std::string text = culture.FormatGeneral(value);
      const std::optional<DateTime> back = culture.Parse(text);
      ASSERT_TRUE(back.has_value()) << name << " " << text;
      EXPECT_EQ(*back, value) << name << " " << text;
      // The general form carries no zone, so the result must not claim to be local or universal
      // time.
      EXPECT_EQ(back->Kind(), DateTimeKind::Unspecified);
    }
  }
  // With the zone held at Moscow, the +03:00 in the text equals the local offset and the clock
  // reading comes back unchanged. In another zone the local reading would differ.
  ScopedTimeZone zone("Europe/Moscow");
  const std::optional<DateTime> round_trip =
      Culture::Get("en-US").Parse("2019-05-14T13:30:12.521+03:00");
  ASSERT_TRUE(round_trip.has_value());
  EXPECT_EQ(round_trip->Kind(), DateTimeKind::Local);
  EXPECT_EQ(*round_trip, DateTime(2019, 5, 14, 13, 30, 12, 521));
}

// Leading zeros, outer spaces, the seconds and the case of PM are flexible. The separators and the
// order of day and month are not, so text of one culture is refused by the other instead of being
// read as a wrong date.
TEST(CultureTest, ReadsShortDatesAndLenientDigitsButNotOtherCulturesOrder) {
  const Culture& ru = Culture::Get("ru-RU");
  const Culture& us = Culture::Get("en-US");
  EXPECT_EQ(ru.Parse("14.05.2019"), DateTime(2019, 5, 14));
  EXPECT_EQ(ru.Parse(" 4.5.2019 09:05:07 "), kMorning);
  EXPECT_EQ(ru.Parse("14.05.2019 13:40"), kAfternoon);
  EXPECT_EQ(us.Parse("5/14/2019"), DateTime(2019, 5, 14));
  EXPECT_EQ(us.Parse("5/14/2019 1:40:00 pm"), kAfternoon);
  EXPECT_EQ(us.Parse("12/31/2019 12:00:00 AM"), kMidnight);

  // Most entries break a single rule: a foreign separator, 31 April, 29 February in a common year,
  // hour 24, a two-digit year, a fraction of a second, or text after the time.
  const char* bad_ru[] = {"",           "14/05/2019 13:40:00",   "5/14/2019 1:40:00 PM",
                          "31.04.2019", "29.02.2019 0:00:00",    "14.05.2019 24:00:00",
                          "14.05.19",   "14.05.2019 13:40:00.5", "14.05.2019 13:40:00 junk"};
  for (const char* text : bad_ru) EXPECT_FALSE(ru.Parse(text).has_value()) << text;
  // With an AM or PM mark the hour has to lie in 1 to 12, so 13 PM and 0 AM are both refused. A
  // time without the mark is refused as well, as is month 13.
  const char* bad_us[] = {"14.05.2019 13:40:00", "5/14/2019 13:40:00 PM", "5/14/2019 0:40:00 AM",
                          "5/14/2019 1:40:00", "13/14/2019"};
  for (const char* text : bad_us) EXPECT_FALSE(us.Parse(text).has_value()) << text;
}

// Sets the locale variables for one test and restores them afterwards.
class LocaleEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // The value is copied into a string because later changes to the environment may invalidate
      // the pointer from getenv. An unset variable is kept as nullopt, distinct from one set to
      // empty text.
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  void TearDown() override {
    // Entry i of saved_ belongs to kNames[i], because SetUp pushes in that order.
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) {
        setenv(kNames[i], saved_[i]->c_str(), 1);
      } else {
        // A variable that was absent has to be removed again; setting it to empty text would leave
        // it present.
        unsetenv(kNames[i]);
      }
    }
  }
  static constexpr const char* kNames[] = {"LC_ALL", "LC_TIME", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

// Each step adds a variable of higher rank and leaves the lower ones set, so a changed result
// proves that the new one wins: LC_ALL over LC_TIME over LANG.
TEST_F(LocaleEnvironment, CurrentCultureComesFromTheLocaleVariablesInOrder) {
  EXPECT_EQ(Culture::Current().Name(), "ru-RU");
  setenv("LANG", "en_US.UTF-8", 1);
  EXPECT_EQ(Culture::Current().Name(), "en-US");
  setenv("LC_TIME", "de_DE@euro", 1);
  EXPECT_EQ(Culture::Current().Name(), "de-DE");
  setenv("LC_ALL", "en_GB.UTF-8", 1);
  EXPECT_EQ(Culture::Current().Name(), "en-GB");
  setenv("LC_ALL", "", 1);  // empty counts as not set
  EXPECT_EQ(Culture::Current().Name(), "de-DE");
  // LANG still names en_US here. The first variable that is set decides alone, so an unknown value
  // there leads to the ru-RU default and not on to LANG.
  setenv("LC_TIME", "xx_YY.UTF-8", 1);  // set but unknown
  EXPECT_EQ(Culture::Current().Name(), "ru-RU");
  setenv("LC_TIME", "C", 1);
  EXPECT_EQ(Culture::Current().Name(), "ru-RU");
}

TEST(CultureLookupTest, UnknownNamesFallBackToRussian) {
  EXPECT_EQ(Culture::Find("fr-FR"), nullptr);
  EXPECT_EQ(Culture::Get("fr-FR").Name(), "ru-RU");
  EXPECT_EQ(Culture::Get("en-US").Name(), "en-US");
  // The pointers themselves are compared: both lookups have to return the same culture object, not
  // just equal ones.
  EXPECT_EQ(Culture::FromLocale("ru_RU.UTF-8"), Culture::Find("ru-RU"));
  EXPECT_EQ(Culture::FromLocale(".UTF-8"), nullptr);
}

}  // namespace
}  // namespace engine
