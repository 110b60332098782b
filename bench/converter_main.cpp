// Converts generated Intel HEX files of 1, 4 and 16 MiB images (or the sizes
// in MiB named on the command line) and prints, for each, the MiB of input
// converted per second and the peak resident memory of the conversion.  Each
// conversion runs in a child process of its own, so that its peak is its own;
// a child that converts nothing gives the baseline.  Flat peaks across the
// sizes show that the conversion streams.  When objcopy is installed, it
// converts the same files too, for comparison.  Each time is the best of
// three runs, so that a moment of load on the machine does not decide it.
// The images are written in 16-byte records, as `objcopy -I binary -O ihex`
// writes them: the shorter the records, the more a line's own cost counts.
//
// Then the program as a user runs it, `wendlow FILE` on the console (process
// start and all), paired with its goals: beside `objcopy -I ihex -O srec` on
// a 200 KiB image (the size an H8 board takes; goal: at most 1.0 times
// objcopy's CPU time), and beside a `dd conv=fsync` copy of the 47 MB HEX
// file of a 16 MiB image, which syncs its output as the converter does (the
// same durable write; goal: at most 1.3 times its wall time), with a plain
// dd copy beside it for reference.  wendlow runs twice in each round: once
// with its INI file already holding the input's folder, so that the console
// run only reads it, and once with another folder there, so that it rewrites
// the file as on a user's first run in a folder; each is held to the goals.
// The programs of a comparison run in turn, 20 rounds after one warm-up
// round, and the medians of their times and of the ratios round by round
// are printed, so that a drift of the machine's speed touches all of a round
// alike.  Last, what the sync alone costs (the synced dd beyond the plain
// one) as a part of the plain copy.  A comparison that cannot run (objcopy
// not installed) says so and fails the bench.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "childrun.h"
#include "hex2srec.h"
#include "hexdigits.h"
#include "message.h"

namespace {

constexpr std::size_t RecordBytes = 16;

void AppendRecord(std::string& line, std::uint16_t address, std::uint8_t type, const std::uint8_t* data,
                  std::size_t count)
{
    std::uint8_t sum = static_cast<std::uint8_t>(count + (address >> 8) + address + type);
    line += ':';
    AppendHexByte(line, static_cast<std::uint8_t>(count));
    AppendHexByte(line, static_cast<std::uint8_t>(address >> 8));
    AppendHexByte(line, static_cast<std::uint8_t>(address));
    AppendHexByte(line, type);
    for (std::size_t i = 0; i < count; ++i) {
        AppendHexByte(line, data[i]);
        sum = static_cast<std::uint8_t>(sum + data[i]);
    }
    AppendHexByte(line, static_cast<std::uint8_t>(-sum));
    line += "\r\n";
}

// An image of the given size in 16-byte data records, with an extended linear
// address record at every 64 KiB.
bool WriteHexImage(const std::string& path, std::uint32_t imageBytes)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    std::string line;
    std::uint8_t data[RecordBytes];
    std::uint32_t seed = 12345;
    for (std::uint32_t address = 0; address < imageBytes; address += RecordBytes) {
        line.clear();
        if (address % 0x10000 == 0) {
            const std::uint8_t upper[2] = {static_cast<std::uint8_t>(address >> 24),
                                           static_cast<std::uint8_t>(address >> 16)};
            AppendRecord(line, 0, 0x04, upper, 2);
        }
        for (std::uint8_t& byte : data) {
            seed = seed * 1103515245u + 12345u;
            byte = static_cast<std::uint8_t>(seed >> 16);
        }
        AppendRecord(line, static_cast<std::uint16_t>(address), 0x00, data, RecordBytes);
        std::fwrite(line.data(), 1, line.size(), out);
    }
    std::fputs(":00000001FF\r\n", out);
    return std::fclose(out) == 0;
}

constexpr int Runs = 3;

ChildRun BestOf(const std::function<bool()>& work)
{
    ChildRun best;
    for (int i = 0; i < Runs; ++i) {
        const ChildRun run = RunInChild(work);
        if (!run.ok)
            return run;
        if (i == 0 || run.seconds < best.seconds)
            best = run;
    }
    return best;
}

bool HaveObjcopy()
{
    return std::system("objcopy --version >/dev/null 2>&1") == 0;
}

// objcopy's conversion of the same input into S-records.
bool RunObjcopy(const std::string& input, const std::string& output)
{
    ::execlp("objcopy", "objcopy", "-I", "ihex", "-O", "srec", input.c_str(), output.c_str(),
             static_cast<char*>(nullptr));
    return false;
}

// A plain copy of the input, the floor of any program that reads a file and
// writes one of about its size; with `sync`, the copy is synced to disk
// before dd ends, as the converter syncs its output.
bool RunDdCopy(const std::string& input, const std::string& output, bool sync)
{
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0)
        ::dup2(null, STDERR_FILENO);
    const std::string in = "if=" + input;
    const std::string out = "of=" + output;
    if (sync)
        ::execlp("dd", "dd", in.c_str(), out.c_str(), "bs=1M", "conv=fsync", static_cast<char*>(nullptr));
    else
        ::execlp("dd", "dd", in.c_str(), out.c_str(), "bs=1M", static_cast<char*>(nullptr));
    return false;
}

