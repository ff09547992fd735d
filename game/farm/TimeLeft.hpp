// The time left of a crop, a building or an animal in its forms: a duration, the zero date plus
// it, and (for a crop) its text. While the object sleeps between the moments its clock can
// change anything, its time left still follows the clock: read then, each form is worked out
// from the end time and the scene's last frame tick, as the object's own refresh at that tick
// would have left it. Otherwise each form holds what the last refresh left. The text is
// formatted only when it is read and its whole second or the culture changed. Only the object
// whose timer it is writes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/time/DateTime.hpp"
#include "engine/time/TimeSpan.hpp"

namespace engine {
class Culture;
}  // namespace engine

namespace farm {

class Plant;
template <class Kind>
class ProductionClock;

// What a sleeping timer's time left is worked out from.
class TimeLeftSource {
 public:
  // The end time minus the clock at the scene's last frame tick (as the timer's own turn in that
  // tick saw it).
  virtual engine::TimeSpan TimeLeftAtLastTick() const = 0;

 protected:
  ~TimeLeftSource() = default;
};

class TimeLeftSpan {
 public:
  TimeLeftSpan() = default;
  TimeLeftSpan(const TimeLeftSpan& other) : value_(other) {}
  TimeLeftSpan& operator=(const TimeLeftSpan&) = delete;
  operator engine::TimeSpan() const;

 private:
  friend class Plant;
  template <class Kind>
  friend class ProductionClock;
  engine::TimeSpan value_;
  const TimeLeftSource* sleeper_ = nullptr;
};

class TimeLeftDate {
 public:
  TimeLeftDate() = default;
  TimeLeftDate(const TimeLeftDate& other) : value_(other) {}
  TimeLeftDate& operator=(const TimeLeftDate&) = delete;
  operator engine::DateTime() const;

 private:
  friend class Plant;
  template <class Kind>
  friend class ProductionClock;
  engine::DateTime value_;
  const TimeLeftSource* sleeper_ = nullptr;
};

class TimeLeftText {
 public:
  TimeLeftText() = default;
  // A copy formats afresh once it is refreshed.
  TimeLeftText(const TimeLeftText& other) : text_(other.str()) {}
  TimeLeftText& operator=(const TimeLeftText&) = delete;
  const std::string& str() const;
  operator const std::string&() const { return str(); }
  friend bool operator==(const TimeLeftText& text, std::string_view other) {
    return text.str() == other;
  }

 private:
  friend class Plant;
  // The text now shows `left` (the zero date plus the time left) in `culture`. It is formatted
  // when read, and only when its whole second or the culture changed.
  void Show(engine::DateTime left, const engine::Culture& culture) {
    left_ = left;
    culture_ = &culture;
  }
  // The text as shown, for the field list (which may also write it before the crop runs).
  std::string& Formatted() {
    str();
    return text_;
  }

  mutable std::string text_;
  // What the text shows (no culture: the text as it stands), and what `text_` was made from.
  engine::DateTime left_;
  const engine::Culture* culture_ = nullptr;
  mutable std::int64_t formatted_second_ = -1;
  mutable const engine::Culture* formatted_culture_ = nullptr;
  const Plant* sleeper_ = nullptr;
};

}  // namespace farm
