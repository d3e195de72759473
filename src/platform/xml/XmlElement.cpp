/*
 * Answers lookups on one element by wrapping the stored raw pointer in a pugixml node on each
 * call. pugixml gives empty nodes, attributes and strings for a null node, so the methods need no
 * check for an empty handle.
 */
#include "platform/xml/XmlElement.h"

#include <pugixml.hpp>

namespace platform {

std::string XmlElement::name() const {
    return pugi::xml_node(_node).name();
}

// Only direct children count: "x", a nested element holding "y", then "z" gives "xz".
std::string XmlElement::text() const {
    std::string text;
    for (pugi::xml_node part : pugi::xml_node(_node).children()) {
        if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) {
            text += part.value();
        }
    }
    return text;
}

std::optional<std::string> XmlElement::attribute(const std::string& name) const {
    pugi::xml_attribute found = pugi::xml_node(_node).attribute(name.c_str());
    if (!found) {
        return std::nullopt;
    }
    // An attribute that is present but empty gives "", not nullopt.
    return std::string(found.value());
}

std::string XmlElement::attributeOr(const std::string& name, const std::string& fallback) const {
    return attribute(name).value_or(fallback);
}

XmlElement XmlElement::child(const std::string& name) const {
    pugi::xml_node found = pugi::xml_node(_node).child(name.c_str());
    return found ? XmlElement(_document, found.internal_object()) : XmlElement();
}

std::vector<XmlElement> XmlElement::children(const std::string& name) const {
    std::vector<XmlElement> found;
    for (pugi::xml_node node : pugi::xml_node(_node).children()) {
        if (node.type() == pugi::node_element && (name.empty() || name == node.name())) {
            found.push_back(XmlElement(_document, node.internal_object()));
        }
    }
    return found;
}

}  // namespace platform
