#pragma once
// A serial port over termios: the COM ports of the target lines.
//
// The programs name their ports "COM1".."COM9". A COM number maps to a
// device: one given with SetComDevice (tools and tests), else the
// environment variable BV_COM<n> (the simulator's pseudo-terminal), else the
// one this computer's profile gives it (SetProfileComDevice: COM3 on
// /dev/ttyUSB0), else /dev/ttyS<n-1>.
//
// A bus needs its driver switched to sending while a frame goes out. Where
// the driver has the kernel's RS-485 mode, the port hands it that switch (RTS
// keyed from the first bit to the last), and SetRts leaves the line alone;
// elsewhere the line keys RTS itself and releases it when the frame's time
// has passed.
//
// A port is opened exclusively: TIOCEXCL keeps other openers out, and an
// flock on the device keeps out those TIOCEXCL lets through (the superuser),
// so two programs never share one bus. A device another program marked
// exclusive counts as busy to the superuser too, and only the mark this port
// set is lifted at its close. A pseudo-terminal, which outlives a killed
// program, gets no mark: the flock alone keeps it to one port.
#include "platform/ports/Port.h"

#include <string>
#include <vector>

#include <linux/serial.h>

struct termios;

namespace platform {

// The device of COM port n (1 and up).
std::string ComDevicePath(int n);
// Maps COM port n to a device; an empty path removes the mapping.
void SetComDevice(int n, const std::string& devicePath);
// The device of COM port n when it is given before the profile (by
// SetComDevice or BV_COM<n>), so that the profile's device is not the one
// opened; empty when the profile decides.
std::string ComDeviceBeforeProfile(int n);

// What this computer's profile says COM port n opens; an empty path
// removes it.
void SetProfileComDevice(int n, const std::string& devicePath);
// The device of COM port n when nothing else names one: /dev/ttyS<n-1>.
std::string DefaultComDevice(int n);

// True when the name is "COMn" (any letter case); n is returned in number.
bool ParseComName(const std::string& name, int& number);

// The serial devices of the folder (the machine's /dev): ttyS<n>, then
// ttyUSB<n>, then ttyACM<n>, each family in the order of its numbers.
std::vector<std::string> ListSerialDevices(const std::string& folder = "/dev");

// The port's calls on the modem lines and the RS-485 mode, in the shape of
// ioctl but returning 0 or the system error. Tests put in a driver of their
// own; nullptr restores the real call.
using PortIoctl = int (*)(int fd, unsigned long request, void* argument);
void SetPortIoctl(PortIoctl call);

class SerialPort : public Port {
public:
    // Makes t raw with the speed and character format of the settings:
    // 0, or EINVAL for a speed or format the port does not have.
    static int ApplySettings(const PortSettings& settings, ::termios& t);

    SerialPort() = default;
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens "COMn" through its mapping, or a device path. 0, or the system
    // error: ENOENT for a missing device, EBUSY when another holds the port.
    int Open(const std::string& name);
    // Takes over an open descriptor (the master side of a pseudo-terminal).
    int Adopt(int fd);
    // Opens the device of the name given to Open again, and lets the old
    // descriptor go; while the name is missing the old one stays. The
    // settings are the caller's to apply again.
    int Reopen() override;
    bool IsOpen() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }
    const std::string& Device() const { return m_device; }
    // False on a port without modem control lines (a pseudo-terminal).
    bool HasModemLines() const { return m_modemLines; }
    // True when the driver's RS-485 mode keys RTS for each frame; SetRts
    // then does nothing.
    bool DriverRs485() const { return m_rs485; }

    int Configure(const PortSettings& settings) override;
    int SetRts(bool on) override;
    int SetDtr(bool on) override;
    bool CallerKeysRts() const override { return m_modemLines && !m_rs485; }
    int InputCount(size_t& count) override;
    int TakeErrors(unsigned& errors) override;
    int Read(void* buffer, size_t size, size_t& got) override;
    int WaitInput(int64_t timeoutUs) override;
    void Wake() override;
    int Write(const void* data, size_t size, int timeoutMs, size_t& written) override;
    int Purge() override;
    int Close() override;

private:
    // Opens and locks the device of a name; fd is the new descriptor, and
    // exclusive tells whether this port set the device's exclusive mark.
    int OpenDevice(const std::string& name, int& fd, bool& exclusive);
    // Lifts the exclusive mark of the open descriptor when this port set it.
    void LiftExclusive();
    int Start(int fd);
    int SetModemLine(int line, bool on);
    // Asks the driver for its RS-485 mode; true when it took it.
    bool TakeRs485(int fd);


    int m_fd = -1;
    bool m_exclusive = false;  // the device's exclusive mark is this port's
    int m_wakeFd = -1;
    bool m_modemLines = true;
    std::string m_name;    // as given to Open, for Reopen
    std::string m_device;
    // The driver's error counters when last taken.
    unsigned m_overruns = 0;
    unsigned m_parity = 0;
    unsigned m_framing = 0;
    bool m_countsKnown = false;
    bool m_noCounters = false;  // the device keeps no error counters: never asked again
    bool m_rs485 = false;
    // The driver's RS-485 set-up before this port changed it, given back at
    // Close: the mode stays with the device and would confuse its next user.
    serial_rs485 m_rs485Before{};
    bool m_rs485Restore = false;
};

}  // namespace platform
