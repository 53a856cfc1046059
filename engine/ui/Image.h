#pragma once
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

/// How an image covers its rectangle: the sprite stretched, the sprite's nine slices (corners
/// kept, edges and centre stretched), or the sprite cut to a fraction (progress bars).
enum class ImageType { Simple, Sliced, Filled };
/// Which way a filled image grows with its fill amount.
enum class FillMethod { Horizontal, Vertical, Radial };

/// A picture from a sprite atlas, tinted by its colour; without a sprite, a plain rectangle of
/// its colour.
class Image : public Graphic {
public:
    NR_COMPONENT(Image);

    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Horizontal: 0 grows from the left, 1 from the right. Vertical: 0 from the bottom, 1 from
    /// the top. Radial: 0 from the top, going clockwise; 1 counter-clockwise.
    int fillOrigin = 0;
    float fillAmount = 1.f;
    /// Keeps the sprite's proportions inside the rectangle (simple and filled images).
    bool preserveAspect = false;

    void setSprite(const SpriteRef& s) { sprite = s; }
    void setFillAmount(float f);

    static void Register(TypeRegistry& r);
};

template <>
struct FieldCodec<ImageType> {
    static Status read(const nlohmann::json& j, ImageType& v, LoadContext& c);
    static nlohmann::json write(ImageType v, DumpContext&);
};
template <>
struct FieldCodec<FillMethod> {
    static Status read(const nlohmann::json& j, FillMethod& v, LoadContext& c);
    static nlohmann::json write(FillMethod v, DumpContext&);
};

}  // namespace engine
