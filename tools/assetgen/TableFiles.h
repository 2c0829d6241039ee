#pragma once

#include "AssetTable.h"

#include <set>
#include <stdexcept>
#include <string>

// Gives each row of the game's asset table its file in a folder, and checks at the end that no
// row of a kind was left without one.
class TableFiles
{
public:
    explicit TableFiles(const std::string& folder) : folder(folder) {}

    std::string path(AssetTable::Id id)
    {
        written.insert(id);
        return folder + "/" + AssetTable::fileName(AssetTable::storedName(id));
    }

    template <typename Row, std::size_t N>
    void requireEvery(const Row (&rows)[N]) const
    {
        for (const Row& row : rows)
        {
            if (written.count(row.id) == 0)
            {
                throw std::runtime_error(std::string("the generator makes nothing for ") + row.storedName);
            }
        }
    }

private:
    std::string folder;
    std::set<AssetTable::Id> written;
};
