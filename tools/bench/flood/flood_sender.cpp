// A stranger on loopback for the flood benchmark: from FROM, port 12348 (the devices' port, so
// that only its address differs from a device's), it sends RATE datagrams a second to TO:PORT for
// SECONDS or until it is stopped, then prints how many it sent. Each datagram is a well-formed
// answer of a modem board, so only the sender's address keeps it out of the monitor's queue.
// Both addresses must be loopback ones.
//   flood_sender FROM TO PORT RATE SECONDS
#include "BenchKit.h"

#include <arpa/inet.h>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {
std::atomic<bool> Stop{false};

void OnSignal(int) {
    Stop = true;
}

bool LoopbackAddress(const char *Text, in_addr &Addr) {
    return inet_pton(AF_INET, Text, &Addr) == 1 && (ntohl(Addr.s_addr) >> 24) == 127;
}

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// 80 43 15 ...: the modem board of the device with ID 3, its command $15 and 40 bytes; the last
// byte completes the folded checksum.
std::vector<unsigned char> Answer() {
    std::vector<unsigned char> d(3 + 40, 0x11);
    d[0] = 0x80;
    d[1] = 0x43;
    d[2] = 0x15;
    unsigned s = 0;
    for (const unsigned char c : d)
        s += c;
    s = (s >> 24) + ((s >> 16) & 0xFF) + ((s >> 8) & 0xFF) + (s & 0xFF);
    if ((s >> 8) & 0xFF) s = ((s >> 8) & 0xFF) + (s & 0xFF);
    if ((s >> 8) & 0xFF) s = ((s >> 8) & 0xFF) + (s & 0xFF);
    d.push_back(static_cast<unsigned char>(255 - (s & 0xFF)));
    return d;
}
} // namespace

int main(int argc, char **argv) {
    const BenchKit::TUsage usage{
        "flood_sender", "FROM TO PORT RATE SECONDS  (loopback addresses; port 1..65535, rate 1..1000000)"};
    if (BenchKit::AskedForHelp(argc, argv, usage)) return 0;
    if (argc != 6) {
        usage.Print(stderr);
        return 2;
    }
    sockaddr_in from{}, to{};
    from.sin_family = to.sin_family = AF_INET;
    if (!LoopbackAddress(argv[1], from.sin_addr) || !LoopbackAddress(argv[2], to.sin_addr)) {
        std::fprintf(stderr, "flood_sender: both addresses must be loopback ones (127.x.x.x)\n");
        return 2;
    }
    const auto portArg = BenchKit::NumberArg(argc, argv, 3, "the port", 1, 65535, 0, usage);
    const auto rateArg = BenchKit::NumberArg(argc, argv, 4, "the rate", 1, 1000000, 0, usage);
    const auto secArg = BenchKit::NumberArg(argc, argv, 5, "the seconds", 1, 86400, 0, usage);
    if (!portArg || !rateArg || !secArg) return 2;
    const long port = long(*portArg);
    const long rate = long(*rateArg);
    const double seconds = double(*secArg);
    from.sin_port = htons(12348);
    to.sin_port = htons(static_cast<unsigned short>(port));
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0 || bind(s, reinterpret_cast<sockaddr *>(&from), sizeof from) != 0 ||
        connect(s, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0) {
        std::perror("flood_sender");
        return 1;
    }
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);

    std::vector<unsigned char> answer = Answer();
    constexpr int Batch = 64;
    std::array<iovec, Batch> iov{};
    std::array<mmsghdr, Batch> msgs{};
    for (int i = 0; i < Batch; ++i) {
        iov[std::size_t(i)] = {answer.data(), answer.size()};
        msgs[std::size_t(i)].msg_hdr.msg_iov = &iov[std::size_t(i)];
        msgs[std::size_t(i)].msg_hdr.msg_iovlen = 1;
    }
    // Every millisecond the datagrams due by then go out, in batches of at most 64.
    const double start = Now();
    long long sent = 0, lost = 0;
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    while (!Stop) {
        const double elapsed = Now() - start;
        if (elapsed >= seconds) break;
        long long due = static_cast<long long>(elapsed * double(rate)) - sent - lost;
        while (due > 0 && !Stop) {
            const unsigned n = static_cast<unsigned>(due < Batch ? due : Batch);
            const int r = sendmmsg(s, msgs.data(), n, 0);
            if (r > 0) {
                sent += r;
                due -= r;
            } else {
                // A full buffer or a closed port: that datagram counts as gone.
                if (r < 0 && errno != EAGAIN && errno != ENOBUFS && errno != ECONNREFUSED) break;
                ++lost;
                --due;
            }
        }
        next.tv_nsec += 1000000;
        if (next.tv_nsec >= 1000000000) {
            next.tv_nsec -= 1000000000;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    const double took = Now() - start;
    std::printf("sent %lld in %.3f s (%.0f a second), %lld not sent\n", sent, took, double(sent) / took,
                lost);
    std::fflush(stdout);
    close(s);
    return 0;
}
