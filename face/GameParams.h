#pragma once

#include "face/SaveInfo.h"
#include "face/UserCtrl.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Texture;
}

namespace mivo {

/// The face editor's shared state: the sex and face being edited, the history of selection
/// changes that back and forward walk, the saved faces and the unlocked parts. Saved faces and
/// unlocked parts live in the persistent store under "_SaveInfos" and "_Unlocks"; each saved
/// face has a 200 x 200 thumbnail in the data folder.
class GameParams {
public:
    GameParams() = delete;

    static constexpr std::string_view SaveInfosKey = "_SaveInfos";
    static constexpr std::string_view UnlocksKey = "_Unlocks";
    static constexpr int ThumbnailSize = 200;

    /// Sex of the face being edited: 1 male, 0 female.
    inline static int Sex_ = 0;
    /// Edit history, oldest first.
    inline static std::vector<UserCtrl> Ctrls_;
    /// How many records of Ctrls_ are applied; the rest were undone.
    inline static int Index_ = 0;
    /// Saved faces, most recently saved first.
    inline static std::vector<std::shared_ptr<SaveInfo>> SaveInfos_;
    /// The face being edited: one of SaveInfos_, or a new face until its first save.
    inline static std::shared_ptr<SaveInfo> CurSaveInfo_;
    /// Parts the user unlocked (the value is always 1).
    inline static std::map<std::string, int, std::less<>> Unlocks_;

    /// Reads the saved faces and the unlocked parts from the store. A stored value that cannot
    /// be read is copied to a file in the data folder (and the error logged) before the app
    /// goes on without it, so that a later save never destroys it.
    static void Init();
    /// Writes SaveInfos_ to the store; false (logged) when it could not, or when the store keeps
    /// values in memory only and the faces would not outlive the run.
    static bool SaveData();
    /// Writes Unlocks_ to the store.
    static bool SaveUnlock();
    /// Empties the history.
    static void Reset();
    /// Records one selection change; changes undone before are dropped.
    static void Push(int tab1, int index1, int tab2, int index2);
    /// Records one colour choice made on a tab whose list shows position `select`; changes
    /// undone before are dropped.
    static void PushColor(int tab, int select, ColorCtrl change);
    /// Records a whole face put at once on a tab whose list shows position `select`; changes
    /// undone before are dropped.
    static void PushFace(int tab, int select, FaceCtrl change);
    /// Steps the history back (-1) or forward (1) and returns the record stepped over; nothing
    /// when there is no record in that direction.
    static std::optional<UserCtrl> Pop(int i);
    /// Nothing to undo.
    static bool IsZore();
    /// Nothing to redo.
    static bool IsFull();
    /// -1: a new face of Sex_; otherwise the saved face at that position.
    static void SetCurSaveInfo(int value2);
    /// Saves the face being edited with these parts and the capture component's last image
    /// as its thumbnail. False (logged) when the thumbnail or the store could not be written, a
    /// full disk say: the face is then as it was before, in memory and on disk.
    static bool SaveCurInfo(std::vector<SubInfo> StrNames_);
    /// The same with the captured image given.
    static bool SaveCurInfo(std::vector<SubInfo> StrNames_, const eng::Texture* shot);
    /// Saves the face with these parts and colours and the capture component's last image; a
    /// failed save keeps the colours it had, too.
    static bool SaveCurInfo(std::vector<SubInfo> StrNames_, FaceColors colors);
    /// A copy of `source` resampled to the target size with bilinear sampling.
    static eng::Texture ScaleTexture(const eng::Texture& source, int targetWidth, int targetHeight);
    /// Where a saved face's thumbnail lives, or nullopt when its creation time names no file
    /// (see SaveInfo::ThumbnailNumber).
    static std::optional<std::filesystem::path> ThumbnailPath(const SaveInfo& info);
    /// True when the part is unlocked.
    static bool IsUnlocked(std::string_view name);

    /// Forgets everything (tests, and before Init reads the store again).
    static void Clear();
};

} // namespace mivo
