#pragma once

#include <fstream>
#include <string>
#include <system_error>
#include <vector>

// The ten best distances, best first, kept in "highscores.txt" in the working directory. Several
// copies of the game may share the file: each write merges this copy's new scores into the file
// as it is at that moment, so no copy's score is lost.
class Highscores
{
public:
    static const int SIZE = 10;
    static int ordenedHighscores[SIZE];

    Highscores();
    ~Highscores();

    // Under an exclusive lock on "highscores.txt.lock", reads the file, adds the scores this copy
    // gained that are not in it yet and replaces it in one rename of a temporary file of this
    // copy's own, so a crash mid-write never leaves it truncated, and syncs the folder, so the
    // rename outlives a power cut. Returns the system's reason when the file cannot be written;
    // the old file is then left in place and the new scores are kept for the next write.
    std::error_code writeFile();
    // Writes the file; a failure is told on standard error and the game goes on with the table
    // in memory, so the next write saves it. Returns whether the file was written.
    bool writeFileOrReport();
    void saveNewScore(int newScore);
    // Why the last write failed, in the screens' capitals; empty while the last write succeeded.
    std::string saveFailureLine() const;

private:
    std::ofstream ofileHS;
    std::ifstream ifileHS;
    // Scores of this copy that the file does not hold yet, oldest first.
    std::vector<int> unsavedScores;
    std::error_code lastWriteError;

    std::error_code readFile();
    std::error_code mergeAndReplaceFile();
    std::error_code writeTemporaryFile(const std::string& name);
    static void insert(int score);
};
