#pragma once

#include <string>

namespace platform {

// The five texts of Facebook's feed dialog, in the order the dialog takes them.
struct FeedDialogParams {
    std::string name;         // the title of the story
    std::string caption;      // the text under the title
    std::string description;  // the smaller line under the caption
    std::string link;         // the address the story links to; may be empty
    std::string picture;      // the absolute address of the picture
};

}  // namespace platform
