/*
 * Runs the game loop on a virtual clock and checks what it calls, and in which order. Recording
 * states, loops, elements and a mouse listener append short texts to one shared journal, which the
 * tests compare as a whole, so an extra or missing call fails just as a wrong order does. State
 * changes are scripted through the requests map, which the states consult from inside their own
 * steps. At 60 ticks a second a tick falls every 16 ms, so advancing by 16 runs one. The journal
 * and the scripts are globals that outlive a test, and SetUp empties them.
 */
#include "framework/core/Q3VX_AbstractGameLoop.h"

#include <map>

#include "framework/FrameworkTestSupport.h"
#include "framework/core/Q3VX_DefaultState.h"
#include "framework/system/input/IMouseMove.h"
#include "framework/system/input/Q3VX_InputMouse.h"

using namespace frameworktest;

namespace {

// Global because the loop builds the states itself from a Q3VX_StateClass, which leaves a test no
// chance to hand them a recorder.
std::vector<std::string> journal;
// "A.create" -> the class that A requests from its create(); likewise ".update" and ".destroy".
std::map<std::string, Q3VX_StateClass> requests;

// The tag shows in the journal which request's parameters reached the new state.
class TaggedParams : public Q3VX_AbstractStateParameters {
public:
    TaggedParams(Q3VX_AbstractGameLoop* loop, std::string tag)
        : Q3VX_AbstractStateParameters(loop), tag(tag) {}
    std::string tag;
};

// Each letter makes a class of its own, which matters because the loop treats a request for the
// current class differently from one for another class.
template <char Name>
class Rec : public Q3VX_AbstractState {
public:
    explicit Rec(std::shared_ptr<Q3VX_AbstractStateParameters> params)
        : Q3VX_AbstractState(std::move(params)) {}
    void update() override { note("update"); }
    // Bypasses note, so an entry for ".progress" in requests would have no effect.
    void updateProgress() override { journal.push_back(std::string(1, Name) + ".progress"); }
    void destroy() override { note("destroy"); }

protected:
    void create() override { note("create"); }

private:
    // Journals the step first and then makes the scripted request, so the entry stands before
    // anything the request causes. The tag is added to the journal entry alone: a create with the
    // tag "first" is written as "A.create(first)" but still looked up as "A.create". Parameters of
    // another type fail the cast and leave the entry bare.
    void note(const std::string& step) {
        std::string entry = std::string(1, Name) + "." + step;
        if (step == "create")
            if (auto* tagged = dynamic_cast<TaggedParams*>(_params.get()))
                entry += "(" + tagged->tag + ")";
        journal.push_back(entry);
        auto found = requests.find(std::string(1, Name) + "." + step);
        // The loop pointer is null for a state built without a loop, as one test below does, so
        // the request is then dropped.
        if (found != requests.end() && _gameLoop)
            _gameLoop->changeState(found->second);
    }
};

const Q3VX_StateClass A = Q3VX_StateClass::of<Rec<'A'>>();
const Q3VX_StateClass B = Q3VX_StateClass::of<Rec<'B'>>();
const Q3VX_StateClass C = Q3VX_StateClass::of<Rec<'C'>>();

// The requests RecordingLoop makes from its create() hook.
std::vector<Q3VX_StateClass> firstRequests;

class RecordingLoop : public Q3VX_AbstractGameLoop {
public:
    explicit RecordingLoop(std::int32_t rate = 60) : Q3VX_AbstractGameLoop(rate) {}
    void update() override { journal.push_back("loop.update"); }

protected:
    // Requests made here are kept for the first tick. When several are listed, the last one wins,
    // by the rule tested below.
    void create() override {
        for (const auto& request : firstRequests)
            changeState(request);
    }
};

// Runs onUpdate after its own journal entry, which lets a test change the subscriptions while the
// loop is walking through them. An empty onUpdate is checked first, since calling an empty
// std::function throws.
class RecordingElement : public ICommonBehaviour {
public:
    explicit RecordingElement(std::string name) : name(std::move(name)) {}
    void update() override {
        journal.push_back(name + ".update");
        if (onUpdate)
            onUpdate();
    }
    void destroy() override {}
    std::string name;
    std::function<void()> onUpdate;
};

class MoveRecorder : public IMouseMove {
public:
    void mouseMove(const platform::Point& p) override {
        // Cutting x to an int keeps the entry short: 5.0 is written as "5" where to_string of the
        // double would give "5.000000".
        journal.push_back("mouse.move(" + std::to_string(int(p.x)) + ")");
    }
};

class GameLoopTest : public FrameworkTest {
protected:
    void SetUp() override {
        // The base goes first: it switches the scheduler to the virtual clock before a test builds
        // a loop.
        FrameworkTest::SetUp();
        journal.clear();
        requests.clear();
        firstRequests.clear();
    }

