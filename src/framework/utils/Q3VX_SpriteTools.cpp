/*
 * Renders display objects to bitmaps and turns a clip's timeline into a sequence of frames,
 * reusing earlier ones where frame labels ask for it. createSecuence drives the work: it moves the
 * clip to a frame, brings nested clips into step through updateChildrensFrame, parses the frame's
 * label with processLabel and then renders or repeats. Nested clips are tracked in the static
 * _childrenUpdate, which all calls share, so two sequences can't be built at the same time. The
 * sorting and clearing of containers at the end stand apart from this.
 */
#include "framework/utils/Q3VX_SpriteTools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

#include "framework/utils/Q3VX_SmartLabels.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Clip.h"
#include "platform/display/DisplayContainer.h"

// Holds the nested clips met so far in the current sequence. The shared pointers keep them alive,
// so a clip's address stays a valid identity until clearChildren.
std::vector<std::shared_ptr<Q3VX_SpriteChildrenUpdateStruct>> Q3VX_SpriteTools::_childrenUpdate;

namespace {

// The integer value of a text: 0 for one that is not a number, a fraction cut off.
std::int32_t toInt(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // Parsing stops at the first character that doesn't fit, so "12abc" gives 12.
    if (end == begin || !std::isfinite(value))
        return 0;
    // Clamped before the cast, because converting a double outside the integer's range is
    // undefined behaviour.
    return static_cast<std::int32_t>(std::clamp<double>(std::trunc(value),
                                                        std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::shared_ptr<Q3VX_FrameBitmapData> Q3VX_SpriteTools::getBitmapFromSource(
    const platform::DisplayObject& source, std::optional<platform::Point> margin, bool transparent,
    std::uint32_t fillColor) {
    return processBitmap(source, margin, transparent, fillColor);
}

std::shared_ptr<Q3VX_FrameBitmapData> Q3VX_SpriteTools::processBitmap(const platform::DisplayObject& source,
                                                                      std::optional<platform::Point> margin,
                                                                      bool transparent,
                                                                      std::uint32_t fillColor) {
    const platform::Point m = margin.value_or(platform::Point{3, 3});
    const platform::Rect bounds = source.getBounds(&source);
    // The offset brings the rounded-down corner of the bounds to the margin: a left bound of -10.4
    // floors to -11, and a margin of 3 gives an offset of 14.
    const platform::Point offset{-std::floor(bounds.x) + m.x, -std::floor(bounds.y) + m.y};
    const int width = static_cast<int>(source.width() + 2 * m.x);
    const int height = static_cast<int>(source.height() + 2 * m.y);
    // For an opaque bitmap the alpha byte of the fill colour is forced to 0xFF.
    auto bitmap = platform::BitmapData::create(width, height, transparent,
                                               transparent ? fillColor : (0xFF000000u | fillColor));
    if (bitmap) {
        // The source's own scale and rotation are kept; only its position is replaced by the
        // offset.
        platform::Matrix transform = source.localMatrix();
        transform.tx = offset.x;
        transform.ty = offset.y;
        bitmap->draw(source, transform, true);
    }
    // A frame is returned even when no bitmap could be created; its bitmap is then null.
    return std::make_shared<Q3VX_FrameBitmapData>(std::move(bitmap), offset);
}

// Splits a label into command, id and parameter: "loopIn_3:2" gives command "loopIn_", id 3,
// parameter 2, start "loopIn_3" and end "loopOut_3". Without an underscore the command stays
// empty, which createSecuence treats as an ordinary frame.
Q3VX_SmartLabelStruct Q3VX_SpriteTools::processLabel(const std::optional<std::string>& label) {
    Q3VX_SmartLabelStruct parsed;
    if (!label)
        return parsed;
    std::string head = *label;
    if (auto colon = head.find(Q3VX_SmartLabels::PARAMETER_SEPARATOR); colon != std::string::npos) {
        std::string rest = head.substr(colon + 1);
        parsed.parameter = toInt(rest.substr(0, rest.find(Q3VX_SmartLabels::PARAMETER_SEPARATOR)));
        head = head.substr(0, colon);
    }
    const auto underscore = head.find(Q3VX_SmartLabels::COMMAND_SEPARATOR);
    if (underscore == std::string::npos)
        return parsed;
    std::string second = head.substr(underscore + 1);
    second = second.substr(0, second.find(Q3VX_SmartLabels::COMMAND_SEPARATOR));  // later words ignored
    parsed.command = head.substr(0, underscore) + Q3VX_SmartLabels::COMMAND_SEPARATOR;
    parsed.id = toInt(second);
    parsed.start = parsed.command + second;
    if (parsed.command == Q3VX_SmartLabels::LOOP_IN) {
        parsed.end = std::string(Q3VX_SmartLabels::LOOP_OUT) + second;
    } else if (parsed.command == Q3VX_SmartLabels::SKIP_IN) {
        parsed.end = std::string(Q3VX_SmartLabels::SKIP_OUT) + second;
    } else if (parsed.command == Q3VX_SmartLabels::REUSE_LOOP) {
        // Here the parameter names the loop, not the id: "reuseLoop_1:3" points to "loopIn_3" and
        // "loopOut_3".
        parsed.start = std::string(Q3VX_SmartLabels::LOOP_IN) + std::to_string(parsed.parameter);
        parsed.end = std::string(Q3VX_SmartLabels::LOOP_OUT) + std::to_string(parsed.parameter);
    }
    return parsed;
}

void Q3VX_SpriteTools::clearChildren() {
    // Destroying an entry puts its clip back on frame 1, so the next sequence starts from a known
    // state.
    for (const auto& child : _childrenUpdate)
        child->destroy();
    _childrenUpdate.clear();
}

void Q3VX_SpriteTools::updateChildrensFrame(const platform::DisplayContainer& container,
                                            std::int32_t topFrame, std::uint32_t depth) {
    // A copy: stepping a nested clip may replace its children, not the ones walked here.
    const auto children = container.children();
    for (const auto& child : children) {
        auto clip = std::dynamic_pointer_cast<platform::Clip>(child);
        if (!clip)
            continue;
        // A clip met for the first time is stored with this top frame as its start and stands on
        // its frame 1; on later visits it is moved in step.
        auto known = std::find_if(_childrenUpdate.begin(), _childrenUpdate.end(),
                                  [&](const auto& entry) { return entry->source == clip; });
        if (known != _childrenUpdate.end())
            (*known)->updateFrame(topFrame);
        else
            _childrenUpdate.push_back(std::make_shared<Q3VX_SpriteChildrenUpdateStruct>(clip, topFrame));
        // Goes down after the clip was moved, so it sees the children of the new frame. Depth 0
        // handles direct children only, and containers that are not clips are not entered.
        if (depth > 0)
            updateChildrensFrame(*clip, topFrame, depth - 1);
    }
}

std::shared_ptr<Q3VX_StructSecuence> Q3VX_SpriteTools::createSecuence(
    const std::shared_ptr<platform::Clip>& clip, std::uint32_t depth, bool smartLabels) {
    clearChildren();
    auto secuence = std::make_shared<Q3VX_StructSecuence>();
    if (!clip)
        return secuence;
    // The label a frame carries itself (the first, when it has several).
    std::map<int, std::string> labelOf;
    const auto labels = clip->currentLabels();
    // emplace ignores a frame number already present, which is what keeps the first label.
    for (const auto& label : labels)
        labelOf.emplace(label.frame, label.name);
    auto snapshot = [&] { secuence->addFrame(processBitmap(*clip, std::nullopt, true, 0xFFFFFF)); };
    // Appends frames already in the sequence instead of rendering them again. Clip frame numbers
    // serve as sequence positions here, so the branches below aim to add one sequence frame for
    // each timeline frame they use up.
    auto repeatRange = [&](std::int32_t from, std::int32_t to) {
        for (std::int32_t n = from; n <= to; ++n)
            secuence->addFrame(secuence->getFrame(n));
    };

    // The loop start and the hold start are one variable, as the artist pairs labels by order.
    std::int32_t loopStart = 0, repeatCount = 0;
    bool skipping = false;
    const std::int32_t total = clip->totalFrames();
    for (std::int32_t f = 1; f <= total; ++f) {
        clip->gotoAndStop(f);
        updateChildrensFrame(*clip, f, depth);
        auto own = labelOf.find(f);
        const Q3VX_SmartLabelStruct label =
            processLabel(own == labelOf.end() ? std::nullopt : std::optional<std::string>(own->second));
        if (!smartLabels) {
            snapshot();
            continue;
        }
        const std::string& command = label.command;
        if (command == Q3VX_SmartLabels::LOOP_IN) {
            loopStart = f;
            repeatCount = label.parameter;
            snapshot();
        } else if (command == Q3VX_SmartLabels::LOOP_OUT) {
            const std::int32_t loopEnd = f;
            snapshot();
            for (std::int32_t r = 0; r < repeatCount; ++r)
                repeatRange(loopStart, loopEnd);
            // The repeats take the place of the timeline frames that follow. A loop on frames 1 to
            // 3 with parameter 2 adds 6 repeats and moves f from 3 to 9, so rendering goes on at
            // frame 10.
            f += (loopEnd - loopStart + 1) * std::max(repeatCount, 0);
        } else if (command == Q3VX_SmartLabels::SKIP_IN) {
            // The frame before the label is the one to hold. On frame 1 there is none before it,
            // so frame 1 itself is rendered and held.
            loopStart = f - 1;
            if (loopStart < 1) {
                loopStart = 1;
                snapshot();
            }
            skipping = true;
        } else if (command == Q3VX_SmartLabels::SKIP_OUT) {
            // The copies fill the whole gap at once: skipIn on 5 and skipOut on 8 hold frame 4 and
            // add 7 - 4 + 1 = 4 copies, for frames 5 to 8.
            const std::int32_t holdEnd = f - 1;
            skipping = false;
            for (std::int32_t n = 0; n < holdEnd - loopStart + 1; ++n)
                secuence->addFrame(secuence->getFrame(loopStart));
        } else if (command == Q3VX_SmartLabels::IDEM) {
            // A frame can only repeat an earlier one; a parameter naming itself or a later frame
            // renders it normally.
            if (label.parameter >= f)
                snapshot();
            else
                secuence->addFrame(secuence->getFrame(label.parameter));
        } else if (command == Q3VX_SmartLabels::REUSE_LOOP) {
            std::int32_t start = 0, end = 0;
            for (const auto& earlier : labels) {
                if (earlier.frame >= f)
                    continue;
                const auto parsed = processLabel(earlier.name);
                // For a "loopOut_3" label the parsed start is its own text, which is why the end
                // is also compared with parsed.start. The scan doesn't stop at a match, so the
                // last one counts.
                if (parsed.start == label.start)
                    start = earlier.frame;
                if (parsed.start == label.end)
                    end = earlier.frame;
            }
            if (start < end && f > end) {
                loopStart = start;
                repeatRange(start, end);
                // A loop on 3 to 6 reused at frame 10 adds 4 frames and moves f to 13; the for
                // loop's own step makes it 14.
                f += end - start;
            } else {
                snapshot();
            }
        } else if (!skipping) {
            snapshot();
        }
    }
    // Nested clips return to frame 1, but the clip itself stays on the last frame visited.
    clearChildren();
    return secuence;
}

// A bubble sort of the direct children by rising y, ended by a pass without swaps: 30, 10, 20
// becomes 10, 20, 30 in one pass and a second confirms it. The strict comparison leaves equal
// children in their order; swapping those would loop forever.
void Q3VX_SpriteTools::deepSort(const std::shared_ptr<platform::DisplayContainer>& container) {
    if (!container)
        return;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 0; i + 1 < container->numChildren(); ++i) {
            auto upper = container->getChildAt(i);
            auto next = container->getChildAt(i + 1);
            if (upper->y() > next->y()) {
                container->swapChildren(upper.get(), next.get());
                swapped = true;
            }
        }
    }
}

void Q3VX_SpriteTools::cleanChildsClip(const std::shared_ptr<platform::DisplayContainer>& container) {
    if (!container)
        return;
    // The count is taken once, and index 0 is removed each time because the remaining children
    // move down. A rising index would pass over every second child.
    const int count = container->numChildren();
    for (int i = 0; i < count; ++i)
        container->removeChildAt(0);
}
