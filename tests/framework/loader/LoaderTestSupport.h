#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/loader/Q3VX_ItemCompleteEvent.h"
#include "framework/loader/Q3VX_ItemLoader.h"
#include "framework/loader/Q3VX_ItemStatusTypes.h"
#include "framework/loader/Q3VX_Loader.h"
#include "platform/net/UrlLoader.h"
#include "support/LoopbackServer.h"

namespace frameworktest {

// A small package with one clip symbol, as a document.
inline std::string smallPackage(const std::string& symbol = "A_Loaded") {
    return R"({"symbols": {")" + symbol +
           R"(": {"type": "clip", "children": [{"name": "mcDot", "inline": {"type": "shape",
              "graphics": [["beginFill", "#CEDE00"], ["drawRect", 0, 0, 10, 10]]}}]}}})";
}

// The loopback server, a scratch folder as the base address for local paths, and the registry's
// notices recorded as "id:status".
class LoaderTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ASSERT_TRUE(server.running());
        char pattern[] = "/tmp/loader-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        platform::UrlLoader::setBaseAddress(folder);
        Q3VX_Loader::getInstance().addEventListener(Q3VX_Loader::ITEM_COMPLETE, [this](platform::Event& e) {
            auto& notice = static_cast<Q3VX_ItemCompleteEvent&>(e);
            notices.push_back(std::to_string(notice.id()) + ":" + std::to_string(notice.status()));
        });
    }

    void TearDown() override {
        std::filesystem::remove_all(folder);
        FrameworkTest::TearDown();
    }

    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    }

    std::int32_t add(std::shared_ptr<Q3VX_ItemLoader> item) {
        return Q3VX_Loader::getInstance().addItem(std::move(item), true);
    }

    // Runs posted work (and, with `tick`, advances the virtual clock a frame) until `done` holds or
    // a bound of real time passes; `each` runs after every pass.
    bool drainUntil(const std::function<bool()>& done, bool tick = false,
                    const std::function<void()>& each = nullptr) {
        using namespace std::chrono;
        const auto limit = steady_clock::now() + seconds(5);
        auto& scheduler = platform::Scheduler::instance();
        while (!done()) {
            if (steady_clock::now() >= limit)
                return false;
            scheduler.waitForWork(10000);
            if (tick)
                scheduler.advance(17);
            else
                scheduler.runDue();
            if (each)
                each();
        }
        return true;
    }

    std::size_t fileErrors(const std::string& path) {
        const auto& messages = Q3VX_Console::messages();
        return std::count_if(messages.begin(), messages.end(), [&](const Q3VX_ConsoleMessage& m) {
            return m.origin() == "Q3VX_ItemLoader::onLoadError" && m.message() == "File:" + path;
        });
    }

    Q3VX_Loader& loader = Q3VX_Loader::getInstance();
    tornevik::test::LoopbackServer server;
    std::string folder;
    std::vector<std::string> notices;
};

}  // namespace frameworktest
