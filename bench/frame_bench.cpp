// What a frame of the game's own scene costs as a phone draws it, beside a bare SDL program of
// ours that draws the same picture with the same renderer, timed in the same run.
//
// Off screen (the software renderer, as headless runs draw): the plain plot, the shop, the
// action ring, the inventory and a farm of 200 placed objects (100 beds of growing wheat), at
// 1280x720 and 2400x1080, in processor time of the main thread (the machine's other load would
// blur clock times). The game's frame is FarmProgram::RunFrame with the drawing told to
// work everything out again (a frame in which something changed); the idle frame is the same
// with nothing changed. The bare frame draws, with plain SDL calls on a renderer of the same
// kind, the pictures, fills and text lines the game's frame handed its device, each already at
// its size and colour, less every one whose leaving out changes no pixel of the picture: what
// the picture costs at the least. Its picture is checked against the game's.
//
// In a window (when a display is there; scripts/run-benchmarks.sh gives it Xvfb), drawn by the
// graphics device: the game's frame time on the main thread (CLOCK_THREAD_CPUTIME_ID: update
// and draw submission) and on the clock, and the bytes it copies to the device per frame,
// beside a bare program drawing the same calls on its own window's device. On a machine
// without a GPU (Mesa's llvmpipe) the clock time is not a phone's.
#include <SDL.h>
#include <SDL_ttf.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/FarmProgram.hpp"
#include "bench/FrameTiming.hpp"
#include "bench/StartedGame.hpp"
#include "engine/render/ColorBytes.hpp"
#include "engine/render/FontCache.hpp"
#include "engine/render/PaintRecorder.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/ScaledTextureCache.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "game/actions/CirclePanel.hpp"
#include "game/core/IDManager.hpp"
#include "game/farm/BuildableObject.hpp"
#include "game/farm/PlantBase.hpp"
#include "game/placement/BuildingManager.hpp"
#include "game/progression/LevelUpWindow.hpp"
#include "game/progression/RewardFeedback.hpp"

namespace {

using farm::bench::FrameCost;
using farm::bench::Measure;
using farm::bench::ThreadMs;

using engine::PaintCall;
using engine::PixelRect;

// ---- The game.

enum class View { Plot, Shop, Ring, Inventory, Farm };
const char* Name(View view) {
  switch (view) {
    case View::Plot:
      return "plain plot";
    case View::Shop:
      return "shop open";
    case View::Ring:
      return "ring open";
    case View::Inventory:
      return "inventory open";
    case View::Farm:
      return "200 placed objects";
  }
  return "";
}

// The game started on the simulated clock, its loading screen gone, in a view.
class Game {
 public:
  Game(int width, int height, bool window)
      : started_("farm-frame-bench", width, height, window), program_(started_.program()) {}

