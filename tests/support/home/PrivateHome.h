#pragma once

#include <string>

namespace tornevik::test {

// Every test program runs with HOME and the XDG folders pointed at a fresh temporary folder of
// its own (made before main, removed at exit), so that no test can read or change the real
// user's settings, window size or store, whatever path it forgets to set.
class PrivateHome {
public:
    // The temporary folder that HOME names now.
    static const std::string& path();
    // HOME as the program was started with it ("" when unset).
    static const std::string& originalHome();
};

}  // namespace tornevik::test
