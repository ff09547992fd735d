// What the rewards flying to the HUD add to a frame of the game's own scene at a phone's size
// (2400x1080, drawn off screen as headless runs draw it), beside the plain frame, all drawn in
// full and timed in turns in the same run, in the main thread's processor time: 50 rewards on
// their way (money, crystals, experience and items from points across the plot, topped up as
// they land, so that each frame also lands some) as the game sends them, one after another a
// stagger apart, and the same 50 all in the air at once (no stagger).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/FarmProgram.hpp"
#include "bench/FrameTiming.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Scene.hpp"
#include "game/progression/RewardFeedback.hpp"

namespace {

namespace fs = std::filesystem;
using farm::RewardFeedback;
using farm::RewardFlight;

constexpr std::size_t kFlying = 50;

}  // namespace

int main() {
  const fs::path data =
      fs::temp_directory_path() / ("farm-feedback-bench-" + std::to_string(getpid()));
  farm::app::Options options;
  options.headless = true;
  options.simClock = true;
  options.seed = 1;
  options.width = 2400;
  options.height = 1080;
  options.dataDir = data.string();
  std::string error;
  std::unique_ptr<farm::app::FarmProgram> program = farm::app::FarmProgram::Create(options, error);
  if (program == nullptr) {
    std::fprintf(stderr, "the game did not start: %s\n", error.c_str());
    return 1;
  }
  engine::Scene& scene = program->scene();
  RewardFeedback* feedback = scene.FindComponent<RewardFeedback>();
  engine::Renderer* renderer = scene.Service<engine::Renderer>();
  if (feedback == nullptr || renderer == nullptr) {
    std::fprintf(stderr, "the scene has no reward feedback or no renderer\n");
    return 1;
  }
  const float stagger = feedback->stagger;
  for (int i = 0; i < 240; ++i) program->RunFrame();  // the loading screen is gone

  const RewardFlight::Kind kinds[] = {RewardFlight::Kind::Money, RewardFlight::Kind::Crystals,
                                      RewardFlight::Kind::Exp, RewardFlight::Kind::Item};
  std::size_t sent = 0;
  const auto top_up = [&] {
    const farm::FeedbackQueue& queue = feedback->queue();
    while (queue.inAir().size() + queue.waiting().size() < kFlying) {
      const RewardFlight::Kind kind = kinds[sent % 4];
      const float x = 300.0f + static_cast<float>((sent * 137) % 1800);
      const float y = 250.0f + static_cast<float>((sent * 71) % 600);
      feedback->Send({kind,
                      1,
                      kind == RewardFlight::Kind::Item ? feedback->CrystalsIcon.get() : nullptr,
                      {x, y}});
      ++sent;
    }
  };
  const auto plain = [&] {
    renderer->Invalidate();
    program->RunFrame();
  };
  const auto flying = [&] {
    top_up();
    renderer->Invalidate();
    program->RunFrame();
  };
  // Before a round, every reward of the last one lands, and the stagger is the round's.
  const auto settle = [&](float round_stagger) {
    for (int i = 0; i < 600 && !feedback->queue().Idle(); ++i) program->RunFrame();
    feedback->stagger = round_stagger;
    feedback->ApplyTiming();
  };
  // ... and the rewards' round starts as a steady stream: a second and a half of them first.
  const auto stream = [&](float round_stagger) {
    settle(round_stagger);
    for (int i = 0; i < 90; ++i) flying();
  };
  stream(stagger);
  const std::size_t streaming = feedback->queue().inAir().size();
  const auto costs = farm::bench::Measure(
      {plain, flying, flying}, 0.15,
      {[&] { settle(stagger); }, [&] { stream(stagger); }, [&] { stream(0); }});
  std::printf("frame at 2400x1080, drawn in full, main thread processor time:\n");
  std::printf("  plain frame                            %8.3f ms\n", costs[0].thread_ms);
  std::printf("  %zu rewards on their way (%.2f s apart) %8.3f ms  %.3fx  (%zu in the air)\n",
              kFlying, stagger, costs[1].thread_ms, costs[1].thread_ms / costs[0].thread_ms,
              streaming);
  std::printf("  %zu rewards in the air at once          %8.3f ms  %.3fx\n", kFlying,
              costs[2].thread_ms, costs[2].thread_ms / costs[0].thread_ms);
  std::printf("  rewards sent: %zu; in the air at the end: %zu\n", sent,
              feedback->queue().inAir().size());
  program.reset();
  std::error_code ignored;
  fs::remove_all(data, ignored);
  return 0;
}
