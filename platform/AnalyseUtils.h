#pragma once

#include "engine/Scene.h"

#include <string_view>

namespace mivo {

/// Starts the usage analytics and wraps their calls. The component sits on the start-up scene;
/// when it starts it asks the device bridge for the sign string ("mark|app key|channel") and,
/// unless that is empty, starts the analytics service with its app key and channel. Every
/// operation forwards at once: no queue, batch or retry here. Before the service started, the
/// service ignores what it is sent.
class AnalyseUtils : public eng::Component {
public:
    void Start() override;

    /// Starts the analytics service from a sign string; an empty one starts nothing. A
    /// missing field counts as empty.
    static void StartWithSign(std::string_view sign);

    /// Event `eve` with the single label `desc`.
    static void Event(std::string_view eve, std::string_view desc);
    /// Event `eve` with the attributes "Time" = `desc` and "Score" = `desc2`.
    static void Event(std::string_view eve, std::string_view desc, std::string_view desc2);
    /// Event `eve` with the attributes "Score", "BestScore", "coin" and "model".
    static void CloseWndEvent(std::string_view eve, int score, int best, int coin, std::string_view model);
    /// Unless `str` is empty: event "StartGame" with the attribute "Model" = `str`.
    static void StartModel(std::string_view str);
    /// Level start, finish and fail, with the level number as text (`name` is not sent).
    static void StartLevel(int lv);
    static void FinishLevel(int lv);
    static void FailLevel(std::string_view name, int lv);
    /// `amount` of `item` used at `price` each.
    static void Use(std::string_view item, int amount, double price);
};

} // namespace mivo
