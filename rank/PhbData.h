#pragma once

#include "engine/Lifetime.h"
#include "rank/PhbTypes.h"
#include "sdk/GameServices.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mivo {

using PhbEntries = std::vector<std::unique_ptr<IPhbUserData>>;
/// Hears a page: its period, the player's own entry (null before the first load) and the
/// entries best first. Returning true keeps it listening to later loads.
using PhbListener = std::function<bool(PHB_TIME_SPAN span, IPhbUserData* own, const PhbEntries& entries)>;

/// A page of a leaderboard as the leaderboard code keeps it.
class IPhbData {
public:
    virtual ~IPhbData() = default;
    virtual PHB_START StartType_() const = 0;
    virtual PHB_TIME_SPAN TimeSpanType_() const = 0;
    /// The player's own entry; null until a page came.
    virtual IPhbUserData* MyData_() const = 0;
    virtual const PhbEntries& Datas_() const = 0;
};

/// One page of one leaderboard, refreshed every MaxTime_ while the page refresh is on.
class PhbData : public IPhbData {
public:
    /// Milliseconds between two refreshes.
    static constexpr int MaxTime_ = 60000;

    PhbData(std::string phbId, PHB_START start, PHB_TIME_SPAN span);

    PHB_START StartType_() const override { return startType_; }
    PHB_TIME_SPAN TimeSpanType_() const override { return timeSpanType_; }
    IPhbUserData* MyData_() const override { return myData_.get(); }
    const PhbEntries& Datas_() const override { return datas_; }

    /// Tells `callback` the page as it is now, and keeps it for later loads when it asks to.
    void GetData(PhbListener callback);
    /// Loads the page.
    virtual void RequestData() = 0;

    /// The kept listener, if any.
    PhbListener Cb_;
    /// The leaderboard identifier.
    std::string PHBID_;
    /// Milliseconds until the next refresh.
    int Time_ = 0;

protected:
    /// A load completed: tells the kept listener, which stops listening when it says so.
    void CallBackData();

    std::unique_ptr<IPhbUserData> myData_;
    PhbEntries datas_;

private:
    PHB_START startType_;
    PHB_TIME_SPAN timeSpanType_;
};

/// A page loaded from the game services through the user service, with the players' names and
/// pictures.
class GameServicesPhbData final : public PhbData {
public:
    using PhbData::PhbData;

    /// Only while the player is signed in. An invalid page is logged and leaves the entries as
    /// they were.
    void RequestData() override;

    /// The players of the current page, the player first.
    std::vector<std::string> UserIds_;

private:
    void OnScores(const sdk::ScorePage& page);
    void OnProfiles(const std::optional<std::vector<sdk::UserProfile>>& profiles);
    IPhbUserData* Entry(const std::string& userId) const;

    eng::Lifetime life_;
};

/// A page of the social SDK's leaderboard; the social SDK is not part of this app, so it loads
/// nothing, and nothing creates it.
class SocialPhbData final : public PhbData {
public:
    using PhbData::PhbData;
    void RequestData() override;
};

} // namespace mivo
