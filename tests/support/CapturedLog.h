#pragma once

// Takes every log line of one test's scope, so tests can assert what was
// logged, and puts the previous sink back afterwards.

#include "util/Log.h"

#include <mutex>
#include <string>
#include <vector>

class CCapturedLog : public CLogSink
{
public:
    struct Line
    {
        std::string source;
        std::string text;
    };

    CCapturedLog() : m_previous(SetLogSink(this)) {}
    ~CCapturedLog() override { SetLogSink(m_previous); }
    CCapturedLog(const CCapturedLog&) = delete;
    CCapturedLog& operator=(const CCapturedLog&) = delete;

    void Log(const std::string& source, const std::string& text, TLogLevel) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back({source, text});
    }

    std::vector<Line> Lines() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }

    // The texts of one source, in order.
    std::vector<std::string> Texts(const std::string& source) const
    {
        std::vector<std::string> texts;
        for (const Line& line : Lines())
        {
            if (line.source == source)
            {
                texts.push_back(line.text);
            }
        }
        return texts;
    }

    bool Contains(const std::string& source, const std::string& text) const
    {
        for (const Line& line : Lines())
        {
            if (line.source == source && line.text == text)
            {
                return true;
            }
        }
        return false;
    }

    // Whether a line of the source holds the fragment.
    bool Mentions(const std::string& source, const std::string& fragment) const
    {
        for (const Line& line : Lines())
        {
            if (line.source == source && line.text.find(fragment) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Line> m_lines;
    CLogSink* m_previous;
};
