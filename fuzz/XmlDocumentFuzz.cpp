// XML texts: parsed, and every element of an accepted document visited with its attributes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/xml/XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::XmlDocument document =
        platform::XmlDocument::parse(std::string(reinterpret_cast<const char*>(data), size));
    // Elements still to visit wait on this explicit stack, so a deeply nested input grows the
    // vector and not the call stack.
    std::vector<platform::XmlElement> open;
    if (document.ok() && document.root()) {
        open.push_back(document.root());
    }
    while (!open.empty()) {
        // Copied out before pop_back() destroys the stack's own entry; the children pushed below
        // come off last first.
        platform::XmlElement element = open.back();
        open.pop_back();
        element.name();
        element.text();
        element.attributeOr("img", "");
        element.attribute("url");
        for (const auto& child : element.children()) {
            open.push_back(child);
        }
    }
    return 0;
}
