#pragma once

// Random faces from a seed. Nothing here depends on a window: the editor's dice button and the
// batch renderer of the command line make their faces alike, and the same seed with the same
// tables gives the same face on every machine.

#include "face/SaveInfo.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace mivo {

struct FaceLayer;

/// Which parts a random face may use.
class PartAccess {
public:
    /// The free parts of every list (its first positions, see FaceLayer::IsFree).
    static PartAccess FreeOnly();
    /// The free parts and the unlocked ones, as GameParams::Unlocks_ holds them.
    static PartAccess FreeAnd(const std::map<std::string, int, std::less<>>& unlocked);
    /// Every part, locked or not: for pictures made outside the editor.
    static PartAccess Every();

    /// True when the part `name` at list position `position` of the layer (the "none" cell
    /// counted) may be used.
    bool Allows(const FaceLayer& layer, int position, std::string_view name) const;

private:
    bool every_ = false;
    std::set<std::string, std::less<>> unlocked_;
};

/// The sex to pass to Randomise when the seed is to choose it.
inline constexpr int AnySex = -1;

/// A random face of a sex (1 male, AnySex for one the seed chooses, anything else female) made
/// only of parts that `access` allows:
/// - one part on every layer that cannot be empty; a layer that can be empty now and then has
///   one too (how often depends on the layer and the sex: no woman gets a beard);
/// - every part at its layer's place for it, at size 1, so the features line up;
/// - nothing that hides the eyes (glasses with dark lenses);
/// - one colour for each colour role of its parts from that role's swatches: one skin tone from
///   all of them, one hair colour, mostly a natural one, which brows and beard follow.
/// Each layer and each role draws from a generator of its own (see SeededRandom), so a change to
/// one list leaves the other layers of a seed's face as they were. The times are left at zero.
SaveInfo Randomise(std::uint64_t seed, int sex, const PartAccess& access);

/// True when a part's picture hides the eyes: it has lenses one cannot see through.
bool CoversEyes(std::string_view partName);
/// True when a hair colour ("#rrggbb") is one hair grows in: black, grey and white, or a shade
/// between red and yellow (the browns, reds and blonds).
bool IsNaturalHairColor(std::string_view color);

} // namespace mivo
