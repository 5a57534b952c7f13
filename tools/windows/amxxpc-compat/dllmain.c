/* libpawnc.c includes "dllmain.c" when it is built as a Windows DLL: Pawn's
 * DLL entry point, which only keeps the DLL's handle, and nothing in the
 * compiler reads it. That file is not among the compiler's sources here, and
 * the MinGW runtime gives a DLL without a DllMain one that does nothing, so
 * this one is empty. */
