#pragma once
#include <string>
#include <string_view>

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/TextStyle.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

/// A line or lines of text in the interface font (DejaVu Sans Bold), sized in canvas units,
/// white with a dark outline unless told otherwise. Not a raycast target unless set.
class Text : public Graphic {
public:
    NR_COMPONENT(Text);

    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 36.f;
    TextAlign alignment = TextAlign::Center;
    TextVAlign verticalAlignment = TextVAlign::Middle;
    Vec4 outlineColor{0.f, 0.f, 0.f, 0.85f};
    /// Outline thickness in canvas units; 0 draws none.
    float outlineWidth = 2.f;
    /// A drop shadow offset in canvas units (x right, y up); zero draws none.
    Vec2 shadowOffset{0.f, 0.f};
    Vec4 shadowColor{0.f, 0.f, 0.f, 0.6f};
    /// Breaks lines at spaces to fit the rectangle's width.
    bool wrap = false;

    void setText(std::string t) { text = std::move(t); }
    /// A whole number in decimal.
    void setNumber(long long n);
    /// A number with a fixed count of decimals.
    void setNumber(double value, int decimals);

    static void Register(TypeRegistry& r);
};

}  // namespace engine::ui

namespace engine {

template <>
struct FieldCodec<TextAlign> {
    static Status read(const nlohmann::json& j, TextAlign& v, LoadContext& c);
    static nlohmann::json write(TextAlign v, DumpContext&);
};

template <>
struct FieldCodec<TextVAlign> {
    static Status read(const nlohmann::json& j, TextVAlign& v, LoadContext& c);
    static nlohmann::json write(TextVAlign v, DumpContext&);
};

}  // namespace engine