  bool ok() const { return program_ != nullptr; }
  engine::Scene& scene() { return program_->scene(); }
  engine::Renderer& renderer() { return *scene().Service<engine::Renderer>(); }
  void Frame() { program_->RunFrame(); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // A frame in which something changed: everything is worked out and drawn again.
  void DrawnFrame() {
    renderer().Invalidate();
    Frame();
  }

  bool Reach(View view) {
    switch (view) {
      case View::Plot:
        break;
      case View::Shop:
        if (!Tap("ShopB")) return false;
        break;
      case View::Inventory:
        if (!Tap("InventoryB")) return false;
        break;
      case View::Ring: {
        farm::Buildable* bed = Place("BedEntry", {2, 4});
        if (bed == nullptr || !farm::CirclePanel::instance) return false;
        Frames(5);
        farm::CirclePanel::instance->OpenPanel(bed);
        break;
      }
      case View::Farm:
        if (!PlantFarm()) return false;
        LetRewardsLand();
        CloseLevelUps();
        break;
    }
    Frames(60);  // the windows' animations are over
    return true;
  }

 private:
  // What the button of that name does when it is pressed.
  bool Tap(const std::string& name) {
    for (engine::SceneObject* object : scene().AllObjects()) {
      if (object->name() != name || !object->activeInHierarchy()) continue;
      if (auto* button = object->GetComponent<engine::Button>(); button && button->CanClick()) {
        button->Click();
        return true;
      }
    }
    return false;
  }
  static farm::BuildableObject* Entry(const std::string& name) {
    for (engine::Asset* asset : farm::IDManager::allObjects) {
      auto* entry = dynamic_cast<farm::BuildableObject*>(asset);
      if (entry != nullptr && asset->name() == name && entry->objectTemplate) return entry;
    }
    return nullptr;
  }
  farm::Buildable* Place(const std::string& entry_name, engine::Vec2 at) {
    farm::BuildableObject* entry = Entry(entry_name);
    farm::BuildingManager* manager = farm::BuildingManager::instance.get();
    if (entry == nullptr || manager == nullptr || !manager->Build(*entry->objectTemplate, at)) {
      return nullptr;
    }
    return scene().FindComponent<farm::PlantBase>();
  }
  // Each placement paid its experience, and the rewards fly to their counter one after another
  // for half a minute; the farm is measured once they have landed, as a player would find it.
  void LetRewardsLand() {
    farm::RewardFeedback* feedback = scene().FindComponent<farm::RewardFeedback>();
    for (int i = 0; i < 60 * 120 && feedback != nullptr && !feedback->queue().Idle(); ++i) Frame();
  }
  // The experience of 200 placements raised the level; its window is closed with a tap, as a
  // player would, before the farm is measured.
  void CloseLevelUps() {
    for (int i = 0; i < 20; ++i) {
      farm::LevelUpWindow* window = scene().FindComponent<farm::LevelUpWindow>();
      if (window == nullptr || !window->CloseB || !window->CloseB->CanClick()) return;
      window->CloseB->Click();
      Frames(60);
    }
  }
  // A bed on each of the plot's 100 tiles, each with growing wheat, as a saved farm comes back.
  bool PlantFarm() {
    farm::BuildableObject* bed = Entry("BedEntry");
    farm::BuildableObject* wheat = Entry("WheatEntry");
    farm::BuildingManager* manager = farm::BuildingManager::instance.get();
    if (bed == nullptr || wheat == nullptr || manager == nullptr) return false;
    const engine::DateTime now = scene().Now();
    const auto hours = [](int h) { return engine::TimeSpan::FromHours(h); };
    for (int i = 0; i < 10; ++i) {
      for (int j = 0; j < 10; ++j) {
        const engine::Vec2 tile{static_cast<float>(i - j), static_cast<float>(i + j) * 0.5f};
        if (!manager->Build(*bed->objectTemplate, tile)) return false;
        Frame();
        // Sprouted an hour ago, ripe in ten: nothing about it changes while it is measured.
        if (!manager->BuildPlant(*wheat->objectTemplate, tile, now - hours(2), now + hours(10),
                                 engine::DateTime() + hours(10), now - hours(1), now + hours(10),
                                 now + hours(20), "Wheat")) {
          return false;
        }
        Frame();
      }
    }
    return true;
  }

  farm::bench::StartedGame started_;
  farm::app::FarmProgram* program_;
};

// Everything the painter hands the device in one drawn frame.
class Recording : public engine::PaintRecorder {
 public:
  void Record(const PaintCall& call) override { calls.push_back(call); }
  std::vector<PaintCall> calls;
};

std::vector<PaintCall> RecordFrame(Game& game) {
  Recording recording;
  game.renderer().SetPaintRecorder(&recording);
  game.DrawnFrame();
  game.renderer().SetPaintRecorder(nullptr);
  return recording.calls;
}

// ---- The bare program: plain SDL calls of the recorded frame on a device of its own.

SDL_Rect ToSdl(const PixelRect& r) {
  return {r.x, r.y, r.w, r.h};
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.w, b.x + b.w);
  const int bottom = std::min(a.y + a.h, b.y + b.h);
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

class Bare {
 public:
  // Off screen: an XRGB frame drawn by the software renderer, pictures made at their size and
  // colour beforehand. In a window: the window's graphics device, pictures at their own size.
  Bare(const std::vector<PaintCall>& calls, int width, int height, bool window)
      : calls_(calls), width_(width), height_(height) {
    if (window) {
      window_ = SDL_CreateWindow("bare", 0, 0, width, height, 0);
      device_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    } else {
      frame_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
      device_ = SDL_CreateSoftwareRenderer(frame_);
    }
    if (device_ == nullptr) return;
    scaled_ = std::make_unique<engine::ScaledTextureCache>(*device_);
    for (PaintCall& call : calls_) textures_.push_back(Prepare(call));
    keep_.assign(calls_.size(), true);
  }
  ~Bare() {
    for (auto& [key, texture] : lines_) SDL_DestroyTexture(texture);
    for (auto& [key, texture] : pictures_) SDL_DestroyTexture(texture);
    scaled_.reset();
    if (device_ != nullptr) SDL_DestroyRenderer(device_);
    if (frame_ != nullptr) SDL_FreeSurface(frame_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
  }
  bool ok() const { return device_ != nullptr; }

  void Frame() {
    Draw(nullptr);
    if (window_ != nullptr) SDL_RenderPresent(device_);
  }

  // Leaves out every call whose leaving out changes no pixel of the picture.
  void LeaveOutWhatShowsNothing() {
    Draw(nullptr);
    const std::vector<std::uint32_t> picture = Pixels();
    for (std::size_t i = 0; i < calls_.size(); ++i) {
      if (calls_[i].kind == PaintCall::Kind::Clear) continue;
      const PixelRect area = Bounds(calls_[i]);
      keep_[i] = false;
      if (area.w > 0 && area.h > 0) {
        Draw(&area);
        if (!SameIn(picture, area)) keep_[i] = true;
      }
    }
  }

  std::size_t calls() const { return std::count(keep_.begin(), keep_.end(), true); }

  // The largest difference of a colour channel between its picture and the game's frame.
  int MostDifferentFrom(const engine::Renderer& game) {
    Draw(nullptr);
    int most = 0;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const std::uint32_t a = Pixel(x, y);
        const std::uint32_t b = game.PixelAt(x, y);
        for (int shift : {0, 8, 16}) {
          const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                 static_cast<int>((b >> shift) & 0xFF));
          most = std::max(most, d);
        }
      }
    }
    return most;
  }

