// Keys with their modifiers as the script language and the named call "KeyDown" write them.

#include "ui/KeyChord.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

// Checks that key text is parsed into a chord, written back in one fixed form and matched exactly.
// Parse gives an empty optional for text it refuses. ToString uses lower case, a fixed order of
// modifiers and words for the signs, so "Shift+Ctrl+Z" becomes "ctrl+shift+z".
TEST(KeyChord, ReadsKeysInAnyCaseAndWritesThemOneWay) {
    struct Case {
        const char* given;
        const char* written; // nullptr: refused
    };
    // The plus sign is both separator and key: "ctrl++" is ctrl with the plus key, while "ctrl+"
    // names no key and is refused. A repeated modifier is refused too.
    for (const Case& c : {Case{"Escape", "escape"},
                          Case{"esc", "escape"},
                          Case{"Back", "back"},
                          Case{"F1", "f1"},
                          Case{"f12", "f12"},
                          Case{"ctrl+z", "ctrl+z"},
                          Case{"Shift+Ctrl+Z", "ctrl+shift+z"},
                          Case{"shift+tab", "shift+tab"},
                          Case{"+", "plus"},
                          Case{"-", "minus"},
                          Case{"ctrl++", "ctrl+plus"},
                          Case{"alt+left", "alt+left"},
                          Case{"R", "r"},
                          Case{"7", "7"},
                          Case{"f13", nullptr},
                          Case{"f0", nullptr},
                          Case{"ctrl+ctrl+z", nullptr},
                          Case{"hyper+z", nullptr},
                          Case{"ctrl+", nullptr},
                          Case{"", nullptr},
                          Case{"zz", nullptr}}) {
        SCOPED_TRACE(c.given);
        const std::optional<KeyChord> chord = KeyChord::Parse(c.given);
        // A mismatch ends the whole test, so the cases after it are not run.
        ASSERT_EQ(chord.has_value(), c.written != nullptr);
        if (chord) {
            EXPECT_EQ(chord->ToString(), c.written);
            EXPECT_EQ(KeyChord::Parse(chord->ToString()), chord) << "reads back what it writes";
        }
    }
}

TEST(KeyChord, MatchesExactlyItsKeyAndModifiers) {
    const KeyChord undo = *KeyChord::Parse("ctrl+z");
    EXPECT_TRUE(undo.Is("z", KeyModifier::Ctrl));
    EXPECT_FALSE(undo.Is("z"));
    // An extra modifier spoils the match just as a missing one does.
    EXPECT_FALSE(undo.Is("z", KeyModifier::Ctrl | KeyModifier::Shift));
    EXPECT_TRUE(KeyChord::Parse("Escape")->IsBack());
    EXPECT_TRUE(KeyChord::Parse("back")->IsBack());
    // Escape counts as back only without modifiers.
    EXPECT_FALSE(KeyChord::Parse("shift+escape")->IsBack());
}

} // namespace
} // namespace mivo