    // A 60-tick loop whose create() requests `first` (when given), on a framework root.
    std::shared_ptr<Q3VX_AbstractGameLoop> start(std::vector<Q3VX_StateClass> first = {}) {
        // Filled before the loop is built, so that create() finds the requests when it runs.
        firstRequests = std::move(first);
        auto loop = Q3VX_AbstractGameLoop::build<RecordingLoop>();
        attachMain(loop);
        return loop;
    }

    void tick() { advance(16); }
};

TEST_F(GameLoopTest, PeriodFollowsTheRateWithTheFractionCutOff) {
    struct Case {
        std::int32_t rate;
        // The period is 1000 divided by the rate, cut to whole milliseconds: 1000 / 60 = 16.67
        // gives 16 and 1000 / 24 = 41.67 gives 41. A rate of 5000 would be cut to 0, but the
        // period stays at 1.
        std::int64_t period;
    } cases[] = {{60, 16}, {24, 41}, {30, 33}, {1000, 1}, {5000, 1}};
    for (const auto& c : cases) {
        auto loop = Q3VX_AbstractGameLoop::build<Q3VX_AbstractGameLoop>(c.rate);
        EXPECT_EQ(loop->timerPeriod(), c.period) << c.rate;
        loop->destroy();
    }
    // No ticks a second: no timer, only the single step runs a tick.
    auto still = Q3VX_AbstractGameLoop::build<Q3VX_AbstractGameLoop>(0);
    EXPECT_EQ(still->timerPeriod(), 0);
    EXPECT_TRUE(
        logged("Q3VX_UtilsConverter::frameToMillosecondInOneSecond", "frames must be greater than 0"));
    // Without an argument the rate is 24. Setting it later has to recompute the period as well:
    // 1000 / 30 gives 33.
    auto loop = Q3VX_AbstractGameLoop::build<Q3VX_AbstractGameLoop>();
    EXPECT_EQ(loop->frameRate(), 24u);
    loop->setFrameRate(30);
    EXPECT_EQ(loop->timerPeriod(), 33);
}

TEST_F(GameLoopTest, ATickRunsInTheDocumentedOrder) {
    auto loop = start({A});
    // The request for A is still waiting: until the first tick the loop holds its default state.
    EXPECT_TRUE(std::dynamic_pointer_cast<Q3VX_DefaultState>(loop->currentState()));
    MoveRecorder mover;
    // The input keeps a plain pointer to this local object, so it is unsubscribed before the test
    // ends.
    Q3VX_InputMouse::getInstance().suscribeMove(&mover);
    auto element = std::make_shared<RecordingElement>("element");
    ASSERT_TRUE(Q3VX_AbstractGameLoop::suscribeElement(element));
    root->pointerMove(5, 5);

    // One millisecond short of the 16 ms period, so nothing may have run yet.
    advance(15);
    EXPECT_TRUE(journal.empty());
    // Takes any redraw request left by the setup, so that the check after the tick answers for the
    // tick alone.
    platform::Scheduler::instance().takeRedrawRequest();
    advance(1);
    // A tick performs the pending state change first, then runs the state, delivers the mouse
    // move, updates the elements and ends with the loop's own update.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.create", "A.update", "A.progress", "mouse.move(5)",
                                                 "element.update", "loop.update"}));
    EXPECT_TRUE(platform::Scheduler::instance().takeRedrawRequest());
    Q3VX_InputMouse::getInstance().unsuscribeMove(&mover);
}

// Each case: the requests the states make, and the journal of the first three ticks.
struct ChangeCase {
    const char* name;
    // Keys have the form that note looks up, such as "A.update".
    std::vector<std::pair<std::string, Q3VX_StateClass>> requests;
    std::vector<std::string> expected;
};

