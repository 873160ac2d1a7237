#pragma once
// Which device each COM port opens on this computer. The range
// configuration travels with the range folder, but the adapters stay with
// the machine, so the map lives in BVLeder's own profile, section [ComPorts],
// keys COM1..COM9, each a device path; a port without one opens
// /dev/ttyS<n-1>. BV_COM<n> still comes first (the simulator).
#include <array>
#include <string>

namespace platform {
class ProfileStore;
}

class ComPortMap {
public:
    static constexpr int kPorts = 9;
    static constexpr const char* kSection = "ComPorts";

    ComPortMap();

    // The nine devices as the profile has them, each with its default when
    // missing or empty.
    void Load(platform::ProfileStore& store);
    // Writes all nine; true when every one reached the store.
    bool Save(platform::ProfileStore& store) const;
    // Hands the map to the ports, for every COM opened from now on.
    void Apply() const;

    // The device of COM n (1..9); texts are Windows-1252.
    const std::string& Device(int n) const;
    // Blanks around the path go; an empty one restores the default.
    void SetDevice(int n, const std::string& path);

    // Reads the profile in use and applies it: the program's start.
    static void ApplyProfile(platform::ProfileStore& store);

private:
    std::array<std::string, kPorts> m_devices;
};
