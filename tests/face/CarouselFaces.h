#pragma once

// Faces made in the editor and captured as it saves them: part names and colours by role;
// with MIVO_CAROUSEL_OUT set the editor's test writes them as the main window's carousel
// pictures 轮播图_1.png ... 轮播图_10.png, which other tests then compare their pictures with.

#include "face/FaceManager.h"
#include "face/SaveInfo.h"

#include <sstream>
#include <string>

namespace mivo::test {

inline const char* const CarouselFaces[] = {
    "Bg_5 B.Hair_58 Body_34 Clothes_58 Ear_28 Face_49 Mouth_14 Beard_4 Nose_21 Eye_9 E.Brow_30 Glasses_19 "
    "F.Hair_1 skin=#dea476 hair=#e28b3b eyes=#8b9aa8 lips=#f3a08a cloth=#8a8a4a hat=#a06a45 glasses=#f2efe9 "
    "blush=#e65fb0 bg=#c9b6f0",
    "Bg_5 B.Hair_54 Body_38 Clothes_82 Ear_31 Face_56 Blush_7 Mouth_51 Nose_22 Eye_38 E.Brow_28 F.Hair_89 "
    "skin=#fad3b5 hair=#9b6a42 eyes=#3b2a25 lips=#f08a72 cloth=#e4574c hat=#3fa7a5 glasses=#f38db4 "
    "blush=#e65fb0 bg=#e4f5d8",
    "Bg_1 B.Hair_63 Body_39 Clothes_69 Ear_25 Face_49 Blush_3 Mouth_6 Nose_3 Eye_68 E.Brow_29 Glasses_10 "
    "F.Hair_106 Hat_3 skin=#f5c8a4 hair=#2b2327 eyes=#9a7432 lips=#ec7045 cloth=#b59ce6 hat=#8a8a4a "
    "glasses=#2b2327 blush=#f7a36b bg=#ffd6d1",
    "Bg_33 B.Hair_54 Body_20 Clothes_78 Ear_29 Face_56 Blush_6 Mouth_53 Nose_8 Eye_68 E.Brow_35 F.Hair_85 "
    "Hat_25 skin=#8d5a3b hair=#3b3130 eyes=#8b9aa8 lips=#8e3d62 cloth=#f7f4ef hat=#f59ab8 glasses=#f2668b "
    "blush=#d98fe0 bg=#ffe2cc",
    "Bg_1 B.Hair_60 Body_1 Clothes_56 Ear_18 Face_19 Mouth_59 Beard_27 Nose_4 Eye_57 E.Brow_27 F.Hair_105 "
    "skin=#b67e52 hair=#8e3424 eyes=#3b2a25 lips=#6b4438 cloth=#33313a hat=#7cc0ee glasses=#a98ce3 "
    "blush=#a55a8a bg=#c9b6f0",
    "Bg_8 B.Hair_57 Body_37 Clothes_56 Ear_31 Face_51 Mouth_4 Nose_10 Eye_19 E.Brow_38 F.Hair_20 "
    "skin=#c99160 hair=#f2e6c4 eyes=#2f9ea0 lips=#7e2a3e cloth=#7cc0ee hat=#e4574c glasses=#f5c544 "
    "blush=#f4778a bg=#ffd6d1",
    "Bg_34 B.Hair_58 Body_19 Clothes_50 Ear_31 Face_50 Blush_5 Mouth_57 Beard_31 Nose_21 Eye_7 E.Brow_30 "
    "F.Hair_81 Hat_4 skin=#fad3b5 hair=#7a4a2d eyes=#35508f lips=#f3a08a cloth=#3fa7a5 hat=#7a55b8 "
    "glasses=#f2efe9 blush=#e8473f bg=#fbf3a6",
    "Bg_33 B.Hair_46 Body_19 Clothes_58 Ear_10 Face_51 Mouth_11 Nose_8 Eye_1 E.Brow_31 F.Hair_101 Hat_17 "
    "skin=#dea476 hair=#7a4a2d eyes=#8b9aa8 lips=#d8404f cloth=#34466e hat=#34466e glasses=#f2efe9 "
    "blush=#d98fe0 bg=#cfe8fb",
    "Bg_7 B.Hair_53 Body_39 Clothes_81 Ear_28 Face_55 Blush_2 Mouth_13 Nose_3 Eye_33 E.Brow_37 F.Hair_89 "
    "skin=#6b4029 hair=#8e3424 eyes=#4a8fd8 lips=#6b4438 cloth=#5fb277 hat=#93384a glasses=#f28a72 "
    "blush=#f4778a bg=#d6f3f1",
    "Bg_8 B.Hair_32 Body_41 Clothes_77 Ear_27 Face_51 Blush_10 Mouth_38 Nose_9 Eye_48 E.Brow_33 Glasses_21 "
    "F.Hair_51 skin=#c99160 hair=#cf6a2c eyes=#8d6bd8 lips=#6b4438 cloth=#f4e6c9 hat=#5d7fb8 glasses=#7a4a2a "
    "blush=#c0604a bg=#ffd6d1",
};

/// Reads carousel face number `number` (1 for the first) into `face`: each part at its row's
/// offset, the eyes of every third face a little larger, as a user would adjust them. False
/// when a name or colour is not known.
inline bool ReadCarouselFace(const char* names, int number, SaveInfo& face) {
    std::istringstream words(names);
    for (std::string name; words >> name;) {
        if (const auto equals = name.find('='); equals != std::string::npos) {
            if (!face.Colors_.Set(name.substr(0, equals), name.substr(equals + 1)))
                return false;
            continue;
        }
        const Face* row = FaceManager::GetSingleDataName(name);
        if (row == nullptr)
            return false;
        if (row->Sex_ != 2)
            face.Sex_ = row->Sex_;
        const float scale = row->FaceLayer_ == 10 && number % 3 == 0 ? 1.1f : 1.0f;
        face.Info_.emplace_back(name, static_cast<float>(row->X_), static_cast<float>(row->Y_), scale);
    }
    return true;
}

} // namespace mivo::test
