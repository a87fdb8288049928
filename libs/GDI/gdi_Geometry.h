#pragma once
// Points, sizes and rectangles of drawing, in pixels or drawing units (single precision).

namespace gdi
{
struct Point_t
{
    Point_t() = default;
    Point_t(float x, float y) : x(x), y(y) {}

    float x = 0;
    float y = 0;
};

struct Size_t
{
    Size_t() = default;
    Size_t(float width, float height) : width(width), height(height) {}

    float width = 0;
    float height = 0;
};

// Origin and size; a negative size is not normalised.
struct Rect_t
{
    Rect_t() = default;
    Rect_t(float x, float y, float width, float height) : x(x), y(y), width(width), height(height)
    {
    }

    float GetRight() const { return x + width; }
    float GetBottom() const { return y + height; }

    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};
} // namespace gdi
