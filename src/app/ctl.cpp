// rovuzu-ctl: asks a running Rovuzu for times, translations and its window.
#include <cstdio>
#include <cstring>

static const char *const kUsage =
    "usage: rovuzu-ctl COMMAND [ARGS]\n"
    "  is-started                 whether Rovuzu has finished starting\n"
    "  times COUNTRY CITY DATE    the six times and the Qibla of a city on DATE (yyyy-MM-dd)\n"
    "  local-times                the times on Rovuzu's main window\n"
    "  translate WORD             look WORD up in Rovuzu's dictionary\n"
    "  popup                      show Rovuzu's main window\n"
    "  slot COMMAND               send COMMAND to Rovuzu's request slot\n";

int main(int argc, char **argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(kUsage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    std::fprintf(stderr, "rovuzu-ctl: '%s': this build cannot reach Rovuzu yet\n", argv[1]);
    return 3;
}