bool RunDd(const std::string& input, const std::string& output)
{
    return RunDdCopy(input, output, false);
}

bool RunDdSync(const std::string& input, const std::string& output)
{
    return RunDdCopy(input, output, true);
}

// The converter's console face on the file.
bool RunWendlow(const std::string& input, const std::string&)
{
    // Its end message would fill the table.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0)
        ::dup2(null, STDOUT_FILENO);
    ::execl(WENDLOW_PROGRAM, WENDLOW_PROGRAM, input.c_str(), static_cast<char*>(nullptr));
    return false;
}

// The same with another folder in its INI file, which it then rewrites.
bool RunWendlowRewritingIni(const std::string& input, const std::string& output)
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string ini = std::string(config != nullptr ? config : ".") + "/wendlow.ini";
    std::FILE* file = std::fopen(ini.c_str(), "wb");
    if (file == nullptr || std::fputs("[PATH]\r\nPATH=/elsewhere/\r\n", file) < 0 || std::fclose(file) != 0)
        return false;
    return RunWendlow(input, output);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

constexpr int Pairs = 20;

// One program of a comparison: wendlow in one of its ways, or a peer.
struct Program {
    const char* name;
    bool (*run)(const std::string& input, const std::string& output);
    bool byCpu = false;  // a peer's goal compares CPU times, else wall times
    double goal = 0;     // the most wendlow may take, as a ratio of the peer's time; 0 for none
};

const std::vector<Program> WendlowWays{{"wendlow", RunWendlow}, {"w+ini", RunWendlowRewritingIni}};

// The times of one program's runs, one a round.
struct RunTimes {
    std::vector<double> cpu, wall;
};

std::vector<double> RatiosOf(const std::vector<double>& ours, const std::vector<double>& theirs)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < ours.size() && i < theirs.size(); ++i)
        if (theirs[i] > 0)
            ratios.push_back(ours[i] / theirs[i]);
    return ratios;
}

// Prints the row of one way of wendlow beside one peer, with whether the
// peer's goal is met.
void PrintPeerRow(const char* label, const Program& ours, const RunTimes& ourTimes, const Program& peer,
                  const RunTimes& theirs)
{
    const double cpuRatio = Median(RatiosOf(ourTimes.cpu, theirs.cpu));
    const double wallRatio = Median(RatiosOf(ourTimes.wall, theirs.wall));
    const double ratio = peer.byCpu ? cpuRatio : wallRatio;
    std::printf("%-9s %-8s %-8s %10.4f %10.4f %10.4f %10.4f %8.3f %8.3f", label, ours.name, peer.name,
                Median(ourTimes.cpu), Median(theirs.cpu), Median(ourTimes.wall), Median(theirs.wall), cpuRatio,
                wallRatio);
    if (peer.goal > 0)
        std::printf("  goal %.2f x %s: %s", peer.goal, peer.byCpu ? "cpu" : "wall",
                    ratio <= peer.goal ? "met" : "MISSED");
    std::printf("\n");
}

// Every way of wendlow and every peer in turn on one image, Pairs rounds
// after a warm-up round; prints a row for each way beside each peer and
// gives the peers' times.  Each peer writes a file of its own, so that each
// replaces its own earlier output as wendlow replaces its ".mot": a synced
// copy replaces a synced file.  False when a run failed.
bool ComparePrograms(const std::string& folder, const char* label, std::uint32_t imageBytes,
                     const std::vector<Program>& peers, std::vector<RunTimes>& peerTimes)
{
    const std::string input = folder + "/paired.hex";
    if (!WriteHexImage(input, imageBytes)) {
        std::fprintf(stderr, "cannot write %s\n", input.c_str());
        return false;
    }
    std::vector<Program> programs = WendlowWays;
    programs.insert(programs.end(), peers.begin(), peers.end());
    const auto outputOf = [&](std::size_t program) { return folder + "/paired" + std::to_string(program) + ".out"; };
    std::vector<RunTimes> times(programs.size());
    bool ok = true;
    for (int round = 0; round <= Pairs && ok; ++round) {
        for (std::size_t p = 0; p < programs.size() && ok; ++p) {
            const ChildRun run = RunInChild([&] { return programs[p].run(input, outputOf(p)); });
            ok = run.ok;
            if (round > 0) {  // round 0 is the warm-up
                times[p].cpu.push_back(run.cpuSeconds);
                times[p].wall.push_back(run.seconds);
            }
        }
    }
    for (std::size_t p = 0; p < peers.size(); ++p) {
        for (std::size_t w = 0; w < WendlowWays.size(); ++w) {
            if (ok)
                PrintPeerRow(label, WendlowWays[w], times[w], peers[p], times[WendlowWays.size() + p]);
            else
                std::printf("%-9s %-8s %-8s %10s\n", label, WendlowWays[w].name, peers[p].name, "failed");
        }
    }
    for (std::size_t p = 0; p < programs.size(); ++p)
        ::unlink(outputOf(p).c_str());
    peerTimes.assign(times.begin() + static_cast<long>(WendlowWays.size()), times.end());
    std::fflush(stdout);
    ::unlink(input.c_str());
    ::unlink((folder + "/paired.mot").c_str());
    return ok;
}

