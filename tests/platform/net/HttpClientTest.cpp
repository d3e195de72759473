/*
 * Runs HttpClient against servers on the loopback interface and checks what its callbacks receive.
 * Transfers happen on a worker and take real time, while their results are posted to the scheduler
 * and run only when the test thread drains it. The scheduler uses a virtual clock, so idle periods
 * pass at once through advance(). Several tests also watch whether libcurl is present in the
 * process, because the client loads it on demand and lets it go after IDLE_MS without work.
 */
#include "platform/net/HttpClient.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "platform/net/CurlLibrary.h"
#include "platform/time/Scheduler.h"
#include "support/LoopbackServer.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using tornevik::test::LoopbackServer;
using tornevik::test::RawTcpServer;

// Gives each test a server, a client and a scheduler on virtual time, with helpers that pump the
// scheduler on the test's own thread. Callbacks can run only while a test pumps or advances it.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scheduler is one instance shared by the whole process, so it is reset on both sides
        // of a test to keep timers and posted work from crossing into the next.
        _scheduler.reset();
        _scheduler.useVirtualClock();
        ASSERT_TRUE(_server.running());
    }
    void TearDown() override { _scheduler.reset(); }

    // Runs posted work on this thread until `done` holds or `bound` of real time has passed.
    bool drainUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = 5000ms) {
        // The bound is measured on the steady clock because the network runs in real time,
        // whatever the scheduler's virtual clock says.
        const auto limit = std::chrono::steady_clock::now() + bound;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= limit) {
                return false;
            }
            // The condition is tested again after each batch of work, so a callback that fulfils
            // it ends the loop without another wait.
            _scheduler.waitForWork(10000);
            _scheduler.runDue();
        }
        return true;
    }

    // Fetches and waits for the result; records the thread each callback ran on.
    std::optional<HttpResult> fetch(const HttpRequest& request) {
        std::optional<HttpResult> result;
        _client.get(request, {[&](const HttpResult& r) {
                                  _callbackThreads.push_back(std::this_thread::get_id());
                                  result = r;
                              },
                              [&](std::int64_t loaded, std::int64_t total) {
                                  _callbackThreads.push_back(std::this_thread::get_id());
                                  _progress.emplace_back(loaded, total);
                              }});
        // If no answer comes within the default five seconds, the optional stays empty, and
        // callers assert on it before reading the result.
        drainUntil([&] { return result.has_value(); });
        return result;
    }

    Scheduler& _scheduler = Scheduler::instance();
    // Declared before the client and therefore destroyed after it, so the client goes away while
    // its server still exists.
    LoopbackServer _server;
    HttpClient _client;
    std::vector<std::thread::id> _callbackThreads;
    // Pairs of bytes loaded and total bytes, in order of arrival. Successive fetches in one test
    // append to the same list.
    std::vector<std::pair<std::int64_t, std::int64_t>> _progress;
};

TEST_F(HttpClientTest, TextAnswerArrivesOnTheMainThreadWithProgress) {
    _server.serveBody("/tavemo/banners.xml", "<banners><banner img=\"a\" url=\"b\"/></banners>", "text/xml");
    auto result = fetch(HttpRequest(_server.url("/tavemo/banners.xml")));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->ok()) << result->message;
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->text(), "<banners><banner img=\"a\" url=\"b\"/></banners>");
    ASSERT_FALSE(_progress.empty());
    // The body is 44 bytes: 9 for the opening tag, 25 for the banner and 10 for the closing tag.
    // The last report must have both numbers at that length.
    EXPECT_EQ(_progress.back(), (std::pair<std::int64_t, std::int64_t>(44, 44)));
    for (auto id : _callbackThreads) {
        EXPECT_EQ(id, std::this_thread::get_id());
    }
    EXPECT_EQ(_client.inFlight(), 0u);
}

