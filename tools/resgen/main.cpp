// resgen: draws every picture, gobo and sound of the program and copies its
// fonts and their licences beside it. Run by the build before the data copy:
//
//   resgen --out <folder> --draw-font <ttf> --languages <folder>
//          --copy <package>/<file>=<path> ...
//
// The output depends on nothing but the arguments: two runs give the same bytes.
#include "tools/resgen/Generator.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::string out;
    std::string font;
    std::string languages;
    std::map<std::string, std::string> copies;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--out")
        {
            out = value;
        }
        else if (option == "--draw-font")
        {
            font = value;
        }
        else if (option == "--languages")
        {
            languages = value;
        }
        else if (option == "--copy" && value.find('=') != std::string::npos)
        {
            copies[value.substr(0, value.find('='))] = value.substr(value.find('=') + 1);
        }
        else
        {
            std::fprintf(stderr, "resgen: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (out.empty() || font.empty())
    {
        std::fprintf(stderr, "usage: resgen --out <folder> --draw-font <ttf> [--languages <folder>] "
                             "[--copy <package>/<file>=<path>]...\n");
        return 2;
    }
    // One language badge per translation the program ships, in name order.
    std::vector<std::string> stems;
    boost::system::error_code error;
    if (!languages.empty())
    {
        for (boost::filesystem::directory_iterator it(languages, error), end; !error && it != end;
             it.increment(error))
        {
            if (it->path().extension() == ".xml")
            {
                stems.push_back(it->path().stem().string());
            }
        }
    }
    std::sort(stems.begin(), stems.end());
    CCanvas::SetFont(font);
    return WriteResources(out, BuildInventory(stems), copies) ? 0 : 1;
}
