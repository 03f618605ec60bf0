#pragma once

namespace platform {

// A plain ASCII stand-in for a code-page-437 byte, for terminals that cannot
// show UTF-8: box drawing becomes + - |, shades and blocks #, accented letters
// their base letter, other symbols the nearest printable character. Always
// one byte from 32 to 126, so the screen keeps its columns.
char Cp437Ascii(unsigned char byte);

}  // namespace platform
