#pragma once

#include <fstream>
#include <string>

// The ten best distances, best first, kept in "highscores.txt" in the working directory.
class Highscores
{
public:
    static const int SIZE = 10;
    static int ordenedHighscores[SIZE];

    Highscores();
    ~Highscores();

    // Replaces the file in one rename, so a crash mid-write never leaves it truncated.
    // Returns false, leaving the old file in place, when it cannot be written.
    bool writeFile();
    void saveNewScore(int newScore);

private:
    std::ofstream ofileHS;
    std::ifstream ifileHS;

    void readFile();
};
