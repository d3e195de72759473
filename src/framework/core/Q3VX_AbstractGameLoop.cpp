#include "framework/core/Q3VX_AbstractGameLoop.h"

#include <algorithm>

#include "framework/core/Q3VX_DefaultState.h"
#include "framework/core/Q3VX_UtilsConverter.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/system/input/Q3VX_FocusChain.h"
#include "framework/system/input/Q3VX_InputMouse.h"

std::unique_ptr<Q3VX_AbstractGameLoop::ElementList> Q3VX_AbstractGameLoop::_suscribeElements;

namespace {
void logError(const char* origin, const char* message) {
    Q3VX_Console::getInstance().addLog(origin, message, Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
}
}  // namespace

Q3VX_AbstractGameLoop::Q3VX_AbstractGameLoop(std::int32_t framesPerSecond)
    : _frameRate(framesPerSecond > 0 ? static_cast<std::uint32_t>(framesPerSecond) : 0) {}

Q3VX_AbstractGameLoop::~Q3VX_AbstractGameLoop() {
    if (_timer)
        platform::Scheduler::instance().cancel(_timer);
}

std::int64_t Q3VX_AbstractGameLoop::periodFor(std::uint32_t frames) {
    std::int32_t period = Q3VX_UtilsConverter::frameToMillosecondInOneSecond(frames);
    if (period < 0)
        return -1;
    // Above 1000 ticks a second the cut-off period is 0; the timer cannot go faster than 1 ms.
    return std::max<std::int64_t>(period, 1);
}

void Q3VX_AbstractGameLoop::start() {
    std::int64_t period = periodFor(_frameRate);
    std::weak_ptr<Q3VX_AbstractGameLoop> weak = weak_from_this();
    if (period > 0)
        _timer = platform::Scheduler::instance().setInterval(period, [weak] {
            if (auto loop = weak.lock())
                loop->onTimer();
        });
    _currentState =
        Q3VX_StateClass::of<Q3VX_DefaultState>().build(std::make_shared<Q3VX_AbstractStateParameters>(this));
    _defaultParams = std::make_shared<Q3VX_AbstractStateParameters>(this);
    _pause = false;
    auto control = [weak](void (Q3VX_AbstractGameLoop::*operation)()) {
        return [weak, operation] {
            if (auto loop = weak.lock())
                (loop.get()->*operation)();
        };
    };
    Q3VX_Console::getInstance().setGameloopControl(control(&Q3VX_AbstractGameLoop::play),
                                                   control(&Q3VX_AbstractGameLoop::pause),
                                                   control(&Q3VX_AbstractGameLoop::nextFrame));
    create();
}

void Q3VX_AbstractGameLoop::destroy() {
    if (_timer) {
        platform::Scheduler::instance().cancel(_timer);
        _timer = 0;
    }
    if (_suscribeElements)
        while (!_suscribeElements->empty())
            _suscribeElements->pop_back();
}

void Q3VX_AbstractGameLoop::onTimer() {
    if (!_pause)
        nextFrame();
    platform::Scheduler::instance().requestRedraw();
}

void Q3VX_AbstractGameLoop::nextFrame() {
    // Keeps the loop alive should a state or an element drop the last reference during the tick.
    auto self = weak_from_this().lock();

    // 1. The pending change: the only point where states are destroyed and built.
    if (_newState && !_pendingFailed)
        performChange();

    // 2. The current screen.
    if (auto state = _currentState) {
        state->update();
        state->updateProgress();
    }

    // 3. Pointer moves and hover, coalesced since the last tick.
    Q3VX_InputMouse::getInstance().update();

    // 4. Subscribed elements, walked on a copy: one added now is first updated at the next tick,
    // one removed now still gets this tick's update.
    if (_suscribeElements) {
        ElementList copy = *_suscribeElements;
        for (const auto& weak : copy)
            if (auto element = weak.lock())
                element->update();
    }

    // 5. The loop's own hook.
    update();
}

void Q3VX_AbstractGameLoop::performChange() {
    // The focus ring belongs to the screen being left; it is gone before the leaving screen's
    // picture is taken for the transition.
    Q3VX_FocusChain::getInstance().reset();
    if (!_currentDestroyed && _currentState)
        _currentState->destroy();
    _currentDestroyed = true;
    // Read after the destroy, so that a request made inside it is the one performed.
    Q3VX_StateClass requested = *_newState;
    auto params = _newParams;
    auto built = requested.build(params);
    if (!built) {
        logError("Q3VX_AbstractGameLoop::ChangeState", "The className is not Q3VX_AbstractState");
        // Only a request made while building (none here) could have replaced it.
        if (_newState && _newState->sameAs(requested))
            _pendingFailed = true;
        return;
    }
    _currentState = std::move(built);
    _currentDestroyed = false;
    // A request for another class made by the new state while it was built stays for the next tick.
    if (_newState && _newState->sameAs(requested)) {
        _newState.reset();
        _newParams.reset();
    }
}

void Q3VX_AbstractGameLoop::changeState(const Q3VX_StateClass& stateClass,
                                        std::shared_ptr<Q3VX_AbstractStateParameters> params) {
    _newState = stateClass;
    _newParams = params ? std::move(params) : _defaultParams;
    _pendingFailed = false;
}

void Q3VX_AbstractGameLoop::setFrameRate(std::uint32_t value) {
    _frameRate = value;
    if (!_timer)
        return;
    std::int64_t period = periodFor(value);
    if (period > 0)
        platform::Scheduler::instance().setPeriod(_timer, period);
}

std::int64_t Q3VX_AbstractGameLoop::timerPeriod() const {
    return _timer ? periodFor(_frameRate) : 0;
}

bool Q3VX_AbstractGameLoop::suscribeElement(const std::shared_ptr<ICommonBehaviour>& element) {
    if (!element) {
        logError("Q3VX_AbstractGameLoop::suscribeElement", "Null Element");
        return false;
    }
    if (!_suscribeElements)
        _suscribeElements = std::make_unique<ElementList>();
    auto& list = *_suscribeElements;
    std::erase_if(list, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : list)
        if (weak.lock() == element) {
            logError("Q3VX_AbstractGameLoop::suscribeElement", "The Element already exists");
            return false;
        }
    list.push_back(element);
    return true;
}

bool Q3VX_AbstractGameLoop::unsuscribeElement(const std::shared_ptr<ICommonBehaviour>& element) {
    if (!element) {
        logError("Q3VX_AbstractGameLoop::unsuscribeElement", "Null Element");
        return false;
    }
    if (!_suscribeElements)
        return false;
    auto& list = *_suscribeElements;
    auto found =
        std::find_if(list.begin(), list.end(), [&](const auto& weak) { return weak.lock() == element; });
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}
