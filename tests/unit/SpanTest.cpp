#include "Span.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Spans read in a failed expectation as rows, columns, kind and colour.
void PrintTo(const Span& span, std::ostream* out)
{
    *out << "rows " << span.top << ".." << span.bottom << " columns " << span.left << ".." << span.right << " kind "
         << static_cast<int>(span.kind) << " colour " << std::hex << span.colour << std::dec;
}

namespace
{
// Pictures for the cutting, one string per row: '.' empty, 'a' and 'b' two opaque colours, 's' see-through.
Span::Picture pictureOf(const std::vector<std::string>& rows)
{
    const uint32_t A = 0xff203040, B = 0xff506070, S = 0x80101010;
    Span::Picture picture{static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {}};
    for (const std::string& row : rows)
    {
        for (char pixel : row)
        {
            picture.pixels.push_back(pixel == 'a' ? A : pixel == 'b' ? B : pixel == 's' ? S : 0);
        }
    }
    return picture;
}

TEST(SpanTest, CutsPicturesIntoSpansOfFourKinds)
{
    using K = Span::Kind;
    const uint32_t A = 0xff203040, B = 0xff506070;
    struct Case
    {
        const char* what;
        std::vector<std::string> rows;
        int bandRows;
        int narrowest;
        std::vector<Span> expected;
    };
    const Case cases[] = {
        {"one colour: one rectangle down the bands", {"aaaa", "aaaa", "aaaa", "aaaa"}, 2, 1,
         {{0, 4, 0, 4, K::ONE_COLOUR, A}}},
        {"wholly empty: nothing to draw", {"....", "...."}, 1, 1, {}},
        {"empty columns left out, colours apart", {"..ab", "..ab"}, 2, 1,
         {{0, 2, 2, 3, K::ONE_COLOUR, A}, {0, 2, 3, 4, K::ONE_COLOUR, B}}},
        {"two colours down a column: opaque", {"ab", "ba"}, 2, 1, {{0, 2, 0, 2, K::OPAQUE, 0}}},
        {"one see-through pixel makes its column see-through", {"ab", "as"}, 2, 1,
         {{0, 2, 0, 1, K::ONE_COLOUR, A}, {0, 2, 1, 2, K::SEE_THROUGH, 0}}},
        {"a row of one colour is a band of its own", {"ab", "aa", "ab"}, 3, 1,
         {{0, 1, 0, 1, K::ONE_COLOUR, A},
          {0, 1, 1, 2, K::ONE_COLOUR, B},
          {1, 2, 0, 2, K::ONE_COLOUR, A},
          {2, 3, 0, 1, K::ONE_COLOUR, A},
          {2, 3, 1, 2, K::ONE_COLOUR, B}}},
        {"a narrow gap joins the span on its left", {"aa.aa"}, 1, 2,
         {{0, 1, 0, 3, K::SEE_THROUGH, 0}, {0, 1, 3, 5, K::ONE_COLOUR, A}}},
        {"a narrow colour joins an opaque span", {"abb", "bba"}, 2, 2, {{0, 2, 0, 3, K::OPAQUE, 0}}},
        {"spans that look alike once a narrow run has joined one become one", {"abaab", "baaba"}, 2, 2,
         {{0, 2, 0, 5, K::OPAQUE, 0}}},
        {"a narrow first run takes the next one with it", {"a..."}, 1, 2, {{0, 1, 0, 4, K::SEE_THROUGH, 0}}},
        {"the last band is shorter", {"ab", "ab", "as"}, 2, 1,
         {{0, 2, 0, 1, K::ONE_COLOUR, A},
          {0, 2, 1, 2, K::ONE_COLOUR, B},
          {2, 3, 0, 1, K::ONE_COLOUR, A},
          {2, 3, 1, 2, K::SEE_THROUGH, 0}}},
        {"bands cut alike lengthen their spans, others start new ones", {"a.", "a.", "a.", "aa"}, 1, 1,
         {{0, 3, 0, 1, K::ONE_COLOUR, A}, {3, 4, 0, 2, K::ONE_COLOUR, A}}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Span::cut(pictureOf(c.rows), c.bandRows, c.narrowest), c.expected) << c.what;
    }
}
}
