/*
 * Reads per-lane texts from the sponsor file in the exchange folder: Load opens it, and LaneText
 * returns a lane's entry under a prefix, or empty when the file did not open.
 */
#include "range/exchange/SponsorFile.h"

#include "foundation/exchange/ExchangeFiles.h"

std::string SponsorFile::PathIn(const std::string& exchangeFolder)
{
    // No folder means the working folder.
    std::string folder = exchangeFolder.empty() ? ".\\" : exchangeFolder;
    if (folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    return folder + ExchangeFiles::SponsorFileName();
}

void SponsorFile::Load(const std::string& exchangeFolder)
{
    m_loaded = m_file.OpenRead(PathIn(exchangeFolder)) == 0;
}

std::string SponsorFile::LaneText(const std::string& prefix, int lane) const
{
    if (!m_loaded)
        return {};
    return m_file.GetString(prefix, ExchangeFiles::LaneTextKey(lane));
}
