// The preferences file: values survive a reload, writes are atomic and owner-only, and a
// damaged or unreadable file neither crashes the game nor gets silently overwritten.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/platform/Log.hpp"
#include "engine/platform/Preferences.hpp"
#include "tests/engine/platform/TempDirectory.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

unsigned Mode(const fs::path& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mode & 0777;
}

class PreferencesTest : public ::testing::Test {
 protected:
  TempDirectory temp_;
  fs::path dir_ = temp_.Path() / "data";
  LogCapture log_;
};

TEST_F(PreferencesTest, ValuesSurviveAReloadWithTheirTypes) {
  {
    Preferences prefs(dir_);
    EXPECT_FALSE(prefs.HasKey("Token"));
    EXPECT_EQ(prefs.GetString("Token"), "");
    EXPECT_EQ(prefs.GetInt("Level", -1), -1);
    prefs.SetString("Token", "9f3c \"quoted\" текст");
    prefs.SetString("NewQuestDate", "14.05.2019 13:40:00");
    prefs.SetInt("Count", -42);
    prefs.SetString("Gone", "x");
    prefs.DeleteKey("Gone");
  }
  Preferences reloaded(dir_);
  EXPECT_EQ(reloaded.GetString("Token"), "9f3c \"quoted\" текст");
  EXPECT_EQ(reloaded.GetString("NewQuestDate"), "14.05.2019 13:40:00");
  EXPECT_EQ(reloaded.GetInt("Count"), -42);
  EXPECT_FALSE(reloaded.HasKey("Gone"));
  // A value keeps the type it was set with.
  EXPECT_EQ(reloaded.GetInt("Token", 7), 7);
  EXPECT_EQ(reloaded.GetString("Count", "none"), "none");
  EXPECT_TRUE(reloaded.Save());
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(PreferencesTest, FileIsOwnerOnlyAndReplacedWholeByRename) {
  Preferences prefs(dir_);
  prefs.SetString("Token", "first");
  const fs::path file = dir_ / "preferences.json";
  EXPECT_EQ(prefs.FilePath(), file);
  EXPECT_EQ(Mode(file), 0600u);
  EXPECT_EQ(Mode(dir_), 0700u);

  // A reader that opened the old file keeps seeing the old text: the new one is a different
  // file renamed over it, never the old one rewritten in place.
  std::ifstream old_reader(file, std::ios::binary);
  struct stat before {};
  stat(file.c_str(), &before);
  prefs.SetString("Token", "second");
  struct stat after {};
  stat(file.c_str(), &after);
  EXPECT_NE(before.st_ino, after.st_ino);
  std::ostringstream old_text;
  old_text << old_reader.rdbuf();
  EXPECT_THAT(old_text.str(), HasSubstr("first"));
  EXPECT_THAT(ReadFile(file), HasSubstr("second"));
  EXPECT_EQ(Mode(file), 0600u);

  // No temporary files are left behind.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(PreferencesTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  fs::create_directories(dir_);
  WriteFile(dir_ / "preferences.json", "{\"Token\": \"abc\"");  // cut short
  Preferences prefs(dir_);
  EXPECT_FALSE(prefs.HasKey("Token"));
  ASSERT_EQ(log_.Lines().size(), 1u);
  EXPECT_THAT(log_.Lines()[0], HasSubstr("damaged"));
  EXPECT_EQ(ReadFile(dir_ / "preferences.json.corrupt"), "{\"Token\": \"abc\"");

  prefs.SetString("Token", "new");
  EXPECT_EQ(Preferences(dir_).GetString("Token"), "new");
  EXPECT_EQ(ReadFile(dir_ / "preferences.json.corrupt"), "{\"Token\": \"abc\"");
}

TEST_F(PreferencesTest, JsonThatIsNotAnObjectCountsAsDamaged) {
  // Nested past the bound: read whole it would take the game down at its next save.
  const std::string deep =
      "{\"Token\": " + std::string(100'000, '[') + std::string(100'000, ']') + "}";
  for (const std::string& text : {std::string(), std::string("[1, 2]"), std::string("\"Token\""),
                                  std::string("null"), std::string("{\"Token\": 1e309}"), deep}) {
    fs::create_directories(dir_);
    WriteFile(dir_ / "preferences.json", text);
    Preferences prefs(dir_);
    EXPECT_FALSE(prefs.HasKey("Token")) << text.substr(0, 20);
    EXPECT_TRUE(fs::exists(dir_ / "preferences.json.corrupt")) << text.substr(0, 20);
    fs::remove_all(dir_);
  }
}

TEST_F(PreferencesTest, UnreachableFileIsLeftAloneAndNotOverwritten) {
  // A path that loops back on itself can't be reached, even by root.
  fs::create_directories(dir_);
  fs::create_symlink("preferences.json", dir_ / "preferences.json");
  Preferences prefs(dir_);
  EXPECT_FALSE(prefs.Writable());
  prefs.SetString("Token", "abc");
  EXPECT_EQ(prefs.GetString("Token"), "abc");  // kept for this run
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(fs::is_symlink(dir_ / "preferences.json"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "preferences.json.unusable")));
  ASSERT_GE(log_.Lines().size(), 2u);
  EXPECT_THAT(log_.Lines()[0], HasSubstr("can't reach"));
}

// Whatever stands at the path instead of a file is never read (a FIFO would hold the start
// for good): it is moved aside and the store starts over with a new file.
TEST_F(PreferencesTest, SomethingThatIsNotAFileIsMovedAsideForANewFile) {
  const struct {
    const char* what;
    void (*make)(const fs::path&);
  } cases[] = {
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"a directory", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
      {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path file = dir_ / "preferences.json";
    c.make(file);
    const auto kind = fs::symlink_status(file).type();
    {
      LogCapture log;
      Preferences prefs(dir_);
      EXPECT_TRUE(prefs.Writable()) << c.what;
      EXPECT_FALSE(prefs.HasKey("Token")) << c.what;
      ASSERT_EQ(log.Lines().size(), 1u) << c.what;
      EXPECT_THAT(log.Lines()[0], HasSubstr("is not a regular file; kept as")) << c.what;
      EXPECT_EQ(fs::symlink_status(dir_ / "preferences.json.unusable").type(), kind) << c.what;
      prefs.SetString("Token", "new");
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << c.what;
    EXPECT_EQ(Preferences(dir_).GetString("Token"), "new") << c.what;
  }
}

TEST_F(PreferencesTest, FailedWriteIsReportedAndRetriedBySave) {
  WriteFile(temp_.Path() / "blocker", "");
  const fs::path impossible = temp_.Path() / "blocker" / "farm";  // parent is a file
  Preferences prefs(impossible);
  prefs.SetString("Token", "abc");
  EXPECT_EQ(prefs.GetString("Token"), "abc");
  EXPECT_FALSE(prefs.Save());
  ASSERT_FALSE(log_.Lines().empty());
  EXPECT_THAT(log_.Lines()[0], HasSubstr("can't save"));
  // Nothing in the log gives the value away.
  for (const std::string& line : log_.Lines()) EXPECT_THAT(line, ::testing::Not(HasSubstr("abc")));
}

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PreferencesDirectoryTest, ConfigHomeOrTheConfigFolderOfHome) {
  ScopedEnv home("HOME", "/home/player");
  {
    ScopedEnv config("XDG_CONFIG_HOME", "/srv/config");
    EXPECT_EQ(Preferences::DefaultDirectory(), fs::path("/srv/config/farm"));
  }
  {
    ScopedEnv config("XDG_CONFIG_HOME", "relative/config");  // ignored, as the XDG rules say
    EXPECT_EQ(Preferences::DefaultDirectory(), fs::path("/home/player/.config/farm"));
  }
  ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(Preferences::DefaultDirectory(), fs::path("/home/player/.config/farm"));
}

}  // namespace
}  // namespace engine
