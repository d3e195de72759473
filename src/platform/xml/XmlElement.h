#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace platform {

// One element of a parsed XmlDocument. A light handle that keeps its document alive; an empty
// handle (no such element) answers every question with an empty result, so lookups can be
// chained without checks: doc.root().child("banner").attribute("img").
class XmlElement {
public:
    XmlElement() = default;

    bool valid() const { return _node != nullptr; }
    explicit operator bool() const { return valid(); }

    // The element's name ("banner"); "" for an empty handle.
    std::string name() const;
    // The element's own text (its text and CDATA children joined), without the text of nested
    // elements; "" when it has none.
    std::string text() const;

    // The value of an attribute, or nullopt when the element has no such attribute.
    std::optional<std::string> attribute(const std::string& name) const;
    // The value of an attribute, or `fallback` when absent.
    std::string attributeOr(const std::string& name, const std::string& fallback) const;

    // The first child element called `name`; an empty handle when there is none.
    XmlElement child(const std::string& name) const;
    // The child elements called `name` in document order; every child element when `name` is "".
    std::vector<XmlElement> children(const std::string& name = "") const;

private:
    friend class XmlDocument;
    XmlElement(std::shared_ptr<pugi::xml_document> document, pugi::xml_node_struct* node)
        : _document(std::move(document)), _node(node) {}

    std::shared_ptr<pugi::xml_document> _document;
    pugi::xml_node_struct* _node = nullptr;
};

}  // namespace platform
