// SPDX-License-Identifier: GPL-3.0-or-later
// The built program on its command line, as a shell starts it: --help and --version answer on
// standard output with no display; "--" ends the options, Qt's too; a set-up in one argument or
// as an address opens; and an argument that would move a terminal's cursor or end the line is
// shown escaped in the one line that says what was left out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Finished {
    int status = -1;  // the exit code; -1 when it did not exit
    std::string out;  // standard output
    std::string err;  // standard error
};

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(fd);
    return text;
}

// Runs `program` with `arguments`, without DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM, plus
// `added` ("QT_QPA_PLATFORM=offscreen"). Standard error goes to a file, so that neither pipe can
// fill while the other is read.
Finished run(const char* program, const std::vector<std::string>& arguments,
             const std::vector<std::string>& added = {}) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM") {
            environment.push_back(entry);
        }
    }
    environment.insert(environment.end(), added.begin(), added.end());
    std::vector<char*> envp, argv{const_cast<char*>(program)};
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    EXPECT_EQ(pipe(out), 0);
    char errName[] = "/tmp/movarel_command_line_XXXXXX";
    const int err = mkstemp(errName);
    EXPECT_GE(err, 0);
    unlink(errName);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    Finished finished;
    EXPECT_EQ(spawned, 0) << program;
    if (spawned != 0) return finished;
    finished.out = readAll(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) finished.status = WEXITSTATUS(status);
    lseek(err, 0, SEEK_SET);
    finished.err = readAll(err);
    return finished;
}

// The lines of standard error that are the program's own (Qt adds its notes on the offscreen
// platform): its "movarel:" line, and the probe's "shown" line.
std::vector<std::string> ownLines(const std::string& err) {
    std::vector<std::string> lines;
    for (std::size_t at = 0, next; at < err.size(); at = next + 1) {
        next = std::min(err.find('\n', at), err.size());
        const std::string line = err.substr(at, next - at);
        if (line.rfind("movarel:", 0) == 0 || line.rfind("shown ", 0) == 0) lines.push_back(line);
    }
    return lines;
}

TEST(CommandLine, HelpListsEveryScreenWithItsWordsAndTheirRangesWithNoDisplay) {
    // Each screen's words as the screens' bars have them.
    const char* const lines[] = {
        "Uso: movarel [PANTALLA [PALABRA=NÚMERO...]]\n",
        "  -h, --help ",
        "  -v, --version ",
        "      -- ",
        "  plano-inclinado\n"
        "    angulo    de 0 a 90 grados, de 1 en 1 grados\n"
        "    friccion  de 0 a 1, de 0.001 en 0.001\n",
        "  plano-horizontal\n"
        "    masa1     de 0 a 100 kg, de 1 en 1 kg\n"
        "    masa2     de 0 a 100 kg, de 1 en 1 kg\n"
        "    friccion  de 0 a 1, de 0.01 en 0.01\n",
        "  maquina-de-atwood\n"
        "    masa1     de 0 a 100 kg, de 1 en 1 kg\n"
        "    masa2     de 0 a 100 kg, de 1 en 1 kg\n",
    };
    const std::vector<std::string> asks[] = {
        {"--help"}, {"-h"}, {"plano-inclinado", "angulo=30", "-h"}, {"-x", "--help", "-v"}};
    for (const std::vector<std::string>& arguments : asks) {
        SCOPED_TRACE(arguments[0]);
        const Finished f = run(MOVAREL_PROGRAM, arguments);
        EXPECT_EQ(f.status, 0);
        EXPECT_EQ(f.err, "");
        EXPECT_EQ(f.out.rfind(lines[0], 0), 0u) << f.out;
        for (const char* line : lines) EXPECT_NE(f.out.find(line), std::string::npos) << line;
    }
}

TEST(CommandLine, VersionSaysTheProjectsVersionWithNoDisplay) {
    for (const char* option : {"--version", "-v"}) {
        const Finished f = run(MOVAREL_PROGRAM, {option});
        EXPECT_EQ(f.status, 0) << option;
        EXPECT_EQ(f.out, "movarel " MOVAREL_VERSION "\n") << option;
        EXPECT_EQ(f.err, "") << option;
    }
}

TEST(CommandLine, AfterTwoDashesNothingIsAnOption) {
    // --help after "--" is a word: the program wants its display, as for any set-up.
    const Finished f = run(MOVAREL_PROGRAM, {"--", "--help"});
    EXPECT_EQ(f.status, 1);
    EXPECT_EQ(f.out, "");
    EXPECT_EQ(ownLines(f.err),
              std::vector<std::string>{"movarel: no hay ninguna sesión gráfica (DISPLAY y "
                                       "WAYLAND_DISPLAY están vacías); ábralo desde el "
                                       "escritorio."});
}

TEST(CommandLine, OpensTheSetUpHoweverItIsWritten) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> lines;  // the program's own on standard error
    };
    const char* const escaped =
        "movarel: «angulo=3\\x0A\\x1B[2K\\x0Dmovarel:listo» se ignora: \\x0A es un carácter de "
        "control.";
    const Case cases[] = {
        {{"--", "plano-inclinado", "angulo=30"}, {"shown Form2 HScroll1=30 HScroll2=0"}},
        {{"#plano-inclinado?angulo=30"}, {"shown Form2 HScroll1=30 HScroll2=0"}},
        {{"plano-inclinado angulo=30 friccion=0.2"}, {"shown Form2 HScroll1=30 HScroll2=200"}},
        {{"https://escuela.example/movarel/#maquina-de-atwood?masa1=40"},
         {"shown Form6 HScroll1=41 HScroll2=51"}},
        // Qt does not see what follows "--": "-platform x" would end it.
        {{"-platform", "offscreen", "--", "-platform", "x"},
         {"movarel: «-platform x» se ignora: -platform no es una pantalla (son plano-inclinado, "
          "plano-horizontal y maquina-de-atwood).",
          "shown Form1"}},
        {{"--ayuda", "plano-horizontal", "masa1=3"},
         {"movarel: «--ayuda» se ignora: movarel no tiene esa opción (tiene -h, --help, -v, "
          "--version y --).",
          "shown Form3 HScroll1=4 HScroll3=0 HScroll2=51"}},
        // What the shell may hand over from a file or a paste: a new line, a terminal's escape
        // and a carriage return, none of which may reach the terminal. Each line is compared
        // whole, so a character that ended it early would show.
        {{"plano-inclinado", "angulo=3\n\x1b[2K\rmovarel:listo", "friccion=0.5"},
         {escaped, "shown Form2 HScroll1=0 HScroll2=500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const Finished f = run(COMMAND_LINE_PROBE, c.arguments, {"QT_QPA_PLATFORM=offscreen"});
        EXPECT_EQ(f.status, 0);
        EXPECT_EQ(ownLines(f.err), c.lines) << f.err;
    }
}

}  // namespace
