#pragma once

#include "platform/ext/PushExtension.h"

namespace platform {

// The desktop default: no push service. init() refuses and no event is ever reported.
class NotAvailablePushExtension : public PushExtension {
public:
    bool isSupported() const override { return false; }
    bool isAvailable() const override { return false; }
    bool init(const std::string&, const std::string&, bool) override { return false; }
    bool isInitialized() const override { return false; }
};

}  // namespace platform
