// The face tables as the editor reads them: lookups by key, name, sex and layer, and the
// managers' rule that the first matching row answers.

#include "data/TableLoader.h"
#include "face/FaceLayerManager.h"
#include "face/FaceManager.h"

#include <gtest/gtest.h>
#include <set>

namespace mivo {
namespace {

TEST(FaceTables, LoadEveryPartAndLayerOfTheShippedTables) {
    ASSERT_GT(FaceManager::GetDataNum(), 300);
    EXPECT_EQ(FaceLayerManager::GetDatas().size(), 15u);
    std::set<int> tabs;
    for (const FaceLayer& row : FaceLayerManager::GetDatas())
        tabs.insert(row.UILayer_);
    // Fifteen different values in fifteen rows mean that no two layers share a tab.
    EXPECT_EQ(tabs.size(), 15u) << "every layer has a tab of its own";
    for (const Face& face : FaceManager::GetDatas())
        ASSERT_NE(FaceLayerManager::GetSingleDataForLayer(face.FaceLayer_), nullptr) << face.Name_;
}

TEST(FaceTables, NameLookupIgnoresSexWhileTheSexedLookupsDoNot) {
    const Face* female = FaceManager::GetSingleDataName("F.Hair_51");
    ASSERT_NE(female, nullptr);
    EXPECT_EQ(female->Sex_, 0);
    EXPECT_EQ(FaceManager::GetSingleData("F.Hair_51", 0), female);
    // A lookup with the wrong sex gives null and does not fall back to the part of the other sex.
    EXPECT_EQ(FaceManager::GetSingleData("F.Hair_51", 1), nullptr);
    EXPECT_EQ(FaceManager::GetSingleData(female->ID_), female);

    // This overload takes a layer and a sex: layer 0, and 2 for parts offered to both.
    const Face* firstBg = FaceManager::GetSingleData(0, 2);
    ASSERT_NE(firstBg, nullptr);
    EXPECT_EQ(firstBg->FaceLayer_, 0);
    // The addresses are compared, so the lookup must return the table's own row and not a copy.
    EXPECT_EQ(firstBg, &FaceManager::GetDatas().front()) << "the first row of the layer in file order";
    EXPECT_EQ(FaceManager::GetSingleDataName("nope"), nullptr);
    EXPECT_EQ(FaceManager::GetSingleDataName("f.hair_51"), nullptr) << "names compare exactly";
}

TEST(FaceTables, LayerLookupsByLayerTabAndName) {
    const FaceLayer* eye = FaceLayerManager::GetSingleDataName("Eye");
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->Layer_, 10);
    EXPECT_EQ(eye->Plural_, 1);
    // Layer number, tab and id must all lead to the very row that the name found, again compared
    // by address.
    EXPECT_EQ(FaceLayerManager::GetSingleDataForLayer(10), eye);
    EXPECT_EQ(FaceLayerManager::GetSingleDataForUILayer(eye->UILayer_), eye);
    EXPECT_EQ(FaceLayerManager::GetSingleData(eye->ID_), eye);
    EXPECT_EQ(FaceLayerManager::GetSingleDataForLayer(99), nullptr);
}

TEST(FaceTables, TheLoaderFillsEveryColumnAndKeepsDefaultsForEmptyCells) {
    // The table text has a caption line, then the column names, then the rows, with tabs between
    // cells. The second row leaves everything after _Layer empty.
    const std::string text =
        "caption\n"
        "_ID\t_Layer\t_LayerName\t_Plural\t_UILayer\t_LR\t_UD\t_Scale\t_CanRemove\t_UnlockNum\t_Title\n"
        "7\t3\tClothes\t1\t-1\t1\t1\t1\t1\t5\t衣服\n"
        "8\t3\t\t\t\t\t\t\t\t\t\n";
    const auto rows = LoadLocalTable::ParseTable<FaceLayer>(text, "facelayer");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    const FaceLayer& a = (*rows)[0];
    EXPECT_EQ(a.ID_, 7);
    EXPECT_EQ(a.Layer_, 3);
    EXPECT_EQ(a.LayerName_, "Clothes");
    EXPECT_EQ(a.UILayer_, -1);
    // The five flag cells are all 1 in the text, so a sum of 5 covers them in one check.
    EXPECT_EQ(a.Plural_ + a.LR_ + a.UD_ + a.Scale_ + a.CanRemove_, 5);
    EXPECT_EQ(a.UnlockNum_, 5);
    EXPECT_EQ(a.Title_, "衣服");
    // An empty cell leaves a text field empty and a number at 0, and the row itself is still kept.
    EXPECT_EQ((*rows)[1].LayerName_, "");
    EXPECT_EQ((*rows)[1].UnlockNum_, 0);

    // The columns of a part's row, with a negative _X to show that signs survive the read.
    const std::string faces = "caption\n_ID\t_Name\t_X\t_Y\t_FaceLayer\t_Sex\t_ImgFileSM\t_ImgFile\t_Sort\n"
                              "5\tEye_3\t-4\t12\t10\t2\ta\tb\t30\n";
    const auto parts = LoadLocalTable::ParseTable<Face>(faces, "face");
    ASSERT_TRUE(parts);
    const Face& f = parts->front();
    EXPECT_EQ(f.ID_, 5);
    EXPECT_EQ(f.Name_, "Eye_3");
    EXPECT_EQ(f.X_, -4);
    EXPECT_EQ(f.Y_, 12);
    EXPECT_EQ(f.FaceLayer_, 10);
    EXPECT_EQ(f.Sex_, 2);
    EXPECT_EQ(f.Sort_, 30);
}

} // namespace
} // namespace mivo
