// What the rewards flying to the HUD add to a frame of the game's own scene at a phone's size,
// beside the plain frame, all drawn in full and timed in interleaved rounds in the same run, in
// the main thread's processor time (medians of the rounds): 50 rewards on their way (money,
// crystals, experience and items from points across the plot, topped up as they land) as the
// game sends them, one after another a stagger apart, and the same 50 all in the air at once
// (no stagger). Each round is two whole flights long (a reward's rise and flight), so the
// rewards sent at once rise, fly and land twice within it.
//
// Off screen (the software renderer, as headless runs draw) and, when a display is there
// (scripts/run-benchmarks.sh gives it Xvfb), in a window on its graphics device, at 2400x1080
// and 1280x720.
//
//   feedback_bench                          the table
//   feedback_bench --profile at-once [--size 2400x1080] [--window] [--seconds 20]
//                                           one kind of frame alone, over and over (for perf)
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/FarmProgram.hpp"
#include "bench/FrameTiming.hpp"
#include "bench/StartedGame.hpp"
#include "engine/render/PaintRecorder.hpp"
#include "engine/render/Painter.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/ScaledTextureCache.hpp"
#include "engine/render/TextCache.hpp"
#include "engine/scene/Scene.hpp"
#include "game/progression/RewardFeedback.hpp"

namespace {

using farm::RewardFeedback;
using farm::RewardFlight;
using farm::bench::FrameCost;

constexpr std::size_t kFlying = 50;
constexpr int kRounds = 15;

enum class Frame { Plain, Stream, AtOnce };

// The game's own scene started on the simulated clock, its loading screen gone, with rewards
// to send.
class Game {
 public:
  Game(int width, int height, bool window)
      : started_("farm-feedback-bench", width, height, window), program_(started_.program()) {
    if (program_ == nullptr) return;
    feedback_ = program_->scene().FindComponent<RewardFeedback>();
    renderer_ = program_->scene().Service<engine::Renderer>();
    if (feedback_ == nullptr || renderer_ == nullptr) {
      std::fprintf(stderr, "the scene has no reward feedback or no renderer\n");
      program_ = nullptr;
      return;
    }
    stagger_ = feedback_->stagger;
  }

  bool ok() const { return program_ != nullptr; }
  engine::Renderer& renderer() { return *renderer_; }
  float stagger() const { return stagger_; }
  // Frames of one reward's whole way (rise and flight).
  int flightFrames() const {
    return static_cast<int>(std::ceil((feedback_->rise + feedback_->flight) * 60.0f));
  }

  void Plain() {
    renderer_->Invalidate();
    program_->RunFrame();
  }
  void Flying() {
    TopUp();
    renderer_->Invalidate();
    program_->RunFrame();
    in_air_ += feedback_->queue().inAir().size();
    ++flying_frames_;
  }
  // Every reward of the last round lands, and the stagger is the next round's.
  void Settle(float stagger) {
    for (int i = 0; i < 600 && !feedback_->queue().Idle(); ++i) program_->RunFrame();
    feedback_->stagger = stagger;
    feedback_->ApplyTiming();
  }
  // Before the frame's round: the plain frame has nothing in the air, the stream has run for
  // a second and a half first, the rewards sent at once leave with the round's first frame.
  void Before(Frame frame) {
    Settle(frame == Frame::AtOnce ? 0.0f : stagger_);
    if (frame == Frame::Stream) {
      for (int i = 0; i < 90; ++i) Flying();
    }
    in_air_ = 0;
    flying_frames_ = 0;
  }
  void Run(Frame frame) {
    if (frame == Frame::Plain) {
      Plain();
    } else {
      Flying();
    }
  }
  // Rewards in the air per frame since the last Before.
  double inAir() const {
    return flying_frames_ > 0 ? static_cast<double>(in_air_) / flying_frames_ : 0;
  }

 private:
  void TopUp() {
    static const RewardFlight::Kind kinds[] = {RewardFlight::Kind::Money,
                                               RewardFlight::Kind::Crystals,
                                               RewardFlight::Kind::Exp, RewardFlight::Kind::Item};
    const farm::FeedbackQueue& queue = feedback_->queue();
    while (queue.inAir().size() + queue.waiting().size() < kFlying) {
      const RewardFlight::Kind kind = kinds[sent_ % 4];
      // Spread over the plot of the reference 1280x720 screen, scaled to this one.
      const engine::Vec2 screen = renderer_->screenSize();
      const float x = (150.0f + static_cast<float>((sent_ * 137) % 960)) * screen.x / 1280.0f;
      const float y = (125.0f + static_cast<float>((sent_ * 71) % 320)) * screen.y / 720.0f;
      // Each with its own icon, as the game sends them (an item flies as its picture).
      const engine::Sprite* icons[] = {feedback_->MoneyIcon.get(), feedback_->CrystalsIcon.get(),
                                       feedback_->ExpIcon.get(), feedback_->CrystalsIcon.get()};
      feedback_->Send({kind, 1 + static_cast<std::int32_t>(sent_ % 30), icons[sent_ % 4], {x, y}});
      ++sent_;
    }
  }

