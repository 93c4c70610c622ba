#pragma once

// Makes the family "Tahoma" available to the program's texts: the installed family when there is
// one, else the compatible font that Debian's wine fonts ship (which fontconfig does not list),
// else a similar sans-serif.
void ensureTahoma();
