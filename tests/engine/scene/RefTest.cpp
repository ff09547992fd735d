// Handles used where only the component header is known: they must compile and link without
// the scene object's header, and read as none once their target is gone.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/Component.hpp"

namespace engine {
namespace {

class Marker : public ComponentOf<Marker> {
 public:
  static constexpr const char* kTypeName = "Marker";
  template <class V>
  void Fields(V&) {}
};

class Special : public ComponentOf<Special, Marker> {
 public:
  static constexpr const char* kTypeName = "Special";
};

TEST(Ref, HandleFromTheComponentHeaderAloneReadsNoneAfterItsTargetIsGone) {
  auto marker = std::make_unique<Marker>();
  Ref<Marker> handle(*marker);
  Ref<Marker> from_pointer(marker.get());
  EXPECT_EQ(handle.get(), marker.get());
  EXPECT_TRUE(handle == from_pointer);

  auto special = std::make_unique<Special>();
  Ref<Special> derived(*special);
  Ref<Marker> as_base(derived);
  EXPECT_EQ(as_base.get(), static_cast<Marker*>(special.get()));

  marker.reset();
  special.reset();
  EXPECT_FALSE(handle);
  EXPECT_FALSE(from_pointer);
  EXPECT_EQ(as_base.get(), nullptr);
  EXPECT_FALSE(handle.IsSet());
}

}  // namespace
}  // namespace engine
