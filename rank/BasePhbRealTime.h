#pragma once

#include "core/MsgRecords.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mivo {

/// The real-time rank's operations, each answering its neutral default: nothing, 0 or none.
class BasePhbRealTime {
public:
    virtual ~BasePhbRealTime() = default;

    virtual std::optional<std::string> GetMeCountry() { return std::nullopt; }
    virtual int GetTx() { return 0; }
    virtual std::optional<std::string> GetMeName() { return std::nullopt; }
    /// The place the player holds: right behind the next player to overtake.
    virtual std::int64_t GetRank() { return 0; }
    /// The score of the next player to overtake.
    virtual std::int64_t GetPreScore() { return 0; }
    /// The player's own rank on the loaded page.
    virtual std::int64_t GetMyRank() { return 0; }
    /// Loads the page above once everybody on the current one is overtaken.
    virtual void Refash() {}
    virtual void OnUpdate(int /*tick*/) {}
    /// Compares the running game's score with the players ahead.
    virtual void UpdateScore(int /*score*/) {}
    /// Starts over on the leaderboard `url`.
    virtual void BeginLoadScore(const std::string& /*url*/) {}
    virtual void UpdateScoreService(const std::string& /*v*/) {}
    virtual void RequestPreRank(int /*num*/, bool /*isGlobal*/, CallBackStrInt /*Cb_*/) {}
    virtual void RequestTop100(int /*num*/, bool /*isGlobal*/, CallBackStrInt /*Cb_*/) {}
    virtual void SetMeName(const std::string& /*value*/) {}
    virtual void SetSocialID(const std::string& /*value*/) {}
    virtual void SetTx(int /*value*/) {}
};

/// The real-time rank on the social SDK: nothing of its own yet, and nothing creates it.
class SocialPhbRealTime final : public BasePhbRealTime {};

} // namespace mivo
