// The face file: a face converts to its document and back without loss, and every document that
// is not a face the editor can show is refused with the field at fault named.

#include "face/FaceFile.h"

#include "face/SaveInfo.h"
#include "tests/support/TempDataDir.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <sys/stat.h>

namespace mivo {
namespace {

using eng::Json;

// A face as the history keeps one after a save: moved and scaled parts, chosen colours, times,
// and a removable layer (the blush) left empty.
SaveInfo SavedFace() {
    // Sex 1 is male, and the constructor already fills Info_ with parts. Several tests depend on
    // their order: entry 0 is F.Hair_1, entry 3 lies on the Eye layer, and the refusal cases below
    // address the same indexes in the written document.
    SaveInfo face(1);
    face.Info_[0].X_ = 12.5f;
    face.Info_[0].Y_ = -160.25f;
    // 0.3 is the smallest scale the reader accepts and the 2.0 of the glasses below is the
    // largest, so the round trip also covers both ends of the range.
    face.Info_[3].Size_ = 0.3f;
    face.Info_[5].Size_ = 1.7f;
    // 0.1 has no exact float: widened to double it would print as 0.10000000149011612. A later
    // test expects the document to say "0.1" for this very value.
    face.Info_[2].X_ = 0.1f;
    face.Info_.emplace_back("Glasses_1", 0, 10, 2.0f);
    face.Colors_.Set("skin", "#a66e46");
    // Given in upper case although the document must hold "#2b2327". The face read back has to
    // equal this one all the same, so the case of the digits must not count when faces are
    // compared.
    face.Colors_.Set("hair", "#2B2327");
    // The two numbers differ by 3600, so storing one in place of the other would break the
    // equality checks.
    face.OrderNumber_ = 1766599200;
    face.TimeNum_ = 1766602800;
    face.Time_ = "2026/12/24 19:00";
    return face;
}

TEST(FaceFile, AFaceFromTheHistoryComesBackEqualFromItsFile) {
    // Beside the edited face stand the starting faces of both sexes and a default constructed one,
    // none of which has had colours or times set here.
    for (const SaveInfo& face : {SavedFace(), SaveInfo(0), SaveInfo(1), SaveInfo()}) {
        SCOPED_TRACE(FaceFile::ToText(face));
        // Through the history's own stored form first, as an export from the history does.
        Json stored = face;
        SaveInfo fromHistory;
        bool lossy = false;
        // A refusal or a loss at this point belongs to the history's form and not to the face
        // file, so the test stops before the two can be confused.
        ASSERT_TRUE(ReadSaveInfo(stored, fromHistory, lossy));
        ASSERT_FALSE(lossy);

        // The text is made from the face that went through the history, yet the result is compared
        // with the starting face, so a loss in either conversion shows.
        const FaceFileRead read = FaceFile::FromText(FaceFile::ToText(fromHistory));
        ASSERT_TRUE(read) << read.error.Message();
        EXPECT_EQ(*read.face, face);
        // And the file that face makes is the file it came from.
        EXPECT_EQ(FaceFile::ToJson(*read.face), FaceFile::ToJson(face));
    }
}

TEST(FaceFile, AFileComesBackEqualFromItsFace) {
    const Json document = FaceFile::ToJson(SavedFace());
    const FaceFileRead read = FaceFile::FromJson(document);
    ASSERT_TRUE(read) << read.error.Message();
    // This holds because the writer made the document. A hand-written one may leave out the scale,
    // while the writer states it even when it is 1, as the next check shows.
    EXPECT_EQ(FaceFile::ToJson(*read.face), document);
    // Json compares numbers by value, so the whole number 1 here matches a scale written as 1.0.
    EXPECT_EQ(document["parts"][0],
              (Json{{"layer", "F.Hair"}, {"part", "F.Hair_1"}, {"x", 12.5}, {"y", -160.25}, {"scale", 1}}));
    EXPECT_EQ(document["parts"][2]["x"].dump(), "0.1") << "floats in their shortest form";
    EXPECT_EQ(document["colors"]["hair"], "#2b2327");
}

TEST(FaceFile, APartWithoutPlaceOrScaleSitsWhereTheTableSaysAtScaleOne) {
    const FaceFileRead read = FaceFile::FromText(R"({"format": "mivo-face", "version": 1, "sex": "female",
        "parts": [{"layer": "Eye", "part": "Eye_31"}]})");
    ASSERT_TRUE(read) << read.error.Message();
    ASSERT_EQ(read.face->Info_.size(), 1u);
    // The arguments are name, x, y and scale. 15 and 21 come from the table row of Eye_31, so
    // moving that part in the table means changing them here.
    EXPECT_EQ(read.face->Info_[0], SubInfo("Eye_31", 15, 21, 1));
    EXPECT_TRUE(read.face->Colors_.Empty());
    // The document has neither "colors" nor "saved": both are optional, and their absence leaves
    // the colours empty and this number at 0.
    EXPECT_EQ(read.face->OrderNumber_, 0);
}

TEST(FaceFile, TheWriterLeavesOutWhatTheEditorWouldNotShow) {
    SaveInfo face(0);
    face.Info_.emplace_back("Gone_7", 0, 0, 1);     // no longer in the tables
    face.Info_.emplace_back("F.Hair_1", 0, 0, 1);   // a male part on a female face
    face.Info_.emplace_back("Mouth_2", 3, 4, 1.5f); // a second mouth: the later one is drawn
    const Json document = FaceFile::ToJson(face);
    // With n starting parts the face now has n + 3 entries. The unknown part, the male hair and
    // one of the two mouths drop out, which leaves n.
    ASSERT_EQ(document["parts"].size(), face.Info_.size() - 3);
    // Place and scale are those of the appended mouth, so the later entry has replaced the
    // starting one.
    EXPECT_EQ(document["parts"][5],
              (Json{{"layer", "Mouth"}, {"part", "Mouth_2"}, {"x", 3}, {"y", 4}, {"scale", 1.5}}));
    // The reader refuses unknown parts, parts of the other sex and a second part on a layer, so a
    // writer that let one of them through would produce a file that cannot be opened.
    EXPECT_TRUE(FaceFile::FromJson(document)) << "what it writes opens again";
}

// A good face file with one change made to it, and the message that change must bring.
struct BadCase {
    const char* what;
    // Edits the document in place, and may replace it altogether, as the first case does with a
    // list.
    std::function<void(Json&)> change;
    // Compared in full. Some messages list every layer or colour role, so adding one to the tables
    // changes the text expected here.
    const char* message;
};

TEST(FaceFile, RefusesEveryBadDocumentNamingTheField) {
    // The changes apply to the document of SavedFace, which has twelve parts at indexes 0 to 11.
    // That is why a pushed copy of parts[3] is reported as parts[12]. The version
    // 18446744073709551615 is the largest unsigned 64-bit number: read as a signed one it would
    // become -1 and bring the message for negative versions instead of the one for newer files.
    const BadCase cases[] = {
        {"not an object", [](Json& d) { d = Json::array(); },
         "a face file is a JSON object with format, version, sex and parts"},
        {"no format", [](Json& d) { d.erase("format"); }, "format: is missing"},
        {"another format", [](Json& d) { d["format"] = "mivo-hat"; }, "format: must be \"mivo-face\""},
        {"no version", [](Json& d) { d.erase("version"); }, "version: is missing"},
        {"newer version", [](Json& d) { d["version"] = 2; },
         "version: 2 is newer than this Mivo reads (1); a newer Mivo opens it"},
        {"version zero", [](Json& d) { d["version"] = 0; }, "version: must be a whole number from 1"},
        {"negative version", [](Json& d) { d["version"] = -1; }, "version: must be a whole number from 1"},
        {"huge version", [](Json& d) { d["version"] = 18446744073709551615ULL; },
         "version: 18446744073709551615 is newer than this Mivo reads (1); a newer Mivo opens it"},
        {"version as text", [](Json& d) { d["version"] = "1"; }, "version: must be a whole number from 1"},
        {"fractional version", [](Json& d) { d["version"] = 1.5; }, "version: must be a whole number from 1"},
        {"unknown member", [](Json& d) { d["colours"] = Json::object(); },
         "colours: unknown member; a face file has format, version, sex, parts, colors, saved"},
        {"no sex", [](Json& d) { d.erase("sex"); }, "sex: is missing"},
        {"sex as number", [](Json& d) { d["sex"] = 1; }, "sex: must be a text"},
        {"unknown sex", [](Json& d) { d["sex"] = "robot"; },
         "sex: must be \"male\" or \"female\", not \"robot\""},
        {"no parts", [](Json& d) { d.erase("parts"); }, "parts: is missing"},
        {"parts as object", [](Json& d) { d["parts"] = Json::object(); }, "parts: must be a list of parts"},
        {"part as text", [](Json& d) { d["parts"][3] = "Eye_1"; },
         "parts[3]: must be an object with layer, part, x, y and scale"},
        {"misspelt member", [](Json& d) { d["parts"][3]["scal"] = 1; },
         "parts[3].scal: unknown member; parts[3] has layer, part, x, y, scale"},
        {"no layer", [](Json& d) { d["parts"][3].erase("layer"); }, "parts[3].layer: is missing"},
        {"unknown layer", [](Json& d) { d["parts"][3]["layer"] = "Tail"; },
         "parts[3].layer: no layer is called \"Tail\"; the layers are Bg, B.Hair, Body, Clothes, Ear, Face, "
         "Blush, Mouth, Beard, Nose, Eye, E.Brow, Glasses, F.Hair, Hat"},
        {"unknown part", [](Json& d) { d["parts"][3]["part"] = "Eye_999"; },
         "parts[3].part: no part is called \"Eye_999\""},
        {"part of another layer", [](Json& d) { d["parts"][3]["part"] = "Nose_1"; },
         "parts[3].part: \"Nose_1\" is a part of layer \"Nose\", not \"Eye\""},
        {"part of the other sex", [](Json& d) { d["parts"][0]["part"] = "F.Hair_51"; },
         "parts[0].part: \"F.Hair_51\" is not offered for male faces"},
        {"two parts on a layer", [](Json& d) { d["parts"].push_back(d["parts"][3]); },
         "parts[12].layer: the layer has a part already (parts[3])"},
        {"part name as number", [](Json& d) { d["parts"][3]["part"] = 7; }, "parts[3].part: must be a text"},
        {"scale as text", [](Json& d) { d["parts"][3]["scale"] = "big"; },
         "parts[3].scale: must be a number from 0.3 to 2"},
        {"scale too small", [](Json& d) { d["parts"][3]["scale"] = 0.29; },
         "parts[3].scale: must be a number from 0.3 to 2"},
        {"scale too large", [](Json& d) { d["parts"][3]["scale"] = 2.01; },
         "parts[3].scale: must be a number from 0.3 to 2"},
        {"huge scale", [](Json& d) { d["parts"][3]["scale"] = 1e300; },
         "parts[3].scale: must be a number from 0.3 to 2"},
        {"scale as boolean", [](Json& d) { d["parts"][3]["scale"] = true; },
         "parts[3].scale: must be a number from 0.3 to 2"},
        {"huge offset", [](Json& d) { d["parts"][3]["x"] = 18446744073709551615ULL; },
         "parts[3].x: must be a number from -600 to 600"},
        {"offset beyond the area", [](Json& d) { d["parts"][3]["y"] = -600.5; },
         "parts[3].y: must be a number from -600 to 600"},
        {"null offset", [](Json& d) { d["parts"][3]["y"] = nullptr; },
         "parts[3].y: must be a number from -600 to 600"},
        {"colours as list", [](Json& d) { d["colors"] = Json::array(); },
         "colors: must be an object from colour role to \"#rrggbb\""},
        {"unknown role", [](Json& d) { d["colors"]["tail"] = "#ffffff"; },
         "colors.tail: no colour role is called \"tail\"; the roles are skin, hair, brow, beard, eyes, lips, "
         "cloth, "
         "hat, glasses, blush, bg"},
        {"role name that is no plain name", [](Json& d) { d["colors"]["a\nb"] = "#ffffff"; },
         "colors[\"a\\nb\"]: no colour role is called \"a\\nb\"; the roles are skin, hair, brow, beard, "
         "eyes, lips, "
         "cloth, hat, glasses, blush, bg"},
        {"colour by name", [](Json& d) { d["colors"]["skin"] = "brown"; },
         "colors.skin: must be a colour written \"#rrggbb\""},
        {"colour as number", [](Json& d) { d["colors"]["skin"] = 0xa66e46; },
         "colors.skin: must be a colour written \"#rrggbb\""},
        {"saved as text", [](Json& d) { d["saved"] = "yesterday"; },
         "saved: must be an object with created, saved and shown"},
        {"unknown saved member", [](Json& d) { d["saved"]["edited"] = 1; },
         "saved.edited: unknown member; saved has created, saved, shown"},
        {"negative creation", [](Json& d) { d["saved"]["created"] = -1; },
         "saved.created: must be a whole number from 0 to 9007199254740992"},
        {"fractional save time", [](Json& d) { d["saved"]["saved"] = 1.5; },
         "saved.saved: must be a whole number from 0 to 9007199254740992"},
        {"long shown time", [](Json& d) { d["saved"]["shown"] = std::string(65, '9'); },
         "saved.shown: must be at most 64 bytes long"},
    };
    const Json good = FaceFile::ToJson(SavedFace());
    // Without this check a fault in the unchanged document could pass for the refusal that a case
    // is meant to bring.
    ASSERT_TRUE(FaceFile::FromJson(good));
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes its own copy, so no change carries over into the next.
        Json document = good;
        c.change(document);
        const FaceFileRead read = FaceFile::FromJson(document);
        EXPECT_FALSE(read);
        EXPECT_EQ(read.error.Message(), c.message);
    }
    // Names from the file are cut in messages, wherever they stand.
    for (const auto& change : std::initializer_list<std::function<void(Json&)>>{
             [](Json& d) { d["parts"][0]["part"] = std::string(5000, 'x'); },
             [](Json& d) { d[std::string(5000, 'y')] = 1; },
             [](Json& d) { d["colors"][std::string(5000, 'z')] = 1; }}) {
        // The three names are 5000 characters long and stand as a part name, a top-level member
        // and a colour role. A message that quoted one whole could not stay under 300.
        Json document = good;
        change(document);
        EXPECT_LT(FaceFile::FromJson(document).error.Message().size(), 300u) << "a few lines, not thousands";
    }
}

