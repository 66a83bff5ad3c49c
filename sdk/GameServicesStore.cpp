/*
 * Turns reported scores and achievement progress into small JSON documents held as text, and reads
 * them back as rankings and lists. A reporting method reads the whole document for its key,
 * changes the parsed copy and writes it all back, so two such updates must not interleave or one
 * is lost. No parsed state is kept between calls; the text goes through Read and Write, which pick
 * the current key-value store or the in-memory map. House players are not stored: their names and
 * scores are computed from their index and the leaderboard's identifier, and Ranking merges them
 * with the stored players.
 */
#include "sdk/GameServicesStore.h"

#include "engine/Json.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <string_view>
#include <utility>

namespace sdk {

namespace {

// These strings are the storage format: a leaderboard's key is the prefix followed by its
// identifier, and Leaderboards gets the identifier back by cutting the prefix off. Changing one
// leaves the values saved under the old key unread.
constexpr std::string_view LeaderboardPrefix = "GameServices.Leaderboard.";
constexpr std::string_view AchievementsKey = "GameServices.Achievements";
constexpr std::string_view SignedOutKey = "GameServices.SignedOut";

// --- The house players -----------------------------------------------------------------------

constexpr std::array<std::string_view, 24> Syllables{"mo", "ki", "lu", "ta", "ne",  "ri", "po", "sa",
                                                     "yu", "mi", "ko", "na", "to",  "bi", "ra", "fu",
                                                     "ze", "la", "pi", "no", "chi", "ma", "ro", "su"};

// Scrambles the bits so that neighbouring inputs give unrelated outputs. Unsigned arithmetic
// wraps, so the result is the same on each run; other constants would rename the house players and
// change their scores.
std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// The 32-bit FNV-1a hash. The cast to unsigned char keeps bytes above 127 from being
// sign-extended, which would make the result depend on whether char is signed.
std::uint32_t Hash(std::string_view text) {
    std::uint32_t hash = 2166136261U;
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
    return hash;
}

// Identifiers count from 1 while indices count from 0: index 0 is "house-1" and index 99 is
// "house-100".
std::string HouseId(int index) {
    return "house-" + std::to_string(index + 1);
}

// The inverse of HouseId: "house-7" gives 6, while "house-", "house-0", "house-101" and "house-7a"
// give nothing.
std::optional<int> HouseIndex(std::string_view id) {
    if (!id.starts_with("house-"))
        return std::nullopt;
    int number = 0;
    for (const char c : id.substr(6)) {
        // The limit is tested before the next digit is added, so the number never passes 100 * 10
        // + 9 = 1009 and a long run of digits cannot overflow.
        if (c < '0' || c > '9' || number > GameServicesStore::HousePlayers)
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    if (number < 1 || number > GameServicesStore::HousePlayers)
        return std::nullopt;
    return number - 1;
}

// Two or three syllables, the first letter in capitals: "Kiluna", "Mopo".
std::string HouseName(int index) {
    std::uint32_t bits = Mix(static_cast<std::uint32_t>(index) * 2654435761U + 17U);
    const int count = 2 + static_cast<int>(bits % 2);
    std::string name;
    for (int i = 0; i < count; ++i) {
        bits = Mix(bits + static_cast<std::uint32_t>(i));
        name += Syllables[bits % Syllables.size()];
    }
    // Relies on every syllable starting with a lower-case ASCII letter.
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

// From about 25,000 for the best down to a few hundred for the last, different on every
// leaderboard, every player below the one before.
std::int64_t HouseScore(std::uint32_t board, int index) {
    // Neighbours cannot swap places: the factor below lies between 0.985 and 0.995, and the next
    // player's base is 4% lower, so at most 0.96 * 0.995 = 0.955 of this one. Subtracting the
    // index keeps the order strict even where truncation makes two scores equal. The first player
    // lands between 24625 and 24874, the last between 333 and 338.
    const double base = 25000.0 * std::pow(0.96, index);
    const double jitter = static_cast<double>(Mix(board ^ static_cast<std::uint32_t>(index)) % 1000) / 1000.0;
    return static_cast<std::int64_t>(base * (0.985 + 0.01 * jitter)) - index;
}

// --- Spans -----------------------------------------------------------------------------------

std::tm LocalTime(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// The local midnight starting the span that holds `now`: today, or this week's Monday.
std::int64_t SpanStart(ScoreSpan span, std::int64_t now) {
    std::tm tm = LocalTime(now);
    // tm_wday counts from Sunday as 0, so this is the number of days since Monday: 0 on Monday, 2
    // on Wednesday, 6 on Sunday. The day may drop to zero or below early in a month; mktime
    // carries it into the month before.
    if (span == ScoreSpan::Weekly)
        tm.tm_mday -= (tm.tm_wday + 6) % 7;
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    // Lets mktime work out whether summer time holds at that midnight. Keeping the flag of the
    // current moment would put the start an hour off on a day when the clocks change.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

const char* SpanKey(ScoreSpan span) {
    switch (span) {
    case ScoreSpan::Daily:
        return "day";
    case ScoreSpan::Weekly:
        return "week";
    case ScoreSpan::AllTime:
        break;
    }
    return "all";
}

// --- Stored values ---------------------------------------------------------------------------

eng::Json ReadJson(const std::string& text) {
    std::optional<eng::Json> json = eng::ParseJson(text);
    // Text that does not parse, or holds something other than an object, counts as an empty
    // object. The next report then starts afresh and overwrites it.
    return json && json->is_object() ? std::move(*json) : eng::Json::object();
}

// The most steps of an achievement counted: far beyond any real one, and within an int after
// one more increment.
constexpr std::int64_t MaxSteps = 1 << 30;

// Members read leniently: a missing member, one of another type or a number out of the type's
// range (converting it would be undefined) reads as nothing.
std::int64_t Number(const eng::Json& json, const char* key) {
    const auto it = json.find(key);
    return it != json.end() ? eng::JsonNumberAs<std::int64_t>(*it).value_or(0) : 0;
}

double Real(const eng::Json& json, const char* key) {
    const auto it = json.find(key);
    return it != json.end() ? eng::JsonNumberAs<double>(*it).value_or(0.0) : 0.0;
}

std::string Text(const eng::Json& json, const char* key) {
    const auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

GameServicesStore::GameServicesStore(Clock clock) : clock_(std::move(clock)) {}

std::int64_t GameServicesStore::Now() const {
    // An empty std::function throws when called, hence the test.
    const auto now = clock_ ? clock_() : std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
}

std::string GameServicesStore::Read(std::string_view key) const {
    // The store is looked up on each call, so one opened or closed meanwhile is noticed. A missing
    // key reads as empty text.
    if (eng::KeyValueStore* store = eng::KeyValueStore::Current())
        return store->GetString(key).value_or("");
    const auto it = memory_.find(key);
    return it != memory_.end() ? it->second : std::string();
}

void GameServicesStore::Write(std::string_view key, const std::string& text) {
    if (eng::KeyValueStore* store = eng::KeyValueStore::Current()) {
        // The store logs a failed write; the value then lives on only until the app ends.
        if (store->SetString(key, text))
            return;
    }
    memory_.insert_or_assign(std::string(key), text);
}

bool GameServicesStore::SignedOut() const {
    // A value never written is not "1", so a new player does not count as signed out.
    return Read(SignedOutKey) == "1";
}

void GameServicesStore::SetSignedOut(bool signedOut) {
    Write(SignedOutKey, signedOut ? "1" : "0");
}

void GameServicesStore::ReportScore(const std::string& leaderboardId, const std::string& userId,
                                    const std::string& userName, std::int64_t value) {
    const std::string key = std::string(LeaderboardPrefix) + leaderboardId;
    eng::Json board = ReadJson(Read(key));
    eng::Json& players = board["players"];
    if (!players.is_array())
        players = eng::Json::array();
    auto it = std::find_if(players.begin(), players.end(), [&](const eng::Json& player) {
        return player.is_object() && Text(player, "id") == userId;
    });
    if (it == players.end()) {
        // Appending may move the array's elements and invalidate iterators, so the iterator is
        // taken again from the new end.
        players.push_back(eng::Json{{"id", userId}});
        it = players.end() - 1;
    }
    eng::Json& player = *it;
    // Updated even when no score improves, so a changed name shows with the next report.
    player["name"] = userName;
    const std::int64_t now = Now();
    for (const ScoreSpan span : {ScoreSpan::Daily, ScoreSpan::Weekly, ScoreSpan::AllTime}) {
        eng::Json& best = player[SpanKey(span)];
        // Each best is stamped with the start of its span, and a different stamp means it has
        // expired. After 500 on Monday, a 300 on Tuesday replaces the daily best, whose stamp is
        // Monday's midnight, but leaves the weekly 500. All time uses the fixed stamp 0 and so
        // does not expire.
        const std::int64_t of = span == ScoreSpan::AllTime ? 0 : SpanStart(span, now);
        const bool current = best.is_object() && Number(best, "of") == of && best.contains("value");
        // An equal score does not replace the old one, which keeps its earlier time and with it
        // its place in a tie.
        if (!current || value > Number(best, "value"))
            best = eng::Json{{"value", value}, {"at", now}, {"of", of}};
    }
    Write(key, eng::DumpJson(board));
}

std::vector<RankedScore> GameServicesStore::Ranking(const std::string& leaderboardId, ScoreSpan span) const {
    std::vector<RankedScore> ranking;
    ranking.reserve(HousePlayers);
    const std::uint32_t board = Hash(leaderboardId);
    for (int i = 0; i < HousePlayers; ++i)
        ranking.push_back({HouseId(i), HouseName(i), HouseScore(board, i), 0});
    const std::int64_t of = span == ScoreSpan::AllTime ? 0 : SpanStart(span, Now());
    const eng::Json stored = ReadJson(Read(std::string(LeaderboardPrefix) + leaderboardId));
    if (const auto players = stored.find("players"); players != stored.end() && players->is_array()) {
        for (const eng::Json& player : *players) {
            if (!player.is_object() || Text(player, "id").empty())
                continue;
            const auto best = player.find(SpanKey(span));
            // Expired bests stay in storage until the player's next report, so they are filtered
            // out here by the same stamp.
            if (best == player.end() || !best->is_object() || Number(*best, "of") != of)
                continue;
            ranking.push_back(
                {Text(player, "id"), Text(player, "name"), Number(*best, "value"), Number(*best, "at")});
        }
    }
    // House players carry time 0 and so come before a local player with the same score. Scores
    // equal in value and time keep the order in which they were added.
    std::stable_sort(ranking.begin(), ranking.end(), [](const RankedScore& a, const RankedScore& b) {
        return a.value != b.value ? a.value > b.value : a.at < b.at;
    });
    return ranking;
}

std::vector<std::string> GameServicesStore::Leaderboards() const {
    std::vector<std::string> ids;
    if (eng::KeyValueStore* store = eng::KeyValueStore::Current()) {
        for (const std::string& key : store->Keys())
            if (key.starts_with(LeaderboardPrefix))
                ids.push_back(key.substr(LeaderboardPrefix.size()));
        return ids;
    }
    // The map is sorted by key, and as the prefix is the same for all of these, the identifiers
    // come out sorted too.
    for (const auto& [key, text] : memory_)
        if (key.starts_with(LeaderboardPrefix))
            ids.push_back(key.substr(LeaderboardPrefix.size()));
    return ids;
}

std::optional<std::string> GameServicesStore::UserName(const std::string& userId) const {
    // House names are computed, so they need no stored report.
    if (const std::optional<int> house = HouseIndex(userId))
        return HouseName(*house);
    for (const std::string& id : Leaderboards()) {
        const eng::Json stored = ReadJson(Read(std::string(LeaderboardPrefix) + id));
        const auto players = stored.find("players");
        if (players == stored.end() || !players->is_array())
            continue;
        for (const eng::Json& player : *players)
            if (player.is_object() && Text(player, "id") == userId)
                return Text(player, "name");
    }
    return std::nullopt;
}

void GameServicesStore::ReportProgress(const std::string& achievementId, double percent) {
    eng::Json all = ReadJson(Read(AchievementsKey));
    eng::Json& entry = all[achievementId];
    if (!entry.is_object())
        entry = eng::Json{{"percent", 0.0}, {"steps", 0}};
    // NaN needs its own test because std::clamp would return it unchanged. A report of 140 counts
    // as 100, and a later 60 leaves the stored 100 alone.
    const double clamped = std::clamp(std::isnan(percent) ? 0.0 : percent, 0.0, 100.0);
    entry["percent"] = std::max(Real(entry, "percent"), clamped);
    Write(AchievementsKey, eng::DumpJson(all));
}

void GameServicesStore::IncrementAchievement(const std::string& achievementId, int steps) {
    // Returns before the entry is created, so a call without steps does not add the achievement to
    // the list.
    if (steps <= 0)
        return;
    eng::Json all = ReadJson(Read(AchievementsKey));
    eng::Json& entry = all[achievementId];
    // A new achievement starts with both members. Steps and percent are separate: adding steps
    // leaves the percentage as it was.
    if (!entry.is_object())
        entry = eng::Json{{"percent", 0.0}, {"steps", 0}};
    // A stored count is outside input: clamped first, the sum cannot overflow.
    entry["steps"] = std::clamp<std::int64_t>(Number(entry, "steps"), 0, MaxSteps) + steps;
    Write(AchievementsKey, eng::DumpJson(all));
}

std::vector<AchievementProgress> GameServicesStore::Achievements() const {
    std::vector<AchievementProgress> list;
    const eng::Json all = ReadJson(Read(AchievementsKey));
    for (const auto& [id, entry] : all.items()) {
        if (!entry.is_object())
            continue;
        // The clamp comes before the cast, so a stored count too large for an int cannot be cut to
        // a wrong one.
        list.push_back({id, Real(entry, "percent"),
                        static_cast<int>(std::clamp<std::int64_t>(Number(entry, "steps"), 0, MaxSteps))});
    }
    std::sort(list.begin(), list.end(),
              [](const AchievementProgress& a, const AchievementProgress& b) { return a.id < b.id; });
    return list;
}

} // namespace sdk
