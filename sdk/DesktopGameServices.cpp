/*
 * Answers game-services calls from local data: the account stands for the player and the store
 * holds scores, achievements and the signed-out choice. Calls that owe an answer are posted to the
 * delivery queue, and the sign-in state and the store are read when the queued answer runs, not
 * when the call is made; reports go straight to the store. Pages are cut from a freshly built
 * ranking, and a text token carries what is needed to continue upwards from a page. Activation has
 * to come before a sign-in can succeed, and scores, pages and profiles need the sign-in.
 */
#include "sdk/DesktopGameServices.h"

#include "engine/Log.h"
#include "sdk/Avatar.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace sdk {

namespace {

// A page token names the page it continues: "p1|span|collection|first row|leaderboard". Tokens
// are the service's own; anything else that comes back is refused as a page that does not
// exist.
using PageToken = DesktopGameServices::PageRequest;

// The leaderboard id goes last because it is free text: a bar inside it can't be mistaken for a
// separator. All-time, public, first row 27 of "board" gives "p1|3|0|27|board". The row count is
// left out, since the next request brings its own.
std::string MakeToken(const PageToken& token) {
    return "p1|" + std::to_string(static_cast<int>(token.span)) + "|" +
           std::to_string(static_cast<int>(token.collection)) + "|" + std::to_string(token.first) + "|" +
           token.leaderboardId;
}

// Reads the number up to the next bar and moves `rest` past that bar. On failure `rest` stays
// where it was, so the fields read after it fail too.
std::optional<int> Field(std::string_view& rest) {
    const std::size_t bar = rest.find('|');
    if (bar == std::string_view::npos)
        return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + bar, value);
    // The second test refuses a field with trailing characters, such as "3x", where from_chars
    // stops early but reports no error.
    if (ec != std::errc() || end != rest.data() + bar)
        return std::nullopt;
    rest.remove_prefix(bar + 1);
    return value;
}

std::optional<PageToken> ParseToken(std::string_view text) {
    if (!text.starts_with("p1|"))
        return std::nullopt;
    text.remove_prefix(3);
    const auto span = Field(text);
    const auto collection = Field(text);
    const auto first = Field(text);
    // The ranges are those of the enumerators, so the casts below can't produce a value outside
    // them. A first row of 0 is refused because nothing lies above the top, and MakeToken is not
    // called for such a page either.
    if (!span || *span < 1 || *span > 3 || !collection || *collection < 0 || *collection > 1 || !first ||
        *first < 1 || text.empty())
        return std::nullopt;
    return PageToken{static_cast<ScoreSpan>(*span), static_cast<ScoreCollection>(*collection), *first, 0,
                     std::string(text)};
}

} // namespace

DesktopGameServices::DesktopGameServices(LocalAccount account, GameServicesStore::Clock clock)
    : account_(std::move(account)), store_(std::move(clock)) {
    // The screen asks for a board each time it opens or changes tab, so it shows the scores as
    // they are then. The capture of `this` holds because the screen is a member.
    screen_.boardSource = [this](ScoreSpan span) { return Board(span); };
}

void DesktopGameServices::Activate() {
    activated_ = true;
}

std::string DesktopGameServices::LocalUserId() const {
    return signedIn_ ? account_.id : std::string();
}

std::string DesktopGameServices::LocalUserName() const {
    return signedIn_ ? account_.name : std::string();
}

// The outcome is decided at delivery, so an activation between the call and the next frame still
// counts. The state is changed before `done` runs, which lets the callback use the signed-in
// services at once.
void DesktopGameServices::Authenticate(SignInMode mode, SignInCallback done) {
    delivery_.Post([this, mode, done = std::move(done)] {
        bool success = activated_;
        if (!activated_)
            eng::LogError("game services: sign-in before the platform was activated");
        else if (mode == SignInMode::Silent && store_.SignedOut())
            success = false; // the player chose to sign out; only they can sign in again
        if (success) {
            signedIn_ = true;
            // An interactive sign-in lifts the stored sign-out, so later silent ones succeed
            // again.
            if (mode == SignInMode::Interactive && store_.SignedOut())
                store_.SetSignedOut(false);
            eng::Log("game services: the local player is signed in");
        }
        if (done)
            done(success);
    });
}

// Leaves a mark in the store that makes later silent sign-ins fail. Without a signed-in player
// nothing is marked.
void DesktopGameServices::SignOut() {
    if (!signedIn_)
        return;
    signedIn_ = false;
    store_.SetSignedOut(true);
    screen_.Close();
}

void DesktopGameServices::ReportProgress(const std::string& achievementId, double percent) {
    if (signedIn_ && !achievementId.empty())
        store_.ReportProgress(achievementId, percent);
}

void DesktopGameServices::IncrementAchievement(const std::string& achievementId, int steps) {
    if (signedIn_ && !achievementId.empty())
        store_.IncrementAchievement(achievementId, steps);
}

void DesktopGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId) {
    if (!signedIn_ || leaderboardId.empty())
        return;
    // The name is stored along with the score, so a ranking can show it without looking up the
    // account.
    store_.ReportScore(leaderboardId, account_.id, account_.name, score);
    lastLeaderboard_ = leaderboardId;
}

std::vector<RankedScore> DesktopGameServices::Ranking(const std::string& leaderboardId, ScoreSpan span,
                                                      ScoreCollection collection) const {
    std::vector<RankedScore> ranking = store_.Ranking(leaderboardId, span);
    // The desktop player has no friends list: the social collection is the player alone.
    if (collection == ScoreCollection::Social)
        std::erase_if(ranking, [this](const RankedScore& s) { return s.userId != account_.id; });
    return ranking;
}

