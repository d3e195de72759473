/*
 * Each maker returns a self-contained check that goes from the broadest fault to the narrowest and
 * stops at the first, so the user sees one reason at a time.
 */
#include "app/utils/FieldCheck.h"

#include "app/utils/NumberText.h"
#include "platform/sensors/PhyphoxAccelerometer.h"

namespace {
constexpr const char* SCHEME = "http://";

// True for an empty text as well as for spaces only.
bool blank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}
}  // namespace

FieldCheck::Check FieldCheck::wholeNumber(std::int32_t min, std::int32_t max) {
    // The limits are captured by value because the check outlives this call.
    return [min, max](const std::string& text) -> std::string {
        if (blank(text))
            return NO_NUMBER;
        const auto first = text.find_first_not_of(' ');
        const auto last = text.find_last_not_of(' ');
        // 64 bits leave room for max + 1 and one more digit. With max 9999, "123456" is held at
        // 10000 and refused as out of range.
        std::int64_t value = 0;
        for (std::size_t i = first; i <= last; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return NO_NUMBER;
            // Past the largest allowed it stays there: any longer number is as far out of range.
            value = std::min<std::int64_t>(std::int64_t(max) + 1, value * 10 + (text[i] - '0'));
        }
        if (value < min || value > max)
            return "ENTRE " + std::to_string(min) + " Y " + std::to_string(max);
        return "";
    };
}

FieldCheck::Check FieldCheck::weight() {
    return [](const std::string& text) -> std::string {
        if (blank(text))
            return NO_NUMBER;
        return NumberText::read(text) ? "" : NO_WEIGHT;
    };
}

FieldCheck::Check FieldCheck::email() {
    return [](const std::string& text) -> std::string {
        // Neither order nor count matters: "a.b@c" passes.
        return text.find('@') != std::string::npos && text.find('.') != std::string::npos ? "" : NO_EMAIL;
    };
}

FieldCheck::Check FieldCheck::phoneAddress() {
    return [](const std::string& text) -> std::string {
        if (blank(text))
            return NO_ADDRESS;
        const std::size_t scheme = text.find("://");
        if (scheme != std::string::npos && text.rfind(SCHEME, 0) != 0)
            return NOT_HTTP;
        std::string rest = scheme == std::string::npos ? text : text.substr(scheme + 3);
        // One "/" at the end is no path: phyphox shows its address so.
        if (!rest.empty() && rest.back() == '/')
            rest.pop_back();
        if (rest.find_first_of("/?#@") != std::string::npos)
            return WITH_PATH;
        // The scheme is put back so that both ways of typing are checked alike; an empty answer
        // means the address is accepted.
        return platform::PhyphoxAccelerometer::checkAddress(SCHEME + rest).empty() ? "" : BAD_ADDRESS;
    };
}
