// A drawing device for the tests of the graphics device's drawing (batched rectangles, atlas
// pages): SDL's software renderer on a frame of our own, which draws SDL_RenderGeometry's
// rectangles as it draws copies, so its pixels can be read back and compared.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace engine::testing {

class DeviceFixture : public ::testing::Test {
 protected:
  DeviceFixture()
      : frame_(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_XRGB8888)),
        device_(SDL_CreateSoftwareRenderer(frame_)) {}
  ~DeviceFixture() override {
    SDL_DestroyRenderer(device_);
    SDL_FreeSurface(frame_);
  }

  SDL_Renderer& device() { return *device_; }
  std::uint32_t At(int x, int y) const {
    const auto* row = static_cast<const std::uint8_t*>(frame_->pixels) + y * frame_->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
  }
  void ClearFrame() {
    SDL_SetRenderDrawColor(device_, 0, 0, 0, 255);
    SDL_RenderClear(device_);
  }

  static constexpr int kWidth = 200;
  static constexpr int kHeight = 100;

 private:
  SDL_Surface* frame_;
  SDL_Renderer* device_;
};

}  // namespace engine::testing