TEST_F(HttpClientTest, BinaryAnswerIsExactAndProgressRisesToTheTotal) {
    std::string bytes(300000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Since 131 is odd, any 256 consecutive positions produce every byte value once, starting
        // 7, 138, 13. Zero bytes and bytes above 127 are thus included, which text handling would
        // damage.
        bytes[i] = char((i * 131 + 7) % 256);
    }
    _server.serveBody("/logro-7.png", bytes, "image/png");
    auto result = fetch(HttpRequest(_server.url("/logro-7.png")));
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->ok()) << result->message;
    EXPECT_EQ(result->text(), bytes);
    ASSERT_FALSE(_progress.empty());
    for (std::size_t i = 0; i < _progress.size(); ++i) {
        EXPECT_GT(_progress[i].first, 0);
        EXPECT_EQ(_progress[i].second, 300000);  // the announced length, from the first report on
        if (i > 0) {
            // The rise is strict: a repeated report of the same amount fails too.
            EXPECT_LT(_progress[i - 1].first, _progress[i].first);
        }
    }
    EXPECT_EQ(_progress.back(), (std::pair<std::int64_t, std::int64_t>(300000, 300000)));
}

TEST_F(HttpClientTest, QueryVariablesReachTheServerUnchangedAndCannotChangeThePath) {
    std::string everyByte;
    // Starts at 1, so the value holds every byte except zero, including the separators &, =, # and
    // %.
    for (int c = 1; c < 256; ++c) {
        everyByte.push_back(char(c));
    }
    _server.serveBody("/tavemo/interface.php", "ok");
    HttpRequest request(_server.url("/tavemo/interface.php"),
                        {{"mail", "a@b.c/../../x?y=1#frag"}, {"weight", "72,5"}, {"height", everyByte}});
    auto result = fetch(request);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->ok()) << result->message;
    auto seen = _server.requests();
    ASSERT_EQ(seen.size(), 1u);
    // Sent unencoded, the # in the mail value would start a fragment and cut the query off, and
    // the & in the height value would split it into further variables. An unchanged path and
    // exactly three variables show that neither happened.
    EXPECT_EQ(seen[0].path, "/tavemo/interface.php");
    EXPECT_EQ(seen[0].query.size(), 3u);
    EXPECT_EQ(seen[0].variable("mail"), "a@b.c/../../x?y=1#frag");
    EXPECT_EQ(seen[0].variable("weight"), "72,5");
    EXPECT_EQ(seen[0].variable("height"), everyByte);
}

bool curlLoaded() {
    // RTLD_NOLOAD only finds a library that is already loaded, so asking does not change the
    // answer. A handle obtained this way still counts as a reference, which is why it is closed
    // again.
    void* library = dlopen(CurlLibrary::SONAME, RTLD_NOW | RTLD_NOLOAD);
    if (library)
        dlclose(library);
    return library != nullptr;
}

TEST_F(HttpClientTest, AHeldClientLoadsNoLibraryUntilReleasedThenDeliversEveryRequest) {
    _server.serveBody("/a", "first", "text/plain");
    _server.serveBody("/b", "second", "text/plain");
    ASSERT_FALSE(curlLoaded()) << "this test's process must not have opened libcurl yet";
    // While held, the client accepts and counts requests but starts nothing that would need
    // libcurl.
    _client.hold();
    std::vector<std::string> answers;
    // A failed request stores its message instead of its text, so the comparison below shows the
    // reason.
    auto keep = [&](const HttpResult& r) { answers.push_back(r.ok() ? r.text() : r.message); };
    _client.get(HttpRequest(_server.url("/a")), {keep, nullptr});
    _client.get(HttpRequest(_server.url("/b")), {keep, nullptr});
    EXPECT_TRUE(_client.held());
    EXPECT_EQ(_client.inFlight(), 2u);
    EXPECT_FALSE(curlLoaded());

    _client.release();
    ASSERT_TRUE(drainUntil([&] { return answers.size() == 2; }));
    // The two transfers may finish in either order, so the answers are sorted before they are
    // compared.
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(curlLoaded());
    EXPECT_EQ(_client.inFlight(), 0u);
}

