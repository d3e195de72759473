#pragma once

#include <memory>
#include <string>

#include "platform/ext/PushExtension.h"
#include "platform/ext/SocialExtension.h"

namespace platform {

// Makes the extension a setting names: "none" (not available, the desktop default) or "scripted",
// with an optional script file (empty: the scripted defaults). nullptr, with `error` set, for an
// unknown kind or a script that cannot be read or understood.
class ExtensionFactory {
public:
    static std::shared_ptr<SocialExtension> createSocial(const std::string& kind,
                                                         const std::string& scriptPath, std::string& error);
    static std::shared_ptr<PushExtension> createPush(const std::string& kind, const std::string& scriptPath,
                                                     std::string& error);
};

}  // namespace platform
