#include "platform/backend/SdlSurfacePresenter.h"

#include <algorithm>
#include <cstddef>
#include "platform/backend/ParallelFill.h"

namespace platform {

std::unique_ptr<SdlSurfacePresenter> SdlSurfacePresenter::create(SDL_Window* window) {
    // The window's picture must be its own pixel buffer; SDL would otherwise put it on a texture of
    // a renderer it makes itself (an OpenGL one), which is what this presenter is chosen to avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) {
        return nullptr;
    }
    std::unique_ptr<SdlSurfacePresenter> presenter(new SdlSurfacePresenter(window));
    presenter->prefill(surface);
    return presenter;
}

void SdlSurfacePresenter::prefill(SDL_Surface* surface) {
    if (!sameLayout(surface) || SDL_MUSTLOCK(surface)) {
        return;  // the first resize() fills it
    }
    _prefill = std::make_unique<ParallelFill>(static_cast<unsigned char*>(surface->pixels), surface->pitch,
                                              surface->w, surface->h, SDL_MapRGB(surface->format, 0, 0, 0));
    _prefilled = surface;
    _prefilledPixels = surface->pixels;
    _prefilledWidth = surface->w;
    _prefilledHeight = surface->h;
}

void SdlSurfacePresenter::fillBlack() {
    const Uint32 black = SDL_MapRGB(_surface->format, 0, 0, 0);
    if (sameLayout(_surface) && !SDL_MUSTLOCK(_surface)) {
        ParallelFill::fill(static_cast<unsigned char*>(_surface->pixels), _surface->pitch, _surface->w,
                           _surface->h, black);
    } else {
        SDL_FillRect(_surface, nullptr, black);
    }
}

bool SdlSurfacePresenter::outputSize(int& width, int& height) {
    settle();
    // A changed window size invalidates the buffer; asking for it makes one of the new size.
    SDL_Surface* surface = SDL_GetWindowSurface(_window);
    if (surface == nullptr) {
        return false;
    }
    width = surface->w;
    height = surface->h;
    return true;
}

bool SdlSurfacePresenter::resize(const SDL_Rect& area) {
    settle();
    _surface = SDL_GetWindowSurface(_window);
    if (_surface == nullptr) {
        _prefilled = nullptr;
        return false;
    }
    // The window's first buffer was filled in the background. SDL makes a new one when the window's
    // size changes, which this one then is not (a new buffer of the old size in the old place would
    // be fresh shared memory, black as well).
    const bool prefilled = _surface == _prefilled && _surface->pixels == _prefilledPixels &&
                           _surface->w == _prefilledWidth && _surface->h == _prefilledHeight;
    if (!prefilled) {
        fillBlack();
    }
    _prefilled = nullptr;
    _area = area;
    _wholeChanged = true;
    return true;
}

bool SdlSurfacePresenter::sameLayout(const SDL_Surface* surface) {
    const SDL_PixelFormat* format = surface->format;
    return format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000 && format->Gmask == 0x0000FF00 &&
           format->Bmask == 0x000000FF;
}

unsigned char* SdlSurfacePresenter::areaPixels() const {
    return static_cast<unsigned char*>(_surface->pixels) + std::size_t(_area.y) * _surface->pitch +
           std::size_t(_area.x) * 4;
}

bool SdlSurfacePresenter::frameTarget(unsigned char*& pixels, int& stride, int& width, int& height) {
    settle();
    if (_surface == nullptr || SDL_MUSTLOCK(_surface) || !sameLayout(_surface) || _area.x < 0 ||
        _area.y < 0 || _area.x >= _surface->w || _area.y >= _surface->h) {
        return false;
    }
    pixels = areaPixels();
    stride = _surface->pitch;
    width = std::min(_area.w, _surface->w - _area.x);
    height = std::min(_area.h, _surface->h - _area.y);
    return true;
}

void SdlSurfacePresenter::upload(const FramePixels& frame, const SDL_Rect& pixels) {
    settle();
    if (_surface == nullptr || frame.data == nullptr) {
        return;
    }
    SDL_Rect target{_area.x + pixels.x, _area.y + pixels.y, pixels.w, pixels.h};
    SDL_Rect bounds{0, 0, _surface->w, _surface->h};
    SDL_Rect clipped;
    if (!SDL_IntersectRect(&target, &bounds, &clipped)) {
        return;
    }
    SDL_Rect source{clipped.x - _area.x, clipped.y - _area.y, clipped.w, clipped.h};
    if (frame.data == areaPixels() && frame.stride == _surface->pitch) {
        // The frame was drawn into the buffer itself: only the changed rectangle is noted.
    } else if (sameLayout(_surface)) {
        if (SDL_MUSTLOCK(_surface) && SDL_LockSurface(_surface) != 0) {
            return;
        }
        auto* to = static_cast<unsigned char*>(_surface->pixels) + std::size_t(clipped.y) * _surface->pitch +
                   std::size_t(clipped.x) * 4;
        copyRows(frame, source, to, _surface->pitch);
        if (SDL_MUSTLOCK(_surface)) {
            SDL_UnlockSurface(_surface);
        }
    } else {
        // Another layout (a 16-bit screen, say): SDL converts while copying.
        SDL_Surface* view =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(frame.data), frame.width,
                                               frame.height, 32, frame.stride, SDL_PIXELFORMAT_ARGB8888);
        if (view == nullptr) {
            return;
        }
        SDL_SetSurfaceBlendMode(view, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(view, &source, _surface, &clipped);
        SDL_FreeSurface(view);
    }
    if (_changed.w <= 0 || _changed.h <= 0) {
        _changed = clipped;
    } else {
        SDL_UnionRect(&_changed, &clipped, &_changed);
    }
}

void SdlSurfacePresenter::present(bool whole) {
    settle();
    if (_surface == nullptr) {
        return;
    }
    if (whole || _wholeChanged) {
        SDL_UpdateWindowSurface(_window);
    } else if (_changed.w > 0 && _changed.h > 0) {
        SDL_UpdateWindowSurfaceRects(_window, &_changed, 1);
    }
    _changed = {0, 0, 0, 0};
    _wholeChanged = false;
}

}  // namespace platform