  farm::bench::StartedGame started_;
  farm::app::FarmProgram* program_;
  RewardFeedback* feedback_ = nullptr;
  engine::Renderer* renderer_ = nullptr;
  float stagger_ = 0;
  std::size_t sent_ = 0;
  std::size_t in_air_ = 0;
  std::size_t flying_frames_ = 0;
};

void Row(int w, int h, bool window) {
  Game game(w, h, window);
  if (!game.ok()) return;
  if (window && (!game.renderer().isWindow() || !game.renderer().accelerated())) {
    std::printf("| %dx%d | no graphics device in a window here |\n", w, h);
    return;
  }
  const Frame frames[] = {Frame::Plain, Frame::Stream, Frame::AtOnce};
  std::vector<std::function<void()>> run;
  std::vector<std::function<void()>> before;
  std::vector<double> in_air(3, 0);
  for (int f = 0; f < 3; ++f) {
    run.push_back([&game, &in_air, f, frame = frames[f]] {
      game.Run(frame);
      in_air[f] = game.inAir();
    });
    before.push_back([&game, frame = frames[f]] { game.Before(frame); });
  }
  const farm::bench::RoundPlan plan{kRounds, 0.0, 2 * game.flightFrames()};
  const auto rounds = farm::bench::MeasureRounds(run, plan, before);
  const FrameCost plain = farm::bench::Median(rounds[0]);
  const FrameCost stream = farm::bench::Median(rounds[1]);
  const FrameCost at_once = farm::bench::Median(rounds[2]);
  const auto spread = [](const std::vector<FrameCost>& r) {
    double low = 1e30;
    double high = 0;
    for (const FrameCost& c : r) {
      low = std::min(low, c.thread_ms);
      high = std::max(high, c.thread_ms);
    }
    return std::to_string(low).substr(0, 5) + "-" + std::to_string(high).substr(0, 5);
  };
  // Each round beside the plain round taken just before it, which the machine's other load
  // fell on alike: the median of those ratios.
  const auto times_plain = [&rounds](std::size_t f) {
    std::vector<double> ratios;
    for (std::size_t r = 0; r < rounds[f].size() && r < rounds[0].size(); ++r) {
      ratios.push_back(rounds[f][r].thread_ms / rounds[0][r].thread_ms);
    }
    std::sort(ratios.begin(), ratios.end());
    const std::size_t n = ratios.size();
    if (n == 0) return 0.0;
    return n % 2 == 1 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
  };
  std::printf("| %s | %dx%d | %.3f (%s) | %.3f | %.3fx (%.1f in the air) | %.3f | %.3fx (%.1f) |\n",
              window ? game.renderer().deviceName().c_str() : "software", w, h, plain.thread_ms,
              spread(rounds[0]).c_str(), stream.thread_ms, times_plain(1), in_air[1],
              at_once.thread_ms, times_plain(2), in_air[2]);
  std::fflush(stdout);
}

double LoadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

void Table() {
  std::printf(
      "A frame drawn in full, main thread's processor time, ms: medians of %d interleaved rounds "
      "of two whole flights each; x plain: the median of each round's ratio to the plain round "
      "just before it (load average %.1f on %ld cores)\n\n",
      kRounds, LoadAverage(), sysconf(_SC_NPROCESSORS_ONLN));
  std::printf(
      "| device | size | plain frame (rounds) | %zu on their way | x plain | %zu at once | x plain "
      "|\n|---|---|---|---|---|---|---|\n",
      kFlying, kFlying);
  const int sizes[][2] = {{2400, 1080}, {1280, 720}};
  for (const auto& size : sizes) Row(size[0], size[1], false);
  if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr) {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    for (const auto& size : sizes) Row(size[0], size[1], true);
  } else {
    std::printf("\nNo display: the graphics device's frame is not measured (run under xvfb-run)\n");
  }
  std::printf("\n(load average %.1f at the end)\n", LoadAverage());
}

struct Recording : engine::PaintRecorder {
  std::vector<engine::PaintCall> calls;
  void Record(const engine::PaintCall& call) override { calls.push_back(call); }
};

