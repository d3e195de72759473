#pragma once

#include <memory>
#include <vector>

#include "app/logros/AbstractLogro.h"
#include "platform/display/Clip.h"

// Builds the ten items of the achievement list on the strip, in number order: Logro1 on the
// strip's mcLogro1, and so on to Logro10 on mcLogro10 (a missing clip gives an item without
// look, logged). Each item decides its look as it is built. destroy() destroys every item; the
// strip itself belongs to the screen that put it on the stage.
class LogrosManager {
public:
    explicit LogrosManager(std::shared_ptr<platform::Clip> strip);
    ~LogrosManager();
    LogrosManager(const LogrosManager&) = delete;
    LogrosManager& operator=(const LogrosManager&) = delete;

    void destroy();

    const std::shared_ptr<platform::Clip>& strip() const { return _strip; }
    // The items in number order (empty after destroy()).
    const std::vector<std::unique_ptr<AbstractLogro>>& logros() const { return _logros; }

private:
    static std::unique_ptr<AbstractLogro> makeLogro(int n, std::shared_ptr<platform::Clip> clip);

    std::shared_ptr<platform::Clip> _strip;
    std::vector<std::unique_ptr<AbstractLogro>> _logros;
};
