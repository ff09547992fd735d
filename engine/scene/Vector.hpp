// Small value types of the plot: 2- and 3-vectors of float and an RGBA colour.
#pragma once

namespace engine {

struct Vec2 {
  float x = 0;
  float y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
};

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;
  // Exact comparison, component by component; use ApproximatelyEqual where rounding must be
  // tolerated.
  friend bool operator==(const Vec3&, const Vec3&) = default;
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 Scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  Vec2 xy() const { return {x, y}; }
  float SqrMagnitude() const { return x * x + y * y + z * z; }
};

// Vector equality as the engine compares vectors: squared distance below 1e-10 (as float).
inline bool ApproximatelyEqual(Vec3 a, Vec3 b) {
  // Comparing squares avoids a square root; the distance limit is about 1e-5. A gap of 0.000005 on
  // one axis squares to 2.5e-11 and counts as equal, while 0.00002 squares to 4e-10 and does not.
  return (a - b).SqrMagnitude() < 9.99999944e-11f;
}

inline float Lerp(float a, float b, float t) {
  // t is not limited to 0..1, so Lerp(2, 6, 1.5) runs past the end to 8; pass t through Clamp01
  // first to stay between a and b.
  return a + (b - a) * t;
}
inline float Clamp01(float t) {
  return t < 0 ? 0 : (t > 1 ? 1 : t);
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

// Starts as opaque white, whereas the vectors start at zero.
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  friend bool operator==(const Color&, const Color&) = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
};

}  // namespace engine
