/*
 * Reads values from INI-style settings files. Lookup reads the whole file through ReadWholeFile,
 * then Find scans its lines for the key under the named section, so each getter reads the file
 * once. GetPrivateProfileInts reads the file once and scans it once for each key. A number present
 * but without digits gives 0, not the default.
 */
#include "platform/files/PrivateProfile.h"

#include "platform/files/FileSystem.h"
#include "platform/files/IniLine.h"
#include "platform/files/SystemPath.h"

#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

bool Find(std::string_view bytes, const std::string& section, std::string_view key, std::string& value)
{
    bool inSection = false;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        // A last line without a newline ends at the size, and pos then passes it, which ends the
        // loop.
        pos = end + 1;
        std::string_view name;
        if (IniSectionName(line, name)) {
            // Each header resets inSection, so a key before the first header belongs to no
            // section. A section written twice is searched in both places, and the first match
            // wins.
            inSection = SameNameNoCase(name, section);
            continue;
        }
        std::string_view v;
        if (!inSection || !IniValueOf(line, key, v))
            continue;
        // Only a matching pair of quotes is stripped: "abc" gives abc, while a lone " or "abc'
        // stays as it is.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        value.assign(v);
        return true;
    }
    return false;
}

bool Lookup(const std::string& section, const std::string& key, const std::string& systemPath, std::string& value)
{
    std::string bytes;
    return ReadWholeFile(systemPath, bytes) && Find(bytes, section, key, value);
}

// strtol takes leading blanks, a sign and digits, and stops at the first other byte: "12px" gives
// 12, and "x" or "" give 0.
int Number(const std::string& value) { return static_cast<int>(std::strtol(value.c_str(), nullptr, 10)); }

}  // namespace

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& systemPath)
{
    std::string value;
    if (Lookup(section, key, systemPath, value))
        return value;
    return defaultValue;
}

int GetPrivateProfileInt(const std::string& section, const std::string& key, int defaultValue,
                         const std::string& systemPath)
{
    std::string value;
    if (!Lookup(section, key, systemPath, value))
        return defaultValue;
    return Number(value);
}

std::vector<int> GetPrivateProfileInts(const std::string& section, std::initializer_list<const char*> keys,
                                       int defaultValue, const std::string& systemPath)
{
    // Every slot starts at the default, so a missing file or missing key keeps it.
    std::vector<int> numbers(keys.size(), defaultValue);
    // A missing file is looked for once, not once a key: on a disk whose
    // names are matched without regard to case, each look lists the folder.
    std::string bytes;
    if (!ReadWholeFile(systemPath, bytes))
        return numbers;
    size_t i = 0;
    for (const char* key : keys) {
        std::string value;
        if (Find(bytes, section, key, value))
            numbers[i] = Number(value);
        ++i;
    }
    return numbers;
}

}  // namespace platform
