/*
 * Creates the achievement list's items and ends them together. The constructor looks up each
 * numbered clip and passes it to makeLogro(), whose chosen class evaluates its rule while being
 * constructed, so the looks are settled once the manager exists.
 */
#include "app/logros/LogrosManager.h"

#include <string>
#include <utility>

#include "app/logros/Logro1.h"
#include "app/logros/Logro10.h"
#include "app/logros/Logro2.h"
#include "app/logros/Logro3.h"
#include "app/logros/Logro4.h"
#include "app/logros/Logro5.h"
#include "app/logros/Logro6.h"
#include "app/logros/Logro7.h"
#include "app/logros/Logro8.h"
#include "app/logros/Logro9.h"

LogrosManager::LogrosManager(std::shared_ptr<platform::Clip> strip) : _strip(std::move(strip)) {
    for (int n = 1; n <= LogrosReglas::TOTAL; ++n) {
        // Without a strip every clip is null, yet all ten items are still made, so index n - 1 in
        // the list is always achievement n until destroy().
        auto clip = _strip ? _strip->getChildAs<platform::Clip>("mcLogro" + std::to_string(n)) : nullptr;
        _logros.push_back(makeLogro(n, std::move(clip)));
    }
}

LogrosManager::~LogrosManager() {
    destroy();
}

std::unique_ptr<AbstractLogro> LogrosManager::makeLogro(int n, std::shared_ptr<platform::Clip> clip) {
    switch (n) {
        case 1:
            return std::make_unique<Logro1>(std::move(clip));
        case 2:
            return std::make_unique<Logro2>(std::move(clip));
        case 3:
            return std::make_unique<Logro3>(std::move(clip));
        case 4:
            return std::make_unique<Logro4>(std::move(clip));
        case 5:
            return std::make_unique<Logro5>(std::move(clip));
        case 6:
            return std::make_unique<Logro6>(std::move(clip));
        case 7:
            return std::make_unique<Logro7>(std::move(clip));
        case 8:
            return std::make_unique<Logro8>(std::move(clip));
        case 9:
            return std::make_unique<Logro9>(std::move(clip));
        // Stands for 10, the only other number the constructor's loop passes.
        default:
            return std::make_unique<Logro10>(std::move(clip));
    }
}

// May be called before the destructor calls it again: the second pass finds an empty list and a
// null strip.
void LogrosManager::destroy() {
    for (const auto& logro : _logros)
        logro->destroy();
    _logros.clear();
    _strip.reset();
}
