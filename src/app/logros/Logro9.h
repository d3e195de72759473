/*
 * Gives item 9 its look from the routine count, with NUMERO serving both as the base class's
 * achievement number and as the rule that checkLogro() asks for.
 */
#pragma once

#include <memory>
#include <utility>

#include "app/logros/AbstractLogro.h"
#include "app/logros/LogrosReglas.h"
#include "app/utils/storage/LocalStorage.h"

// Achievement 9, "1000 REPETICIONES DE RUTINAS": 1000 routine screens started or more.
class Logro9 final : public AbstractLogro {
public:
    static constexpr std::int32_t NUMERO = 9;

    explicit Logro9(std::shared_ptr<platform::Clip> clip) : AbstractLogro(NUMERO, std::move(clip)) {
        build();
    }

    void checkLogro() override { decide(LogrosReglas::cumple(NUMERO, LocalStorage::getInstance())); }
};
