#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/backend/SdlDeviceServices.h"
#include "platform/backend/SdlEventRouter.h"
#include "platform/backend/SdlInputServices.h"
#include "platform/backend/SdlViewport.h"

namespace platform {

// The desktop and phone back end: a resizable SDL window showing the design area stretched to
// fill it exactly (each axis on its own, anchored top-left). The frame is drawn at the window's
// own pixel size, so text stays sharp, uploaded into a streaming texture (only the area that
// changed) and presented with vsync; nothing is drawn or presented while nothing changed.
//
// The loop runs the scheduler on the real clock: it sleeps until the next timer or frame is due or
// an SDL event arrives, routes the events (SdlEventRouter), runs what is due, then redraws.
// Closing the window, the device's Back key (unless cancelled) and quit() end it.
class SdlWindowBackend : public Backend {
public:
    struct Options {
        int width = 360;  // the window, in window coordinates
        int height = 640;
        std::string title = "Tornevik";
        // SDL's video driver ("x11", "wayland", "offscreen"...); empty lets SDL choose.
        std::string videoDriver;
        // SDL's render driver ("software", "opengl"...); empty tries an accelerated one first
        // and falls back to software.
        std::string renderDriver;
        bool vsync = true;
        bool hidden = false;
    };

    // nullptr, with the reason on standard error, when there is no display or no renderer.
    static std::unique_ptr<SdlWindowBackend> create(const Options& options);
    static std::unique_ptr<SdlWindowBackend> create() { return create(Options{}); }
    ~SdlWindowBackend() override;

    int run() override;
    bool step() override;

    DeviceServices& deviceServices() override { return _deviceServices; }
    InputServices& inputServices() override { return _inputServices; }

    const SdlViewport& viewport() const { return _viewport; }
    SdlEventRouter& events() { return _router; }
    SDL_Window* window() const { return _window; }
    SDL_Renderer* sdlRenderer() const { return _sdlRenderer; }
    // Frames presented so far; the count moves only when something changed on screen.
    std::uint64_t presentedFrames() const { return _presented; }

    // The longest the loop sleeps when nothing is scheduled. Tasks posted from another thread do
    // not wait for it: the scheduler's wake handler pushes an SDL event that ends the sleep.
    static constexpr int MAX_WAIT_MS = 50;

private:
    SdlWindowBackend(SDL_Window* window, SDL_Renderer* renderer);

    // Makes the scheduler's post() push an SDL event, which wakes the loop's wait at once.
    void installWakeHandler();
    void handle(const SDL_Event& event);
    // Reads the window's sizes into the viewport and resizes the frame and the texture.
    void updateSize();
    bool makeTexture();
    // Copies a pixel rectangle of the frame into the texture.
    void upload(const Rect& pixels);
    void redraw();

    SDL_Window* _window;
    SDL_Renderer* _sdlRenderer;
    SDL_Texture* _texture = nullptr;
    int _textureWidth = 0, _textureHeight = 0;
    SdlViewport _viewport;
    SdlDeviceServices _deviceServices;
    SdlInputServices _inputServices;
    SdlEventRouter _router;
    Uint32 _wakeEvent = 0;  // SDL's user event type that a posted task pushes; 0 when none
    std::shared_ptr<std::atomic<bool>> _wakePending = std::make_shared<std::atomic<bool>>(false);
    bool _needsPresent = true;  // the window lost its picture or has not shown one yet
    std::uint64_t _presented = 0;
};

}  // namespace platform
