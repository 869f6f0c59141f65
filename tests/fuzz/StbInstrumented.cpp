// Fuzz builds only: the same stb image and TrueType code the game links from the system's
// libstb, compiled here with the fuzzer's coverage and the sanitizers so mutations can find
// their way inside the decoders. The program's own definitions take precedence over the
// shared library's.
#define STB_IMAGE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_image.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>
