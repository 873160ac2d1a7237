/*
 * Reads the competition's and the range's settings for the shared objects, giving each item's
 * default while no file is open. The competition items last read are kept, so that a file which
 * stops reading still gives its last values.
 */
#include "range/base/RangeObjects.h"

#include "foundation/files/BVConfig.h"
#include "foundation/settings/CompSettings.h"

#include <algorithm>
#include <cstdlib>

int RangeObjects::CompetitionNumber() const { return comp.IsOpen() ? comp.GetComp() : -1; }

int RangeObjects::CompInt(const ConfigIntItem& item)
{
    CBVConfig& config = comp.CompConfig();
    if (!comp.IsOpen() || !config.IsOpen())
        return item.defaultValue;
    const int value = ReadItem(config, item);
    // The value passes through the kept map as text, so that a kept value can stand in for this
    // read.
    return std::atoi(KeepCompItem(CBVConfig::MakeKey(item.section, item.index, item.key), std::to_string(value)).c_str());
}

std::string RangeObjects::CompText(const ConfigTextItem& item)
{
    CBVConfig& config = comp.CompConfig();
    if (!comp.IsOpen() || !config.IsOpen())
        return item.defaultValue;
    return KeepCompItem(CBVConfig::MakeKey(item.section, item.index, item.key), ReadItem(config, item));
}

const std::string& RangeObjects::KeepCompItem(int32_t key, std::string read)
{
    if (m_keptComp != comp.GetComp()) {
        m_keptComp = comp.GetComp();
        m_compKept.clear();
    }
    const bool reads = comp.CompConfig().File().IsCacheValid();
    // A valid cache means a fresh read, which replaces the kept text; otherwise only a key never
    // kept takes the read.
    const auto [kept, first] = m_compKept.try_emplace(key, read);
    if (reads && !first)
        kept->second = std::move(read);
    return kept->second;
}

int RangeObjects::SelectedSeries()
{
    return std::clamp(CompInt(CompSettings::kCurrentSeries), 0, std::max(0, programs.GetSerieCount(0)));
}

int RangeObjects::MarkKindSetting()
{
    const int kept = CompInt(CompSettings::kMarkKind);
    int kind = 0;
    // The kind is kept as kind + 1, so 0 is none kept. For example, none kept with series 2 marked
    // 1 gives 1 + 1 = 2.
    if (kept > 0) {
        kind = kept - 1;
    } else {
        const int series = SelectedSeries();
        kind = series >= 1 ? programs.GetSerieMark(series, 0) : 0;
    }
    return std::clamp(kind, 0, 2) + 1;
}

CompOptions RangeObjects::Options() const { return comp.IsOpen() ? comp.Options() : CompOptions(); }

int RangeObjects::RangeInt(const ConfigIntItem& item)
{
    CBVConfig& config = settings.Config();
    if (!config.IsOpen())
        return item.defaultValue;
    return ReadItem(config, item);
}
