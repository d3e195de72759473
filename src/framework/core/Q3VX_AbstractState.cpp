/*
 * Ties a screen's preloading to the shared registry. loadResources records the ids, enters LOADING
 * and registers one listener; each completion notice makes onItemComplete test the whole id list,
 * and once the list is complete the state turns READY and the loadResourcesComplete hook runs.
 * Between notices, updateProgress polls the same list to feed the display. The listener id doubles
 * as the registration flag, with 0 meaning none.
 */
#include "framework/core/Q3VX_AbstractState.h"

#include "framework/loader/Q3VX_AbstractLoaderProgress.h"
#include "framework/loader/Q3VX_DefaultLoaderProgress.h"
#include "framework/loader/Q3VX_Loader.h"
#include "framework/system/debug/console/Q3VX_Console.h"

Q3VX_AbstractState::Q3VX_AbstractState(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : _params(std::move(params)) {
    if (_params && _params->gameLoop())
        _gameLoop = _params->gameLoop();
    else
        Q3VX_Console::getInstance().addLog("Q3VX_AbstractState::Constructor", "gameloop parameter is null",
                                           Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
}

Q3VX_AbstractState::~Q3VX_AbstractState() {
    // The registry would otherwise call into a dead state.
    if (_loaderListener)
        stopListening();
}

void Q3VX_AbstractState::destroy() {
    stopListening();
    // A state left while still preloading takes its progress display with it; otherwise the
    // display would stay on the loader layer over the next screen.
    if (_loaderProgress) {
        _loaderProgress->destroy();
        _loaderProgress.reset();
    }
}

void Q3VX_AbstractState::stopListening() {
    Q3VX_Loader::getInstance().removeEventListener(_loaderListener);
    _loaderListener = 0;
}

void Q3VX_AbstractState::loadResources(const std::vector<std::int32_t>& ids, bool implementPreload,
                                       std::shared_ptr<Q3VX_AbstractLoaderProgress> loaderProgress) {
    _itemsLoaderIds = ids;
    _implementPreload = implementPreload;
    _state = Q3VX_StateTypes::LOADING;
    if (_implementPreload) {
        _loaderProgress =
            loaderProgress ? std::move(loaderProgress) : std::make_shared<Q3VX_DefaultLoaderProgress>();
        _loaderProgress->show();
    }
    auto& loader = Q3VX_Loader::getInstance();
    // A second call while still loading keeps the registered listener, which reads _itemsLoaderIds
    // at each notice and so follows the new list.
    if (!_loaderListener)
        _loaderListener = loader.addEventListener(Q3VX_Loader::ITEM_COMPLETE,
                                                  [this](platform::Event& event) { onItemComplete(event); });
    // Comes last because items that are already complete may be reported inside this call, and
    // onItemComplete then needs the ids, the LOADING status and the display in place.
    loader.loadResources(ids);
}

void Q3VX_AbstractState::updateProgress() {
    if (_state != Q3VX_StateTypes::LOADING || !_loaderProgress || !_implementPreload)
        return;
    const double percent = Q3VX_Loader::getInstance().getPercentByVector(_itemsLoaderIds);
    // The cast cuts the fraction off, so 99.9 is shown as 99.
    _loaderProgress->setPercent(static_cast<std::uint32_t>(percent));
}

void Q3VX_AbstractState::onItemComplete(platform::Event&) {
    if (_state != Q3VX_StateTypes::LOADING ||
        !Q3VX_Loader::getInstance().checkCompleteStateByVector(_itemsLoaderIds))
        return;
    // Listener, status and display are all settled before the hook runs, so loadResourcesComplete
    // may start another loadResources round.
    stopListening();
    _state = Q3VX_StateTypes::READY;
    if (_loaderProgress) {
        auto progress = std::move(_loaderProgress);
        progress->destroy();
    }
    loadResourcesComplete();
}
