#include "Background.h"

#include "GameContent.h"
#include "allegro.h"

#include <allegro5/allegro_primitives.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// A copy wholly beyond this x has left the screen and moves to the right of its partner.
const float WRAP_LIMIT = -SCREEN_WIDTH;
const float WRAP_DISTANCE = 2 * SCREEN_WIDTH;

// Finer bands and narrower spans leave out more empty pixels and blend fewer opaque ones, at
// the cost of more corners for the renderer to set up.
const int BAND_ROWS = 16;
const int NARROWEST_SPAN = 512;

// Copies closer than this to half a pixel are drawn whole, and pixel centres closer than this
// to the edge of a copy count as maybe covered, maybe not.
const float HALF_PIXEL_MARGIN = 1.0f / 256;

using Kind = Span::Kind;

Sprite layerCopy(ALLEGRO_BITMAP* layer, float x)
{
    return Sprite(layer, Vector(x, 0), Vector(0, 0));
}

void wrap(Sprite& copy)
{
    if (copy.m_position.x < WRAP_LIMIT)
    {
        copy.m_position.x += WRAP_DISTANCE;
    }
}

Span::Picture pixelsOf(ALLEGRO_BITMAP* bitmap)
{
    Span::Picture picture{al_get_bitmap_width(bitmap), al_get_bitmap_height(bitmap), {}};
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    const ALLEGRO_LOCKED_REGION* locked =
        al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    for (int y = 0; y < picture.height; ++y)
    {
        const char* row = static_cast<const char*>(locked->data) + static_cast<std::ptrdiff_t>(y) * locked->pitch;
        std::memcpy(&picture.pixels[static_cast<size_t>(y) * picture.width], row, picture.width * sizeof(uint32_t));
    }
    al_unlock_bitmap(bitmap);
    return picture;
}

// Opaque pixels replace what lies below them, so blending them would only cost time.
void replacePixels()
{
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
}

// With a copy on half a pixel, pixel centres fall on the borders between picture columns, and
// the renderer's rounding there depends on how much of the copy it is asked to draw.
bool nearHalfPixel(float x)
{
    return std::fabs(x - std::floor(x) - 0.5f) < HALF_PIXEL_MARGIN;
}

bool drawsToMemory()
{
    return (al_get_bitmap_flags(al_get_target_bitmap()) & ALLEGRO_MEMORY_BITMAP) != 0;
}

