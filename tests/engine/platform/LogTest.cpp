// The text log writes plain lines to its sink; a capture takes them and puts the sink back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/Log.hpp"

namespace engine {
namespace {

using ::testing::ElementsAre;

TEST(LogTest, CaptureGetsPlainLinesInOrderAndRestoresTheSinkAfterwards) {
  LogCapture outer;
  {
    LogCapture inner;
    Log::Line("True");
    Log::Line("Loading\n<DATA />");
    Log::Line("");
    EXPECT_THAT(inner.Lines(), ElementsAre("True", "Loading\n<DATA />", ""));
  }
  Log::Line("after");
  EXPECT_THAT(outer.Lines(), ElementsAre("after"));
}

TEST(LogTest, SetSinkHandsBackTheSinkItReplaces) {
  LogCapture capture;
  std::unique_ptr<LogSink> previous = Log::SetSink(std::make_unique<MemoryLogSink>());
  Log::Line("to the new sink");
  std::unique_ptr<LogSink> replaced = Log::SetSink(std::move(previous));
  Log::Line("to the capture");
  EXPECT_THAT(static_cast<MemoryLogSink&>(*replaced).Lines(), ElementsAre("to the new sink"));
  EXPECT_THAT(capture.Lines(), ElementsAre("to the capture"));
}

}  // namespace
}  // namespace engine
