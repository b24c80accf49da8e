// SPDX-License-Identifier: GPL-3.0-or-later
// Starts two programs in turn, several times each, and prints the best and median wall time
// from exec to exit and the peak resident set size of each, with the ratios of the first to
// the second: startup_runner <runs> <program A> <program B> [arguments of A...]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Sample {
    double wallMs;
    long peakRssKb;
};

Sample runOnce(const std::vector<char*>& argv) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv.data());
        std::perror("exec");
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", argv[0], status);
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: startup_runner <runs> <program A> <program B> [arguments of A...]\n",
                   stderr);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<char*> a{argv[2]};
    for (int i = 4; i < argc; ++i) a.push_back(argv[i]);
    a.push_back(nullptr);
    std::vector<char*> b{argv[3], nullptr};

    std::vector<double> wallA, wallB, rssA, rssB;
    runOnce(a);  // warm the file cache for both
    runOnce(b);
    for (int i = 0; i < runs; ++i) {
        const Sample sa = runOnce(a);
        const Sample sb = runOnce(b);
        wallA.push_back(sa.wallMs);
        wallB.push_back(sb.wallMs);
        rssA.push_back(static_cast<double>(sa.peakRssKb));
        rssB.push_back(static_cast<double>(sb.peakRssKb));
    }
    const double bestA = *std::min_element(wallA.begin(), wallA.end());
    const double bestB = *std::min_element(wallB.begin(), wallB.end());
    const double rssBestA = *std::min_element(rssA.begin(), rssA.end());
    const double rssBestB = *std::min_element(rssB.begin(), rssB.end());
    std::printf("startup, best of %d: program %.1f ms, label window %.1f ms, ratio %.3f\n", runs,
                bestA, bestB, bestA / bestB);
    std::printf("startup, median:     program %.1f ms, label window %.1f ms, ratio %.3f\n",
                median(wallA), median(wallB), median(wallA) / median(wallB));
    std::printf("peak RSS, smallest:  program %.0f KiB, label window %.0f KiB, ratio %.3f\n",
                rssBestA, rssBestB, rssBestA / rssBestB);
    return 0;
}
