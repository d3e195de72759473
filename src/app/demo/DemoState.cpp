/*
 * Shows a column of buttons and echoes what they report. create() fills a container with the
 * background, the texts and the buttons, and puts it on the stage once it is complete. Each button
 * calls back into onButton(), which sets its caption again and sends the report to the console,
 * the debug output and the status line. destroy() takes the buttons down before it gives up the
 * screen.
 */
#include "app/demo/DemoState.h"

#include "framework/stage/Q3VX_Stage.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/debug/DebugOutput.h"

namespace {
constexpr double DESIGN_WIDTH = 640;
constexpr double DESIGN_HEIGHT = 1136;
constexpr double BUTTON_WIDTH = 280;

// The field starts at x 0 and spans the whole design width, so centred text is centred on the
// screen. Its height follows the font: size 44 gives 70.4.
std::shared_ptr<platform::TextField> makeText(double y, double size, std::uint32_t color, bool bold,
                                              const std::string& text) {
    auto field = std::make_shared<platform::TextField>();
    platform::TextFormat format;
    format.font = "title";
    format.size = size;
    format.color = color;
    format.bold = bold;
    format.align = platform::TextAlign::CENTER;
    field->setDefaultTextFormat(format);
    field->setWidth(DESIGN_WIDTH);
    field->setHeight(size * 1.6);
    field->setY(y);
    field->setSelectable(false);
    field->setMouseEnabled(false);
    field->setText(text);
    return field;
}
}  // namespace

DemoState::DemoState(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : Q3VX_AbstractState(std::move(params)) {}

void DemoState::create() {
    _screen = std::make_shared<platform::DisplayContainer>();
    _screen->setName("mcDemo");
    _screen->graphics().beginFill(0x1E1F24);
    _screen->graphics().drawRect(0, 0, DESIGN_WIDTH, DESIGN_HEIGHT);
    _screen->graphics().endFill();
    _screen->addChild(makeText(160, 44, 0xFFFFFF, true, "BOTONES"));
    _screen->addChild(makeText(230, 24, 0x8A8D96, false, "Pasa el puntero y pulsa"));
    // Empty until the first report; onButton() writes into it.
    _status = makeText(760, 26, 0xCEDE00, false, "");
    _screen->addChild(_status);

    addButton("entrenar", "ENTRENAR", 340);
    addButton("rutinas", "RUTINAS", 460);
    addButton("estadisticas", "ESTADÍSTICAS", 580);

    Q3VX_Stage::getInstance().addElement(_screen, Q3VX_StageLayerTypes::BACKGROUND, true);
}

void DemoState::addButton(const std::string& id, const std::string& caption, double y) {
    auto clip = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>("A_Button");
    // Without the symbol the button is left out of both lists, so a button and its caption keep
    // the same index.
    if (!clip) {
        Q3VX_Console::getInstance().addLog("DemoState::addButton", "The artwork has no A_Button",
                                           Q3VX_ConsoleMessageTypes::ERROR);
        return;
    }
    clip->setName("btn" + id);
    // (640 - 280) / 2 puts the left edge at 180, which centres a button 280 wide.
    clip->setPosition((DESIGN_WIDTH - BUTTON_WIDTH) / 2, y);
    _screen->addChild(clip);
    // The callback holds a bare `this`, so the buttons must not report once the state is gone;
    // destroy() ends them first.
    auto button = std::make_shared<Q3VX_GenericButton>(
        id, clip,
        [this](const std::string& kind, Q3VX_GenericButton* reporter) { onButton(kind, reporter); });
    setCaption(*button, caption);
    _buttons.push_back(button);
    _captions.push_back(caption);
}

void DemoState::setCaption(Q3VX_GenericButton& button, const std::string& caption) {
    // A look change may bring a new caption field from the timeline, so the text is set again.
    if (auto clip = button.source())
        if (auto field = clip->getChildAs<platform::TextField>("tfLabel"))
            field->setText(caption);
}

void DemoState::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    // The button is found by address, and its index picks the caption. A report from a button that
    // is not in the list yet changes no caption.
    for (std::size_t i = 0; i < _buttons.size(); ++i)
        if (_buttons[i].get() == button)
            setCaption(*button, _captions[i]);
    const std::string line = button->id() + ": " + kind;
    Q3VX_Console::getInstance().addLog(LOG_ORIGIN, line, Q3VX_ConsoleMessageTypes::LOG);
    platform::DebugOutput::writeLine("DemoState " + line);
    if (_status)
        _status->setText(line);
}

void DemoState::destroy() {
    for (const auto& button : _buttons)
        button->destroy();
    _buttons.clear();
    // The screen is null when create() has not run or destroy() already has; there is nothing to
    // take off the stage then.
    if (_screen)
        Q3VX_Stage::getInstance().removeElement(_screen, Q3VX_StageLayerTypes::BACKGROUND);
    _screen.reset();
    _status.reset();
    Q3VX_AbstractState::destroy();
}
