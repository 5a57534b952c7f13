/* Included before every file of the compiler's library (libpc300) when it is
 * built with MinGW-w64. Its 1.8.2 reads a source file twice, going back with
 * fsetpos and then asking feof before each line. Windows's C runtime clears
 * the end-of-file mark in fsetpos, as C requires; Wine's msvcrt (8.0) does
 * not, so there the second pass reads nothing and 1.8.2 writes a plugin with
 * no code, saying "Done.". Clearing the mark after a successful fsetpos is
 * what Windows does anyway. */
#include <stdio.h>

static inline int amxxpc_fsetpos(FILE *file, const fpos_t *position)
{
  int result = fsetpos(file, position);
  if (result == 0)
    clearerr(file);
  return result;
}
#define fsetpos amxxpc_fsetpos
