#include "range/base/RangeObjects.h"

#include "foundation/files/BVConfig.h"

int RangeObjects::CompetitionNumber() const { return comp.IsOpen() ? comp.GetComp() : -1; }

int RangeObjects::CompInt(const ConfigIntItem& item)
{
    CBVConfig& config = comp.CompConfig();
    if (!comp.IsOpen() || !config.IsOpen())
        return item.defaultValue;
    const int value = ReadItem(config, item);
    if (m_keptComp != comp.GetComp()) {
        m_keptComp = comp.GetComp();
        m_compKept.clear();
    }
    const int32_t key = CBVConfig::MakeKey(item.section, item.index, item.key);
    if (config.File().IsCacheValid()) {
        m_compKept[key] = value;
        return value;
    }
    const auto kept = m_compKept.find(key);
    return kept != m_compKept.end() ? kept->second : value;
}

CompOptions RangeObjects::Options() const { return comp.IsOpen() ? comp.Options() : CompOptions(); }

int RangeObjects::RangeInt(const ConfigIntItem& item)
{
    CBVConfig& config = settings.Config();
    if (!config.IsOpen())
        return item.defaultValue;
    return ReadItem(config, item);
}
