// The scene's sound player: what the game asks for reaches the output only while effects (or
// the music) are on, the game is in the foreground and, in a browser, after the first touch;
// what was played is recorded for a run with no output.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Catalogue.hpp"
#include "engine/audio/Sound.hpp"
#include "engine/audio/SoundPlayer.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/SimulatedClock.hpp"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// What the player sends to its output, one line per call.
class RecordingOutput : public AudioOutput {
 public:
  explicit RecordingOutput(Log& log) : log_(log) {}
  void PlayEffect(const Sound& sound) override { log_.push_back("effect " + sound.name()); }
  void PlayMusic(const Sound& sound) override { log_.push_back("music " + sound.name()); }
  void StopMusic() override { log_.push_back("stop"); }
  void SetPaused(bool paused) override { log_.push_back(paused ? "pause" : "resume"); }

 private:
  // Borrowed from the fixture, so a test can still read the calls after the player has taken
  // ownership of the output.
  Log& log_;
};

class SoundPlayerTest : public ::testing::Test {
 protected:
  // Only the names matter to these tests: the recording output writes them down and opens no file.
  SoundPlayerTest() {
    for (const char* name : {"tap", "coins", "farm_music", "other_music"}) {
      catalogue.Add(std::make_unique<Sound>(name, std::string(name) + ".ogg"));
    }
  }
  // A player whose output records into `log`; `opened` counts how often it was opened.
  std::unique_ptr<SoundPlayer> MakePlayer(bool locked = false) {
    // The player is given a function that opens the output, not the output itself, so tests can
    // check when and how often it is called. It captures the fixture, which must outlive the
    // player.
    auto player = std::make_unique<SoundPlayer>(
        [this]() -> std::unique_ptr<AudioOutput> {
          ++opened;
          return std::make_unique<RecordingOutput>(log);
        },
        locked);
    player->SetCatalogue(&catalogue);
    return player;
  }
  // Copies the record into a vector so that it can be compared with a Log.
  std::vector<std::string> Played(const SoundPlayer& player) const {
    return {player.played().begin(), player.played().end()};
  }

  Catalogue catalogue;
  Log log;
  int opened = 0;
};

TEST_F(SoundPlayerTest, EffectsPlayInTheOrderAskedAndAreRecorded) {
  auto player = MakePlayer();
  player->Play("tap");
  player->Play("coins");
  player->Play("tap");
  EXPECT_EQ(log, (Log{"effect tap", "effect coins", "effect tap"}));
  EXPECT_EQ(Played(*player), (Log{"tap", "coins", "tap"}));
  EXPECT_EQ(opened, 1) << "the device is opened once";
}

TEST_F(SoundPlayerTest, EffectsSwitchedOffOrMissingNeitherPlayNorCount) {
  auto player = MakePlayer();
  player->SetSoundOn(false);
  player->Play("tap");
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(player->played().empty());
  player->SetSoundOn(true);
  player->Play("no_such_sound");
  player->Play("coins");
  // Neither the effect asked for while sound was off nor the unknown name turns up later, so
  // requests are dropped and not queued.
  EXPECT_EQ(log, (Log{"effect coins"}));
  EXPECT_EQ(Played(*player), (Log{"coins"}));
}

TEST_F(SoundPlayerTest, TheRecordKeepsTheNewestEffects) {
  SoundPlayer player;  // no output: a headless run
  player.SetCatalogue(&catalogue);
  // Fills the record to its limit, so the "coins" that follows has to push out the oldest "tap"
  // and the size stays at kKept.
  for (std::size_t i = 0; i < SoundPlayer::kKept; ++i) player.Play("tap");
  player.Play("coins");
  ASSERT_EQ(player.played().size(), SoundPlayer::kKept);
  EXPECT_EQ(player.played().back(), "coins");
  EXPECT_FALSE(player.hasOutput());
}

TEST_F(SoundPlayerTest, TheMusicLoopsWhileMusicIsOnAndChangesOnlyWhenAnotherIsAsked) {
  auto player = MakePlayer();
  player->PlayMusic("farm_music");
  player->PlayMusic("farm_music");
  // The second request names the track already playing, so the output is not told to start it
  // again.
  EXPECT_EQ(log, (Log{"music farm_music"}));
  player->SetMusicOn(false);
  player->PlayMusic("other_music");
  // Asking for a track while music is off changes only what is remembered; the output hears
  // nothing until music is switched on again.
  EXPECT_EQ(log, (Log{"music farm_music", "stop"}));
  EXPECT_EQ(player->track(), "other_music") << "the loop asked for is kept for later";
  player->SetMusicOn(true);
  EXPECT_EQ(log, (Log{"music farm_music", "stop", "music other_music"}));
  // An empty name stops the music.
  player->PlayMusic("");
  EXPECT_EQ(log.back(), "stop");
}

TEST_F(SoundPlayerTest, ALockedPlayerStaysSilentUntilTheFirstPress) {
  SimulatedClock clock;
  Scene scene;
  scene.SetClock(&clock);
  Pointer& pointer = scene.AddService(std::make_unique<Pointer>());
  SoundPlayer& player = scene.AddService(MakePlayer(/*locked=*/true));
  player.PlayMusic("farm_music");
  player.Play("tap");
  // A frame without a press must leave the player locked.
  scene.RunFrame(1.0f / 60);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(opened, 0) << "no device is opened before the page may sound";
  EXPECT_EQ(Played(player), (Log{"tap"})) << "still recorded";

  // The press is set on the pointer first, and the frame that follows is where the player notices
  // it and unlocks.
  pointer.Update(true, {10, 10});
  scene.RunFrame(1.0f / 60);
  EXPECT_FALSE(player.locked());
  // Music is a lasting request and starts on unlocking, whereas an effect belongs to its moment
  // and is lost if it could not sound then.
  EXPECT_EQ(log, (Log{"music farm_music"})) << "the earlier tap is not played late";
  player.Play("coins");
  EXPECT_EQ(log.back(), "effect coins");
}

TEST_F(SoundPlayerTest, InTheBackgroundEverythingHoldsAndNewEffectsAreDropped) {
  auto player = MakePlayer();
  player->PlayMusic("farm_music");
  player->SetPaused(true);
  player->Play("tap");
  player->SetPaused(false);
  player->Play("coins");
  // There is no "effect tap" between "pause" and "resume" or after them: an effect asked for in
  // the background is not kept for the return.
  EXPECT_EQ(log, (Log{"music farm_music", "pause", "resume", "effect coins"}));
}

TEST_F(SoundPlayerTest, AnOutputThatCannotOpenIsTriedOnce) {
  int tries = 0;
  SoundPlayer player([&tries]() -> std::unique_ptr<AudioOutput> {
    ++tries;
    return nullptr;
  });
  player.SetCatalogue(&catalogue);
  player.Play("tap");
  player.PlayMusic("farm_music");
  player.Play("coins");
  // Three requests lead to one attempt, so a failed opening is remembered and not repeated with
  // every sound.
  EXPECT_EQ(tries, 1);
  EXPECT_FALSE(player.hasOutput());
  // The record goes on without an output and holds effects only, so the music is not in it.
  EXPECT_EQ(Played(player), (Log{"tap", "coins"}));
}

}  // namespace
}  // namespace engine
