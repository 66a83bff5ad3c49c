#pragma once

#include <string>

namespace sdk {

/// The native consent module: asked once the network starts, it answers with the named call
/// "OkBack" on the scene object "main", carrying "PERSONALIZED" or "NON_PERSONALIZED".
class AdConsent {
public:
    virtual ~AdConsent() = default;
    /// Asks for the user's consent state; the answer arrives later as "OkBack".
    virtual void RequestConsentInfoUpdate(const std::string& publisherId, bool tagForUnderAgeOfConsent,
                                          const std::string& privacyUrl) = 0;
    /// Delivers a waiting answer; called once per frame on the main thread.
    virtual void Pump() = 0;

    /// Name of the answering call and its two answers.
    static constexpr const char* AnswerCall = "OkBack";
    static constexpr const char* Personalized = "PERSONALIZED";
    static constexpr const char* NonPersonalized = "NON_PERSONALIZED";
};

} // namespace sdk
