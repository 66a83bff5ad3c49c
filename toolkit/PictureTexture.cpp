// Pictures that show a texture: captured faces, downloaded thumbnails.

#include "engine/Texture.h"
#include "toolkit/PictureCache.h"

#include <fmt/format.h>

namespace tk {

namespace {

// The cache key names the texture and not its content, so rasters made before a write can be told
// from later ones only by ContentRevision.
class TexturePicture final : public RasterPicture {
public:
    // The key reads texture_, not the moved-from parameter, which works because texture_ is
    // declared before key_ and so is initialised first.
    explicit TexturePicture(std::shared_ptr<const eng::Texture> texture)
        : texture_(std::move(texture)), key_(fmt::format("texture:{}", texture_->Id())) {}

    Vec2 Size() const override {
        return {static_cast<float>(texture_->Width()), static_cast<float>(texture_->Height())};
    }
    const std::string& CacheKey() const override { return key_; }
    std::uint64_t ContentRevision() const override { return texture_->Revision(); }

    SurfacePtr Rasterize(int width, int height, bool flipX, bool flipY) const override {
        // The texture may have been written to since the last conversion; convert again then.
        if (!source_ || sourceRevision_ != texture_->Revision()) {
            source_ = SurfaceFromTexture(*texture_);
            sourceRevision_ = texture_->Revision();
        }
        return ScaleSurface(source_.get(), width, height, flipX, flipY);
    }

private:
    std::shared_ptr<const eng::Texture> texture_;
    std::string key_;
    // The converted pixels are kept between calls, so rasters of several sizes share one
    // conversion until the revision changes.
    mutable SurfacePtr source_;
    mutable std::uint64_t sourceRevision_ = 0;
};

} // namespace

// The null check must come first, since the constructor asks the texture for its id.
std::shared_ptr<const Picture> PictureFromTexture(std::shared_ptr<const eng::Texture> texture) {
    if (!texture)
        return nullptr;
    return std::make_shared<TexturePicture>(std::move(texture));
}

} // namespace tk
