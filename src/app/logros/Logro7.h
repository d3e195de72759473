/*
 * Gives item 7 its look from the stored routine count, read afresh at each checkLogro() call: 49
 * is locked, 50 unlocked, whatever flag the checker has saved.
 */
#pragma once

#include <memory>
#include <utility>

#include "app/logros/AbstractLogro.h"
#include "app/logros/LogrosReglas.h"
#include "app/utils/storage/LocalStorage.h"

// Achievement 7, "50 REPETICIONES DE RUTINAS": 50 routine screens started or more.
class Logro7 final : public AbstractLogro {
public:
    static constexpr std::int32_t NUMERO = 7;

    explicit Logro7(std::shared_ptr<platform::Clip> clip) : AbstractLogro(NUMERO, std::move(clip)) {
        build();
    }

    void checkLogro() override { decide(LogrosReglas::cumple(NUMERO, LocalStorage::getInstance())); }
};
