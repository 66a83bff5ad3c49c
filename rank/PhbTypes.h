#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {
class Texture;
}

namespace mivo {

/// Which page of a leaderboard to load: from the top, or around the player.
enum class PHB_START : std::int32_t { TopScores = 1, PlayerCentered = 2 };
/// Which period a leaderboard page ranks.
enum class PHB_TIME_SPAN : std::int32_t { Daily = 1, Weekly = 2, AllTime = 3 };

/// One entry of a leaderboard page as the leaderboard code keeps it.
class IPhbUserData {
public:
    virtual ~IPhbUserData() = default;
    virtual const std::string& UserID_() const = 0;
    virtual const std::string& Name_() const = 0;
    virtual const std::shared_ptr<const eng::Texture>& Icon_() const = 0;
    virtual int Rank_() const = 0;
    virtual std::int64_t Score_() const = 0;
    /// Sets identifier, rank and score.
    virtual void SetBaseInfo(std::string userID, int rank, std::int64_t value) = 0;
    /// Sets name and picture.
    virtual void SetNameIcon(std::string name, std::shared_ptr<const eng::Texture> tex) = 0;
};

/// The leaderboard entry of this app.
class BigDataPhbUser final : public IPhbUserData {
public:
    const std::string& UserID_() const override { return userID_; }
    const std::string& Name_() const override { return name_; }
    const std::shared_ptr<const eng::Texture>& Icon_() const override { return icon_; }
    int Rank_() const override { return rank_; }
    std::int64_t Score_() const override { return score_; }
    void SetBaseInfo(std::string userID, int rank, std::int64_t value) override {
        userID_ = std::move(userID);
        rank_ = rank;
        score_ = value;
    }
    void SetNameIcon(std::string name, std::shared_ptr<const eng::Texture> tex) override {
        name_ = std::move(name);
        icon_ = std::move(tex);
    }
    /// Clears identifier, name and picture.
    void Reset() {
        userID_.clear();
        name_.clear();
        icon_.reset();
    }

    /// Kept for game modules that rank by a second figure; the leaderboard code never reads it.
    int BigScore_ = 0;

private:
    std::string userID_;
    std::string name_;
    std::shared_ptr<const eng::Texture> icon_;
    int rank_ = 0;
    std::int64_t score_ = 0;
};

} // namespace mivo
