/*
 * Turns stored activity into saved achievement flags and an on-screen alert. checkLogros() clears
 * the previous alerts, runs the rules for the flags still false, builds an alert for each new
 * unlock and starts the fade of the first. The removal is a delayed call that finds the checker
 * again through the file's instance pointer, so it can outlast the object that scheduled it.
 */
#include "app/logros/LogrosCkecker.h"

#include "app/logros/LogrosReglas.h"
#include "app/utils/social/FacebookManager.h"
#include "app/utils/storage/LocalStorage.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/stage/Q3VX_StageLayerTypes.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"
#include "platform/tween/TweenEngine.h"

namespace {

// Left alive at exit on purpose: its destructor talks to the stage and the tween engine, which may
// already be gone by then. resetInstance() destroys it while everything is still in place.
LogrosCkecker* instance = nullptr;

}  // namespace

LogrosCkecker& LogrosCkecker::getInstance() {
    if (!instance) {
        instance = new LogrosCkecker();
    }
    return *instance;
}

void LogrosCkecker::resetInstance() {
    delete instance;
    instance = nullptr;
}

LogrosCkecker::LogrosCkecker() : _container(std::make_shared<platform::DisplayContainer>()) {
    _container->setMouseEnabled(false);
    _container->setMouseChildren(false);
    attachContainer();
}

// The alerts go first, with their tweens, while the container is still on its layer; the container
// leaves the stage only if it had joined it.
LogrosCkecker::~LogrosCkecker() {
    forceDestroy();
    if (_container->parent() != nullptr) {
        Q3VX_Stage::getInstance().removeElement(_container);
    }
}

void LogrosCkecker::attachContainer() {
    if (_container->parent() == nullptr && Q3VX_Stage::getInstance().layer(Q3VX_StageLayerTypes::INTERFACE)) {
        Q3VX_Stage::getInstance().addElement(_container, Q3VX_StageLayerTypes::INTERFACE, false);
    }
}

void LogrosCkecker::checkLogros() {
    // Must come before the loop: alerts left from an earlier check would stay at the front of the
    // list, and showAlerta() would fade in an old one.
    forceDestroy();
    attachContainer();

    LocalStorage& storage = LocalStorage::getInstance();
    // A reference, so the loop changes the storage's own list in place; saveLogros() then receives
    // that same list.
    std::vector<bool>& logros = storage.getLogros();
    for (std::size_t i = 0; i < logros.size(); ++i) {
        if (logros[i]) {
            continue;  // once unlocked, never evaluated again
        }
        int n = static_cast<int>(i) + 1;
        bool unlocked = LogrosReglas::cumple(n, storage);
        // Set before the alert is made, so missing artwork costs the alert but not the
        // achievement. Flag index 0 belongs to achievement 1, hence the + 1 above.
        logros[i] = unlocked;
        if (unlocked) {
            if (auto alerta = makeAlerta(n)) {
                _alertas.push_back(alerta);
            }
        }
    }
    if (!_alertas.empty()) {
        showAlerta(_alertas.front());
    }
    scheduleForceDestroy();
    storage.saveLogros(logros);
}

void LogrosCkecker::forceDestroy() {
    for (const auto& alerta : _alertas) {
        // Only the alert passed to showAlerta() has the container as parent; the others were never
        // added, so there is nothing to remove for them.
        if (alerta->parent() == _container.get()) {
            _container->removeChild(alerta.get());
        }
        // Stops a fade still waiting or running, which would otherwise go on changing a clip
        // already taken off.
        platform::TweenEngine::instance().killTweensOf(alerta.get());
    }
    _alertas.clear();
}

std::shared_ptr<platform::Clip> LogrosCkecker::makeAlerta(int n) const {
    auto alerta = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>("A_LogroDesbloqueado2");
    if (!alerta) {
        Q3VX_Console::getInstance().addLog("LogrosCkecker::checkLogros",
                                           "the artwork A_LogroDesbloqueado2 is missing; achievement " +
                                               std::to_string(n) + " is stored without an alert",
                                           Q3VX_ConsoleMessageTypes::ERROR);
        return nullptr;
    }
    if (auto titulo = alerta->getChildAs<platform::TextField>("tfTitulo")) {
        titulo->setText(LogrosReglas::titulo(n));
    }
    if (!FacebookManager::getInstance().isSupported()) {
        if (auto pie = alerta->getChildAs<platform::TextField>("tfPie")) {
            pie->setText(PIE_SIN_COMPARTIR);
        }
    }
    return alerta;
}

void LogrosCkecker::showAlerta(const std::shared_ptr<platform::Clip>& alerta) {
    alerta->setX(0);
    alerta->setY(0);
    // Set before the clip is added, so it stays invisible through the delay and does not flash at
    // full opacity.
    alerta->setAlpha(0);
    _container->addChild(alerta);
    platform::TweenEngine::Options options;
    options.delay = FADE_DELAY_S;
    platform::TweenEngine::instance().to(alerta, FADE_DURATION_S, {{"alpha", 1.0}}, options);
}

void LogrosCkecker::scheduleForceDestroy() {
    // Owned by the container, so the call is dropped if the checker (and its container) is gone.
    std::weak_ptr<platform::DisplayContainer> owner = _container;
    platform::TweenEngine::instance().delayedCall(
        SHOW_TIME_S,
        [owner] {
            auto container = owner.lock();
            // The container comparison matters after resetInstance(): a new checker has another
            // container, so a call scheduled by the old one cannot clear its alerts.
            if (container && instance && instance->_container == container) {
                instance->forceDestroy();
            }
        },
        _container);
}