 private:
  SDL_Texture* Prepare(PaintCall& call) {
    if (call.kind == PaintCall::Kind::TextLine) {
      const std::uint32_t baked = window_ != nullptr ? 0xFFFFFFu : call.rgb;
      SDL_Texture*& texture = lines_[{call.text, call.size, baked}];
      if (texture == nullptr) {
        TTF_Font* font = fonts_.Get(call.size);
        const SDL_Color colour{static_cast<Uint8>(baked >> 16), static_cast<Uint8>(baked >> 8),
                               static_cast<Uint8>(baked), 255};
        SDL_Surface* line =
            font ? TTF_RenderUTF8_Blended(font, call.text.c_str(), colour) : nullptr;
        if (line != nullptr) {
          texture = SDL_CreateTextureFromSurface(device_, line);
          SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
          SDL_FreeSurface(line);
        }
      }
      return texture;
    }
    if (call.kind != PaintCall::Kind::Picture) return nullptr;
    if (window_ != nullptr) {
      SDL_Texture*& texture = pictures_[call.texture];
      if (texture == nullptr) {
        texture = SDL_CreateTextureFromSurface(device_, call.texture->surface());
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
      }
      return texture;
    }
    const engine::ScaledTextureCache::Copy copy = scaled_->Get(
        *call.texture, call.source, call.dest.w, call.dest.h, call.flipX, call.flipY, call.rgb);
    // The copy holds only the picture's ink.
    call.dest = {call.dest.x + copy.ink.x, call.dest.y + copy.ink.y, copy.ink.w, copy.ink.h};
    return copy.texture;
  }

  PixelRect Bounds(const PaintCall& call) const {
    PixelRect area{0, 0, width_, height_};
    if (call.clipped) area = Intersect(area, call.clip);
    if (call.kind == PaintCall::Kind::Fill) {
      const int left = static_cast<int>(std::floor(call.fill.x));
      const int top = static_cast<int>(std::floor(call.fill.y));
      return Intersect(area, {left, top, static_cast<int>(std::ceil(call.fill.right())) - left,
                              static_cast<int>(std::ceil(call.fill.bottom())) - top});
    }
    return Intersect(area, call.dest);
  }

