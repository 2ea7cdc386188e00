// Stands in for libFuzzer where the compiler has none (the g++ build): every seed file, then
// mutations of the seeds until -max_total_time seconds have passed or -runs inputs have run.
// It takes libFuzzer's way of calling (flags, then corpus folders or files), so that the tests
// call both kinds of target alike. A crash ends the process as it would under libFuzzer.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) __attribute__((weak));

namespace {

using Bytes = std::vector<uint8_t>;

void addInputs(const std::filesystem::path &p, std::vector<Bytes> &out)
{
    std::error_code ec;
    if (std::filesystem::is_directory(p, ec)) {
        std::vector<std::filesystem::path> files;
        for (const auto &e : std::filesystem::directory_iterator(p, ec))
            if (e.is_regular_file())
                files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto &f : files)
            addInputs(f, out);
        return;
    }
    std::ifstream in(p, std::ios::binary);
    if (in)
        out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void mutate(Bytes &b, const std::vector<Bytes> &seeds, std::mt19937_64 &rng, size_t maxLen)
{
    const auto pick = [&](size_t n) { return n ? size_t(rng() % n) : 0; };
    static const char *tokens[] = {"[",       "]",     "=", "\r\n", "\n", "'",          "#", "IIf(", ")", ",", ":",
                                   "$START$", "$END$", "$", "\xff", "\0", "2024/01/01", "E", "W",    "N", "S", "../"};
    const int ops = 1 + int(pick(6));
    for (int k = 0; k < ops; ++k) {
        switch (pick(7)) {
        case 0:
            if (!b.empty())
                b[pick(b.size())] ^= uint8_t(1u << pick(8));
            break;
        case 1:
            if (!b.empty())
                b[pick(b.size())] = uint8_t(rng());
            break;
        case 2:
            b.insert(b.begin() + long(pick(b.size() + 1)), uint8_t(rng()));
            break;
        case 3:
            if (!b.empty()) {
                const size_t at = pick(b.size());
                b.erase(b.begin() + long(at), b.begin() + long(std::min(b.size(), at + 1 + pick(16))));
            }
            break;
        case 4: {
            const char *t = tokens[pick(std::size(tokens))];
            const size_t n = std::max<size_t>(1, std::strlen(t));
            b.insert(b.begin() + long(pick(b.size() + 1)), t, t + n);
        } break;
        case 5:
            if (!b.empty()) {
                const size_t at = pick(b.size()), n = 1 + pick(std::min<size_t>(b.size() - at, 64));
                const Bytes part(b.begin() + long(at), b.begin() + long(at + n));
                b.insert(b.begin() + long(pick(b.size() + 1)), part.begin(), part.end());
            }
            break;
        default:
            if (!seeds.empty()) {
                const Bytes &o = seeds[pick(seeds.size())];
                if (!o.empty()) {
                    const size_t at = pick(o.size());
                    b.insert(b.begin() + long(pick(b.size() + 1)), o.begin() + long(at), o.end());
                }
            }
            break;
        }
    }
    if (b.size() > maxLen)
        b.resize(maxLen);
}

} // namespace

int main(int argc, char **argv)
{
    double seconds = 3;
    long long runs = -1;
    unsigned long long seed = 1;
    size_t maxLen = 65536;
    std::vector<Bytes> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("-max_total_time=", 0) == 0)
            seconds = std::stod(a.substr(16));
        else if (a.rfind("-runs=", 0) == 0)
            runs = std::stoll(a.substr(6));
        else if (a.rfind("-seed=", 0) == 0)
            seed = std::stoull(a.substr(6));
        else if (a.rfind("-max_len=", 0) == 0)
            maxLen = std::stoul(a.substr(9));
        else if (a.rfind("-", 0) != 0)
            addInputs(a, seeds);
    }
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    for (const Bytes &s : seeds)
        LLVMFuzzerTestOneInput(s.data(), s.size());
    std::mt19937_64 rng(seed);
    const auto start = std::chrono::steady_clock::now();
    long long done = 0;
    Bytes empty;
    while (runs < 0 ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds
                    : done < runs) {
        Bytes b = seeds.empty() ? empty : seeds[size_t(rng() % seeds.size())];
        mutate(b, seeds, rng, maxLen);
        LLVMFuzzerTestOneInput(b.data(), b.size());
        ++done;
    }
    std::printf("replayed %zu seeds and %lld mutations of them\n", seeds.size(), done);
    return 0;
}