// Read from the process's mappings rather than asked of the loader: what counts is that the
// library's pages are gone.
bool curlMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        // Matching part of the line also finds versioned file names such as libcurl.so.4.
        if (line.find("libcurl.so") != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST_F(HttpClientTest, IdleLibcurlIsClosedAndTheNextRequestsLoadItAgain) {
    _server.serveBody("/a", "first", "text/plain");
    // Our server speaks no TLS: the handshake fails, after TLS has been initialised for it.
    const std::string tls = "https://127.0.0.1:" + std::to_string(_server.port()) + "/a";
    _scheduler.advance(2 * HttpClient::IDLE_MS);
    ASSERT_FALSE(curlMapped()) << "a client that was never asked for anything loads nothing";
    // Repeating the cycle shows that libcurl can be loaded, used for both plain and TLS transfers,
    // and closed more than once in the same process.
    for (int round = 0; round < 3; ++round) {
        auto plain = fetch(HttpRequest(_server.url("/a")));
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->text(), "first") << round << ": " << plain->message;
        auto secure = fetch(HttpRequest(tls));
        ASSERT_TRUE(secure);
        EXPECT_EQ(secure->code, HttpErrorCode::TLS) << round << ": " << secure->message;
        // Splitting the idle time pins the moment of closing: one millisecond short of IDLE_MS the
        // library must still be mapped, and at the full time it must be gone.
        _scheduler.advance(HttpClient::IDLE_MS - 1);
        EXPECT_TRUE(curlMapped()) << round;
        _scheduler.advance(1);
        EXPECT_FALSE(curlMapped()) << round;
    }
}

TEST_F(HttpClientTest, RequestsAskedForAsTheIdleTimeEndsAreDelivered) {
    _server.serveBody("/a", "first", "text/plain");
    ASSERT_TRUE(fetch(HttpRequest(_server.url("/a"))));
    // Due at the same instant as the worker's stop and scheduled after it: this request finds the
    // worker stopped and must start a new one.
    std::optional<HttpResult> afterStop;
    _scheduler.setTimeout(HttpClient::IDLE_MS, [&] {
        _client.get(HttpRequest(_server.url("/a")), {[&](const HttpResult& r) { afterStop = r; }, nullptr});
    });
    _scheduler.advance(HttpClient::IDLE_MS);
    // The timer has made its request during the advance, but the answer has not been drained yet.
    EXPECT_EQ(_client.inFlight(), 1u);
    ASSERT_TRUE(drainUntil([&] { return afterStop.has_value(); }));
    EXPECT_EQ(afterStop->text(), "first") << afterStop->message;

    // Asked for a moment before the stop is due: the worker stays.
    _scheduler.advance(HttpClient::IDLE_MS - 1);
    std::optional<HttpResult> beforeStop;
    _client.get(HttpRequest(_server.url("/a")), {[&](const HttpResult& r) { beforeStop = r; }, nullptr});
    // This reaches the moment at which the stop had been due. The pending request must have called
    // it off, so the library is still mapped.
    _scheduler.advance(1);
    EXPECT_TRUE(curlMapped());
    ASSERT_TRUE(drainUntil([&] { return beforeStop.has_value(); }));
    EXPECT_EQ(beforeStop->text(), "first") << beforeStop->message;
}

TEST_F(HttpClientTest, APollEveryFewHundredMillisecondsKeepsLibcurlLoaded) {
    _server.serveBody("/get", "{\"accX\":[0.1]}", "application/json");
    const HttpRequest poll(_server.url("/get"), {{"accX", ""}});
    // Goes on until the 300 ms steps add up to at least three idle periods. An idle time counted
    // from the first request instead of the latest would close the library along the way.
    for (int i = 0; i * 300 < 3 * HttpClient::IDLE_MS; ++i) {
        auto result = fetch(poll);
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->ok()) << result->message;
        _scheduler.advance(300);
        ASSERT_TRUE(curlMapped()) << "poll " << i;
    }
}

