/* Included before every file of amxxpc (not of its library) when it is built
 * with MinGW-w64. Binary.h, under WIN32, declares int8_t as MSVC's __int8,
 * which MinGW spells char while its stdint.h declares signed char: the two
 * conflict. windows.h and zlib.h both define WIN32 again if it is missing, so
 * they come first, and WIN32 is then undefined: Binary.h takes stdint.h's
 * types, and every other test in these files also accepts _WIN32, which
 * stays. */
#include <windows.h>
#include <zlib.h>
#undef WIN32
