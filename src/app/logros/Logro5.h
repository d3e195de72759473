#pragma once

#include <memory>
#include <utility>

#include "app/logros/AbstractLogro.h"
#include "app/logros/LogrosReglas.h"
#include "app/utils/storage/LocalStorage.h"

// Achievement 5, "150 DIAS DE USO": the intro screen started 150 times or more (its days of use).
class Logro5 final : public AbstractLogro {
public:
    static constexpr std::int32_t NUMERO = 5;

    explicit Logro5(std::shared_ptr<platform::Clip> clip) : AbstractLogro(NUMERO, std::move(clip)) {
        build();
    }

    void checkLogro() override { decide(LogrosReglas::cumple(NUMERO, LocalStorage::getInstance())); }
};