TEST_F(HttpClientTest, LibcurlClosesOnlyOnceNoClientNeedsIt) {
    _server.serveBody("/a", "first", "text/plain");
    _server.serveStalled("/stalled", "x");
    HttpClient other;
    ASSERT_TRUE(fetch(HttpRequest(_server.url("/a"))));
    // The empty callbacks are enough here, since only the transfer's presence matters.
    const auto stalled = other.get(HttpRequest(_server.url("/stalled")), {});
    // Two requests are the finished fetch and the stalled one. Waiting for the second makes sure
    // that it is on the wire before the clock moves.
    ASSERT_TRUE(_server.waitForRequests(2, 2000ms));
    _scheduler.advance(HttpClient::IDLE_MS);
    EXPECT_TRUE(curlMapped()) << "the other client's transfer still runs";
    EXPECT_TRUE(other.isActive(stalled));

    // Cancelled while still on the wire: its worker is stopped in the middle of the transfer.
    EXPECT_TRUE(other.cancel(stalled));
    // Cancelling left the second client without work, so one more idle period lets go of its hold
    // on the library, the last one remaining.
    _scheduler.advance(HttpClient::IDLE_MS);
    EXPECT_FALSE(curlMapped());
    auto again = fetch(HttpRequest(_server.url("/a")));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text(), "first") << again->message;
}

TEST(HttpClientUrlTest, BuildsEncodedQueries) {
    struct Case {
        std::string base;
        HttpRequest::Variables variables;
        std::string expected;
    };
    // Variables are joined with ? or, if the base already has a query, with &; a base ending in ?
    // gets no second one. The query goes in before a fragment. Names and values are both encoded
    // byte by byte, so ñ becomes %C3%B1, while the characters ~ - . and _ stay as they are.
    const Case cases[] = {
        {"http://h/p", {}, "http://h/p"},
        {"http://h/p", {{"mail", "x@y.es"}, {"w", "7,5"}}, "http://h/p?mail=x%40y.es&w=7%2C5"},
        {"http://h/p?a=1", {{"b", "2"}}, "http://h/p?a=1&b=2"},
        {"http://h/p?", {{"b", "2"}}, "http://h/p?b=2"},
        {"http://h/p#top", {{"b", " "}}, "http://h/p?b=%20#top"},
        {"http://h/p",
         {{"a&b=", "@evil.example/x?#%+~-._"}},
         "http://h/p?a%26b%3D=%40evil.example%2Fx%3F%23%25%2B~-._"},
        {"http://h/p", {{"n", "Peña"}}, "http://h/p?n=Pe%C3%B1a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HttpClient::buildUrl(c.base, c.variables), c.expected) << c.base;
    }
}

TEST_F(HttpClientTest, RedirectWithinTheSchemeIsFollowed) {
    _server.serveBody("/new", "moved here");
    _server.redirect("/old", "/new");
    auto result = fetch(HttpRequest(_server.url("/old")));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->ok()) << result->message;
    EXPECT_EQ(result->text(), "moved here");
    // The result names the address that finally answered, not the one that was asked for.
    EXPECT_EQ(result->url, _server.url("/new"));
}

