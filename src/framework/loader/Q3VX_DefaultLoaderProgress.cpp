/*
 * Shows loading progress by moving a clip to the frame numbered like the percentage. The clip is
 * made at construction and kept until destroy(); show() puts it on the stage and joins the game
 * loop, whose ticks call update(), and hide() undoes both. If the artwork is missing,
 * _preloaderMovie stays null and the display does nothing.
 */
#include "framework/loader/Q3VX_DefaultLoaderProgress.h"

#include "framework/core/Q3VX_AbstractGameLoop.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/stage/Q3VX_StageLayerTypes.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/display/Clip.h"
#include "platform/display/DisplayRoot.h"

Q3VX_DefaultLoaderProgress::Q3VX_DefaultLoaderProgress() {
    // The base constructor has run only its own empty create(), so the clip has to be made here.
    Q3VX_DefaultLoaderProgress::create();
}

Q3VX_DefaultLoaderProgress::~Q3VX_DefaultLoaderProgress() = default;

void Q3VX_DefaultLoaderProgress::create() {
    _preloaderMovie = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>(_preloadDefault);
    if (!_preloaderMovie) {
        Q3VX_Console::getInstance().addLog("Q3VX_DefaultLoaderProgress::create",
                                           std::string("The artwork ") + _preloadDefault + " is missing",
                                           Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
        return;
    }
    _preloaderMovie->gotoAndStop(1);
}

void Q3VX_DefaultLoaderProgress::show() {
    if (!_preloaderMovie)
        return;
    auto& stage = Q3VX_Stage::getInstance();
    stage.addElement(_preloaderMovie, Q3VX_StageLayerTypes::LOADER, false);
    // Ticked only when held by a shared_ptr, as the loop's list keeps weak handles.
    if (auto self = weak_from_this().lock())
        Q3VX_AbstractGameLoop::suscribeElement(self);
    // Half of each side gives the centre: an 800 by 600 stage puts the clip at (400, 300).
    if (auto* root = stage.realStage())
        _preloaderMovie->setPosition(root->stageWidth() / 2.0, root->stageHeight() / 2.0);
    // A display shown again starts from the first frame, until the next tick applies the
    // percentage.
    _preloaderMovie->gotoAndStop(1);
}

void Q3VX_DefaultLoaderProgress::update() {
    // A percentage of 37 shows frame 37. Frames count from 1, so 0 has no frame of its own.
    if (_preloaderMovie && _percent >= 1 && _percent <= 100)
        _preloaderMovie->gotoAndStop(static_cast<int>(_percent));
}

void Q3VX_DefaultLoaderProgress::hide() {
    if (_preloaderMovie)
        Q3VX_Stage::getInstance().removeElement(_preloaderMovie, Q3VX_StageLayerTypes::LOADER);
    if (auto self = weak_from_this().lock())
        Q3VX_AbstractGameLoop::unsuscribeElement(self);
}

void Q3VX_DefaultLoaderProgress::destroy() {
    // A clip with a parent is still on display, so it is taken off and the ticking ended first;
    // hide() needs the pointer that is reset below.
    if (_preloaderMovie && _preloaderMovie->parent())
        hide();
    _preloaderMovie.reset();
}
