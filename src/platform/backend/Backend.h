#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/device/DeviceServices.h"
#include "platform/display/DisplayRoot.h"
#include "platform/render/Renderer.h"

namespace platform {

// Clipboard and on-screen keyboard kept in memory: what a back end without a real clipboard offers
// (headless, tests); window back ends replace it with the system's.
class MemoryInputServices : public InputServices {
public:
    void showSoftKeyboard(bool visible) override { _keyboardVisible = visible; }
    std::string clipboardText() override { return _clipboard; }
    void setClipboardText(const std::string& text) override { _clipboard = text; }
    bool softKeyboardVisible() const { return _keyboardVisible; }

private:
    std::string _clipboard;
    bool _keyboardVisible = false;
};

// What runs the app on a device: it owns the display root (sized to the design area), a renderer
// that draws the root into frames, and the device and input services, which it installs on
// construction (Application's device services, the root's input services). One back end exists
// at a time; Backend::current() gives it.
//
// A subclass provides the event loop (run and step) and may replace the services. The frame is
// drawn at `scale` pixels per design unit; frames are redrawn only where the tree changed.
class Backend {
public:
    static constexpr int DESIGN_WIDTH = 640;
    static constexpr int DESIGN_HEIGHT = 1136;

    explicit Backend(int designWidth = DESIGN_WIDTH, int designHeight = DESIGN_HEIGHT, double scale = 1.0);
    virtual ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // The back end alive now, or nullptr.
    static Backend* current();

    DisplayRoot& root() { return *_root; }
    Renderer& renderer() { return *_renderer; }

    // Services handed to the layers above. The defaults record requests (DeviceServices, whose
    // exit() also ends the loop) and keep the clipboard in memory (MemoryInputServices).
    virtual DeviceServices& deviceServices() { return _deviceServices; }
    virtual InputServices& inputServices() { return _inputServices; }

    // Runs the event loop until quit() is called (or the window closes); returns the exit status.
    virtual int run() = 0;
    // One turn of the loop: input, everything due on the clock, a redraw when something changed.
    // Returns false once the loop should end.
    virtual bool step() = 0;
    // Asks the loop to end after the current turn.
    void quit(int status = 0);
    bool quitRequested() const { return _quit; }
    int exitStatus() const { return _exitStatus; }

    // Brings the frame up to date with the tree (redrawing only the damaged area) and returns it.
    const BitmapData& renderFrame();
    // Renders the frame and writes it as a PNG file; false when the file cannot be written.
    virtual bool screenshot(const std::string& path);

protected:
    // One frame of the app, the same on every back end. `elapsedMs` is how far a virtual clock
    // moves (the real clock has moved by itself: it takes 0); the phases are described in the
    // function.
    void runFrame(std::int64_t elapsedMs);
    // The frame's last phases, which only a back end with a screen has: redraw the damaged area
    // and present it. A back end without one draws frames when asked (renderFrame).
    virtual void drawFrame() {}

    // Installs deviceServices() and inputServices() where the layers above look for them; a
    // subclass that replaces the services calls it again at the end of its constructor.
    void installServices();
    MemoryInputServices& memoryInputServices() { return _inputServices; }

private:
    // The recording services, whose exit() also ends the loop.
    class LoopDeviceServices : public DeviceServices {
    public:
        explicit LoopDeviceServices(Backend& backend) : _backend(backend) {}
        void exit() override {
            DeviceServices::exit();
            _backend.quit(0);
        }

    private:
        Backend& _backend;
    };

    std::shared_ptr<DisplayRoot> _root;
    std::unique_ptr<Renderer> _renderer;
    LoopDeviceServices _deviceServices{*this};
    MemoryInputServices _inputServices;
    bool _quit = false;
    int _exitStatus = 0;
};

}  // namespace platform
