/*
 * Holds one device path for each COM port from 1 to 9. Each path is trimmed, and an empty one
 * falls back to DefaultComDevice. The map loads from and saves to a ProfileStore section. Apply
 * hands every entry to the port layer after converting it from Windows-1252 to UTF-8.
 */
#include "range/setup/ComPortMap.h"

#include "platform/files/ProfileStore.h"
#include "platform/ports/SerialPort.h"
#include "platform/system/Codepage.h"

namespace {

std::string Key(int n) { return "COM" + std::to_string(n); }

std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    // Blanks are cut at both ends; a text of blanks alone becomes empty.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

ComPortMap::ComPortMap()
{
    for (int n = 1; n <= kPorts; ++n)
        SetDevice(n, "");
}

void ComPortMap::Load(platform::ProfileStore& store)
{
    for (int n = 1; n <= kPorts; ++n)
        SetDevice(n, store.GetString(kSection, Key(n), ""));
}

bool ComPortMap::Save(platform::ProfileStore& store) const
{
    bool all = true;
    for (int n = 1; n <= kPorts; ++n)
        all = store.WriteString(kSection, Key(n), Device(n)) && all;
    return all;
}

void ComPortMap::Apply() const
{
    for (int n = 1; n <= kPorts; ++n)
        platform::SetProfileComDevice(n, platform::Cp1252ToUtf8(Device(n)));
}

const std::string& ComPortMap::Device(int n) const
{
    static const std::string none;
    // An out-of-range n returns a static empty string, so the reference stays valid after the
    // call.
    return n >= 1 && n <= kPorts ? m_devices[static_cast<size_t>(n - 1)] : none;
}

void ComPortMap::SetDevice(int n, const std::string& path)
{
    if (n < 1 || n > kPorts)
        return;
    std::string device = Trimmed(path);
    m_devices[static_cast<size_t>(n - 1)] = device.empty() ? platform::DefaultComDevice(n) : device;
}

void ComPortMap::ApplyProfile(platform::ProfileStore& store)
{
    ComPortMap map;
    map.Load(store);
    map.Apply();
}
