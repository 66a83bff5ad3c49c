// The face file reader: any text read as a face file, as the editor opens one. A face it reads
// is written again, and the file it makes (as text and as a document) reads back as the same
// face and writes as the same text; the face also survives the history's stored form, as its
// first save keeps it there.

#include "face/FaceFile.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

namespace {

// The face as the history stores it, read back; unset when the history would lose any of it.
std::optional<mivo::SaveInfo> ThroughHistory(const mivo::SaveInfo& face) {
    const eng::Json stored = face;
    mivo::SaveInfo back;
    bool lossy = false;
    if (!mivo::ReadSaveInfo(stored, back, lossy) || lossy)
        return std::nullopt;
    return back;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mivo::fuzz::QuietLog();
    const mivo::FaceFileRead read = mivo::FaceFile::FromText(mivo::fuzz::Text(data, size));
    if (!read) {
        (void)read.error.Message();
        return 0;
    }
    const std::string text = mivo::FaceFile::ToText(*read.face);
    const mivo::FaceFileRead again = mivo::FaceFile::FromText(text);
    if (!again || *again.face != *read.face || mivo::FaceFile::ToText(*again.face) != text)
        std::abort();
    // The document itself, before it is text, reads back the same too.
    const mivo::FaceFileRead fromDocument = mivo::FaceFile::FromJson(mivo::FaceFile::ToJson(*read.face));
    if (!fromDocument || *fromDocument.face != *read.face)
        std::abort();
    const std::optional<mivo::SaveInfo> saved = ThroughHistory(*read.face);
    if (!saved || *saved != *read.face)
        std::abort();
    return 0;
}
