#pragma once

#include <memory>

#include "platform/backend/SdlPresenter.h"

namespace platform {

// Draws without a GPU: the frame is drawn straight into the window's own pixel buffer (SDL's
// window surface, shared memory with the X server where it can) where that buffer has the
// frame's layout, else copied into it, and only the changed rectangles are sent to the screen. Where an
// OpenGL driver would rasterise in software, this costs a fraction of its time and memory: no driver, no
// texture, no full-window copy per frame.
class SdlSurfacePresenter : public SdlPresenter {
public:
    // nullptr, with SDL's reason in SDL_GetError(), when the window has no pixel buffer.
    static std::unique_ptr<SdlSurfacePresenter> create(SDL_Window* window);

    const char* name() const override { return "software"; }
    bool outputSize(int& width, int& height) override;
    bool resize(const SDL_Rect& area) override;
    bool frameTarget(unsigned char*& pixels, int& stride, int& width, int& height) override;
    void upload(const FramePixels& frame, const SDL_Rect& pixels) override;
    void present(bool whole) override;

private:
    explicit SdlSurfacePresenter(SDL_Window* window) : _window(window) {}
    // Whether the buffer holds pixels laid out like the frame's (32 bits, the same colour masks).
    bool sameLayout() const;
    // The buffer's pixel at the top-left corner of the frame's area.
    unsigned char* areaPixels() const;

    SDL_Window* _window;
    SDL_Surface* _surface = nullptr;  // owned by the window; valid until its size changes
    SDL_Rect _area{0, 0, 0, 0};
    SDL_Rect _changed{0, 0, 0, 0};  // uploaded since the last present, in window pixels
    bool _wholeChanged = true;
};

}  // namespace platform
