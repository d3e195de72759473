#pragma once

#include <string>

#include <nlohmann/json.hpp>

// The registration record: the weight given at registration, the e-mail and the date text of
// registration. Stored as a JSON object {"peso": .., "email": "..", "fecha": ".."}.
class BasicData {
public:
    BasicData() = default;
    BasicData(double peso, std::string email, std::string fecha)
        : peso(peso), email(std::move(email)), fecha(std::move(fecha)) {}

    nlohmann::json toJson() const;
    // Reads the fields by name; a missing or mistyped field keeps its default (0 or "").
    static BasicData fromJson(const nlohmann::json& value);

    double peso = 0;
    std::string email;
    std::string fecha;
};
