#pragma once

#include "rank/PhbData.h"
#include "rank/PhbDataGroup.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mivo {

/// The leaderboards of the app, by identifier, with their page refresh (off in this app).
class PhbDataMgr {
public:
    explicit PhbDataMgr(const std::vector<std::string>& leaderboardIds);
    virtual ~PhbDataMgr() = default;

    /// Whether the page refresh is off; it is in this app.
    virtual bool CloseRequest_() const { return true; }

    /// Hands `callback` to page `index` (0 to 2) of the leaderboard `url`; nothing for others.
    void GetData(const std::string& url, int index, PhbListener callback);
    /// Reports a score to the leaderboard `url`; nothing for an identifier without a group.
    void ReportScore(const std::string& url, std::int64_t num);
    /// Counts every page's time down and loads the pages whose time ran out.
    void OnUpdate(int tick);

    std::map<std::string, std::unique_ptr<PhbDataGroup>, std::less<>> PhbGroups_;
};

} // namespace mivo