// Builds the page from the whole ranking. Rows are counted from 0 and ranks from 1, and a rank is
// the place in the ranking after the collection filter, so in the social collection the player is
// first.
ScorePage DesktopGameServices::Page(const PageRequest& request, bool centred) const {
    ScorePage page;
    if (!signedIn_ || request.leaderboardId.empty())
        return page;
    const std::vector<RankedScore> ranking = Ranking(request.leaderboardId, request.span, request.collection);
    page.valid = true;
    const int size = static_cast<int>(ranking.size());
    // The player's own score is looked for in the whole ranking, so it is set even when their row
    // lies outside the page.
    for (int i = 0; i < size; ++i)
        if (ranking[static_cast<std::size_t>(i)].userId == account_.id)
            page.own = Score{account_.id, i + 1, ranking[static_cast<std::size_t>(i)].value};
    // A token may be older than the ranking. If it points past the end, the page is valid but
    // empty and its token leads back to the last rows.
    int first = std::clamp(request.first, 0, size);
    if (centred && page.own)
        first = std::clamp(page.own->rank - 1 - request.rows / 2, 0, std::max(0, size - request.rows));
    const int last = std::min(size, first + request.rows);
    for (int i = first; i < last; ++i)
        page.scores.push_back(
            {ranking[static_cast<std::size_t>(i)].userId, i + 1, ranking[static_cast<std::size_t>(i)].value});
    if (first > 0)
        page.previousToken = MakeToken({request.span, request.collection, first, 0, request.leaderboardId});
    return page;
}

void DesktopGameServices::LoadScores(const std::string& leaderboardId, ScoreStart start, int rowCount,
                                     ScoreCollection collection, ScoreSpan span, ScorePageCallback done) {
    if (!leaderboardId.empty())
        lastLeaderboard_ = leaderboardId;
    // The request copies the id because the caller's string may be gone when the answer runs.
    const PageRequest request{span, collection, 0, std::clamp(rowCount, 1, MaxRows), leaderboardId};
    delivery_.Post([this, request, centred = start == ScoreStart::PlayerCentered, done = std::move(done)] {
        const ScorePage page = Page(request, centred);
        if (done)
            done(page);
    });
}

void DesktopGameServices::LoadMoreScores(const std::string& previousToken, int rowCount,
                                         ScorePageCallback done) {
    rowCount = std::clamp(rowCount, 1, MaxRows);
    delivery_.Post([this, previousToken, rowCount, done = std::move(done)] {
        ScorePage page;
        if (const std::optional<PageToken> token = ParseToken(previousToken)) {
            // The token's first row is the end, exclusive, of the page above it. From 27 with 25
            // rows this loads rows 2 to 26, and that page's token then leads to rows 0 and 1: the
            // row count shrinks at the top so no row is repeated.
            const int first = std::max(0, token->first - rowCount);
            page = Page({token->span, token->collection, first, token->first - first, token->leaderboardId},
                        false);
        } else {
            eng::LogWarning("game services: no page for the token \"" + previousToken + "\"");
        }
        if (done)
            done(page);
    });
}

std::shared_ptr<const eng::Texture> DesktopGameServices::Picture(const std::string& userId) const {
    // The reference is to the map's own slot, so filling it caches the picture for later calls.
    auto& picture = pictures_[userId];
    if (!picture)
        picture = MakeAvatar(userId);
    return picture;
}

// Unknown identifiers are left out, so the result can be shorter than the request and must be
// matched by id, not by index.
void DesktopGameServices::LoadUsers(const std::vector<std::string>& userIds, ProfilesCallback done) {
    delivery_.Post([this, userIds, done = std::move(done)] {
        std::optional<std::vector<UserProfile>> profiles;
        if (signedIn_) {
            profiles.emplace();
            for (const std::string& id : userIds) {
                // The player's own name comes from the account, so their profile loads even before
                // they have reported a score.
                std::optional<std::string> name =
                    id == account_.id ? std::optional<std::string>(account_.name) : store_.UserName(id);
                if (name)
                    profiles->push_back({id, std::move(*name), Picture(id)});
            }
        }
        if (done)
            done(profiles);
    });
}

// Works without a sign-in too, with no row marked as the player's. If no leaderboard has been used
// in this run, the first one the store lists is taken.
GameServicesScreen::Board DesktopGameServices::Board(ScoreSpan span) const {
    GameServicesScreen::Board board;
    board.leaderboardId = lastLeaderboard_;
    if (board.leaderboardId.empty()) {
        const std::vector<std::string> known = store_.Leaderboards();
        if (known.empty())
            return board;
        board.leaderboardId = known.front();
    }
    const std::vector<RankedScore> ranking = Ranking(board.leaderboardId, span, ScoreCollection::Public);
    for (std::size_t i = 0; i < ranking.size(); ++i) {
        const bool own = signedIn_ && ranking[i].userId == account_.id;
        GameServicesScreen::Row row{static_cast<int>(i) + 1, ranking[i].userName, ranking[i].value,
                                    Picture(ranking[i].userId), own};
        // The player's row goes to `own` only when it falls below the top rows, so it isn't shown
        // twice.
        if (static_cast<int>(i) < GameServicesScreen::TopRows)
            board.rows.push_back(std::move(row));
        else if (own)
            board.own = std::move(row);
    }
    return board;
}

void DesktopGameServices::ShowLeaderboardUI() {
    if (activated_)
        screen_.ShowLeaderboard(ScoreSpan::AllTime);
}

void DesktopGameServices::ShowAchievementsUI() {
    if (activated_)
        screen_.ShowAchievements(store_.Achievements());
}

} // namespace sdk
