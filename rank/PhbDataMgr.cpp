/*
 * Looks leaderboards up by identifier and passes listeners and scores to the group found, while
 * OnUpdate drives the timed reloads.
 */
#include "rank/PhbDataMgr.h"

#include <utility>

namespace mivo {

PhbDataMgr::PhbDataMgr(const std::vector<std::string>& leaderboardIds) {
    // A repeated identifier keeps the first group; the second one built is discarded.
    for (const std::string& id : leaderboardIds)
        PhbGroups_.try_emplace(id, std::make_unique<PhbDataGroup>(id));
}

void PhbDataMgr::GetData(const std::string& url, int index, PhbListener callback) {
    const auto group = PhbGroups_.find(url);
    if (group == PhbGroups_.end() || index < 0 || index >= static_cast<int>(group->second->Datas_.size()))
        return;
    group->second->Datas_[static_cast<std::size_t>(index)]->GetData(std::move(callback));
}

void PhbDataMgr::ReportScore(const std::string& url, std::int64_t num) {
    if (const auto group = PhbGroups_.find(url); group != PhbGroups_.end())
        group->second->ReportScore(num);
}

void PhbDataMgr::OnUpdate(int tick) {
    // While the refresh is off the countdowns stand still as well.
    if (CloseRequest_())
        return;
    for (auto& [id, group] : PhbGroups_)
        for (auto& page : group->Datas_) {
            page->Time_ -= tick;
            // Time_ starts at 0, so a first tick of 16 gives -16 and loads at once; the next load
            // follows after more than 60000.
            if (page->Time_ < 0) {
                page->RequestData();
                page->Time_ = PhbData::MaxTime_;
            }
        }
}

} // namespace mivo
