# Writes the placeholder codec the installer carries when no real decoder is supplied: the size
# and the "MZ" start of a codec driver, and text that says what it is. On Linux MP3 files need no
# codec (SDL2_mixer decodes them), so nothing ever loads this file.
# cmake -DOUT=<file> -P make-placeholder.cmake
set(size 284160)
set(head "MZ\r\nRovuzu placeholder for an MPEG Layer-3 audio compression codec. It decodes nothing.\r\n")
string(LENGTH "${head}" used)
math(EXPR rest "${size} - ${used}")
string(REPEAT "." ${rest} pad)
file(WRITE "${OUT}" "${head}${pad}")
