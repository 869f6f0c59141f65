/*
 * Prints the failed check and its place to stderr, then aborts.
 */
#include "engine/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace Engine {

void AssertionFailed(std::string_view what, const char* file, int line) {
    // The precision bounds the print, as a string_view need not be null-terminated.
    std::fprintf(stderr, "railshot: %s:%d: %.*s\n", file, line, static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace Engine
