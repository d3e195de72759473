#pragma once

#include <memory>
#include <utility>

#include "app/logros/AbstractLogro.h"
#include "app/logros/LogrosReglas.h"
#include "app/utils/storage/LocalStorage.h"

// Achievement 6, "300 DIAS DE USO": the intro screen started 300 times or more (its days of use).
class Logro6 final : public AbstractLogro {
public:
    static constexpr std::int32_t NUMERO = 6;

    explicit Logro6(std::shared_ptr<platform::Clip> clip) : AbstractLogro(NUMERO, std::move(clip)) {
        build();
    }

    void checkLogro() override { decide(LogrosReglas::cumple(NUMERO, LocalStorage::getInstance())); }
};
