#pragma once
// Debug, warning and error logs. Every line goes to stderr with its level, and to
// any sink that is installed (tests install one to assert exact lines).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Warning, Error };

const char* logLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Installs a sink; returns an id for removeLogSink.
int addLogSink(LogSink sink);
void removeLogSink(int id);

// Silences stderr output (benchmarks, bots); sinks still receive every line.
void setLogToStderr(bool enabled);

void log(LogLevel level, std::string_view text);
inline void logDebug(std::string_view text) { log(LogLevel::Debug, text); }
inline void logWarning(std::string_view text) { log(LogLevel::Warning, text); }
inline void logError(std::string_view text) { log(LogLevel::Error, text); }

// Collects every line logged while it lives. Used by tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(LogLevel level, std::string_view text) const;
    int count(LogLevel level) const;
    void clear() { lines_.clear(); }

private:
    int id_;
    std::vector<LogLine> lines_;
};

} // namespace eng
