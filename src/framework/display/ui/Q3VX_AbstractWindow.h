#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "framework/core/ICommonBehaviour.h"
#include "framework/core/IWindow.h"
#include "platform/display/Clip.h"
#include "platform/display/DisplayContainer.h"

class Q3VX_GenericButton;

// A container holding one clip of the artwork, shown on the stage's INTERFACE layer. The clip's
// children "btnClose" and "btnDrag", when present, become a close button (a press hides the window)
// and a drag handle (a press makes the clip follow the pointer, a release on it stops that). The
// window container itself never moves; setPosition and dragging move the clip inside it, and that
// position survives hiding and showing.
//
// Build windows with build<Window>(id, clip): it constructs the window and then runs create(), the
// hook a subclass replaces (calling the base version to get the two controls), which a base
// constructor could not reach. show() adds the window on top of its layer (again if shown already)
// with pointer input on for the window and its children; hide() takes it off.
//
// A subclass may replace create, setPosition, show, hide, update, destroy, dragWindow,
// releaseWindow, onButtonClose and onButtonDrag.
class Q3VX_AbstractWindow : public platform::DisplayContainer, public ICommonBehaviour, public IWindow {
public:
    static constexpr const char* BUTTON_CLOSE = "btnClose";
    static constexpr const char* BUTTON_DRAG = "btnDrag";

    template <class Window, class... Args>
    static std::shared_ptr<Window> build(Args&&... args) {
        auto window = std::make_shared<Window>(std::forward<Args>(args)...);
        if (window->_source)
            window->create();
        return window;
    }

    // Use build(). Without a clip the window is logged and stays empty, without buttons.
    Q3VX_AbstractWindow(std::string id, std::shared_ptr<platform::Clip> source);
    ~Q3VX_AbstractWindow() override;

    const std::string& id() const { return _id; }
    const std::shared_ptr<platform::Clip>& source() const { return _source; }
    const std::shared_ptr<Q3VX_GenericButton>& btnClose() const { return _btnClose; }
    const std::shared_ptr<Q3VX_GenericButton>& btnDrag() const { return _btnDrag; }

    // Moves the clip inside the window.
    virtual void setPosition(double x, double y);
    void show() override;
    void hide() override;
    void update() override {}
    // Hides the window and destroys its two buttons.
    void destroy() override;
    virtual void dragWindow();
    virtual void releaseWindow();

protected:
    virtual void create();
    virtual void onButtonClose(const std::string& kind, Q3VX_GenericButton* button);
    virtual void onButtonDrag(const std::string& kind, Q3VX_GenericButton* button);
    // Puts the window on top of a layer with its buttons working, or takes it off.
    void showOnLayer(std::uint32_t layerId);
    void hideFromLayer(std::uint32_t layerId);

    std::string _id;
    std::shared_ptr<platform::Clip> _source;
    std::shared_ptr<Q3VX_GenericButton> _btnClose;
    std::shared_ptr<Q3VX_GenericButton> _btnDrag;

private:
    std::shared_ptr<platform::DisplayContainer> self();
};
