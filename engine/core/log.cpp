/*
 * Sends a line to stderr, unless that is switched off, and then to the installed sinks in the
 * order they were added. Sinks live in one process-wide list and are removed by the id that
 * addLogSink returned. LogCapture is such a sink tied to an object's lifetime. The list and its
 * counters have no lock, so calls must not overlap between threads.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <utility>

namespace eng {
namespace {

struct SinkEntry {
    int id;
    LogSink sink;
};

std::vector<SinkEntry>& sinks() {
    // Built on first use, so a static initializer elsewhere may already add a sink.
    static std::vector<SinkEntry> all;
    return all;
}

bool g_toStderr = true;
int g_nextSinkId = 1;

} // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

int addLogSink(LogSink sink) {
    int id = g_nextSinkId++;
    sinks().push_back({id, std::move(sink)});
    return id;
}

void removeLogSink(int id) {
    auto& all = sinks();
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (it->id == id) {
            all.erase(it);
            return;
        }
    }
}

void setLogToStderr(bool enabled) { g_toStderr = enabled; }

void log(LogLevel level, std::string_view text) {
    if (g_toStderr) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), static_cast<int>(text.size()), text.data());
    }
    // Copy so that a sink may add or remove sinks while being called.
    auto snapshot = sinks();
    for (auto& entry : snapshot) entry.sink(level, text);
}

LogCapture::LogCapture() {
    // The sink holds this, so the capture must stay at one address until its destructor removes
    // the sink.
    id_ = addLogSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}

LogCapture::~LogCapture() { removeLogSink(id_); }

bool LogCapture::contains(LogLevel level, std::string_view text) const {
    for (auto& line : lines_)
        if (line.level == level && line.text == text) return true;
    return false;
}

int LogCapture::count(LogLevel level) const {
    int n = 0;
    for (auto& line : lines_)
        if (line.level == level) ++n;
    return n;
}

} // namespace eng