TEST_F(HttpClientTest, EachFailureIsReportedWithItsKind) {
    RawTcpServer garbage("\x01\x02 this is not HTTP \xff\r\n\r\n");
    _server.serveBody("/missing", "no such page", "text/plain", 404);
    _server.serveBody("/broken", "server trouble", "text/plain", 500);
    _server.serveTruncated("/short", "only ten b", 1000);
    _server.serveStalled("/stalled", "a few bytes");
    _server.serveBody("/slow", "late");
    _server.setDelay("/slow", 3000ms);
    _server.redirect("/to-https", "https://127.0.0.1:" + std::to_string(_server.port()) + "/x");
    _server.redirect("/loop", "/loop");
    _server.serveBody("/large", std::string(5000, 'x'));
    _server.serveTrickling("/trickle", "banner", 32);

    struct Case {
        std::string name;
        HttpRequest request;
        HttpErrorKind kind;
        HttpErrorCode code;
        int status;
    };
    // After its few bytes this answer sends nothing more, so it stays under 1000 bytes a second
    // and is given up after one second. Its status line had already arrived, hence the expected
    // 200.
    HttpRequest stalled(_server.url("/stalled"));
    stalled.lowSpeedLimit = 1000;
    stalled.lowSpeedTimeS = 1;
    // The deadline of 200 ms ends long before the 3000 ms delay, so no status is received and 0 is
    // expected.
    HttpRequest slow(_server.url("/slow"));
    slow.timeoutMs = 200;
    // The body is 5000 bytes, exactly one more than allowed.
    HttpRequest large(_server.url("/large"));
    large.maxBodyBytes = 4999;
    // 32 bytes a second beat the low-speed limit; only the overall deadline ends the transfer.
    HttpRequest trickle(_server.url("/trickle"));
    trickle.lowSpeedTimeS = 1;
    trickle.timeoutMs = 1500;
    const std::string refused = LoopbackServer::closedUrl("/");
    const std::string tls = "https://127.0.0.1:" + std::to_string(_server.port()) + "/missing";
    // The expected status is the last one received before the failure: 0 if no valid answer came,
    // 200 if the body went wrong afterwards, 302 if a redirect was not followed. Only the TLS
    // failure and the change of scheme count as SECURITY; the others are IO.
    const Case cases[] = {
        {"404", HttpRequest(_server.url("/missing")), HttpErrorKind::IO, HttpErrorCode::HTTP_STATUS, 404},
        {"500", HttpRequest(_server.url("/broken")), HttpErrorKind::IO, HttpErrorCode::HTTP_STATUS, 500},
        {"truncated", HttpRequest(_server.url("/short")), HttpErrorKind::IO, HttpErrorCode::TRUNCATED, 200},
        {"garbage", HttpRequest(garbage.url("/")), HttpErrorKind::IO, HttpErrorCode::BAD_RESPONSE, 0},
        {"refused", HttpRequest(refused), HttpErrorKind::IO, HttpErrorCode::CONNECTION_REFUSED, 0},
        {"low speed", stalled, HttpErrorKind::IO, HttpErrorCode::TIMEOUT, 200},
        {"overall timeout", slow, HttpErrorKind::IO, HttpErrorCode::TIMEOUT, 0},
        {"trickling", trickle, HttpErrorKind::IO, HttpErrorCode::TIMEOUT, 200},
        {"redirect loop", HttpRequest(_server.url("/loop")), HttpErrorKind::IO,
         HttpErrorCode::TOO_MANY_REDIRECTS, 302},
        {"larger than allowed", large, HttpErrorKind::IO, HttpErrorCode::OTHER, 200},
        {"not http", HttpRequest("file:///etc/passwd"), HttpErrorKind::IO, HttpErrorCode::BAD_URL, 0},
        {"tls", HttpRequest(tls), HttpErrorKind::SECURITY, HttpErrorCode::TLS, 0},
        {"scheme change", HttpRequest(_server.url("/to-https")), HttpErrorKind::SECURITY,
         HttpErrorCode::REDIRECT_SCHEME, 302},
    };
    // All at once: they run side by side on the worker, so the slow ones overlap.
    std::map<std::string, HttpResult> results;
    for (const auto& c : cases) {
        // Each callback keeps its own copy of the name, so results are filed under the right case
        // in whatever order they finish.
        std::string name = c.name;
        _client.get(c.request, {[&results, name](const HttpResult& r) { results[name] = r; }, nullptr});
    }
    // The default bound of five seconds leaves room for the longest deadline set above, 1500 ms
    // for the trickling answer.
    ASSERT_TRUE(drainUntil([&] { return results.size() == std::size(cases); }));
    for (const auto& c : cases) {
        const HttpResult& r = results[c.name];
        EXPECT_EQ(r.kind, c.kind) << c.name << ": " << r.message;
        EXPECT_EQ(r.code, c.code) << c.name << ": " << toString(r.code) << " " << r.message;
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_FALSE(r.message.empty()) << c.name;
    }
    // An error status still delivers the body the server sent with it.
    EXPECT_EQ(results["404"].text(), "no such page");
    EXPECT_EQ(_client.inFlight(), 0u);
}