// What the sync costs on its own, round by round: the synced copy's wall
// time beyond the plain copy's, as a part of the plain copy's.
void PrintSyncCost(const RunTimes& plain, const RunTimes& synced)
{
    std::vector<double> extra, part;
    for (std::size_t i = 0; i < plain.wall.size() && i < synced.wall.size(); ++i) {
        extra.push_back(synced.wall[i] - plain.wall[i]);
        if (plain.wall[i] > 0)
            part.push_back((synced.wall[i] - plain.wall[i]) / plain.wall[i]);
    }
    std::printf("the sync alone: dd fsync - dd = %.4f s = %.2f x dd's whole copy\n", Median(extra), Median(part));
}

long FileSize(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<long>(status.st_size) : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::uint32_t> sizesMiB;
    for (int i = 1; i < argc; ++i)
        sizesMiB.push_back(static_cast<std::uint32_t>(std::strtoul(argv[i], nullptr, 10)));
    if (sizesMiB.empty())
        sizesMiB = {1, 4, 16};

    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/bench-converter-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string folder = pattern;
    SetMessageFunction([](const std::string&, const std::string&, MessageIcon) {});

    const ChildRun baseline = RunInChild([] { return true; });
    std::printf("baseline process: peak %ld KiB\n", baseline.peakKiB);
    const bool objcopy = HaveObjcopy();
    std::printf("%10s %12s %10s %10s %14s", "image MiB", "input MiB", "seconds", "MiB/s", "peak KiB");
    if (objcopy)
        std::printf(" %12s %10s", "objcopy s", "speed-up");
    std::printf("\n");
    int status = 0;
    for (std::uint32_t sizeMiB : sizesMiB) {
        const std::string input = folder + "/image" + std::to_string(sizeMiB) + ".hex";
        if (!WriteHexImage(input, sizeMiB << 20)) {
            std::fprintf(stderr, "cannot write %s\n", input.c_str());
            status = 1;
            break;
        }
        const double inputMiB = FileSize(input) / 1048576.0;
        const ChildRun run = BestOf([&] { return ConvertHexFile(input); });
        if (!run.ok) {
            std::fprintf(stderr, "conversion of %s failed\n", input.c_str());
            status = 1;
        }
        std::printf("%10u %12.1f %10.3f %10.1f %14ld", sizeMiB, inputMiB, run.seconds, inputMiB / run.seconds,
                    run.peakKiB);
        const std::string objcopyOutput = folder + "/objcopy" + std::to_string(sizeMiB) + ".srec";
        if (objcopy) {
            const ChildRun reference = BestOf([&] { return RunObjcopy(input, objcopyOutput); });
            if (reference.ok)
                std::printf(" %12.3f %9.1fx", reference.seconds, reference.seconds / run.seconds);
            else
                std::printf(" %12s %10s", "failed", "-");
        }
        std::printf("\n");
        std::fflush(stdout);
        ::unlink(input.c_str());
        ::unlink(objcopyOutput.c_str());
        ::unlink((folder + "/image" + std::to_string(sizeMiB) + ".mot").c_str());
    }
    // The console face, with the INI file in the bench's own folder.
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    std::printf("\nwendlow FILE beside its peers, %d rounds in turn, medians (seconds; ratios round by round)\n",
                Pairs);
    std::printf("%-9s %-8s %-8s %10s %10s %10s %10s %8s %8s\n", "image", "wendlow", "peer", "cpu", "peer cpu", "wall",
                "peer wall", "cpu x", "wall x");
    std::vector<RunTimes> times;
    if (!objcopy) {
        std::printf("200 KiB   objcopy is not installed: the goal of at most 1.0 x its cpu was not checked\n");
        status = 1;
    } else if (!ComparePrograms(folder, "200 KiB", 200u << 10, {{"objcopy", RunObjcopy, true, 1.0}}, times)) {
        status = 1;
    }
    // The synced dd does the same durable write as wendlow, which syncs its
    // output before it replaces the ".mot"; the plain dd is the floor of any
    // copy.
    const std::vector<Program> ddPeers{{"dd fsync", RunDdSync, false, 1.3}, {"dd", RunDd}};
    if (ComparePrograms(folder, "16 MiB", 16u << 20, ddPeers, times))
        PrintSyncCost(times[1], times[0]);
    else
        status = 1;
    ::unlink((folder + "/wendlow.ini").c_str());
    ::rmdir(folder.c_str());
    return status;
}
