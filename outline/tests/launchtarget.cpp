// A program started as the application under design: it writes the command line it
// was given into the file named by its first argument.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) return 1;
    FILE* out = std::fopen(argv[1], "wb");
    if (!out) return 2;
    const char* line = GetCommandLineA();
    std::fwrite(line, 1, std::strlen(line), out);
    std::fclose(out);
    return 0;
}
