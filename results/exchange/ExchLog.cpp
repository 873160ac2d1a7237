#include "results/exchange/ExchLog.h"

#include "foundation/text/FieldText.h"
#include "platform/files/FileSystem.h"
#include "platform/system/Clock.h"
#include "results/data/DataFileOpen.h"
#include "results/data/ResStrings.h"

#include <cstdio>
#include <cstring>

namespace results {

std::string ExchLogText(int messageId, int a, int b, uint8_t& kind)
{
    char text[256];
    kind = kExchLogCount;
    switch (messageId) {
    case kLogReadSeveral:
    case kLogWrittenSeveral:
        // One relay gets its number; several relays the wording without one.
        if (b >= 1)
            std::snprintf(text, sizeof text, "%d %s %d", a, ResString(messageId + 1).c_str(), b);
        else
            std::snprintf(text, sizeof text, "%d %s", a, ResString(messageId).c_str());
        break;
    case kLogValuesChanged:
    case kLogShotsRemoved:
    case kLogTypedOverwritten: {
        kind = kExchLogTarget;
        // "Skuddverdier er endret på " ends in a blank of its own: one blank
        // before the relay, not two.
        std::string wording = ResString(messageId);
        while (!wording.empty() && wording.back() == ' ')
            wording.pop_back();
        std::snprintf(text, sizeof text, "%s %d:%d", wording.c_str(), a, b);
        break;
    }
    default:
        std::snprintf(text, sizeof text, "%d %s", a, ResString(messageId).c_str());
        break;
    }
    return text;
}

std::string ExchLogFileText(int messageId, const std::string& file)
{
    return ResString(messageId) + " " + file;
}

std::string ExchLogShotsPastSeriesText(int relay, int target, int shots)
{
    char text[128];
    std::snprintf(text, sizeof text, "%s %d:%d (%d skudd)", ResString(kLogShotsPastSeries).c_str(), relay, target,
                  shots);
    return text;
}

CExchLog::CExchLog() = default;

CExchLog::~CExchLog() { Close(); }

int CExchLog::Open(const std::string& path, bool create)
{
    if (m_open)
        return 0;
    // A folder or a FIFO of the log's name is no missing log: it is named.
    if (!create && !platform::NameExists(path))
        return -3;
    // Through the door of every data file: a damaged log, or one of a newer
    // BVRes, is named to the office once and left as it is (the log is not
    // worth a conversion either).
    switch (OpenDataFile(m_file, path, kLayout)) {
    case OpenOutcome::Opened:
        break;
    case OpenOutcome::Newer:
        return -99;
    case OpenOutcome::Missing:
        return -3;
    default:
        return -2;  // logged by the open
    }
    m_open = true;
    m_path = path;
    RefreshDataFile(m_file, kLayout, 1);
    return -1;
}

void CExchLog::Close()
{
    if (m_open)
        m_file.Close();
    m_open = false;
}

int CExchLog::Clear() { return m_open ? m_file.CutToHeader() : -1; }

int CExchLog::Append(uint8_t kind, int event, const std::string& text)
{
    return Append(kind, event, text, platform::Now());
}

int CExchLog::Append(uint8_t kind, int event, const std::string& text, const platform::LocalTime& now)
{
    if (!m_open)
        return -1;
    RefreshDataFile(m_file, kLayout, 1);
    std::memset(&m_record, 0, sizeof m_record);
    m_record.kind = kind;
    m_record.century = static_cast<uint8_t>(now.year / 100);
    m_record.year = static_cast<uint8_t>(now.year % 100);
    m_record.month = static_cast<uint8_t>(now.month);
    m_record.day = static_cast<uint8_t>(now.day);
    m_record.hour = static_cast<uint8_t>(now.hour);
    m_record.minute = static_cast<uint8_t>(now.minute);
    m_record.second = static_cast<uint8_t>(now.second);
    m_record.event = static_cast<int16_t>(event);
    SetFieldText(m_record.text, sizeof m_record.text, text);
    int n = 0;
    return m_file.AddRec(n, &m_record);
}

int CExchLog::Count()
{
    if (!m_open)
        return 0;
    RefreshDataFile(m_file, kLayout, 1);
    return m_file.GetRecCount();
}

bool CExchLog::Read(int n, ExchLogRecord& record) { return m_open && m_file.ReadRec(n, &record) == 0; }

}  // namespace results
