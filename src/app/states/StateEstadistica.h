#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/states/ScreenParts.h"
#include "app/utils/FittedText.h"
#include "app/utils/storage/ReporteEntry.h"
#include "framework/core/Q3VX_AbstractState.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "platform/display/Clip.h"
#include "platform/display/DisplayContainer.h"
#include "platform/display/TextField.h"

// A line chart of one series from the store, on A_DetalleEstadisticas: the repetitions of the last
// seven days (StateEstadisticaRepeticiones) or the last weigh-ins (StateEstadisticaPeso). Both are
// this class with the Serie that tells them apart; the chart is drawn once, in create(), and
// "volver" leads back to the statistics menu. The weight chart's "AÑADIR PESO" files a weigh-in
// at any time (as the monthly one: the current weight and a weigh-in of today, then the
// achievement check) and shows the chart afresh; a text that reads as no number stores nothing
// and says so in tfNota.
//
// Geometry comes from the chart frame mcContainer, whose origin is value 0 on the baseline: column
// i is at the x of mcReg(i), and the largest value of the series at the y of mcY1 (the other
// marks mcY2 to mcY5 stand at 84, 68, 52 and 36 % of its height, where the value labels
// tfValue2 to tfValue5 say so). The line and one A_PuntoRef per value go on a drawing layer at the
// position of mcContainer, above the artwork; values are read as 32-bit integers (a sum beyond
// that range is taken as its limit).
//
// A series whose largest and smallest values are both 0 (no repetitions in the week, weigh-ins
// of 0) draws nothing and leaves the value labels as the artwork writes them. Without any entry
// (no weigh-in at all) there is no point either, but the value labels read 0.
class StateEstadistica : public Q3VX_AbstractState {
public:
    static constexpr int COLUMNS = 7;
    static constexpr int VALUE_LABELS = 5;
    static constexpr double LINE_THICKNESS = 3;
    static constexpr std::uint32_t LINE_COLOR = 0xCEDE00;
    // The share of the largest value each value label shows, from the top down.
    static constexpr std::array<double, VALUE_LABELS> VALUE_SHARES = {1, 0.84, 0.68, 0.52, 0.36};
    static constexpr const char* MARKER_SYMBOL = "A_PuntoRef";
    // Names of the drawing layer and of the markers on it ("punto1" is column 1), for the driver.
    static constexpr const char* BARS_NAME = "bars";
    static constexpr const char* MARKER_PREFIX = "punto";

    // What sets one chart apart from the other.
    struct Serie {
        // The entries, in column order (at most COLUMNS).
        std::vector<ReporteEntry> (*entries)();
        // Written into the column labels before the entries are looked at; nullptr for none.
        const std::array<const char*, COLUMNS>* fixedLabels;
        // The label of the column of an entry, from its date text.
        std::string (*columnLabel)(const std::string& date);
        // The chart offers "AÑADIR PESO" (btnAnadirPeso): a weigh-in of today, typed into the text
        // dialog; otherwise the button is hidden.
        bool addsWeighIn = false;
    };
    static constexpr const char* BAD_PESO = "PESO NO VÁLIDO: NO SE HA GUARDADO NADA";

    void update() override;

    void destroy() override;

    // For tests and the scenario driver.
    const std::shared_ptr<platform::Clip>& artwork() const { return _parts.artwork(); }
    const std::shared_ptr<platform::DisplayContainer>& bars() const { return _bars; }
    const std::vector<std::shared_ptr<Q3VX_GenericButton>>& buttons() const { return _parts.buttons(); }

protected:
    StateEstadistica(std::shared_ptr<Q3VX_AbstractStateParameters> params, const Serie& serie);

    void create() override;
    // Draws the chart of the series into a new drawing layer on the artwork.
    void crearGrafico();

private:
    void findChildren(const std::shared_ptr<platform::Clip>& artwork);
    void onButton(const std::string& kind, Q3VX_GenericButton* button);
    void saveWeighIn();
    void writeValueLabels(std::int32_t largest);
    static void write(const std::shared_ptr<platform::TextField>& field, const std::string& text);
    static std::int32_t valueOf(const ReporteEntry& entry);

    const Serie& _serie;
    ScreenParts _parts;
    // The chart frame and its parts; a part the artwork lacks stays empty (a missing mark reads as
    // position 0, a missing label is not written).
    std::shared_ptr<platform::DisplayContainer> _mcContainer;
    std::shared_ptr<platform::TextField> _tfType;
    std::shared_ptr<platform::TextField> _tfTime;
    std::shared_ptr<platform::DisplayObject> _mcY1;
    // Scale values of many digits are drawn smaller rather than cut off.
    std::array<FittedText, VALUE_LABELS> _tfValue;
    std::array<std::shared_ptr<platform::DisplayObject>, COLUMNS> _mcReg;
    std::array<std::shared_ptr<platform::TextField>, COLUMNS> _tfFecha;
    std::shared_ptr<platform::DisplayContainer> _bars;
    std::shared_ptr<Q3VX_GenericButton> _btnVolver;
    std::shared_ptr<Q3VX_GenericButton> _btnAnadirPeso;
    std::shared_ptr<platform::TextField> _tfNota;
    // The weight typed for "AÑADIR PESO", while its dialog is open.
    std::shared_ptr<platform::TextField> _pesoNuevo;
    bool _asking = false;
};