  // Draws the kept calls, all of the frame or only `area` of it.
  void Draw(const PixelRect* area) {
    const PixelRect whole{0, 0, width_, height_};
    PixelRect set{-1, -1, -1, -1};
    for (std::size_t i = 0; i < calls_.size(); ++i) {
      if (!keep_[i]) continue;
      const PaintCall& call = calls_[i];
      PixelRect clip = call.clipped ? call.clip : whole;
      if (area != nullptr) clip = Intersect(clip, *area);
      // The device is told a clip only when it changes.
      if (clip.x != set.x || clip.y != set.y || clip.w != set.w || clip.h != set.h) {
        const SDL_Rect r = ToSdl(clip);
        SDL_RenderSetClipRect(device_, &r);
        set = clip;
      }
      switch (call.kind) {
        case PaintCall::Kind::Clear: {
          SDL_SetRenderDrawColor(device_, call.rgb >> 16, (call.rgb >> 8) & 0xFF, call.rgb & 0xFF,
                                 255);
          if (area == nullptr) {
            SDL_RenderClear(device_);
          } else {
            SDL_SetRenderDrawBlendMode(device_, SDL_BLENDMODE_NONE);
            const SDL_Rect r = ToSdl(*area);
            SDL_RenderFillRect(device_, &r);
          }
          break;
        }
        case PaintCall::Kind::Fill: {
          SDL_SetRenderDrawBlendMode(device_, SDL_BLENDMODE_BLEND);
          SDL_SetRenderDrawColor(device_, call.rgb >> 16, (call.rgb >> 8) & 0xFF, call.rgb & 0xFF,
                                 call.alpha);
          const SDL_FRect r{call.fill.x, call.fill.y, call.fill.w, call.fill.h};
          SDL_RenderFillRectF(device_, &r);
          break;
        }
        case PaintCall::Kind::Picture:
        case PaintCall::Kind::TextLine: {
          SDL_Texture* texture = textures_[i];
          if (texture == nullptr) break;
          const SDL_Rect dst = ToSdl(call.dest);
          if (window_ != nullptr) {
            SDL_SetTextureColorMod(texture, call.rgb >> 16, (call.rgb >> 8) & 0xFF,
                                   call.rgb & 0xFF);
            SDL_SetTextureAlphaMod(texture, call.alpha);
            const SDL_Rect src = ToSdl(call.source);
            const int flip =
                (call.flipX ? SDL_FLIP_HORIZONTAL : 0) | (call.flipY ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyEx(device_, texture,
                             call.kind == PaintCall::Kind::Picture ? &src : nullptr, &dst, 0,
                             nullptr, static_cast<SDL_RendererFlip>(flip));
          } else {
            SDL_SetTextureAlphaMod(texture, call.alpha);
            SDL_RenderCopy(device_, texture, nullptr, &dst);
          }
          break;
        }
      }
    }
    SDL_RenderSetClipRect(device_, nullptr);
    SDL_RenderFlush(device_);
  }

  std::uint32_t Pixel(int x, int y) const {
    const auto* row = static_cast<const std::uint8_t*>(frame_->pixels) + y * frame_->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
  }
  std::vector<std::uint32_t> Pixels() const {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) pixels.push_back(Pixel(x, y));
    }
    return pixels;
  }
  bool SameIn(const std::vector<std::uint32_t>& picture, const PixelRect& area) const {
    for (int y = area.y; y < area.y + area.h; ++y) {
      for (int x = area.x; x < area.x + area.w; ++x) {
        if (picture[static_cast<std::size_t>(y) * width_ + x] != Pixel(x, y)) return false;
      }
    }
    return true;
  }

  std::vector<PaintCall> calls_;
  int width_;
  int height_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* frame_ = nullptr;
  SDL_Renderer* device_ = nullptr;
  engine::FontCache fonts_;
  std::unique_ptr<engine::ScaledTextureCache> scaled_;
  std::map<std::tuple<std::string, int, std::uint32_t>, SDL_Texture*> lines_;
  std::map<const engine::Texture*, SDL_Texture*> pictures_;
  std::vector<SDL_Texture*> textures_;
  std::vector<bool> keep_;
};

