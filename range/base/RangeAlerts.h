#pragma once
// What stands wrong on the range for as long as it lasts, each in its own
// place: a line that could not be opened, shots the lanes could not take.
// Unlike the warnings of pane 1, which a countdown or the next warning
// clears, an alert stays on the status bar until its cause is gone, so that
// an officer who looks away for a minute still finds it. Each source keeps
// one text; the bar shows them side by side.
#include "range/base/StatusText.h"

#include <array>
#include <string>

class CLanguageTable;

enum class AlertSource {
    Line0,  // the four line channels, one each
    Line1,
    Line2,
    Line3,
    HeldShots,  // shots for another relay or competition, kept until taken or put aside
    Count
};

inline AlertSource LineAlert(int channel) { return static_cast<AlertSource>(static_cast<int>(AlertSource::Line0) + channel); }

class RangeAlerts {
public:
    // An empty text clears the source's alert.
    void Set(AlertSource source, const StatusText& text);
    void Clear(AlertSource source) { Set(source, {}); }
    bool Any() const;
    bool Has(AlertSource source) const { return !m_texts[Index(source)].Empty(); }
    // Every standing alert, in the order of the sources.
    std::string Render(CLanguageTable& language) const;

private:
    static size_t Index(AlertSource source) { return static_cast<size_t>(source); }
    std::array<StatusText, static_cast<size_t>(AlertSource::Count)> m_texts;
};
