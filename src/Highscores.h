#pragma once

#include <fstream>
#include <string>
#include <system_error>

// The ten best distances, best first, kept in "highscores.txt" in the working directory.
class Highscores
{
public:
    static const int SIZE = 10;
    static int ordenedHighscores[SIZE];

    Highscores();
    ~Highscores();

    // Replaces the file in one rename, so a crash mid-write never leaves it truncated, and syncs
    // the folder, so the rename outlives a power cut. Returns the system's reason when the file
    // cannot be written; the old file is then left in place.
    std::error_code writeFile();
    // Writes the file; a failure is told on standard error and the game goes on with the table
    // in memory, so the next write saves it. Returns whether the file was written.
    bool writeFileOrReport();
    void saveNewScore(int newScore);

private:
    std::ofstream ofileHS;
    std::ifstream ifileHS;

    void readFile();
    std::error_code writeTemporaryFile();
};
