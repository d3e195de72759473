/*
 * Gives item 1 its look from the stored repetition total: build() runs checkLogro() once during
 * construction, so a total of 999 shows it locked and 1000 unlocked.
 */
#pragma once

#include <memory>
#include <utility>

#include "app/logros/AbstractLogro.h"
#include "app/logros/LogrosReglas.h"
#include "app/utils/storage/LocalStorage.h"

// Achievement 1, "1000 REPETICIONES": 1000 repetitions or more over all series.
class Logro1 final : public AbstractLogro {
public:
    static constexpr std::int32_t NUMERO = 1;

    explicit Logro1(std::shared_ptr<platform::Clip> clip) : AbstractLogro(NUMERO, std::move(clip)) {
        build();
    }

    void checkLogro() override { decide(LogrosReglas::cumple(NUMERO, LocalStorage::getInstance())); }
};
