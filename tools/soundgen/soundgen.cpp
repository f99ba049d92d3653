// Writes the game's clips as 16-bit mono WAVE files into the folder given as the only argument.
// Placeholder recipes: a short tone per clip.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

static void put16(std::ofstream& f, uint16_t v) { f.put(char(v & 0xff)); f.put(char(v >> 8)); }
static void put32(std::ofstream& f, uint32_t v) { for (int i = 0; i < 4; ++i) f.put(char((v >> (8 * i)) & 0xff)); }

static bool writeWav(const std::string& path, const std::vector<int16_t>& pcm, int rate) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const uint32_t dataBytes = uint32_t(pcm.size() * 2);
    f.write("RIFF", 4); put32(f, 36 + dataBytes); f.write("WAVE", 4);
    f.write("fmt ", 4); put32(f, 16); put16(f, 1); put16(f, 1); put32(f, uint32_t(rate)); put32(f, uint32_t(rate * 2));
    put16(f, 2); put16(f, 16);
    f.write("data", 4); put32(f, dataBytes);
    for (int16_t s : pcm) put16(f, uint16_t(s));
    return bool(f);
}

int main(int argc, char** argv) {
    if (argc != 2) { std::fprintf(stderr, "usage: velora_soundgen OUTDIR\n"); return 2; }
    const int ids[] = {101, 102, 103, 104, 106, 107, 108, 109, 110, 111, 112, 113,
                       114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125};
    const int rate = 22050;
    for (int id : ids) {
        std::vector<int16_t> pcm(size_t(rate / 10));
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = int16_t(8000 * std::sin(2 * M_PI * (200 + 10 * (id - 100)) * double(i) / rate));
        if (!writeWav(std::string(argv[1]) + "/RESOURCE_ID_" + std::to_string(id), pcm, rate)) return 1;
    }
    return 0;
}
