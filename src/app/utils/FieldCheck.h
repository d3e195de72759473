#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The reasons the text dialog gives for a text it will not save, in the app's words. Each maker
// returns a check that tells why `text` cannot be saved, or "" when it can; the dialog shows the
// reason and stores nothing.
class FieldCheck {
public:
    using Check = std::function<std::string(const std::string& text)>;

    static constexpr const char* NO_NUMBER = "ESCRIBE UN NÚMERO";
    static constexpr const char* NO_WEIGHT = "ESCRIBE UN PESO, COMO 72,5";
    static constexpr const char* NO_EMAIL = "ESCRIBE TU CORREO, COMO ana@ejemplo.com";
    static constexpr const char* NO_ADDRESS = "ESCRIBE LA DIRECCIÓN QUE MUESTRA PHYPHOX";
    static constexpr const char* NOT_HTTP = "LA DIRECCIÓN DEBE EMPEZAR POR http://";
    static constexpr const char* WITH_PATH = "SIN RUTA: SOLO IP Y PUERTO, COMO 192.168.1.20:8080";
    static constexpr const char* BAD_ADDRESS =
        "DIRECCIÓN NO VÁLIDA: ESCRIBE IP Y PUERTO, COMO 192.168.1.20:8080";

    // Digits only (spaces around allowed, "0012" is 12), from `min` to `max`: "ENTRE 1 Y 9999".
    static Check wholeNumber(std::int32_t min, std::int32_t max);
    // A number as NumberText reads it ("72,5", "72.5").
    static Check weight();
    // The registration's rule: an "@" and a "." somewhere.
    static Check email();
    // A phone's phyphox address, as typed: HOST or HOST:PORT, "http://" in front or not, no path.
    static Check phoneAddress();
};
