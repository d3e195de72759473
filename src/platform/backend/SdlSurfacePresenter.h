#pragma once

#include <memory>

#include "platform/backend/ParallelFill.h"
#include "platform/backend/SdlPresenter.h"

namespace platform {

// Draws without a GPU: the frame is drawn straight into the window's own pixel buffer (SDL's
// window surface, shared memory with the X server where it can) where that buffer has the
// frame's layout, else copied into it, and only the changed rectangles are sent to the screen. Where an
// OpenGL driver would rasterise in software, this costs a fraction of its time and memory: no driver, no
// texture, no full-window copy per frame.
//
// The buffer the window is made with is filled black in the background from the start (its pages
// are the kernel's to allocate, a cost worth taking while the app boots); every operation waits
// for that fill first, and the first resize() then finds the buffer black already.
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
    ~SdlSurfacePresenter() override { settle(); }

private:
    explicit SdlSurfacePresenter(SDL_Window* window) : _window(window) {}
    // Starts filling the window's first buffer black in the background.
    void prefill(SDL_Surface* surface);
    // Waits for the background fill, before anything may touch the buffer or ask SDL about it.
    void settle() { _prefill.reset(); }
    void fillBlack();
    // Whether the buffer holds pixels laid out like the frame's (32 bits, the same colour masks).
    static bool sameLayout(const SDL_Surface* surface);
    // The buffer's pixel at the top-left corner of the frame's area.
    unsigned char* areaPixels() const;

    SDL_Window* _window;
    SDL_Surface* _surface = nullptr;  // owned by the window; valid until its size changes
    SDL_Rect _area{0, 0, 0, 0};
    SDL_Rect _changed{0, 0, 0, 0};  // uploaded since the last present, in window pixels
    bool _wholeChanged = true;
    std::unique_ptr<ParallelFill> _prefill;  // the background fill, while it runs
    SDL_Surface* _prefilled = nullptr;       // the buffer it filled, until the first resize()
    void* _prefilledPixels = nullptr;
    int _prefilledWidth = 0, _prefilledHeight = 0;
};

}  // namespace platform