TEST(HttpRequestTest, EveryTransferHasAnOverallDeadlineByDefault) {
    const HttpRequest request("http://127.0.0.1/banner.png");
    // Zero must not be the default, because libcurl takes a timeout of 0 to mean none at all. The
    // upper bound below is five minutes.
    EXPECT_GT(request.timeoutMs, 0);
    EXPECT_LE(request.timeoutMs, 300000);
}

TEST_F(HttpClientTest, CancelledOrOrphanedRequestsDeliverNothing) {
    _server.serveBody("/slow", "late");
    _server.setDelay("/slow", 200ms);
    _server.serveBody("/fast", "now");
    int delivered = 0;
    // Progress reports are counted along with results, so a callback of either sort makes the
    // final check fail.
    HttpClient::Callbacks count{[&](const HttpResult&) { ++delivered; },
                                [&](std::int64_t, std::int64_t) { ++delivered; }};

    const auto cancelled = _client.get(HttpRequest(_server.url("/slow")), count);
    // The request is tied to this object's lifetime without keeping it alive: dropping the only
    // reference below takes the request out of the in-flight count with no call to cancel.
    auto owner = std::make_shared<int>(1);
    _client.getFor(owner, HttpRequest(_server.url("/slow")), count);
    EXPECT_EQ(_client.inFlight(), 2u);
    ASSERT_TRUE(_server.waitForRequests(2, 2000ms));  // both are on the wire
    EXPECT_TRUE(_client.cancel(cancelled));
    // The first call already removed the request, so a second one finds nothing to cancel.
    EXPECT_FALSE(_client.cancel(cancelled));
    EXPECT_FALSE(_client.isActive(cancelled));
    owner.reset();
    EXPECT_EQ(_client.inFlight(), 0u);
    // Unlike the two before, this request is cancelled without waiting for it to reach the server.
    _client.get(HttpRequest(_server.url("/slow")), count);
    _client.cancelAll();

    // A later request on the same client completes after the slow answers would have arrived.
    bool fastDone = false;
    _client.get(HttpRequest(_server.url("/fast")), {[&](const HttpResult&) { fastDone = true; }, nullptr});
    ASSERT_TRUE(drainUntil([&] { return fastDone; }));
    // The condition never holds, so this pumps for the full 400 ms, twice the server's delay, and
    // gives a late answer the chance to show up.
    drainUntil([] { return false; }, 400ms);
    EXPECT_EQ(delivered, 0);
}

TEST_F(HttpClientTest, DestroyingTheClientStopsStalledTransfersAtOnce) {
    _server.serveStalled("/stalled", "x");
    bool delivered = false;
    {
        // The inner scope destroys the client after its explicit shutdown, so the two must work
        // one after the other.
        HttpClient client;
        client.get(HttpRequest(_server.url("/stalled")),
                   {[&](const HttpResult&) { delivered = true; }, nullptr});
        ASSERT_TRUE(_server.waitForRequests(1, 2000ms));
        client.shutdown();  // must not wait for the stalled answer
        // After shutdown a request is turned down with the id 0 and is not counted as in flight.
        EXPECT_EQ(client.get(HttpRequest(_server.url("/stalled")), {}), 0u);
        EXPECT_EQ(client.inFlight(), 0u);
    }
    // The client is gone by now. Anything its worker had still posted would run during these 100
    // ms and set the flag.
    drainUntil([] { return false; }, 100ms);
    EXPECT_FALSE(delivered);
}

}  // namespace
}  // namespace platform
