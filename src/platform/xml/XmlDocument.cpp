/*
 * Parses XML text with pugixml and hands out its root element. The parsed document is stored only
 * after both checks pass, so a failed result carries just a message and an offset.
 */
#include "platform/xml/XmlDocument.h"

#include <pugixml.hpp>

namespace platform {

XmlDocument XmlDocument::parse(const std::string& text) {
    XmlDocument result;
    auto document = std::make_shared<pugi::xml_document>();
    // parse_default keeps entity and character references decoded; no DOCTYPE is expanded.
    pugi::xml_parse_result parsed = document->load_buffer(text.data(), text.size(), pugi::parse_default);
    if (!parsed) {
        result._error = std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
        result._errorOffset = parsed.offset;
        return result;
    }
    if (!document->document_element()) {
        result._error = "no root element";
        result._errorOffset = 0;
        return result;
    }
    result._document = std::move(document);
    result._ok = true;
    return result;
}

XmlElement XmlDocument::root() const {
    // _document is null after a failed parse, so this test must come before the dereference.
    if (!_ok) {
        return XmlElement();
    }
    return XmlElement(_document, _document->document_element().internal_object());
}

}  // namespace platform
