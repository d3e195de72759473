/*
 * Checks where lines written through DebugOutput end up: in a sink, in a DebugCapture that takes
 * the sink's place for its scope, or on standard error when there is neither. The destination is
 * shared by all threads and tests, so a test must not leave its own behind.
 */
#include "platform/debug/DebugOutput.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/debug/DebugCapture.h"

using platform::DebugCapture;
using platform::DebugOutput;

TEST(DebugOutputTest, ACaptureCollectsLinesAndHandsTheOutputBack) {
    std::vector<std::string> outer;
    DebugOutput::setSink([&](const std::string& line) { outer.push_back(line); });
    {
        DebugCapture capture;
        DebugOutput::writeLine("FrameWork.ERROR: missing clip");
        DebugOutput::writeLine("second\n");  // a trailing newline is not doubled
        EXPECT_EQ(capture.lines(), (std::vector<std::string>{"FrameWork.ERROR: missing clip", "second"}));
        EXPECT_TRUE(capture.contains("missing clip"));
        EXPECT_FALSE(capture.contains("absent"));
    }
    // The capture ended with its scope, so this line reaches the outer sink; the two captured
    // lines did not.
    DebugOutput::writeLine("after");
    EXPECT_EQ(outer, std::vector<std::string>{"after"});
    // The sink refers to a local vector, so it must go before the vector does.
    DebugOutput::setSink(nullptr);
}

TEST(DebugOutputTest, LinesFromManyThreadsArriveWhole) {
    DebugCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) {
                DebugOutput::writeLine("thread " + std::to_string(t) + " line " + std::to_string(i));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Read after the joins, so all 4 × 200 lines are in.
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 800u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
    }
}

TEST(DebugOutputTest, WithoutASinkLinesGoToStandardError) {
    testing::internal::CaptureStderr();
    DebugOutput::writeLine("to stderr");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "to stderr\n");
}