ALLEGRO_COLOR colourOf(uint32_t pixel)
{
    unsigned char bytes[4];
    std::memcpy(bytes, &pixel, sizeof bytes);
    return al_map_rgba(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// Two triangles filling a piece of a copy at x.
void appendRectangle(std::vector<ALLEGRO_VERTEX>& vertices, float x, const Span& piece)
{
    const float left = x + piece.left, right = x + piece.right, top = piece.top, bottom = piece.bottom;
    for (const auto& [cornerX, cornerY] : {std::pair{left, top}, {right, top}, {right, bottom}, {left, top},
                                           {right, bottom}, {left, bottom}})
    {
        ALLEGRO_VERTEX vertex = {};
        vertex.x = cornerX;
        vertex.y = cornerY;
        vertex.color = colourOf(piece.colour);
        vertices.push_back(vertex);
    }
}

// The pieces of a span in the rows that no nearer layer hides.
void appendVisible(const Span& span, const std::vector<bool>& hidden, std::vector<Span>& pieces)
{
    const auto isHidden = [&](int y) { return y < static_cast<int>(hidden.size()) && hidden[y]; };
    for (int top = span.top, bottom = top; top < span.bottom; top = bottom)
    {
        for (bottom = top + 1; bottom < span.bottom && isHidden(bottom) == isHidden(top); ++bottom)
        {
        }
        if (!isHidden(top))
        {
            pieces.push_back(Span{top, bottom, span.left, span.right, span.kind, span.colour});
        }
    }
}

// The first pixel column that shows picture column `column` of a copy at x (or, for the column
// after the last, the first that does not). Exact for a copy not near half a pixel.
int firstPixelShowing(float x, int column)
{
    return static_cast<int>(std::ceil(x + column - 0.5f));
}

// Each piece is the whole copy clipped to the piece's pixels: the renderer then picks every
// pixel's picture column exactly as for the whole copy, which a part of the picture drawn by
// itself does not promise.
void drawPieces(const Sprite& copy, const std::vector<Span>& pieces)
{
    int x, y, width, height;
    al_get_clipping_rectangle(&x, &y, &width, &height);
    for (const Span& piece : pieces)
    {
        const int left = std::max(x, firstPixelShowing(copy.m_position.x, piece.left));
        const int right = std::min(x + width, firstPixelShowing(copy.m_position.x, piece.right));
        const int top = std::max(y, piece.top);
        const int bottom = std::min(y + height, piece.bottom);
        if (left < right && top < bottom)
        {
            al_set_clipping_rectangle(left, top, right - left, bottom - top);
            al_draw_bitmap(copy.m_image, copy.m_position.x, copy.m_position.y, 0);
        }
    }
    al_set_clipping_rectangle(x, y, width, height);
}
}

Background::Background()
    : firstLayerL(layerCopy(GameContent::BMP_GAME_DUNES_LAYER, 0)),
      firstLayerR(layerCopy(GameContent::BMP_GAME_DUNES_LAYER, SCREEN_WIDTH)),
      secondLayerL(layerCopy(GameContent::BMP_GAME_MOUNTAINS_LAYER, 0)),
      secondLayerR(layerCopy(GameContent::BMP_GAME_MOUNTAINS_LAYER, SCREEN_WIDTH)),
      thirdLayerL(layerCopy(GameContent::BMP_GAME_SKY_LAYER, 0)),
      thirdLayerR(layerCopy(GameContent::BMP_GAME_SKY_LAYER, SCREEN_WIDTH)),
      dunes(cutLayer(GameContent::BMP_GAME_DUNES_LAYER)),
      mountains(cutLayer(GameContent::BMP_GAME_MOUNTAINS_LAYER)),
      sky(cutLayer(GameContent::BMP_GAME_SKY_LAYER))
{
}

// The nearer a layer, the faster it scrolls: a quarter, an eighth and a sixteenth of the world speed.
void Background::update()
{
    const float worldSpeed = Allegro::PLAYER_VELOCITY;
    firstLayerL.m_velocity.x = firstLayerR.m_velocity.x = worldSpeed / 4;
    secondLayerL.m_velocity.x = secondLayerR.m_velocity.x = worldSpeed / 8;
    thirdLayerL.m_velocity.x = thirdLayerR.m_velocity.x = worldSpeed / 16;
    for (Sprite* copy : {&thirdLayerL, &thirdLayerR, &secondLayerL, &secondLayerR, &firstLayerL, &firstLayerR})
    {
        copy->move();
    }
    scroll();
}

void Background::scroll()
{
    for (Sprite* copy : {&firstLayerL, &secondLayerL, &thirdLayerL, &firstLayerR, &secondLayerR, &thirdLayerR})
    {
        wrap(*copy);
    }
}

// Back to front: the sky, the mountains, the dunes. A bitmap in memory is drawn by another
// renderer, which places a picture copied without blending differently from a blended one: it
// gets every copy whole.
void Background::draw()
{
    if (drawsToMemory())
    {
        for (Sprite* copy : {&thirdLayerL, &thirdLayerR, &secondLayerL, &secondLayerR, &firstLayerL, &firstLayerR})
        {
            copy->draw();
        }
        return;
    }
    std::vector<bool> hiddenBehindDunes(SCREEN_HEIGHT, false);
    hideRows(firstLayerL, firstLayerR, dunes, hiddenBehindDunes);
    std::vector<bool> hiddenBehindMountains = hiddenBehindDunes;
    hideRows(secondLayerL, secondLayerR, mountains, hiddenBehindMountains);
    drawLayer(thirdLayerL, thirdLayerR, sky, hiddenBehindMountains);
    drawLayer(secondLayerL, secondLayerR, mountains, hiddenBehindDunes);
    drawLayer(firstLayerL, firstLayerR, dunes, std::vector<bool>(SCREEN_HEIGHT, false));
}

Background::Layer Background::cutLayer(ALLEGRO_BITMAP* picture)
{
    const Span::Picture pixels = pixelsOf(picture);
    Layer layer{Span::cut(pixels, BAND_ROWS, NARROWEST_SPAN), {}};
    std::vector<int> opaqueColumns(pixels.height, 0);
    for (const Span& span : layer.spans)
    {
        for (int y = span.top; span.kind != Kind::SEE_THROUGH && y < span.bottom; ++y)
        {
            opaqueColumns[y] += span.right - span.left;
        }
    }
    for (int columns : opaqueColumns)
    {
        layer.opaqueRows.push_back(columns == pixels.width);
    }
    return layer;
}

// The copies move by float steps, so the second one drifts from the first one's right edge by
// a fraction of a pixel, leaving a sliver of a gap or an overlap. Opaque rows hide what lies
// behind them only where the copies leave no pixel centre between them.
void Background::hideRows(const Sprite& left, const Sprite& right, const Layer& layer, std::vector<bool>& hidden)
{
    const float width = al_get_bitmap_width(left.m_image);
    const Sprite& first = left.m_position.x <= right.m_position.x ? left : right;
    const Sprite& second = &first == &left ? right : left;
    const float firstCentreAfter = std::ceil(first.m_position.x + width - HALF_PIXEL_MARGIN - 0.5f) + 0.5f;
    const bool coversScreen = firstCentreAfter >= second.m_position.x + HALF_PIXEL_MARGIN &&
                              first.m_position.x <= 0 && first.m_position.x + 2 * width >= SCREEN_WIDTH;
    for (size_t y = 0; coversScreen && y < layer.opaqueRows.size() && y < hidden.size(); ++y)
    {
        hidden[y] = hidden[y] || layer.opaqueRows[y];
    }
}

void Background::drawLayer(const Sprite& left, const Sprite& right, const Layer& layer,
                           const std::vector<bool>& hidden)
{
    if (nearHalfPixel(left.m_position.x) || nearHalfPixel(right.m_position.x))
    {
        al_draw_bitmap(left.m_image, left.m_position.x, left.m_position.y, 0);
        al_draw_bitmap(right.m_image, right.m_position.x, right.m_position.y, 0);
        return;
    }
    drawCopy(left, layer, hidden);
    drawCopy(right, layer, hidden);
}

// Spans of one colour as rectangles in one call, opaque ones without blending, see-through ones with the
// caller's blending: they do not overlap, so their order does not matter.
void Background::drawCopy(const Sprite& copy, const Layer& layer, const std::vector<bool>& hidden)
{
    std::vector<Span> fills, opaque, seeThrough;
    for (const Span& span : layer.spans)
    {
        appendVisible(span, hidden,
                      span.kind == Kind::ONE_COLOUR ? fills : span.kind == Kind::OPAQUE ? opaque : seeThrough);
    }
    int blender[6];
    al_get_separate_blender(&blender[0], &blender[1], &blender[2], &blender[3], &blender[4], &blender[5]);
    replacePixels();
    std::vector<ALLEGRO_VERTEX> rectangles;
    for (const Span& fill : fills)
    {
        appendRectangle(rectangles, copy.m_position.x, fill);
    }
    if (!rectangles.empty())
    {
        al_draw_prim(rectangles.data(), nullptr, nullptr, 0, static_cast<int>(rectangles.size()),
                     ALLEGRO_PRIM_TRIANGLE_LIST);
    }
    drawPieces(copy, opaque);
    al_set_separate_blender(blender[0], blender[1], blender[2], blender[3], blender[4], blender[5]);
    drawPieces(copy, seeThrough);
}
