#pragma once

#include <string>

namespace sdk {

/// The player the desktop game services sign in: the person logged in to this computer.
struct LocalAccount {
    /// Stable for this user on this machine, and not the user's name or the machine's identity
    /// in the clear: "local-" and 16 hex digits of a hash of both.
    std::string id;
    /// The system's user name.
    std::string name;

    /// The account of the user running the app: the login name (the USER variable when the
    /// user database has no entry, "Player" when neither names one), and an identifier hashed
    /// from the user number and the machine identifier.
    static LocalAccount FromSystem();
    /// The identifier FromSystem derives from a user number and a machine identifier.
    static std::string DeriveId(unsigned long userNumber, const std::string& machineId);
};

} // namespace sdk
