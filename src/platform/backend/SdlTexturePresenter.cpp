#include "platform/backend/SdlTexturePresenter.h"

#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

std::unique_ptr<SdlTexturePresenter> SdlTexturePresenter::create(SDL_Window* window, bool vsync) {
#if defined(__SANITIZE_ADDRESS__)
    // Some of the OpenGL driver that an accelerated renderer loads is freed only at its own
    // shutdown, which never comes; sanitizer builds would report it as leaked.
    __lsan::ScopedDisabler driverAllocations;
#endif
    // The frame matches the window's pixels; should they differ by a rounding, smooth the stretch.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (renderer == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<SdlTexturePresenter>(new SdlTexturePresenter(renderer));
}

SdlTexturePresenter::~SdlTexturePresenter() {
    if (_texture != nullptr) {
        SDL_DestroyTexture(_texture);
    }
    SDL_DestroyRenderer(_renderer);
}

const char* SdlTexturePresenter::name() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(_renderer, &info) == 0 && info.name != nullptr ? info.name : "accelerated";
}

bool SdlTexturePresenter::rasterisesInSoftware() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_renderer, &info) != 0) {
        return false;
    }
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        return true;
    }
    if (std::string(info.name).rfind("opengl", 0) != 0) {
        return false;  // Direct3D, Metal: a rasteriser of the system's own
    }
    // The renderer's context is current on this thread since its creation.
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER
    const unsigned char* text = getString != nullptr ? getString(GL_RENDERER_NAME) : nullptr;
    if (text == nullptr) {
        return false;
    }
    std::string rasteriser = reinterpret_cast<const char*>(text);
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (rasteriser.find(software) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool SdlTexturePresenter::outputSize(int& width, int& height) {
    return SDL_GetRendererOutputSize(_renderer, &width, &height) == 0 && width > 0 && height > 0;
}

bool SdlTexturePresenter::resize(const SDL_Rect& area) {
    _area = area;
    int width = 0, height = 0;
    if (_texture != nullptr && SDL_QueryTexture(_texture, nullptr, nullptr, &width, &height) == 0 &&
        width == area.w && height == area.h) {
        return true;
    }
    if (_texture != nullptr) {
        SDL_DestroyTexture(_texture);
    }
    // Cairo's ARGB32 is a native-endian 32-bit word per pixel, which is SDL's ARGB8888.
    _texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, area.w, area.h);
    if (_texture == nullptr) {
        return false;
    }
    SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);
    return true;
}

void SdlTexturePresenter::upload(const FramePixels& frame, const SDL_Rect& pixels) {
    if (_texture == nullptr || frame.data == nullptr) {
        return;
    }
    void* to = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(_texture, &pixels, &to, &pitch) != 0) {
        return;
    }
    copyRows(frame, pixels, to, pitch);
    SDL_UnlockTexture(_texture);
}

void SdlTexturePresenter::lost() {
    if (_texture != nullptr) {
        SDL_DestroyTexture(_texture);
        _texture = nullptr;
    }
}

void SdlTexturePresenter::present(bool) {
    if (_texture == nullptr) {
        return;
    }
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    SDL_RenderCopy(_renderer, _texture, nullptr, &_area);
    SDL_RenderPresent(_renderer);
}

}  // namespace platform
