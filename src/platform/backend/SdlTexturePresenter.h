#pragma once

#include <memory>

#include "platform/backend/SdlPresenter.h"

namespace platform {

// Draws through an SDL renderer: the frame goes into a streaming texture (only the changed
// rectangles are uploaded) that is drawn into the window and presented, with vsync when asked.
// The whole texture is drawn at every present, because a renderer's back buffer is undefined
// after the previous one.
class SdlTexturePresenter : public SdlPresenter {
public:
    // An accelerated renderer (SDL picks the driver, or the one SDL_HINT_RENDER_DRIVER names);
    // nullptr, with SDL's reason in SDL_GetError(), when none starts.
    static std::unique_ptr<SdlTexturePresenter> create(SDL_Window* window, bool vsync);
    ~SdlTexturePresenter() override;

    const char* name() const override;
    bool outputSize(int& width, int& height) override;
    bool resize(const SDL_Rect& area) override;
    void upload(const FramePixels& frame, const SDL_Rect& pixels) override;
    void present(bool whole) override;
    void lost() override;

    // Whether the "accelerated" renderer draws with the CPU after all: an OpenGL driver that
    // rasterises in software (llvmpipe, softpipe, swrast), as on a machine without a GPU.
    bool rasterisesInSoftware() const;

private:
    explicit SdlTexturePresenter(SDL_Renderer* renderer) : _renderer(renderer) {}

    SDL_Renderer* _renderer;
    SDL_Texture* _texture = nullptr;
    SDL_Rect _area{0, 0, 0, 0};
};

}  // namespace platform
