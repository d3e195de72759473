/*
 * Turns a kind name and an optional script path into a push or social extension. Both public
 * makers hand their own three types to one template, so the two services accept the same kinds and
 * word their errors alike. The extension goes back to the caller and is not installed as the
 * device's own here.
 */
#include "platform/ext/ExtensionFactory.h"

#include "platform/ext/NotAvailablePushExtension.h"
#include "platform/ext/NotAvailableSocialExtension.h"
#include "platform/ext/ScriptedPushExtension.h"
#include "platform/ext/ScriptedSocialExtension.h"

namespace platform {

namespace {

template <typename NotAvailable, typename Scripted, typename Base>
std::shared_ptr<Base> create(const char* what, const std::string& kind, const std::string& scriptPath,
                             std::string& error) {
    // Cleared first, so a caller that reuses one string finds text in it only after a failure.
    error.clear();
    if (kind == "none") {
        return std::make_shared<NotAvailable>();
    }
    if (kind == "scripted") {
        auto scripted = std::make_shared<Scripted>();
        // An empty path skips loading and keeps the built-in defaults. A rejected script drops the
        // new extension, and the message reads like "push script cannot read a.txt".
        if (!scriptPath.empty() && !scripted->loadScript(scriptPath)) {
            error = std::string(what) + " script " + scripted->error();
            return nullptr;
        }
        return scripted;
    }
    error = std::string("unknown ") + what + " extension \"" + kind + "\" (none or scripted)";
    return nullptr;
}

}  // namespace

std::shared_ptr<SocialExtension> ExtensionFactory::createSocial(const std::string& kind,
                                                                const std::string& scriptPath,
                                                                std::string& error) {
    return create<NotAvailableSocialExtension, ScriptedSocialExtension, SocialExtension>("social", kind,
                                                                                         scriptPath, error);
}

std::shared_ptr<PushExtension> ExtensionFactory::createPush(const std::string& kind,
                                                            const std::string& scriptPath,
                                                            std::string& error) {
    return create<NotAvailablePushExtension, ScriptedPushExtension, PushExtension>("push", kind, scriptPath,
                                                                                   error);
}

}  // namespace platform
