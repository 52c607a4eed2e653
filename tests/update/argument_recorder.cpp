// Stands in for a downloaded new executable: writes its arguments, one a
// line, to the file named by $ZELLMAR_TEST_RECORD. The file appears whole.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const char* record = std::getenv("ZELLMAR_TEST_RECORD");
    if (!record) return 2;
    const std::string partial = std::string(record) + ".partial";
    std::FILE* out = std::fopen(partial.c_str(), "wb");
    if (!out) return 3;
    for (int i = 1; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
    if (std::fclose(out) != 0) return 4;
    return std::rename(partial.c_str(), record) == 0 ? 0 : 5;
}
