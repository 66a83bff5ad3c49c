/*
 * Counts a remaining time down by one tick and rewrites the label only when the value has moved at
 * least a second from the one last written. Between calls it keeps just that value and the hour
 * format, so the caller holds the running time.
 */
#include "data/TimeUI.h"

#include "toolkit/Element.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace mivo {

namespace {

constexpr int Hour = 3600000;

// Two digits when below ten, otherwise the number as it is.
std::string Padded(int value) {
    char text[16];
    std::snprintf(text, sizeof text, value < 10 ? "0%d" : "%d", value);
    return text;
}

} // namespace

int TimeUI::OnUpdate(tk::Element* ui, int startTime, int tick) {
    if (!NeedShowHour_)
        NeedShowHour_ = startTime > Hour;
    // Subtracting in 64 bits keeps an extreme start or tick from overflowing int.
    const int remaining =
        static_cast<int>(std::clamp<long long>(static_cast<long long>(startTime) - tick, INT_MIN, INT_MAX));
    const int shown = remaining < 0 ? 0 : remaining;
    if (std::llabs(static_cast<long long>(PreTime_) - remaining) < 1000)
        return shown;
    PreTime_ = remaining;

    std::string text;
    if (remaining <= 0) {
        text = NeedShowHour_ ? "00:00:00" : "00:00";
    } else {
        const int minutes = remaining / 60000;
        const int seconds = (remaining / 1000) % 60;
        // With 3661000 ms left, minutes is 61 and the text "01:01:01"; without the latch, 3600000
        // ms reads "60:00".
        if (NeedShowHour_) {
            const int hours = minutes / 60;
            text = (remaining < 10 * Hour ? "0" + std::to_string(hours) : std::to_string(hours)) + ":" +
                   Padded(minutes % 60) + ":" + Padded(seconds);
        } else {
            text = (remaining < 600000 ? "0" + std::to_string(minutes) : std::to_string(minutes)) + ":" +
                   Padded(seconds);
        }
    }
    if (ui != nullptr)
        ui->SetText(std::move(text));
    return shown;
}

} // namespace mivo
