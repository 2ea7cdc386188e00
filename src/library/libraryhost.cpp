#include "library/libraryhost.h"

#include <stdexcept>

namespace Library {

namespace {
// the program's host, installed by the wiring: reached from the library's windows and free functions
LibraryHost *g_host = nullptr;
}

void installLibraryHost(LibraryHost *host)
{
    g_host = host;
}

bool hasLibraryHost()
{
    return g_host != nullptr;
}

LibraryHost &libraryHost()
{
    if (!g_host)
        throw std::logic_error("the books and dictionary windows have no host: the program did not install one");
    return *g_host;
}

} // namespace Library
