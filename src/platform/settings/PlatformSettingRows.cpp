/*
 * Builds the table of settings, in which each row pairs names, help and default text with a
 * function that checks a value and writes it into the caller's Settings. The apply functions share
 * one contract: "" means the value was stored, and any other text is the problem, worded to follow
 * the setting's name. They write only after every check has passed, so a refused value leaves the
 * old one in place. The small character and form tests at the top serve the address, number and
 * UUID checks.
 */
#include "platform/settings/PlatformSettingRows.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string_view>

#include "platform/sensors/AccelerometerFactory.h"
#include "platform/sensors/PhyphoxAccelerometer.h"

namespace platform {

namespace {

// Forms are checked by hand: they are few and fixed, and std::regex is slow to build and warns.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isAlnum(char c) {
    // Plain ASCII ranges, so the result does not depend on the locale as std::isalnum's does, and
    // accented letters are refused.
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// 1 to maxDigits decimal digits, nothing else.
bool isNumber(std::string_view text, std::size_t maxDigits) {
    // The digit limit also protects callers that go on to std::stoi: five digits reach 99999 at
    // most, which cannot overflow an int.
    return !text.empty() && text.size() <= maxDigits &&
           std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c); });
}

// Labels of letters, digits and inner hyphens joined by dots, or an IPv6 address in brackets.
bool isHost(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        std::string_view inner = host.substr(1, host.size() - 2);
        // Only the characters are tested, so the groups of an IPv6 address are not counted; empty
        // brackets are refused.
        return !inner.empty() && std::all_of(inner.begin(), inner.end(),
                                             [](char c) { return isHex(c) || c == ':' || c == '.'; });
    }
    if (host.empty()) {
        return false;
    }
    // Walks from dot to dot, testing one label at a time. For "a..b" the second label is empty and
    // the host is refused.
    std::size_t start = 0;
    while (true) {
        std::size_t dot = host.find('.', start);
        std::string_view label = host.substr(start, dot == std::string_view::npos ? dot : dot - start);
        // The empty test must come first, since front() and back() need at least one character.
        // After a trailing dot, start equals the size, where substr still gives an empty label
        // instead of throwing.
        if (label.empty() || !isAlnum(label.front()) || !isAlnum(label.back()) ||
            !std::all_of(label.begin(), label.end(), [](char c) { return isAlnum(c) || c == '-'; })) {
            return false;
        }
        if (dot == std::string_view::npos) {
            return true;
        }
        start = dot + 1;
    }
}

bool isUuid(std::string_view text) {
    if (text.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        // These four places split 36 characters into groups of 8, 4, 4, 4 and 12, leaving 32
        // hexadecimal digits of either case.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !isHex(text[i])) {
            return false;
        }
    }
    return true;
}

// Scheme and host with an optional port; a single trailing "/" is dropped so that paths can be
// appended as they are.
std::string applyAddress(std::string& target, const std::string& value) {
    // Works on a copy, so target keeps its value if a later check fails.
    std::string address = value;
    if (!address.empty() && address.back() == '/') {
        address.pop_back();
    }
    // A view into address, which must not change from here on while the view is in use.
    std::string_view rest(address);
    const char* const BAD_FORM =
        "must be an http or https address of a host, like http://host or https://host:8443";
    if (rest.rfind("http://", 0) == 0) {
        rest.remove_prefix(7);
    } else if (rest.rfind("https://", 0) == 0) {
        rest.remove_prefix(8);
    } else {
        return BAD_FORM;
    }
    // The port's colon is the last one after any closing bracket of an IPv6 host.
    std::size_t bracket = rest.rfind(']');
    // For "[a::b]:80" the search starts at the bracket and skips the colons inside it. Without a
    // bracket the first colon counts, so "a:1:2" leaves "1:2" as the port, which fails the digit
    // test.
    std::size_t colon = rest.find(':', bracket == std::string_view::npos ? 0 : bracket);
    // With no colon the count is npos and the whole rest is the host. A path is refused here too,
    // as "/" fits no label.
    std::string_view host = rest.substr(0, colon);
    if (!isHost(host)) {
        return BAD_FORM;
    }
    if (colon != std::string_view::npos) {
        std::string_view port = rest.substr(colon + 1);
        if (!isNumber(port, 5)) {
            return BAD_FORM;
        }
        // Cannot throw, as the text is one to five digits. What remains to refuse is 0 and 65536
        // to 99999.
        int number = std::stoi(std::string(port));
        if (number < 1 || number > 65535) {
            return "has a port outside 1-65535";
        }
    }
    target = address;
    return "";
}

std::string applyDigitsOrPlaceholder(std::string& target, const std::string& value, int digits,
                                     const char* placeholder) {
    // isNumber() alone would also accept fewer digits, hence the exact size test. The placeholder
    // is compared by content and skips the digit test.
    if (value != placeholder && !(value.size() == std::size_t(digits) && isNumber(value, digits))) {
        return "must be " + std::to_string(digits) + " decimal digits";
    }
    target = value;
    return "";
}

