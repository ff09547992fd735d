// Test helper: an X display of our own (Xvfb, drawn by Mesa's software OpenGL), so the program
// can open a real window with a graphics device on a machine without a screen.
#pragma once

#include <memory>
#include <string>

#include "tests/server/ChildProcess.hpp"

namespace farm::play {

class VirtualDisplay {
 public:
  // A screen of `width` × `height` pixels on the first free display number.
  VirtualDisplay(int width, int height);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool ok() const { return !name_.empty(); }
  // Why there is no display, when there is none.
  const std::string& failure() const { return failure_; }
  // The value of DISPLAY for it (":N").
  const std::string& name() const { return name_; }

 private:
  std::unique_ptr<storage::testing::ChildProcess> server_;
  std::string name_;
  std::string failure_;
  std::string log_;
};

}  // namespace farm::play
