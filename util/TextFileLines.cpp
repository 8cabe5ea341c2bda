/*
 * Writes and reads lists of text lines through C stdio, one entry per line; ExtractQuoted pulls a
 * quoted value out of such a line.
 */
#include "util/TextFileLines.h"

#include <cstdio>

bool WriteTextLines(const boost::filesystem::path& path, const std::vector<std::string>& lines)
{
    std::FILE* file = std::fopen(path.string().c_str(), "wt");
    if (file == nullptr)
    {
        return false;
    }
    for (const std::string& line : lines)
    {
        std::fprintf(file, "%s\n", line.c_str());
    }
    std::fclose(file);
    return true;
}

bool ReadTextLines(const boost::filesystem::path& path, std::vector<std::string>& lines)
{
    lines.clear();
    std::FILE* file = std::fopen(path.string().c_str(), "rt");
    if (file == nullptr)
    {
        return false;
    }
    std::string line;
    // Files written on other systems end their lines with CR LF; the CR is
    // part of the line break, not of the text.
    auto finish = [&lines, &line]()
    {
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
        }
        // Empty lines, including a bare CR, are dropped, so a list with empty entries does not
        // read back the same.
        if (!line.empty())
        {
            lines.push_back(line);
        }
        line.clear();
    };
    int c = 0;
    while ((c = std::fgetc(file)) != EOF)
    {
        if (c == '\n')
        {
            finish();
        }
        else
        {
            line += static_cast<char>(c);
        }
    }
    // Keeps a last line that has no newline.
    finish();
    std::fclose(file);
    return true;
}

void ExtractQuoted(std::string& text)
{
    // For example, with name "abc" x: last finds the quote after c, head is name "abc, and the
    // text becomes abc.
    const size_t last = text.rfind('"');
    const std::string head = last == std::string::npos ? text : text.substr(0, last);
    const size_t before = head.rfind('"');
    text = before == std::string::npos ? head : head.substr(before + 1);
    if (last == std::string::npos)
    {
        text.clear();
    }
}
