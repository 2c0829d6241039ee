/*
 * Checks how Span::cut divides a picture into bands of rows and each band into runs of columns
 * that are flat, empty, see-through or picture. The pictures are written as strings, which
 * pictureOf turns into pixels, and one table pairs each with the runs expected from it. PrintTo
 * stands outside the unnamed namespace, next to Span's own scope, so that GoogleTest finds it by
 * argument lookup when it reports a mismatch.
 */
#include "Span.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Runs read in a failed expectation as columns, kind and colour.
void PrintTo(const Span& span, std::ostream* out)
{
    *out << "columns " << span.left << ".." << span.right << " kind " << static_cast<int>(span.kind) << " colour "
         << std::hex << span.colour << std::dec;
}

namespace
{
const uint32_t A = 0xff203040, B = 0xff506070, S = 0x80101010, T = 0x40202020;
// A pixel with no alpha but some colour still adds that colour under the default blending.
const uint32_t GLOW = 0x00101010;

// Pictures for the cutting, one string per row: '.' empty, 'a' and 'b' two opaque colours,
// 's' and 't' two see-through ones, 'g' a glow.
Span::Picture pictureOf(const std::vector<std::string>& rows)
{
    // The first row sets the width, so there must be at least one row and all rows must be equally
    // long. A character without a meaning here becomes an empty pixel, just like '.'.
    Span::Picture picture{static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {}};
    for (const std::string& row : rows)
    {
        for (char pixel : row)
        {
            picture.pixels.push_back(pixel == 'a'   ? A
                                     : pixel == 'b' ? B
                                     : pixel == 's' ? S
                                     : pixel == 't' ? T
                                     : pixel == 'g' ? GLOW
                                                    : 0);
        }
    }
    return picture;
}

TEST(SpanTest, CutsBandsOfRowsIntoRunsOfFourKinds)
{
    using K = Span::Kind;
    struct Case
    {
        const char* what;
        std::vector<std::string> rows;
        int bandRows;
        // The fewest columns of one colour that count as flat. With 4, the three a's of "aaab"
        // fall short and join the b as picture. Empty runs are exempt: "aab." with 2 still ends in
        // an empty run of one column.
        int minFlatRun;
        // One list per band from the top, each with its runs from left to right. The right column
        // is exclusive, so a run starts where the one before it ends, and the colour is 0 unless
        // the run is flat.
        std::vector<std::vector<Span>> expected;
    };
    // A column's kind depends on all the rows of its band: a over b gives picture, and an empty
    // pixel over a gives see-through. Three rows in bands of two leave a last band of one row.
    const Case cases[] = {
        {"one colour: one flat run per band", {"aaaa", "aaaa"}, 1, 4, {{{0, 4, K::FLAT, A}}, {{0, 4, K::FLAT, A}}}},
        {"wholly empty: one empty run", {"...."}, 1, 1, {{{0, 4, K::EMPTY, 0}}}},
        {"a stretch one column too short is picture", {"aaab"}, 1, 4, {{{0, 4, K::PICTURE, 0}}}},
        {"flat runs of two colours side by side stay apart", {"aabb"}, 1, 2,
         {{{0, 2, K::FLAT, A}, {2, 4, K::FLAT, B}}}},
        {"short stretches of varied colours join into one picture run", {"abab..aa"}, 1, 2,
         {{{0, 4, K::PICTURE, 0}, {4, 6, K::EMPTY, 0}, {6, 8, K::FLAT, A}}}},
        {"a short stretch joins the picture on both its sides", {"abaab"}, 1, 3, {{{0, 5, K::PICTURE, 0}}}},
        {"flat, picture, flat", {"aaababbb"}, 1, 3,
         {{{0, 3, K::FLAT, A}, {3, 5, K::PICTURE, 0}, {5, 8, K::FLAT, B}}}},
        {"see-through pixels of any colours make one see-through run", {"asstt.a"}, 1, 1,
         {{{0, 1, K::FLAT, A}, {1, 5, K::SEE_THROUGH, 0}, {5, 6, K::EMPTY, 0}, {6, 7, K::FLAT, A}}}},
        {"a see-through stretch never flat however long", {"ssss"}, 1, 1, {{{0, 4, K::SEE_THROUGH, 0}}}},
        {"a glow with no alpha is see-through, not empty", {".g."}, 1, 1,
         {{{0, 1, K::EMPTY, 0}, {1, 2, K::SEE_THROUGH, 0}, {2, 3, K::EMPTY, 0}}}},
        {"bands cut on their own", {"aa..", "..bb", "abab"}, 1, 2,
         {{{0, 2, K::FLAT, A}, {2, 4, K::EMPTY, 0}},
          {{0, 2, K::EMPTY, 0}, {2, 4, K::FLAT, B}},
          {{0, 4, K::PICTURE, 0}}}},
        {"a band of rows alike is cut as each of them", {"aab.", "aab."}, 2, 2,
         {{{0, 2, K::FLAT, A}, {2, 3, K::PICTURE, 0}, {3, 4, K::EMPTY, 0}}}},
        {"in a band, colours down a column make picture, and an empty pixel see-through", {"aaa.", "abaa"}, 2, 1,
         {{{0, 1, K::FLAT, A}, {1, 2, K::PICTURE, 0}, {2, 3, K::FLAT, A}, {3, 4, K::SEE_THROUGH, 0}}}},
        {"the last band is shorter", {"ab", "ab", "as"}, 2, 1,
         {{{0, 1, K::FLAT, A}, {1, 2, K::FLAT, B}}, {{0, 1, K::FLAT, A}, {1, 2, K::SEE_THROUGH, 0}}}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Span::cut(pictureOf(c.rows), c.bandRows, c.minFlatRun), c.expected) << c.what;
    }
}
}
