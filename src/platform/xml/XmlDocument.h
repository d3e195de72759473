#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/xml/XmlElement.h"

namespace platform {

// A parsed XML text. parse() never throws: malformed input gives a document whose ok() is
// false, with a message and the byte offset of the fault, and whose root() is empty.
class XmlDocument {
public:
    static XmlDocument parse(const std::string& text);

    bool ok() const { return _ok; }
    // What was wrong and where ("Start-end tags mismatch at offset 42"); "" when ok().
    const std::string& error() const { return _error; }
    std::ptrdiff_t errorOffset() const { return _errorOffset; }

    // The document's top element (an empty handle when parsing failed).
    XmlElement root() const;

private:
    std::shared_ptr<pugi::xml_document> _document;
    bool _ok = false;
    std::string _error;
    std::ptrdiff_t _errorOffset = -1;
};

}  // namespace platform
