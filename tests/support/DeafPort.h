#pragma once
// A loopback port whose computer does not answer: it listens with no room
// in its queue and that queue is full of connections nobody accepts, so a
// further connection's first packet is dropped and its connect hangs, as
// towards a range computer that is switched off. Used by the tests and the
// benchmarks of the clock link.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

class DeafPort {
public:
    DeafPort()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 0);
        socklen_t size = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
        // Connections until one is left hanging: that one shows the queue full.
        for (int i = 0; i < kMostFillers; ++i) {
            int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            m_fillers.push_back(fd);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                continue;
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, kWaitMs) <= 0) {
                full = true;
                break;
            }
        }
    }
    ~DeafPort()
    {
        for (int fd : m_fillers)
            ::close(fd);
        ::close(m_listener);
    }
    DeafPort(const DeafPort&) = delete;
    DeafPort& operator=(const DeafPort&) = delete;

    int port = 0;
    // The queue was filled; a connect to the port now hangs.
    bool full = false;

private:
    static constexpr int kMostFillers = 16;
    static constexpr int kWaitMs = 300;
    int m_listener = -1;
    std::vector<int> m_fillers;
};
