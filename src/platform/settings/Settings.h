#pragma once

#include <string>

namespace platform {

// The settings of one run: installation values (server addresses, application ids), which
// platform pieces to use, and what the command line asked for of the platform (the app reads its own settings
// beside these). The defaults let the app start with no settings file; SettingsLoader fills this from the
// file and the command line.
struct Settings {
    enum class Extension { NONE, SCRIPTED };
    // How the window is drawn: chosen by what the machine offers, without a GPU, or through one.
    enum class Renderer { AUTO, SOFTWARE, ACCELERATED };
    // How the design area fills the window: stretched on each axis, or (the default) whole in its
    // proportions with black bars.
    enum class Scaling { STRETCH, LETTERBOX };
    // Which screen the window is for: a phone's (full screen, no decorations) or a desktop's
    // (a resizable window with a minimum size), or (the default) the one the display looks like.
    enum class Screen { AUTO, PHONE, DESKTOP };

    static constexpr int MAX_WINDOW_SIDE = 16384;

    // Placeholder texts that mean "not configured": the push service is then not started.
    static constexpr const char* PUSH_APP_ID_PLACEHOLDER = "put your id here";
    static constexpr const char* PUSH_SENDER_PLACEHOLDER = "put your project number here";
    static constexpr const char* FACEBOOK_APP_ID_PLACEHOLDER = "put your app id here";

    // Scheme and host (and port) of the maker's web server, without a trailing "/". The
    // registration sends an e-mail address and a weight there, so only a local server for testing
    // should be named with plain http.
    std::string server = "https://www.tornevik.example";
    // Scheme and host of the social network's public graph endpoint.
    std::string graph = "https://graph.facebook.com";
    std::string facebookAppId = FACEBOOK_APP_ID_PLACEHOLDER;  // 15 digits
    std::string pushAppId = PUSH_APP_ID_PLACEHOLDER;          // a UUID, 8-4-4-4-12 hex digits
    std::string pushSenderNumber = PUSH_SENDER_PLACEHOLDER;   // 13 digits
    // The store file; "" means the default place (KeyValueStore::defaultPath()).
    std::string storePath;
    Extension social = Extension::NONE;
    Extension push = Extension::NONE;
    // The accelerometer source: a row's name of AccelerometerFactory, and the text after its colon
    // ("file:PATH" gives "file" and PATH).
    std::string sensor = "auto";
    std::string sensorArgument;
    std::string iioRoot = "/sys/bus/iio/devices";  // where the Linux IIO devices are found
    // The phone's phyphox remote-access address (http://HOST:PORT), taken by the automatic choice;
    // "" when none is set.
    std::string phone;
    int windowWidth = 360;
    int windowHeight = 640;
    bool windowChosen = false;  // the size came from the settings file or the command line
    Renderer renderer = Renderer::AUTO;
    Scaling scaling = Scaling::LETTERBOX;
    Screen screen = Screen::AUTO;
    bool debug = false;

    // Command-line only.
    bool headless = false;
    std::string shotsDir;              // where screenshots go; "" for none
    std::string settingsFile;          // the settings file that was read; "" when none was
    bool storeOnCommandLine = false;   // storePath came from --store, not from the settings file
    bool sensorOnCommandLine = false;  // sensor came from --sensor, not from the settings file
};

}  // namespace platform
