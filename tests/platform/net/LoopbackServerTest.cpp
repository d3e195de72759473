// The loopback server is shared by the tests of every layer; these check the parts the HTTP
// client tests do not reach, through the client itself.
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/display/BitmapData.h"
#include "platform/net/HttpClient.h"
#include "platform/time/Scheduler.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using tornevik::test::LoopbackServer;

// Fetches through a real client, with the shared scheduler reset around each test so that work
// left by one test cannot run in the next.
class LoopbackServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        _scheduler.reset();
        _scheduler.useVirtualClock();
    }
    void TearDown() override { _scheduler.reset(); }

    HttpResult fetch(const std::string& url) {
        std::optional<HttpResult> result;
        _client.get(url, {[&](const HttpResult& r) { result = r; }, nullptr});
        // Real time limits the wait, since the scheduler runs on a virtual clock here.
        const auto limit = std::chrono::steady_clock::now() + 5s;
        while (!result && std::chrono::steady_clock::now() < limit) {
            _scheduler.waitForWork(10000);
            _scheduler.runDue();
        }
        EXPECT_TRUE(result) << url;
        // A missing result is recorded as a failure, yet the test goes on with a default result,
        // so callers can read fields without checking first.
        return result.value_or(HttpResult{});
    }

    Scheduler& _scheduler = Scheduler::instance();
    LoopbackServer _server;
    HttpClient _client;
};

TEST_F(LoopbackServerTest, ServesFilesAndDirectories) {
    const char* source = std::getenv("TORNEVIK_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string recordings = std::string(source) + "/assets/recordings";
    ASSERT_TRUE(_server.serveDirectory("/rec", recordings));
    // Opened in binary mode so that the comparison is byte for byte. The extra parentheses below
    // keep the line from being parsed as a function declaration.
    std::ifstream in(recordings + "/ten-repetitions.txt", std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    EXPECT_EQ(fetch(_server.url("/rec/ten-repetitions.txt")).text(), expected);
    EXPECT_EQ(fetch(_server.url("/rec/none.txt")).status, 404);

    _server.serveFile("/one.txt", recordings + "/ten-repetitions.txt", "text/plain");
    // Registering a path whose file does not exist is allowed; the 404 appears when it is
    // requested.
    _server.serveFile("/gone.txt", recordings + "/missing.txt", "text/plain");
    EXPECT_EQ(fetch(_server.url("/one.txt")).text(), expected);
    EXPECT_EQ(fetch(_server.url("/gone.txt")).status, 404);
    EXPECT_EQ(_server.requestsFor("/one.txt").size(), 1u);
    // Requests that ended in 404 are logged too: two under /rec, then /one.txt and /gone.txt.
    EXPECT_EQ(_server.requests().size(), 4u);
}

TEST_F(LoopbackServerTest, DownloadedImagesDecode) {
    auto image = BitmapData::create(3, 2, true, 0xFF00FF00);
    ASSERT_TRUE(image);
    const auto png = image->encodePng();
    // Built from an iterator pair, because PNG data contains zero bytes that would end a C string.
    _server.serveBody("/tavemo/logros/logro-1.png", std::string(png.begin(), png.end()), "image/png");
    const HttpResult result = fetch(_server.url("/tavemo/logros/logro-1.png"));
    ASSERT_TRUE(result.ok()) << result.message;
    auto decoded = BitmapData::decode(result.body);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 3);
    // (2, 1) is the last pixel of the 3 by 2 image, so the whole bitmap has to survive encoding,
    // transfer and decoding.
    EXPECT_EQ(decoded->getPixel32(2, 1), 0xFF00FF00u);
}

TEST_F(LoopbackServerTest, StoppingCutsDelaysShort) {
    _server.serveBody("/slow", "late");
    _server.setDelay("/slow", 60s);
    std::optional<HttpResult> result;
    _client.get(_server.url("/slow"), {[&](const HttpResult& r) { result = r; }, nullptr});
    // The request must have reached the server before the stop, or there would be no pending delay
    // to cut short.
    ASSERT_TRUE(_server.waitForRequests(1, 2000ms));
    _server.stop();  // returns at once although the answer was due in a minute
    const auto limit = std::chrono::steady_clock::now() + 5s;
    while (!result && std::chrono::steady_clock::now() < limit) {
        _scheduler.waitForWork(10000);
        _scheduler.runDue();
    }
    ASSERT_TRUE(result);
    // Stopping shortens the delay but does not drop the answer: the client still receives the full
    // body.
    EXPECT_EQ(result->text(), "late");
}

}  // namespace
}  // namespace platform
