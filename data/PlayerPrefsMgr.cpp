/*
 * Keeps preferences in typed in-memory maps and passes changes on to the persistent store in
 * batches. A read fills the map on first access; a write changes the map entry and puts a pointer
 * to it in a pool. The frame countdown, a pause or destruction then flushes the pools, which are
 * emptied only once the store has accepted the batch. Each value type has its own map and pool, so
 * a key must be read with the type it was written with.
 */
#include "data/PlayerPrefsMgr.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>

namespace mivo {

namespace {

// Said once per run, not once per frame.
bool reportedMissingStore = false;

} // namespace

// Common path of the three setters. The pool holds a pointer, not a value, so a key set to 1, 2
// and 3 between flushes is written once, as 3.
template <class Entry, class Value>
void PlayerPrefsMgr::Set(CacheMap<Entry>& cache, std::vector<Entry*>& pool, std::string_view key,
                         Value&& value, bool rightNow) {
    // With the countdown at zero, the next frame of positive length takes it below zero and so
    // triggers the flush.
    if (rightNow)
        time = 0;
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(std::string(key), Entry{std::string(key), {}}).first;
    it->second.value = std::forward<Value>(value);
    Entry* entry = &it->second;
    // A linear search keeps the pool free of duplicates; its cost grows with the number of keys
    // waiting, not with the size of the cache.
    if (std::find(pool.begin(), pool.end(), entry) == pool.end())
        pool.push_back(entry);
}

int PlayerPrefsMgr::GetInt(std::string_view key, int defultInt) {
    if (auto it = CacheInt_.find(key); it != CacheInt_.end())
        return it->second.value;
    int value = defultInt;
    if (const eng::KeyValueStore* store = eng::KeyValueStore::Current())
        value = store->GetInt(key).value_or(defultInt);
    // The fallback is cached as well, so the first call decides: for a key the store lacks, asking
    // with fallback 5 and later with 7 returns 5 both times. The entry does not enter the pool, so
    // reading causes no write.
    CacheInt_.emplace(std::string(key), DataKeyInt{std::string(key), value});
    return value;
}

std::string PlayerPrefsMgr::GetString(std::string_view key) {
    if (auto it = CacheString_.find(key); it != CacheString_.end())
        return it->second.value;
    std::string value;
    if (const eng::KeyValueStore* store = eng::KeyValueStore::Current())
        value = store->GetString(key).value_or(std::string());
    CacheString_.emplace(std::string(key), DataKeyString{std::string(key), value});
    return value;
}

float PlayerPrefsMgr::GetFloat(std::string_view key, float defultFloat) {
    if (auto it = CacheFloat_.find(key); it != CacheFloat_.end())
        return it->second.value;
    float value = defultFloat;
    if (const eng::KeyValueStore* store = eng::KeyValueStore::Current())
        value = store->GetFloat(key).value_or(defultFloat);
    CacheFloat_.emplace(std::string(key), DataKeyFloat{std::string(key), value});
    return value;
}

void PlayerPrefsMgr::SetInt(std::string_view key, int value, bool RightNowChange_) {
    Set(CacheInt_, PoolKeyInt_, key, value, RightNowChange_);
}

void PlayerPrefsMgr::SetString(std::string_view key, std::string_view value, bool RightNowChange_) {
    Set(CacheString_, PoolKeyString_, key, std::string(value), RightNowChange_);
}

void PlayerPrefsMgr::SetFloat(std::string_view key, float value, bool RightNowChange_) {
    Set(CacheFloat_, PoolKeyFloat_, key, value, RightNowChange_);
}

// With nothing pending this succeeds without looking for a store.
bool PlayerPrefsMgr::Flush() {
    if (PoolKeyInt_.empty() && PoolKeyString_.empty() && PoolKeyFloat_.empty())
        return true;
    eng::KeyValueStore* store = eng::KeyValueStore::Current();
    if (!store) {
        if (!reportedMissingStore)
            eng::LogWarning(
                fmt::format("{} changed values wait for the persistent store to open", PendingCount()));
        reportedMissingStore = true;
        return false;
    }
    // Copies the values as they are now; the pools stay intact until the store has taken the
    // batch.
    std::vector<std::pair<std::string, eng::StoreValue>> batch;
    batch.reserve(PendingCount());
    for (const DataKeyInt* e : PoolKeyInt_)
        batch.emplace_back(e->key, e->value);
    for (const DataKeyString* e : PoolKeyString_)
        batch.emplace_back(e->key, e->value);
    for (const DataKeyFloat* e : PoolKeyFloat_)
        batch.emplace_back(e->key, e->value);
    // A failed batch (logged by the store) stays pending: the next period tries again.
    if (!store->SetMany(batch))
        return false;
    PoolKeyInt_.clear();
    PoolKeyString_.clear();
    PoolKeyFloat_.clear();
    return true;
}

std::size_t PlayerPrefsMgr::PendingCount() {
    return PoolKeyInt_.size() + PoolKeyString_.size() + PoolKeyFloat_.size();
}

void PlayerPrefsMgr::ResetCache() {
    // The pools go first because they point into the caches; clearing only the caches would leave
    // dangling pointers for the next flush.
    PoolKeyInt_.clear();
    PoolKeyString_.clear();
    PoolKeyFloat_.clear();
    CacheInt_.clear();
    CacheString_.clear();
    CacheFloat_.clear();
    time = MaxUpdate;
    reportedMissingStore = false;
}

void PlayerPrefsMgr::Update() {
    time -= eng::Time::deltaTime();
    if (time >= 0)
        return;
    // Restarts a full period instead of carrying the overshoot over, so one frame of three seconds
    // causes one flush, not three. A failed flush also waits a full period.
    time = MaxUpdate;
    Flush();
}

void PlayerPrefsMgr::OnApplicationPause(bool paused) {
    if (!paused)
        return;
    // Comes before the sync so that the sync covers the values written here.
    Flush();
    // Nobody watches frames while the app is paused: a good moment for the slow disk sync.
    if (eng::KeyValueStore* store = eng::KeyValueStore::Current())
        store->Checkpoint();
}

void PlayerPrefsMgr::OnDestroy() {
    Flush();
}

} // namespace mivo
