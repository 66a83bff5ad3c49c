/*
 * Puts a flash material on an image, or gives it a plain image material. The two shorter SetFlash
 * overloads only fill in colours and forward to the longest one, which checks the device and
 * builds the material. Each call makes a new material and keeps no reference to it here, so images
 * do not share flash settings.
 */
#include "ui/ShaderUtils.h"

#include "toolkit/Image.h"
#include "toolkit/Material.h"
#include "ui/DeviceVersion.h"

#include <memory>

namespace mivo {

namespace {

constexpr tk::Color White{1, 1, 1, 1};
constexpr tk::Color Nothing{1, 1, 1, 0};

} // namespace

void ShaderUtils::SetFlash(tk::Image* image, float FlashAngle_, float FlashWidth_, float LoopTime_,
                           float TimeInterval_) {
    SetFlash(image, White, Nothing, FlashAngle_, FlashWidth_, LoopTime_, TimeInterval_);
}

void ShaderUtils::SetFlash(tk::Image* image, tk::Color MainColor_, float FlashAngle_, float FlashWidth_,
                           float LoopTime_, float TimeInterval_) {
    SetFlash(image, White, MainColor_, FlashAngle_, FlashWidth_, LoopTime_, TimeInterval_);
}

void ShaderUtils::SetFlash(tk::Image* image, tk::Color Color_, tk::Color MainColor_, float FlashAngle_,
                           float FlashWidth_, float LoopTime_, float TimeInterval_) {
    if (image == nullptr || !ShowsFullEffects())
        return;
    auto material = std::make_shared<tk::Material>(tk::Material::FlashShader);
    material->SetColor("_FlashColor", Color_);
    material->SetColor("_MainColor", MainColor_);
    // The angle and the interval are cut to whole numbers: an interval of 3.7 is passed as 3, and
    // 0.5 as 0. Width and loop time keep their fractions.
    material->SetInt("_Angle", static_cast<int>(FlashAngle_));
    material->SetFloat("_Width", FlashWidth_);
    material->SetFloat("_LoopTime", LoopTime_);
    material->SetInt("_Interval", static_cast<int>(TimeInterval_));
    image->SetMaterial(std::move(material));
}

// Replaces whatever material the image has, on every device, since ShowsFullEffects is not asked
// here.
void ShaderUtils::ResetShader(tk::Image* image) {
    if (image != nullptr)
        image->SetMaterial(std::make_shared<tk::Material>(tk::Material::ImageShader));
}

} // namespace mivo
