#pragma once

// The face file: one face as a small, versioned JSON document that people keep, compare, share
// and open again (docs/face-format.md describes it). A face converts to its file and back
// without loss; a file that is not a face the editor can show is refused with an error that
// names the field at fault, and nothing of it is used.

#include "engine/Json.h"
#include "face/SaveInfo.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mivo {

/// Why a face file was refused: the field at fault as a path into the document ("parts[3].scale",
/// empty for the file as a whole) and what is wrong with it.
struct FaceFileError {
    std::string field;
    std::string reason;

    /// "parts[3].scale: must be a number from 0.3 to 2", or the reason alone.
    std::string Message() const;
};

/// A face read from a file, or why it was refused.
struct FaceFileRead {
    std::optional<SaveInfo> face;
    FaceFileError error;

    explicit operator bool() const { return face.has_value(); }
};

class FaceFile {
public:
    FaceFile() = delete;

    /// The value of the member "format" that tells a face file from any other JSON.
    static constexpr std::string_view Format = "mivo-face";
    /// The version this build writes, and the newest it reads.
    static constexpr int Version = 1;
    /// The ending of the files the save window exports and the desktop knows by (the MIME type
    /// "application/x-mivo-face+json" matches it).
    static constexpr std::string_view Extension = ".mivo.json";

    /// A face of all fifteen layers with its colours is under 2 KiB; a file much larger is not a
    /// face, and refusing it before reading keeps a wrong choice in a file dialog cheap.
    static constexpr std::size_t MaxBytes = 64 * 1024;
    /// The format nests three levels (the face, its parts, a part); more is not a face file, and
    /// the limit keeps every later walk over the document shallow.
    static constexpr int MaxDepth = 8;
    /// The drawing area is 600 units square and a part's box is as large: a part moved further
    /// than that from the centre lies wholly outside the picture, where no drag can reach it.
    static constexpr float MaxOffset = 600;
    /// The longest text of the save time the history shows; it is a date and a time.
    static constexpr std::size_t MaxTimeText = 64;

    /// The document of a face.
    static eng::Json ToJson(const SaveInfo& face);
    /// The document as text, indented so that two faces compare line by line.
    static std::string ToText(const SaveInfo& face);
    /// The face a document describes, checked against the face tables.
    static FaceFileRead FromJson(const eng::Json& document);
    /// The face a text describes.
    static FaceFileRead FromText(std::string_view text);

    /// Reads a face file.
    static FaceFileRead Load(const std::filesystem::path& file);
};

} // namespace mivo
