/*
 * Checks how the keyboard tracks held keys, tells its receivers about them and binds to a single
 * display root. Key events sent through the root reach the keyboard object, which calls its
 * receivers first and then changes its set of pressed keys. A last table fixes the numeric key
 * codes that the other tests and the console rely on.
 */
#include "framework/system/input/Q3VX_InputKeyboard.h"

#include "framework/FrameworkTestSupport.h"
#include "framework/system/input/IKeyPressed.h"
#include "framework/system/input/Q3VX_KeyCodes.h"

using namespace frameworktest;

namespace {

using Keys = std::vector<std::uint32_t>;

class KeyRecorder : public IKeyPressed {
public:
    void onKeyDown(std::int32_t code) override {
        // The sign shows whether the key was already in the set when the receiver was called: "-"
        // for a first press, "+" for a repeat while held.
        events.push_back("down" + std::to_string(code) + (keyboard.isKeyDown(code) ? "+" : "-"));
    }
    void onKeyUp(std::int32_t code) override { events.push_back("up" + std::to_string(code)); }
    std::vector<std::string> events;
    Q3VX_InputKeyboard& keyboard = Q3VX_InputKeyboard::getInstance();
};

class InputKeyboardTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        attachMain();
    }
    void down(std::uint32_t code) { root->keyDown(code, 0, false, false, false); }
    void up(std::uint32_t code) { root->keyUp(code, 0, false, false, false); }
    Q3VX_InputKeyboard& keyboard = Q3VX_InputKeyboard::getInstance();
};

TEST_F(InputKeyboardTest, CombinationsFollowTheKeysThatAreDown) {
    using K = Q3VX_KeyCodes;
    down(K::KEY_C);
    down(K::KEY_SHIFT);
    down(K::KEY_CRTL);
    // Pressed as C, Shift, Ctrl but reported in ascending code order, so callers cannot read the
    // order of pressing from it.
    EXPECT_EQ(keyboard.getPressedKeys(), (Keys{16, 17, 67}));

    // Each key of the combination is looked up on its own: an empty list is therefore down, and
    // {C, C} needs C only once.
    struct Case {
        Keys combo;
        bool down;
    } held[] = {{{K::KEY_CRTL, K::KEY_SHIFT, K::KEY_C}, true},
                {{}, true},
                {{K::KEY_CRTL, K::KEY_ALTGR}, false},
                {{K::KEY_C, K::KEY_C}, true},
                {{K::KEY_Ñ}, false}};
    for (const auto& c : held)
        EXPECT_EQ(keyboard.isComboDown(c.combo), c.down) << c.combo.size();

    up(K::KEY_SHIFT);
    EXPECT_FALSE(keyboard.isComboDown({K::KEY_CRTL, K::KEY_SHIFT, K::KEY_C}));
    EXPECT_TRUE(keyboard.isComboDown({K::KEY_CRTL, K::KEY_C}));
    keyboard.clearKeys();
    EXPECT_TRUE(keyboard.getPressedKeys().empty());
    EXPECT_TRUE(keyboard.isComboDown({}));
}

TEST_F(InputKeyboardTest, ReceiversHearEveryKeyBeforeTheSetChanges) {
    KeyRecorder recorder;
    keyboard.suscribe(&recorder);
    // The repeated and the null subscription must both be ignored, as each key event below is
    // recorded once.
    keyboard.suscribe(&recorder);
    keyboard.suscribe(nullptr);
    down(65);
    down(65);
    up(65);
    // Key 66 was never pressed, yet its release is still reported and leaves the set empty.
    up(66);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"down65-", "down65+", "up65", "up66"}));
    EXPECT_TRUE(keyboard.getPressedKeys().empty());

    keyboard.unsuscribe(&recorder);
    keyboard.unsuscribe(&recorder);
    // Without receivers the keyboard still tracks keys: the recorder stays at four events while 70
    // counts as down.
    down(70);
    EXPECT_EQ(recorder.events.size(), 4u);
    EXPECT_TRUE(keyboard.isKeyDown(70));
}

TEST_F(InputKeyboardTest, ASecondInitIsIgnored) {
    platform::DisplayRoot other(640, 1136);
    // The keyboard stays bound to the root it got first, so keys from the second root are not seen
    // and those from the first still are.
    keyboard.init(&other);
    other.keyDown(65, 0, false, false, false);
    EXPECT_FALSE(keyboard.isKeyDown(65));
    down(65);
    EXPECT_EQ(keyboard.getPressedKeys(), (Keys{65}));
}

TEST(KeyCodesTest, CodesAreThePlatformsVirtualKeys) {
    using K = Q3VX_KeyCodes;
    struct Case {
        std::uint32_t code, expected;
    } cases[] = {{K::KEY_A, 65},          {K::KEY_Z, 90},     {K::KEY_Ñ, 192},
                 {K::KEY_0, 48},          {K::KEY_9, 57},     {K::KEY_KEYPAD0, 96},
                 {K::KEY_KEYPAD9, 105},   {K::KEY_PLUS, 107}, {K::KEY_MINUS, 109},
                 {K::KEY_DASH, 189},      {K::KEY_ALTGR, 18}, {K::KEY_CRTL, 17},
                 {K::KEY_SHIFT, 16},      {K::KEY_ENTER, 13}, {K::KEY_MINOR_MAJOR, 226},
                 {K::KEY_KEYPADDOT, 110}, {K::KEY_BAR, 111},  {K::KEY_NUMLOCK, 144}};
    for (const auto& c : cases)
        EXPECT_EQ(c.code, c.expected);
}

}  // namespace