std::string applyExtension(Settings::Extension& target, const std::string& value) {
    if (value == "none") {
        target = Settings::Extension::NONE;
    } else if (value == "scripted") {
        target = Settings::Extension::SCRIPTED;
    } else {
        return "must be none or scripted";
    }
    return "";
}

std::string applyPhone(Settings& settings, const std::string& value) {
    // Uses the source's own check, so an address accepted here meets the precondition of its
    // constructor.
    if (std::string problem = PhyphoxAccelerometer::checkAddress(value); !problem.empty())
        return problem;
    // Stored as given; the constructor of PhyphoxAccelerometer drops a trailing "/".
    settings.phone = value;
    return "";
}

std::string applySensor(Settings& settings, const std::string& value) {
    std::string argument, error;
    // Gives the matching row and fills argument, or gives null with the reason in error.
    const AccelerometerSourceRow* row = AccelerometerFactory::parse(value, argument, error);
    if (!row)
        return error;
    // Not every row has an argument check, and calling an empty one would fail. The problem text
    // starts with a verb so that it reads on from the words before it, as in "with an address that
    // has no host".
    if (row->checkArgument)
        if (std::string problem = row->checkArgument(argument); !problem.empty())
            return "names " + row->name + " with an address that " + problem;
    // Name and argument are set together, after both checks, so they always belong to the same
    // choice.
    settings.sensor = row->name;
    settings.sensorArgument = argument;
    return "";
}

std::string applyFolder(std::string& target, const std::string& value) {
    std::error_code ec;
    // The error_code overload returns false where the other would throw, for example on a folder
    // that may not be read. The folder has to exist when the setting is applied.
    if (value.empty() || !std::filesystem::is_directory(value, ec))
        return "names " + value + ", which is not a folder";
    target = value;
    return "";
}

std::string applyWindow(Settings& settings, const std::string& value) {
    // Splits at the first "x": "360x640" gives 360 and 640. In "1x2x3" the second part is "2x3",
    // which is not a number, and a missing side leaves an empty part, which is refused as well.
    std::size_t cross = value.find('x');
    std::string_view text(value);
    if (cross == std::string::npos || !isNumber(text.substr(0, cross), 5) ||
        !isNumber(text.substr(cross + 1), 5)) {
        return "must be WIDTHxHEIGHT in pixels, like 360x640";
    }
    int width = std::stoi(value.substr(0, cross));
    int height = std::stoi(value.substr(cross + 1));
    // The form check lets through 0 and anything up to 99999, so the range is tested before any of
    // the three fields is written.
    if (width < 1 || height < 1 || width > Settings::MAX_WINDOW_SIDE || height > Settings::MAX_WINDOW_SIDE) {
        return "must have a width and height from 1 to " + std::to_string(Settings::MAX_WINDOW_SIDE);
    }
    settings.windowWidth = width;
    settings.windowHeight = height;
    settings.windowChosen = true;
    return "";
}

// One of a few names, each standing for a value.
template <class T>
std::string applyChoice(T& target, const std::string& value, const std::map<std::string, T>& named,
                        const char* problem) {
    // Names match exactly, case included. T is deduced from target alone, because a braced list
    // gives the compiler nothing to deduce from; that lets callers write the table in place.
    auto found = named.find(value);
    if (found == named.end()) {
        return problem;
    }
    target = found->second;
    return "";
}

std::string applyBoolean(bool& target, const std::string& value) {
    // Only these four lower-case words count; an empty value is refused and does not mean true.
    if (value == "true" || value == "on") {
        target = true;
    } else if (value == "false" || value == "off") {
        target = false;
    } else {
        return "must be true or false";
    }
    return "";
}

std::string applyText(std::string& target, const std::string& value, const char* problem) {
    // Only emptiness is refused; whether the path exists is not looked at, unlike in
    // applyFolder().
    if (value.empty()) {
        return problem;
    }
    target = value;
    return "";
}

}  // namespace