TEST_F(GameLoopTest, StateChangesHappenOnlyAtTheStartOfATick) {
    // In the first case, tick 1 creates A, whose update asks for B, yet A still gets its progress
    // call. Tick 2 destroys A, then creates and runs B; tick 3 runs B alone. In the last case
    // A.destroy asks for C while the change to B is under way, so C is built and B never appears.
    const ChangeCase cases[] = {
        {"request from update: the old state finishes its tick",
         {{"A.update", B}},
         {"A.create", "A.update", "A.progress", "A.destroy", "B.create", "B.update", "B.progress", "B.update",
          "B.progress"}},
        {"a new state requesting another class is current for one tick",
         {{"A.create", B}},
         {"A.create", "A.update", "A.progress", "A.destroy", "B.create", "B.update", "B.progress", "B.update",
          "B.progress"}},
        {"a new state requesting its own class changes nothing",
         {{"A.create", A}},
         {"A.create", "A.update", "A.progress", "A.update", "A.progress", "A.update", "A.progress"}},
        {"a request made inside the old state's destroy is the one performed",
         {{"A.update", B}, {"A.destroy", C}},
         {"A.create", "A.update", "A.progress", "A.destroy", "C.create", "C.update", "C.progress", "C.update",
          "C.progress"}},
    };
    for (const auto& c : cases) {
        journal.clear();
        requests.clear();
        for (const auto& [key, cls] : c.requests)
            requests.emplace(key, cls);
        auto loop = Q3VX_AbstractGameLoop::build<Q3VX_AbstractGameLoop>(60);
        loop->changeState(A);
        for (int i = 0; i < 3; ++i)
            advance(16);
        std::erase_if(journal, [](const std::string& e) { return e == "loop.update"; });
        EXPECT_EQ(journal, c.expected) << c.name;
        // Ends this loop after the comparison, so that its timer adds nothing to the next case's
        // journal.
        loop->destroy();
    }
}

TEST_F(GameLoopTest, TheLastRequestBeforeATickWinsWithItsOwnParameters) {
    auto loop = Q3VX_AbstractGameLoop::build<Q3VX_AbstractGameLoop>(60);
    // A is replaced before the tick, so it is never built: the journal has neither a create nor a
    // destroy for it.
    loop->changeState(A, std::make_shared<TaggedParams>(loop.get(), "first"));
    loop->changeState(B, std::make_shared<TaggedParams>(loop.get(), "second"));
    advance(16);
    EXPECT_EQ(journal, (std::vector<std::string>{"B.create(second)", "B.update", "B.progress"}));

    journal.clear();
    loop->changeState(C, std::make_shared<TaggedParams>(loop.get(), "third"));
    // This request has no parameters of its own. The expected "A.create" without a tag shows that
    // "third" is not carried over from the request it replaces.
    loop->changeState(A);
    advance(16);
    EXPECT_EQ(journal, (std::vector<std::string>{"B.destroy", "A.create", "A.update", "A.progress"}));
}

TEST_F(GameLoopTest, PauseStopsTicksButTheSingleStepRunsAWholeOne) {
    auto loop = start();
    MoveRecorder mover;
    Q3VX_InputMouse::getInstance().suscribeMove(&mover);
    auto& console = Q3VX_Console::getInstance();
    ASSERT_TRUE(console.hasGameloopControl());

    // pauseGameloop() returns a callable, and the second pair of parentheses runs it. The play and
    // step controls work the same way.
    console.pauseGameloop()();
    loop->changeState(A);
    root->pointerMove(7, 7);
    platform::Scheduler::instance().takeRedrawRequest();
    // Ten periods pass without a journal entry. The change to A stays pending, and a redraw is
    // still requested while paused.
    advance(160);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(loop->hasPendingChange());
    EXPECT_TRUE(platform::Scheduler::instance().takeRedrawRequest());

    // One step runs a complete tick, including the state change and the mouse move held back by
    // the pause.
    console.nextStepGameloop()();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.create", "A.update", "A.progress", "mouse.move(7)",
                                                 "loop.update"}));
    journal.clear();
    console.playGameloop()();
    advance(16);
    // No mouse entry this time: the move was delivered by the step, and the pointer has not moved
    // since.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.update", "A.progress", "loop.update"}));
    Q3VX_InputMouse::getInstance().unsuscribeMove(&mover);
}

