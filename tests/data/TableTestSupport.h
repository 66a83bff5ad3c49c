/*
 * Gives table tests their shared pieces: a listener that gathers logged errors, two record types,
 * and the member names of an enum used as a column. Each record pairs column names with member
 * pointers in a function-local static, so its column list is built on the first call and the same
 * object is returned afterwards.
 */
#pragma once

#include "data/TableBase.h"
#include "data/TableLoader.h"
#include "engine/Connection.h"
#include "engine/Log.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mivo::test {
// The values leave a gap and skip zero, so a value can't be mistaken for a list position: Dark is
// entry 1 but has the value 7.
enum class Shade : std::int32_t { Light = 1, Dark = 7 };
} // namespace mivo::test

// A specialization has to stand in a namespace that encloses the primary template, so mivo::test
// is closed here and reopened below. It must also come before AllTypesRow uses Shade as a column.
template <> struct mivo::TableEnum<mivo::test::Shade> {
    static constexpr std::string_view Name = "Shade";
    // The size counts the enumerators. Too large a size would leave extra pairs with an empty name
    // and the value 0.
    static constexpr std::array<std::pair<std::string_view, mivo::test::Shade>, 2> Members{
        {{"Light", mivo::test::Shade::Light}, {"Dark", mivo::test::Shade::Dark}}};
};

namespace mivo::test {

// Collects the errors written to the log stream while it lives.
class ErrorLog {
public:
    ErrorLog() {
        handle_ = eng::LogStream::AddListener(
            [this](std::string_view message, std::string_view, eng::LogKind kind) {
                // Copies the text, since the view need not outlive the call.
                if (kind == eng::LogKind::Error)
                    errors_.emplace_back(message);
            });
    }
    // The listener holds this object's address, so the object must stay where it was built;
    // deleting the copies also rules out moves.
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    const std::vector<std::string>& Errors() const { return errors_; }
    void Clear() { errors_.clear(); }

private:
    std::vector<std::string> errors_;
    // Declared after errors_ so that it is destroyed first, while the vector the listener writes
    // to still exists.
    eng::Connection handle_;
};

// A record with the column shape of the face part table.
struct FaceRow : TableBase {
    int ID_ = 0;
    std::string Name_;
    int X_ = 0;
    int Y_ = 0;
    int FaceLayer_ = 0;
    int Sex_ = 0;
    std::string ImgFileSM_;
    std::string ImgFile_;
    int Sort_ = 0;

    int Key() const override { return ID_; }

    static const TableColumns<FaceRow>& Columns() {
        using C = TableColumns<FaceRow>;
        static const C columns{C::Field("_ID", &FaceRow::ID_),
                               C::Field("_Name", &FaceRow::Name_),
                               C::Field("_X", &FaceRow::X_),
                               C::Field("_Y", &FaceRow::Y_),
                               C::Field("_FaceLayer", &FaceRow::FaceLayer_),
                               C::Field("_Sex", &FaceRow::Sex_),
                               C::Field("_ImgFileSM", &FaceRow::ImgFileSM_),
                               C::Field("_ImgFile", &FaceRow::ImgFile_),
                               C::Field("_Sort", &FaceRow::Sort_)};
        return columns;
    }
};

// One member of every value type a table supports, with defaults that are not zero so that a
// skipped cell is told apart from a parsed zero.
struct AllTypesRow : TableBase {
    std::int32_t Int = -1;
    std::uint16_t Short = 11;
    std::uint8_t Tiny = 22;
    // 0.5 and 0.25 are exact in binary, so tests can compare them with plain equality.
    float Single = 0.5f;
    double Double = 0.25;
    Shade Tone = Shade::Light;
    std::string Text = "default";

    int Key() const override { return Int; }

    static const TableColumns<AllTypesRow>& Columns() {
        using C = TableColumns<AllTypesRow>;
        static const C columns{
            C::Field("Int", &AllTypesRow::Int),       C::Field("Short", &AllTypesRow::Short),
            C::Field("Tiny", &AllTypesRow::Tiny),     C::Field("Single", &AllTypesRow::Single),
            C::Field("Double", &AllTypesRow::Double), C::Field("Tone", &AllTypesRow::Tone),
            C::Field("Text", &AllTypesRow::Text)};
        return columns;
    }
};

} // namespace mivo::test
