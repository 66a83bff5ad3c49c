/*
 * Queues the app's requests with their callbacks and keeps the other calls as counts and lists for
 * a test to inspect. An Answer method takes the oldest entry off its queue at once but only posts
 * the callback to delivery_, so the caller hears the result when the delivery runs. The request
 * counters grow with each call while the queues shrink with each answer, so the two can differ.
 */
#include "sdk/ScriptedGameServices.h"

#include "engine/Log.h"

#include <utility>

namespace sdk {

namespace {

// Takes the oldest waiting request; a test answering nothing is told so in the log.
template <class Request> std::optional<Request> TakeOldest(std::vector<Request>& waiting, const char* what) {
    // front() and erase() on an empty vector are undefined, so this case ends early; the nullopt
    // makes the Answer method post nothing.
    if (waiting.empty()) {
        eng::LogError(std::string("scripted game services: no waiting ") + what + " to answer");
        return std::nullopt;
    }
    // Moved out before erase destroys the slot. With A and B waiting, the call returns A and
    // leaves B at the front.
    Request request = std::move(waiting.front());
    waiting.erase(waiting.begin());
    return request;
}

} // namespace

void ScriptedGameServices::Authenticate(SignInMode mode, SignInCallback done) {
    ++signInCount;
    signIns.push_back({mode, std::move(done)});
}

void ScriptedGameServices::SignOut() {
    ++signOuts;
    // Takes effect at once, unlike a sign-in. Waiting sign-ins stay queued, so a later successful
    // answer signs the player in again.
    signedIn = false;
}

void ScriptedGameServices::ReportProgress(const std::string& achievementId, double percent) {
    progress.emplace_back(achievementId, percent);
}

void ScriptedGameServices::IncrementAchievement(const std::string& achievementId, int steps) {
    increments.emplace_back(achievementId, steps);
}

void ScriptedGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId) {
    scores.emplace_back(score, leaderboardId);
}

void ScriptedGameServices::LoadScores(const std::string& leaderboardId, ScoreStart start, int rowCount,
                                      ScoreCollection collection, ScoreSpan span, ScorePageCallback done) {
    ++scoreRequestCount;
    scoreRequests.push_back({leaderboardId, start, rowCount, collection, span, std::move(done)});
}

void ScriptedGameServices::LoadMoreScores(const std::string& previousToken, int rowCount,
                                          ScorePageCallback done) {
    ++moreRequestCount;
    moreRequests.push_back({previousToken, rowCount, std::move(done)});
}

void ScriptedGameServices::LoadUsers(const std::vector<std::string>& userIds, ProfilesCallback done) {
    ++userRequestCount;
    userRequests.push_back({userIds, std::move(done)});
}

void ScriptedGameServices::AnswerSignIn(bool success) {
    // signedIn changes inside the posted call, just before done runs, so the callback already sees
    // the player as signed in. A failed answer leaves signedIn as it was.
    if (auto request = TakeOldest(signIns, "sign-in"))
        delivery_.Post([this, success, done = std::move(request->done)] {
            if (success)
                signedIn = true;
            if (done)
                done(success);
        });
}

void ScriptedGameServices::AnswerScores(ScorePage page) {
    if (auto request = TakeOldest(scoreRequests, "score request"))
        delivery_.Post([page = std::move(page), done = std::move(request->done)] {
            if (done)
                done(page);
        });
}

void ScriptedGameServices::AnswerMore(ScorePage page) {
    if (auto request = TakeOldest(moreRequests, "previous-page request"))
        delivery_.Post([page = std::move(page), done = std::move(request->done)] {
            if (done)
                done(page);
        });
}

void ScriptedGameServices::AnswerUsers(std::optional<std::vector<UserProfile>> profiles) {
    // A nullopt is passed on unchanged, so the callback can tell it from a present but empty list.
    if (auto request = TakeOldest(userRequests, "profile request"))
        delivery_.Post([profiles = std::move(profiles), done = std::move(request->done)] {
            if (done)
                done(profiles);
        });
}

} // namespace sdk
