/*
 * Checks a loader that resolves paths against a base address and reads from disk or over HTTP. The
 * base is set on the class and not on a loader, so it is shared state that must be set before a
 * load and put back after each test. Results are delivered through the scheduler once the load
 * call has returned, so the tests run due work until a result is there.
 */
#include "platform/net/UrlLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/time/Scheduler.h"
#include "support/LoopbackServer.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

class UrlLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        _scheduler.reset();
        _scheduler.useVirtualClock();
        // mkdtemp replaces the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/url-loader-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _folder = pattern;
        std::ofstream(_folder + "/a.txt") << "local";
    }
    void TearDown() override {
        UrlLoader::setBaseAddress("");
        std::filesystem::remove_all(_folder);
        _scheduler.reset();
    }

    std::optional<HttpResult> fetch(UrlLoader& loader, const std::string& path) {
        std::optional<HttpResult> result;
        loader.load(path, {[&](const HttpResult& r) { result = r; }, nullptr});
        // Even a local file must not call back from inside load, so a caller can finish its own
        // setup before any result.
        EXPECT_FALSE(result) << "results arrive after the call";
        const auto limit = std::chrono::steady_clock::now() + 5s;
        while (!result && std::chrono::steady_clock::now() < limit) {
            _scheduler.waitForWork(10000);
            _scheduler.runDue();
        }
        return result;
    }

    Scheduler& _scheduler = Scheduler::instance();
    tornevik::test::LoopbackServer _server;
    std::string _folder;
};

TEST_F(UrlLoaderTest, RelativePathsFollowTheBaseToDiskOrToTheServer) {
    UrlLoader loader;
    UrlLoader::setBaseAddress(_folder);
    auto local = fetch(loader, "a.txt");
    ASSERT_TRUE(local);
    EXPECT_TRUE(local->ok());
    EXPECT_EQ(loader.text(), "local");

    _server.serveBody("/assets/a.txt", "remote");
    // The same relative path now leads to the server, and the same loader must replace its earlier
    // text.
    UrlLoader::setBaseAddress(_server.url("/assets"));
    auto remote = fetch(loader, "a.txt");
    ASSERT_TRUE(remote);
    EXPECT_TRUE(remote->ok()) << remote->message;
    EXPECT_EQ(loader.text(), "remote");
}

TEST_F(UrlLoaderTest, FailuresAreReportedByKind) {
    // With an http base, a file URL and an absolute disk path are both refused as SECURITY, so
    // remote content cannot reach the disk. A missing file and an ftp address are ordinary IO
    // failures.
    struct Case {
        std::string base, path;
        HttpErrorKind kind;
    } cases[] = {
        {"", "/nowhere/missing.txt", HttpErrorKind::IO},
        {"http://127.0.0.1:1/app", "file:///etc/hostname", HttpErrorKind::SECURITY},
        {"http://127.0.0.1:1/app", "/etc/hostname", HttpErrorKind::SECURITY},
        {"", "ftp://example.org/a.txt", HttpErrorKind::IO},
    };
    for (const auto& c : cases) {
        UrlLoader loader;
        UrlLoader::setBaseAddress(c.base);
        auto result = fetch(loader, c.path);
        ASSERT_TRUE(result) << c.path;
        EXPECT_EQ(result->kind, c.kind) << c.path;
        // A fresh loader is used per case, so data found here could not stem from an earlier load.
        EXPECT_TRUE(loader.data().empty());
    }
}

TEST_F(UrlLoaderTest, ClosedOrDestroyedLoadersHearNothing) {
    UrlLoader::setBaseAddress(_folder);
    int calls = 0;
    auto loader = std::make_unique<UrlLoader>();
    // The load is still pending when the loader is closed here, or destroyed below, because no due
    // work has run yet.
    loader->load("a.txt", {[&](const HttpResult&) { ++calls; }, nullptr});
    loader->close();
    auto other = std::make_unique<UrlLoader>();
    other->load("a.txt", {[&](const HttpResult&) { ++calls; }, nullptr});
    other.reset();
    _scheduler.runDue();
    // A second pass also runs work that the first one may have queued.
    _scheduler.runDue();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace platform