// The functions in the rows hold s by reference, so s must outlive the returned rows and stay at
// the same place in memory.
std::vector<SettingRow> PlatformSettingRows::rows(Settings& s) {
    using Form = SettingRow::Form;
    // Default texts come from a fresh Settings, so they stay the same when s already holds chosen
    // values.
    const Settings defaults;
    return {
        {"server", "--server", "the maker's web server: https://host[:port] (http:// for a local one)",
         defaults.server, Form::TEXT, true, [&s](const std::string& v) { return applyAddress(s.server, v); }},
        {"graph", "--graph", "the social network's graph endpoint: http[s]://host[:port]", defaults.graph,
         Form::TEXT, true, [&s](const std::string& v) { return applyAddress(s.graph, v); }},
        {"facebookAppId", "--facebook-app-id", "the Facebook application id (15 digits)",
         defaults.facebookAppId, Form::TEXT, true,
         [&s](const std::string& v) {
             return applyDigitsOrPlaceholder(s.facebookAppId, v, 15, Settings::FACEBOOK_APP_ID_PLACEHOLDER);
         }},
        {"pushAppId", "--push-app-id", "the push service's application id (a 36-character UUID)",
         defaults.pushAppId, Form::TEXT, true,
         [&s](const std::string& v) -> std::string {
             // The placeholder is let through before the UUID test, the same exception that
             // applyDigitsOrPlaceholder() makes for the two numeric ids.
             if (v != Settings::PUSH_APP_ID_PLACEHOLDER && !isUuid(v)) {
                 return "must be a UUID of 36 characters: hexadecimal digits in groups of 8-4-4-4-12";
             }
             s.pushAppId = v;
             return "";
         }},
        {"pushSenderNumber", "--push-sender", "the push service's sender number (13 digits)",
         defaults.pushSenderNumber, Form::TEXT, true,
         [&s](const std::string& v) {
             return applyDigitsOrPlaceholder(s.pushSenderNumber, v, 13, Settings::PUSH_SENDER_PLACEHOLDER);
         }},
        {"store", "--store", "the store file",
         "$XDG_DATA_HOME/tornevik/tornevik.db, else ~/.local/share/tornevik/tornevik.db", Form::TEXT, true,
         [&s](const std::string& v) { return applyText(s.storePath, v, "must be a file path"); }},
        {"social", "--social", "the social-network extension: none or scripted", "none", Form::TEXT, true,
         [&s](const std::string& v) { return applyExtension(s.social, v); }},
        {"push", "--push", "the push extension: none or scripted", "none", Form::TEXT, true,
         [&s](const std::string& v) { return applyExtension(s.push, v); }},
        {"sensor", "--sensor", "the accelerometer: " + AccelerometerFactory::choices(), defaults.sensor,
         Form::TEXT, true, [&s](const std::string& v) { return applySensor(s, v); }},
        {"iioRoot", "--iio-root", "the folder of the Linux IIO devices", defaults.iioRoot, Form::TEXT, false,
         [&s](const std::string& v) { return applyFolder(s.iioRoot, v); }},
        {"phone", "--phone", "the phone's phyphox remote-access address: http://HOST:PORT", "", Form::TEXT,
         true, [&s](const std::string& v) { return applyPhone(s, v); }},
        {"window", "--window", "the window size WIDTHxHEIGHT (else the size it had when last closed)",
         "at first 80 % of the screen's height", Form::TEXT, true,
         [&s](const std::string& v) { return applyWindow(s, v); }},
        {"renderer", "--renderer",
         "how the window is drawn: auto (software where OpenGL has no GPU), software or "
         "accelerated (meant for a GPU)",
         "auto", Form::TEXT, true,
         [&s](const std::string& v) {
             // The accepted names and the problem text are written separately, so a new renderer
             // needs a change in both, and in the help text above.
             return applyChoice(s.renderer, v,
                                {{"auto", Settings::Renderer::AUTO},
                                 {"software", Settings::Renderer::SOFTWARE},
                                 {"accelerated", Settings::Renderer::ACCELERATED}},
                                "must be auto, software or accelerated");
         }},
        {"scaling", "--scaling",
         "how the design area fills the window: letterbox (proportions kept, bars around) or stretch",
         "letterbox", Form::TEXT, true,
         [&s](const std::string& v) {
             return applyChoice(
                 s.scaling, v,
                 {{"stretch", Settings::Scaling::STRETCH}, {"letterbox", Settings::Scaling::LETTERBOX}},
                 "must be stretch or letterbox");
         }},
        {"screen", "--screen",
         "phone (full screen, no decorations), desktop (a window) or auto (phone on a small portrait "
         "display)",
         "auto", Form::TEXT, true,
         [&s](const std::string& v) {
             return applyChoice(s.screen, v,
                                {{"auto", Settings::Screen::AUTO},
                                 {"phone", Settings::Screen::PHONE},
                                 {"desktop", Settings::Screen::DESKTOP}},
                                "must be auto, phone or desktop");
         }},
        {"debug", "--debug,!--no-debug", "debugging on (or off)", "", Form::SWITCH, true,
         [&s](const std::string& v) { return applyBoolean(s.debug, v); }},
        {"", "--headless", "run without a window, on virtual time", "", Form::SWITCH, true,
         [&s](const std::string& v) { return applyBoolean(s.headless, v); }},
        {"", "--shots", "write screenshots into this folder", "", Form::TEXT, false,
         [&s](const std::string& v) { return applyText(s.shotsDir, v, "must name a folder"); }},
    };
}

}  // namespace platform
