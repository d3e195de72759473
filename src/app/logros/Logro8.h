/*
 * Gives item 8 its look from the same routine count as items 7 and 9: a count of 60 unlocks item 7
 * while this one stays locked until 100.
 */
#pragma once

#include <memory>
#include <utility>

#include "app/logros/AbstractLogro.h"
#include "app/logros/LogrosReglas.h"
#include "app/utils/storage/LocalStorage.h"

// Achievement 8, "100 REPETICIONES DE RUTINAS": 100 routine screens started or more.
class Logro8 final : public AbstractLogro {
public:
    static constexpr std::int32_t NUMERO = 8;

    explicit Logro8(std::shared_ptr<platform::Clip> clip) : AbstractLogro(NUMERO, std::move(clip)) {
        build();
    }

    void checkLogro() override { decide(LogrosReglas::cumple(NUMERO, LocalStorage::getInstance())); }
};
