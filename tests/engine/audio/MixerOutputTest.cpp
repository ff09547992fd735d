// The sound device through SDL2_mixer, on SDL's dummy audio driver: the game's own sounds, as
// committed in resources/sounds, decode, the effects are short and the music is a long loop; a
// file that is not a sound is refused without harm.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/MixerOutput.hpp"
#include "engine/audio/Sound.hpp"
#include "tests/engine/platform/TempDirectory.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Opens a MixerOutput on the dummy driver for each test, then checks the sound files both by
// calling SDL2_mixer directly and by playing them through the output. The driver variable has to
// be set before Open, because SDL reads it when audio starts. The direct calls rely on the device
// opened here, and the library's music state is global, which lets the tests see what the output
// has done.
class MixerOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    output = MixerOutput::Open(&why);
    ASSERT_NE(output, nullptr) << why;
  }
  std::unique_ptr<MixerOutput> output;
};

TEST_F(MixerOutputTest, EveryShippedEffectDecodesAndIsShort) {
  const fs::path sounds = fs::path(FARM_SOURCE_DIR) / "resources" / "sounds";
  int effects = 0;
  for (const auto& file : fs::directory_iterator(sounds)) {
    // The music would fail the limit on length below, so it has a test of its own.
    if (file.path().extension() != ".ogg" || file.path().stem() == "farm_music") continue;
    SCOPED_TRACE(file.path().filename().string());
    Mix_Chunk* chunk = Mix_LoadWAV(file.path().string().c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    // Loading converts the chunk to the device's format, so its byte count is divided by the
    // device's bytes per second. At 44100 Hz, two channels and 16 bits that is 176400, and a chunk
    // of 88200 bytes lasts 0.5 seconds.
    const double seconds =
        static_cast<double>(chunk->alen) / (rate * channels * (SDL_AUDIO_BITSIZE(format) / 8));
    EXPECT_GT(seconds, 0.03);
    EXPECT_LT(seconds, 1.5) << "an effect longer than that overlaps the next tap";
    Mix_FreeChunk(chunk);
    const Sound sound(file.path().stem().string(), file.path());
    EXPECT_TRUE(output->Preload(sound));
    output->PlayEffect(sound);
    ++effects;
  }
  // Without a lower bound, a folder with no effects in it would pass, as the loop would check
  // nothing.
  EXPECT_GE(effects, 12);
}

TEST_F(MixerOutputTest, TheMusicIsALongLoop) {
  const fs::path file = fs::path(FARM_SOURCE_DIR) / "resources" / "sounds" / "farm_music.ogg";
  Mix_Music* music = Mix_LoadMUS(file.string().c_str());
  ASSERT_NE(music, nullptr) << Mix_GetError();
  EXPECT_GT(Mix_MusicDuration(music), 20.0);
  EXPECT_LT(Mix_MusicDuration(music), 60.0);
  Mix_FreeMusic(music);
  output->PlayMusic(Sound("farm_music", file));
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  output->SetPaused(true);
  // SDL2_mixer counts paused music as still playing, so the pause has to be asked for separately.
  EXPECT_EQ(Mix_PausedMusic(), 1);
  output->SetPaused(false);
  output->StopMusic();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(MixerOutputTest, AFileThatIsNotASoundIsRefused) {
  TempDirectory dir;
  const fs::path bad = dir.Path() / "bad.ogg";
  std::ofstream(bad) << "OggS but not really a stream";
  const Sound sound("bad", bad);
  EXPECT_FALSE(output->Preload(sound));
  output->PlayEffect(sound);  // nothing plays, nothing breaks
  output->PlayMusic(sound);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

}  // namespace
}  // namespace engine