TEST(FaceFile, RefusesTextThatIsNotAShallowSmallJsonDocument) {
    const std::string good = FaceFile::ToText(SavedFace());
    std::string padded = good;
    // The spaces go in right after the opening brace, where JSON allows them. The text stays a
    // valid face and is exactly MaxBytes longer than before, so its size is the only ground for
    // refusing it.
    padded.insert(1, FaceFile::MaxBytes, ' ');
    struct Case {
        const char* what;
        std::string text;
        // Null where only the "not JSON: " prefix is checked, because the rest is the parser's own
        // wording.
        const char* message;
    };
    // 1e999 is beyond the largest double, about 1.8e308, so the parser has to reject it. The byte
    // 0xff occurs nowhere in valid UTF-8; it sits in an ordinary literal between two raw ones
    // because raw strings do not process escapes.
    const Case cases[] = {
        {"empty", "",
         "not JSON: parse error at line 1, column 1: syntax error while parsing value - unexpected end of "
         "input; "
         "expected '[', '{', or a literal"},
        {"cut short", good.substr(0, good.size() / 2), nullptr},
        {"trailing text", good + "x", nullptr},
        {"bad UTF-8",
         R"({"format": "mivo-face", "version": 1, "sex": "male", "parts": [], "colors": {"sk)"
         "\xff"
         R"(in": "#ffffff"}})",
         nullptr},
        {"huge number", R"({"format": "mivo-face", "version": 1e999})", nullptr},
        {"deep nesting", std::string(30000, '[') + std::string(30000, ']'),
         "lists and objects nest deeper than 8 levels; a face file nests three"},
        {"deep nesting inside a face",
         R"({"format": "mivo-face", "version": 1, "sex": "male", "parts": [[[[[[[[[]]]]]]]]]})",
         "lists and objects nest deeper than 8 levels; a face file nests three"},
        {"too large", padded, "the file is larger than 64 KiB; a face file is a few KiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FaceFileRead read = FaceFile::FromText(c.text);
        EXPECT_FALSE(read);
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the message begins with the prefix.
        if (c.message != nullptr)
            EXPECT_EQ(read.error.Message(), c.message);
        else
            EXPECT_EQ(read.error.Message().rfind("not JSON: ", 0), 0u) << read.error.Message();
    }
}

TEST(FaceFile, LoadsOnlyPlainFilesAndNamesWhyNot) {
    const test::TempDataDir dir;
    const auto file = dir.Root() / ("face" + std::string(FaceFile::Extension));
    // The stream is a temporary that is destroyed at the end of this statement. That flushes and
    // closes the file before Load opens it.
    std::ofstream(file) << FaceFile::ToText(SavedFace());
    const FaceFileRead read = FaceFile::Load(file);
    ASSERT_TRUE(read) << read.error.Message();
    EXPECT_EQ(*read.face, SavedFace());

    EXPECT_EQ(FaceFile::Load(dir.Root() / "missing.json").error.Message(), "no such file");
    EXPECT_EQ(FaceFile::Load(dir.Root()).error.Message(), "not a plain file");
    // A fifo would block a plain read for ever.
    const auto fifo = dir.Root() / "fifo.json";
    // If the fifo could not be made, the next check would report "no such file" and hide the real
    // cause.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Nobody opens the writing end, so Load must find out what kind of file this is without
    // waiting for a writer; otherwise the test would hang here rather than fail.
    EXPECT_EQ(FaceFile::Load(fifo).error.Message(), "not a plain file");
}

} // namespace
} // namespace mivo
