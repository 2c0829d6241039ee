#pragma once

// Where the menu screens write their texts, in window pixels. The asset generator keeps the
// menu pictures quiet there and the tests look for the texts there, all from these numbers.
namespace MenuText
{
// The start and instructions screens' key lines start three quarters across the window.
constexpr int KEYS_X = 960;
// The high-score and game-over screens' texts start from the middle of the window.
constexpr int MIDDLE_X = 640;
// Every screen's first key line, three quarters down the window.
constexpr int KEYS_Y = 540;
// The high-score table's sixth line and the distance line of the game-over screen, half way down.
constexpr int MIDDLE_Y = 360;
// The key lines stand one line height apart.
constexpr int keyLineY(int line, int lineHeight)
{
    return KEYS_Y + line * lineHeight;
}
// The score table's ten lines stand one line height apart, the sixth at MIDDLE_Y.
constexpr int MIDDLE_SCORE_LINE = 5;
constexpr int scoreLineY(int line, int lineHeight)
{
    return MIDDLE_Y + (line - MIDDLE_SCORE_LINE) * lineHeight;
}
}
