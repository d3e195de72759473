#pragma once

// Ids and child names shared by the parts of the console window.
class Q3VX_ConsoleGenericConstants {
public:
    static constexpr const char* UP_ID = "up";
    static constexpr const char* DOWN_ID = "down";
    static constexpr const char* MIDDLE_ID = "middle";
    static constexpr const char* SHOW = "Show";
    static constexpr const char* HIDE = "Hide";
    static constexpr const char* MSG_TEXT = "tfText";
    static constexpr const char* TF_VAR = "tfTextVars";
};
