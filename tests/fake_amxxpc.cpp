// A stand-in for amxxpc that fails as a real one can but will not on cue.
// It does what the file "fake-mode" in its working folder says (so a run in
// any other folder fails), and writes its arguments and library path, one
// a line, to "fake-args" there. Plain C++, so that it runs under Wine too.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

const char* outputName(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "-o", 2) == 0)
            return argv[i] + 2;
    }
    return nullptr;
}

void banner()
{
    std::printf("AMX Mod X Compiler 1.10.0.5468\nCopyright (c) 1997-2006 ITB CompuPhase\n\n");
}

} // namespace

int main(int argc, char** argv)
{
    std::ifstream modeFile("fake-mode");
    std::string mode;
    if (!std::getline(modeFile, mode)) {
        std::printf("no fake-mode in the working folder\n");
        return 2;
    }
    {
        std::ofstream args("fake-args", std::ios::binary);
        for (int i = 1; i < argc; ++i)
            args << argv[i] << '\n';
        const char* libraryPath = std::getenv("LD_LIBRARY_PATH");
        args << "LD_LIBRARY_PATH=" << (libraryPath ? libraryPath : "") << '\n';
    }
    const char* output = outputName(argc, argv);
    const char* source = argc > 1 ? argv[1] : "plugin.sma";

    if (mode == "no-library") {
        std::printf("compiler failed to instantiate: amxxpc32.so: cannot open shared object file: No such file or "
                    "directory\n");
        return 1;
    }
    if (mode == "missing-library") {
        std::printf("amxxpc: error while loading shared libraries: libstdc++.so.6: cannot open shared object file: "
                    "No such file or directory\n");
        return 127;
    }
    banner();
    if (mode == "ok" || mode == "empty") {
        if (!output)
            return 1;
        std::ofstream amxx(output, std::ios::binary);
        if (mode == "ok")
            amxx << "new plugin";
        std::printf("Done.\n");
        return 0;
    }
    if (mode == "errors") {
        // As 1.8.2 does: the errors, and exit status 0.
        std::printf("%s(12) : error 017: undefined symbol \"vip_menu\"\n%s(40) : warning 217: loose indentation\n"
                    "\n1 Error.\n",
                    source, source);
        return 0;
    }
    if (mode == "exit1") {
        std::printf("Could not locate output file %s (compile failed).\n", output ? output : "");
        return 1;
    }
    if (mode == "crash") {
        std::fflush(stdout);
#ifdef _WIN32
        // An access violation's status, without the debugger Wine starts for
        // a real one.
        std::_Exit(int(0xC0000005u));
#else
        volatile int* nowhere = nullptr;
        *nowhere = 1;
#endif
        return 0;
    }
    if (mode == "hang") {
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::hours(1));
        return 0;
    }
    if (mode == "warnings-on-both-streams") {
        // A warning for each of many lines, on standard output and standard
        // error in turn, each written out before the next.
        for (int line = 1; line <= 3000; ++line) {
            std::FILE* stream = line % 2 ? stdout : stderr;
            std::fprintf(stream, "%s(%d) : warning 217: loose indentation\n", source, line);
            std::fflush(stream);
        }
        if (!output)
            return 1;
        std::ofstream(output, std::ios::binary) << "new plugin";
        std::printf("Done.\n");
        return 0;
    }
    if (mode == "nothing") {
        std::printf("Done.\n");
        return 0;
    }
    std::printf("unknown fake-mode %s\n", mode.c_str());
    return 2;
}