TEST_F(GameLoopTest, SubscribedElementsAreWalkedOnACopy) {
    auto loop = Q3VX_AbstractGameLoop::build<Q3VX_AbstractGameLoop>(60);
    auto first = std::make_shared<RecordingElement>("first");
    auto second = std::make_shared<RecordingElement>("second");
    auto late = std::make_shared<RecordingElement>("late");
    EXPECT_TRUE(Q3VX_AbstractGameLoop::suscribeElement(first));
    EXPECT_TRUE(Q3VX_AbstractGameLoop::suscribeElement(second));
    EXPECT_FALSE(Q3VX_AbstractGameLoop::suscribeElement(first));
    EXPECT_TRUE(logged("Q3VX_AbstractGameLoop::suscribeElement", "The Element already exists"));
    // Removes one element and adds another in the middle of the walk. The current tick still calls
    // second and not late, because it follows the list as it was at the start; the next tick sees
    // both changes.
    first->onUpdate = [&] {
        Q3VX_AbstractGameLoop::unsuscribeElement(second);
        Q3VX_AbstractGameLoop::suscribeElement(late);
        first->onUpdate = nullptr;
    };

    advance(16);
    EXPECT_EQ(journal, (std::vector<std::string>{"first.update", "second.update"}));
    journal.clear();
    advance(16);
    EXPECT_EQ(journal, (std::vector<std::string>{"first.update", "late.update"}));

    // An element that dies is skipped, not called.
    journal.clear();
    // Drops the last owner. That late is not called again means a subscription does not keep its
    // element alive.
    late.reset();
    advance(16);
    EXPECT_EQ(journal, (std::vector<std::string>{"first.update"}));
}

TEST_F(GameLoopTest, SubscriptionMisuseIsRefused) {
    auto stranger = std::make_shared<RecordingElement>("stranger");
    std::size_t before = logCount();
    EXPECT_FALSE(Q3VX_AbstractGameLoop::unsuscribeElement(stranger));
    // Unsubscribing an unknown element returns false without a log message, whereas a null element
    // is logged.
    EXPECT_EQ(logCount(), before);
    EXPECT_FALSE(Q3VX_AbstractGameLoop::suscribeElement(nullptr));
    EXPECT_TRUE(logged("Q3VX_AbstractGameLoop::suscribeElement", "Null Element"));
    EXPECT_FALSE(Q3VX_AbstractGameLoop::unsuscribeElement(nullptr));
    EXPECT_TRUE(logged("Q3VX_AbstractGameLoop::unsuscribeElement", "Null Element"));

    auto loop = Q3VX_AbstractGameLoop::build<Q3VX_AbstractGameLoop>(60);
    EXPECT_TRUE(Q3VX_AbstractGameLoop::suscribeElement(stranger));
    // Destroying the loop also ends the subscriptions: the element gets no updates during the next
    // ten periods, and unsubscribing it afterwards returns false.
    loop->destroy();
    advance(160);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(Q3VX_AbstractGameLoop::unsuscribeElement(stranger));
}

TEST_F(GameLoopTest, AClassThatBuildsNoStateIsLoggedAndNoStateIsDestroyedTwice) {
    auto loop = Q3VX_AbstractGameLoop::build<Q3VX_AbstractGameLoop>(60);
    loop->changeState(A);
    advance(16);
    journal.clear();
    // A builder that returns null stands for a class that yields no state.
    Q3VX_StateClass broken("Broken", [](auto) { return nullptr; });
    loop->changeState(broken);
    // Three ticks pass with the broken request. A is destroyed once and not again on later ticks,
    // and the request stays pending.
    advance(48);
    EXPECT_TRUE(logged("Q3VX_AbstractGameLoop::ChangeState", "The className is not Q3VX_AbstractState"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A.destroy"), 1);
    EXPECT_TRUE(loop->hasPendingChange());

    journal.clear();
    loop->changeState(B);
    advance(16);
    // No destroy comes before B.create, since A is already gone and nothing took its place.
    EXPECT_EQ(journal, (std::vector<std::string>{"B.create", "B.update", "B.progress"}));
}

TEST_F(GameLoopTest, AStateWithoutALoopIsLoggedAndStillBuilt) {
    // Builds the state directly, with no tick involved, so the journal shows that build itself
    // runs create and leaves the state ready.
    auto state = A.build(std::make_shared<Q3VX_AbstractStateParameters>(nullptr));
    ASSERT_TRUE(state);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.create"}));
    EXPECT_EQ(state->state(), Q3VX_StateTypes::READY);
    EXPECT_TRUE(logged("Q3VX_AbstractState::Constructor", "gameloop parameter is null"));
}

TEST_F(GameLoopTest, ADeadLoopIsNeverCalledByItsTimerOrTheConsole) {
    auto loop = Q3VX_AbstractGameLoop::build<RecordingLoop>();
    // The loop was never attached to a framework root, so this releases its only owner here. Its
    // timer and the console's step control may outlive it, and neither may reach it: a
    // RecordingLoop would write "loop.update" on a tick.
    loop.reset();
    advance(160);
    Q3VX_Console::getInstance().nextStepGameloop()();
    EXPECT_TRUE(journal.empty());
}

}  // namespace
