#pragma once
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine::ui {

/// How an image covers its rectangle: the sprite stretched, the sprite's nine slices (corners
/// kept, edges and centre stretched), or the sprite cut to a fraction (progress bars).
enum class ImageType { Simple, Sliced, Filled };

/// A picture from a sprite atlas, tinted by its colour; without a sprite, a plain rectangle of
/// its colour.
class Image : public Graphic {
public:
    NR_COMPONENT(Image);

    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Horizontal: start is the left edge; vertical: the bottom; radial: the top, clockwise.
    FillOrigin fillOrigin = FillOrigin::Start;
    float fillAmount = 1.f;
    /// Keeps the sprite's proportions inside the rectangle (simple and filled images).
    bool preserveAspect = false;

    void setSprite(const SpriteRef& s) { sprite = s; }
    void setFillAmount(float f);

    static void Register(TypeRegistry& r);
};

}  // namespace engine::ui

namespace engine {

template <>
struct FieldCodec<ui::ImageType> {
    static Status read(const nlohmann::json& j, ui::ImageType& v, LoadContext& c);
    static nlohmann::json write(ui::ImageType v, DumpContext&);
};

template <>
struct FieldCodec<FillMethod> {
    static Status read(const nlohmann::json& j, FillMethod& v, LoadContext& c);
    static nlohmann::json write(FillMethod v, DumpContext&);
};

template <>
struct FieldCodec<FillOrigin> {
    static Status read(const nlohmann::json& j, FillOrigin& v, LoadContext& c);
    static nlohmann::json write(FillOrigin v, DumpContext&);
};

}  // namespace engine
