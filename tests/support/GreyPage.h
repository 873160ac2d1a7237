#pragma once
// A page rendered by pdftoppm -gray (a binary PGM file), and where its ink is.
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

namespace bvtest {

struct GreyPage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> grey;

    // Ink: darker than middle grey; outside the page is never ink.
    bool Dark(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height &&
               grey[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] < 128;
    }
};

// The page of the file at path; an empty page when there is none.
inline GreyPage ReadGreyPage(const std::string& path)
{
    GreyPage page;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> page.width >> page.height >> maxValue;
    in.get();
    page.grey.resize(static_cast<size_t>(page.width) * static_cast<size_t>(page.height));
    in.read(reinterpret_cast<char*>(page.grey.data()), static_cast<std::streamsize>(page.grey.size()));
    return page;
}

}  // namespace bvtest
