#pragma once

#include <SDL.h>

namespace platform {

// Rows of 32-bit pixels: the frame as the presenters read it (cairo's ARGB32, which is SDL's
// ARGB8888 in memory).
struct FramePixels {
    const unsigned char* data = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
};

// Puts the frame into an SDL window. The frame covers `area` of the window's pixels: all of them
// when the design area is stretched, a centred box when it is letterboxed (the bars are black).
// upload() copies changed pixels of the frame into the window's picture; present() shows it.
//
// Two kinds: SdlSurfacePresenter writes into the window's own pixel buffer and shows only what
// changed (no GPU, no texture); SdlTexturePresenter goes through an SDL renderer and a streaming
// texture (a GPU where there is one).
class SdlPresenter {
public:
    virtual ~SdlPresenter() = default;

    // "software", or the name of the SDL render driver used.
    virtual const char* name() const = 0;
    // The size of the window's picture in pixels, which the frame is drawn for; false when the
    // window has none now.
    virtual bool outputSize(int& width, int& height) = 0;
    // The window's picture is made anew for its present size, black, with the frame to come at
    // `area`; false when it cannot be made.
    virtual bool resize(const SDL_Rect& area) = 0;
    // The window's own pixels where the frame goes (`area` of the picture), when the frame can be
    // drawn straight into them: 32-bit words of the frame's layout, no lock needed. Valid until the
    // next resize(); nothing by default.
    virtual bool frameTarget(unsigned char*& pixels, int& stride, int& width, int& height) {
        (void)pixels, (void)stride, (void)width, (void)height;
        return false;
    }
    // Copies a rectangle of the frame (in frame pixels) into the window's picture; a frame drawn
    // into frameTarget() is only marked as changed there.
    virtual void upload(const FramePixels& frame, const SDL_Rect& pixels) = 0;
    // Shows what was uploaded since the last present; `whole` shows the whole picture again (the
    // window lost it, or has not shown one yet).
    virtual void present(bool whole) = 0;
    // The device lost the picture's memory (a reset of the renderer's device); a resize() follows.
    virtual void lost() {}

protected:
    // Copies `pixels` of the frame into a buffer of 32-bit pixels whose first row starts at `to`.
    static void copyRows(const FramePixels& frame, const SDL_Rect& pixels, void* to, int pitch);
};

}  // namespace platform