const View kViews[] = {View::Plot, View::Shop, View::Ring, View::Inventory, View::Farm};

void OffScreen() {
  std::printf(
      "\nOff screen (software renderer): the game's frame beside the bare frame of the same "
      "picture,\nin processor time of the main thread (the software renderer draws on it; other "
      "programs' load leaves it be)\n\n");
  std::printf(
      "| view | size | game ms | bare ms | game / bare | idle ms | idle / game | "
      "draws (game, bare) | picture |\n|---|---|---|---|---|---|---|---|---|\n");
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
    for (View view : kViews) {
      Game game(w, h, false);
      if (!game.ok() || !game.Reach(view)) {
        std::printf("| %s | %dx%d | could not be reached |\n", Name(view), w, h);
        continue;
      }
      const std::vector<PaintCall> calls = RecordFrame(game);
      Bare bare(calls, w, h, false);
      bare.LeaveOutWhatShowsNothing();
      const int difference = bare.MostDifferentFrom(game.renderer());
      const std::vector<FrameCost> costs =
          Measure({[&] { game.DrawnFrame(); }, [&] { bare.Frame(); }, [&] { game.Frame(); }});
      const FrameCost& drawn = costs[0];
      const FrameCost& anchor = costs[1];
      const FrameCost& idle = costs[2];
      std::printf(
          "| %s | %dx%d | %.2f | %.2f | %.2fx | %.4f | %.4fx | %zu, %zu | max %d "
          "levels apart |\n",
          Name(view), w, h, drawn.thread_ms, anchor.thread_ms, drawn.thread_ms / anchor.thread_ms,
          idle.thread_ms, idle.thread_ms / drawn.thread_ms, calls.size(), bare.calls(), difference);
      std::fflush(stdout);
    }
  }
}

void OnTheDevice() {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  const int w = 2400;
  const int h = 1080;
  std::printf(
      "\nIn a window, on the graphics device, %dx%d: main-thread (CPU) and clock time per "
      "frame\n\n",
      w, h);
  std::printf(
      "| view | device | game CPU ms | game clock ms | bare CPU ms | bare clock ms | "
      "idle CPU ms | idle / game (CPU) | bytes to the device per frame |\n"
      "|---|---|---|---|---|---|---|---|---|\n");
  for (View view : kViews) {
    Game game(w, h, true);
    if (!game.ok() || !game.renderer().isWindow() || !game.renderer().accelerated()) {
      std::printf("| %s | no graphics device in a window here |\n", Name(view));
      return;
    }
    if (!game.Reach(view)) {
      std::printf("| %s | could not be reached |\n", Name(view));
      continue;
    }
    const std::vector<PaintCall> calls = RecordFrame(game);
    Bare bare(calls, w, h, true);
    if (!bare.ok()) {
      std::printf("| %s | the bare program found no graphics device |\n", Name(view));
      continue;
    }
    const std::uint64_t bytes_before = game.renderer().bytesUploaded();
    const std::int64_t drawn_before = game.renderer().framesDrawn();
    const std::vector<FrameCost> costs =
        Measure({[&] { game.DrawnFrame(); }, [&] { bare.Frame(); }, [&] { game.Frame(); }});
    const double bytes = static_cast<double>(game.renderer().bytesUploaded() - bytes_before) /
                         static_cast<double>(game.renderer().framesDrawn() - drawn_before);
    const FrameCost& drawn = costs[0];
    const FrameCost& anchor = costs[1];
    const FrameCost& idle = costs[2];
    std::printf("| %s | %s | %.2f | %.2f | %.2f | %.2f | %.4f | %.4fx | %.0f |\n", Name(view),
                game.renderer().deviceName().c_str(), drawn.thread_ms, drawn.wall_ms,
                anchor.thread_ms, anchor.wall_ms, idle.thread_ms, idle.thread_ms / drawn.thread_ms,
                bytes);
    std::fflush(stdout);
  }
}

}  // namespace

int main() {
  OffScreen();
  if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr) {
    OnTheDevice();
  } else {
    std::printf("\nNo display: the graphics device's frame is not measured (run under xvfb-run)\n");
  }
  SDL_Quit();
  return 0;
}