// What a frame in the middle of a flight hands the device, call by call.
int Calls(int w, int h, bool window) {
  if (window) SDL_InitSubSystem(SDL_INIT_VIDEO);
  Game game(w, h, window);
  if (!game.ok()) return 1;
  game.Before(Frame::AtOnce);
  for (int i = 0; i < 20; ++i) game.Run(Frame::AtOnce);
  Recording recording;
  game.renderer().SetPaintRecorder(&recording);
  game.Run(Frame::AtOnce);
  game.renderer().SetPaintRecorder(nullptr);
  const char* kinds[] = {"clear", "fill", "picture", "text"};
  for (const engine::PaintCall& c : recording.calls) {
    const engine::PixelRect r = c.dest;
    std::printf("%-7s a=%3d rgb=%06x %4d,%4d %4dx%-4d src %dx%d %s/%d\n",
                kinds[static_cast<int>(c.kind)], c.alpha, c.rgb,
                c.kind == engine::PaintCall::Kind::Fill ? static_cast<int>(c.fill.x) : r.x,
                c.kind == engine::PaintCall::Kind::Fill ? static_cast<int>(c.fill.y) : r.y,
                c.kind == engine::PaintCall::Kind::Fill ? static_cast<int>(c.fill.w) : r.w,
                c.kind == engine::PaintCall::Kind::Fill ? static_cast<int>(c.fill.h) : r.h,
                c.source.w, c.source.h, c.text.c_str(), c.size);
  }
  return 0;
}

// One kind of frame alone for `seconds`, for a profiler to look at.
int Profile(const std::string& which, int w, int h, bool window, double seconds) {
  Frame frame = Frame::Plain;
  if (which == "stream") {
    frame = Frame::Stream;
  } else if (which == "at-once") {
    frame = Frame::AtOnce;
  } else if (which != "plain") {
    std::fprintf(stderr, "--profile takes plain, stream or at-once\n");
    return 2;
  }
  if (window) SDL_InitSubSystem(SDL_INIT_VIDEO);
  Game game(w, h, window);
  if (!game.ok()) return 1;
  double timed = 0;
  int frames = 0;
  // What the timed frames alone hand the device (the frames before each round's are not
  // counted): bytes, pictures scaled, text lines drawn, pixels blended, and on a graphics device
  // the rectangles drawn and the calls they took.
  constexpr int kCounts = 6;
  double counts[kCounts] = {0, 0, 0, 0, 0, 0};
  const auto now = [&game](double* at) {
    const engine::Painter& painter = game.renderer().painter();
    at[0] = static_cast<double>(game.renderer().bytesUploaded());
    at[1] = static_cast<double>(painter.scaledTextures().made());
    at[2] = static_cast<double>(painter.texts().made());
    at[3] = static_cast<double>(painter.pixelsBlended());
    at[4] = static_cast<double>(painter.deviceQuads());
    at[5] = static_cast<double>(painter.deviceSubmissions());
  };
  while (timed < seconds * 1e3) {
    game.Before(frame);
    double before[kCounts];
    double after[kCounts];
    now(before);
    const double start = farm::bench::ThreadMs();
    for (int i = 0; i < game.flightFrames(); ++i) game.Run(frame);
    timed += farm::bench::ThreadMs() - start;
    now(after);
    for (int k = 0; k < kCounts; ++k) counts[k] += after[k] - before[k];
    frames += game.flightFrames();
  }
  std::fprintf(stderr,
               "%d frames, %.3f ms each, %.0f bytes to the device each, %.2f pictures scaled and "
               "%.2f text lines drawn anew each, %.0f pixels blended each (off screen); the "
               "device drew %.1f rectangles in %.1f calls each\n",
               frames, timed / frames, counts[0] / frames, counts[1] / frames, counts[2] / frames,
               counts[3] / frames, counts[4] / frames, counts[5] / frames);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string profile;
  int w = 2400;
  int h = 1080;
  bool window = false;
  double seconds = 20;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--profile" && i + 1 < argc) {
      profile = argv[++i];
    } else if (arg == "--size" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
        std::fprintf(stderr, "--size takes WIDTHxHEIGHT\n");
        return 2;
      }
    } else if (arg == "--calls") {
      profile = "calls";
    } else if (arg == "--window") {
      window = true;
    } else if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else {
      std::fprintf(stderr, "unknown argument: %s\n", arg.c_str());
      return 2;
    }
  }
  int result = 0;
  if (profile.empty()) {
    Table();
  } else if (profile == "calls") {
    result = Calls(w, h, window);
  } else {
    result = Profile(profile, w, h, window, seconds);
  }
  SDL_Quit();
  return result;
}
