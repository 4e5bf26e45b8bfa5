// What the benchmark programs share: their command lines (a usage line on --help, a clear error
// on an argument that is not what they take), medians, the processor time of the calling thread,
// and figures taken as a ratio to a floor measured in turns with them, so that a machine that is
// slow or busy slows both.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace BenchKit {

// The program's usage: its name and what follows it, e.g. "DEVSIM-PROGRAM [runs, 2..50]".
struct TUsage {
    const char *Program;
    const char *Arguments;
    void Print(std::FILE *To) const { std::fprintf(To, "usage: %s %s\n", Program, Arguments); }
};

// True when the command line asks for help (-h or --help anywhere): the usage goes to stdout.
inline bool AskedForHelp(int Argc, char **Argv, const TUsage &Usage) {
    for (int i = 1; i < Argc; ++i)
        if (std::strcmp(Argv[i], "--help") == 0 || std::strcmp(Argv[i], "-h") == 0) {
            Usage.Print(stdout);
            return true;
        }
    return false;
}

// For the programs built on Google Benchmark: after the usage, its own flags (it prints them and
// ends the program when its Initialize sees --help), Initialize(int *, char **) calling it.
template <typename F> void ForwardHelp(char *Program, F Initialize) {
    char help[] = "--help";
    char *args[] = {Program, help, nullptr};
    int n = 2;
    std::printf("Google Benchmark's flags:\n");
    std::fflush(stdout);
    Initialize(&n, args);
}

// A whole decimal number in Lo..Hi, or nothing.
inline std::optional<long long> Number(const char *Text, long long Lo, long long Hi) {
    if (Text == nullptr || *Text == '\0') return std::nullopt;
    errno = 0;
    char *end = nullptr;
    const long long v = std::strtoll(Text, &end, 10);
    if (errno != 0 || end == Text || *end != '\0' || v < Lo || v > Hi) return std::nullopt;
    return v;
}

// Argument Index as a number in Lo..Hi, Default when it is not given. A bad one is reported
// (naming What and its range) with the usage, and gives nothing.
inline std::optional<long long> NumberArg(int Argc, char **Argv, int Index, const char *What, long long Lo,
                                          long long Hi, long long Default, const TUsage &Usage) {
    if (Index >= Argc) return Default;
    if (const auto v = Number(Argv[Index], Lo, Hi)) return v;
    std::fprintf(stderr, "%s: %s must be a whole number from %lld to %lld, not \"%s\"\n", Usage.Program, What,
                 Lo, Hi, Argv[Index]);
    Usage.Print(stderr);
    return std::nullopt;
}

// True when argument Index names a program that can be run; otherwise says so (naming What).
inline bool ProgramArg(int Argc, char **Argv, int Index, const char *What, const TUsage &Usage) {
    if (Index < Argc && access(Argv[Index], X_OK) == 0) return true;
    if (Index < Argc)
        std::fprintf(stderr, "%s: %s \"%s\" is not a program that can be run\n", Usage.Program, What,
                     Argv[Index]);
    else
        std::fprintf(stderr, "%s: %s is missing\n", Usage.Program, What);
    Usage.Print(stderr);
    return false;
}

// Reports more arguments than the program takes; true when there are.
inline bool TooMany(int Argc, int Most, const TUsage &Usage) {
    if (Argc - 1 <= Most) return false;
    std::fprintf(stderr, "%s: at most %d arguments\n", Usage.Program, Most);
    Usage.Print(stderr);
    return true;
}

inline double Median(std::vector<double> V) {
    if (V.empty()) return 0;
    std::sort(V.begin(), V.end());
    const std::size_t n = V.size();
    return n % 2 ? V[n / 2] : (V[n / 2 - 1] + V[n / 2]) / 2;
}

// Processor seconds of the calling thread: a turn that the scheduler gives to another process
// does not count, a machine whose cores are shared or clocked lower does.
inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Processor seconds of the whole process, every thread of it (a window's work goes partly to Qt's
// own threads).
inline double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A figure against its floor: the medians of the time of one step of each, and of the ratios of
// the pairs.
struct TRatio {
    double Figure = 0; // seconds a step
    double Floor = 0;  // seconds a step
    double Ratio = 0;
    int Pairs = 0;
};

// Runs a step of something: Steps steps, returning how many it ran (fewer ends the round early,
// e.g. at the end of a session, whose renewal the step does untimed).
using TSteps = std::function<long(long Steps)>;

// Makes ready for Steps steps, untimed (e.g. a new session when the one running has fewer left).
using TReady = std::function<void(long Steps)>;

// Measures Figure and Floor in turns, Pairs times, each turn about ChunkSeconds of processor time
// of this thread (the counts are found first), the one that goes first changing from pair to pair.
// Ready, when given, runs untimed before each turn of the figure. Clock: the processor time taken.
inline TRatio InTurns(const TSteps &Figure, const TSteps &Floor, int Pairs, double ChunkSeconds = 0.002,
                      const TReady &Ready = {}, double (*Clock)() = ThreadCpuSeconds) {
    // How many steps of each fill a chunk.
    const auto calibrate = [ChunkSeconds, Clock](const TSteps &Run, const TReady &Before) {
        long n = 1;
        for (;;) {
            if (Before) Before(n);
            const double t0 = Clock();
            const long done = Run(n);
            const double t = Clock() - t0;
            if (t >= ChunkSeconds || n >= (1L << 26)) {
                const double per = t / double(std::max(done, 1L));
                return std::max(1L, long(ChunkSeconds / std::max(per, 1e-12)));
            }
            n *= 2;
        }
    };
    const long nFigure = calibrate(Figure, Ready);
    const long nFloor = calibrate(Floor, {});
    const auto time = [Clock](const TSteps &Run, long N, const TReady &Before) {
        if (Before) Before(N);
        const double t0 = Clock();
        const long done = Run(N);
        return done > 0 ? (Clock() - t0) / double(done) : -1.0;
    };
    std::vector<double> figures, floors, ratios;
    for (int i = 0; int(ratios.size()) < Pairs && i < 4 * Pairs; ++i) {
        double fig = 0, flo = 0;
        if (i % 2) {
            fig = time(Figure, nFigure, Ready);
            flo = time(Floor, nFloor, {});
        } else {
            flo = time(Floor, nFloor, {});
            fig = time(Figure, nFigure, Ready);
        }
        if (fig <= 0 || flo <= 0) continue;
        figures.push_back(fig);
        floors.push_back(flo);
        ratios.push_back(fig / flo);
    }
    return {Median(figures), Median(floors), Median(ratios), int(ratios.size())};
}

// The frame's check as a plain loop of its own (not the program's): the sum of every byte, the
// checksum byte included, folded into one byte, is $FF for a datagram that is whole.
inline bool PlainChecksumOk(const char *Data, std::size_t Size) {
    unsigned s = 0;
    for (std::size_t i = 0; i < Size; ++i)
        s += static_cast<unsigned char>(Data[i]);
    s = (s >> 24) + ((s >> 16) & 0xFF) + ((s >> 8) & 0xFF) + (s & 0xFF);
    if ((s >> 8) & 0xFF) s = ((s >> 8) & 0xFF) + (s & 0xFF);
    if ((s >> 8) & 0xFF) s = ((s >> 8) & 0xFF) + (s & 0xFF);
    return (s & 0xFF) == 0xFF;
}

} // namespace BenchKit
