#pragma once

#include "engine/Scene.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace mivo {

/// A cached integer value of the persistent store.
struct DataKeyInt {
    std::string key;
    int value = 0;
};

/// A cached float value of the persistent store.
struct DataKeyFloat {
    std::string key;
    float value = 0;
};

/// A cached string value of the persistent store.
struct DataKeyString {
    std::string key;
    std::string value;
};

/// The write-behind cache in front of the persistent store: reads are served from memory after
/// the first access, writes go to memory at once and reach the store about once a second, all
/// changed keys in one transaction. The component (on the scene object "main") drives the
/// flush from its per-frame update; all data is static and shared by the whole app.
class PlayerPrefsMgr : public eng::Component {
public:
    /// The flush period in seconds of scaled frame time.
    static constexpr float MaxUpdate = 1.0f;

    /// The cached value, or on first access the store's value with `defultInt` as fallback
    /// (cached too, but never written back by a read).
    static int GetInt(std::string_view key, int defultInt = 0);
    /// The same for strings; a missing key reads as the empty string.
    static std::string GetString(std::string_view key);
    /// The same for floats.
    static float GetFloat(std::string_view key, float defultFloat = 0);
    /// Changes the cached value and marks it for the next flush; `RightNowChange_` makes the
    /// very next frame flush.
    static void SetInt(std::string_view key, int value, bool RightNowChange_ = false);
    static void SetString(std::string_view key, std::string_view value, bool RightNowChange_ = false);
    static void SetFloat(std::string_view key, float value, bool RightNowChange_ = false);

    /// Writes every changed value to the store now, in one transaction. When there is no store,
    /// or the write fails, the changes stay pending for the next flush. Returns whether
    /// nothing is left pending.
    static bool Flush();
    /// Number of keys changed since the last flush.
    static std::size_t PendingCount();
    /// Forgets the cache and pending changes and restarts the flush period (a new store, tests).
    static void ResetCache();

    /// Counts the frame time down and flushes when a period has passed.
    void Update() override;
    /// Quitting or being paused (a minimised app may be killed) flushes at once, so changes
    /// of the last second are not lost.
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    template <class Entry> using CacheMap = std::map<std::string, Entry, std::less<>>;
    template <class Entry, class Value>
    static void Set(CacheMap<Entry>& cache, std::vector<Entry*>& pool, std::string_view key, Value&& value,
                    bool rightNow);

    // The pools hold the entries changed since the last flush, in first-change order and each
    // once; they point into the caches, whose nodes never move and are never erased.
    static inline CacheMap<DataKeyInt> CacheInt_;
    static inline CacheMap<DataKeyString> CacheString_;
    static inline CacheMap<DataKeyFloat> CacheFloat_;
    static inline std::vector<DataKeyInt*> PoolKeyInt_;
    static inline std::vector<DataKeyString*> PoolKeyString_;
    static inline std::vector<DataKeyFloat*> PoolKeyFloat_;
    /// Seconds until the next flush.
    static inline float time = MaxUpdate;
};

} // namespace mivo
