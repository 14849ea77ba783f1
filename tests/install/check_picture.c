/* Checks the picture the C example wrote: a white background, and at each node the example
   reports ("node NAME at pixel X Y" lines on standard input) text pixels of the label colour
   just below it, with no label-coloured pixel anywhere else (labels drawn elsewhere, such as
   piled at the world origin, fail). Usage: check_picture FILE.bmp RED GREEN BLUE */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

enum { kMaxNodes = 64, kHalfWidth = 45, kBelow = 40, kMinTextPixels = 20 };

static uint32_t Le(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

int main(int argc, char** argv) {
    if (argc != 5) return fprintf(stderr, "usage: %s FILE.bmp R G B\n", argv[0]), 2;
    /* The positions first: the example may be writing the picture while this starts. */
    int nodes[kMaxNodes][2], count = 0, x, y;
    char line[256], name[128];
    while (count < kMaxNodes && fgets(line, sizeof line, stdin))
        if (sscanf(line, "node %127s at pixel %d %d", name, &x, &y) == 3)
            nodes[count][0] = x, nodes[count][1] = y, ++count;
    if (count == 0) return fprintf(stderr, "no node positions on standard input\n"), 1;

    FILE* f = fopen(argv[1], "rb");
    if (!f) return perror(argv[1]), 1;
    static unsigned char d[1 << 24];
    const size_t size = fread(d, 1, sizeof d, f);
    fclose(f);
    if (size < 54 || d[0] != 'B' || d[1] != 'M') return fprintf(stderr, "not a BMP\n"), 1;
    const uint32_t offset = Le(d + 10, 4), header = Le(d + 14, 4);
    const int32_t width = (int32_t)Le(d + 18, 4), rawHeight = (int32_t)Le(d + 22, 4);
    const int bits = (int)Le(d + 28, 2), height = abs(rawHeight);
    const size_t row = ((size_t)width * bits / 8 + 3) & ~(size_t)3;
    if ((bits != 8 && bits != 24 && bits != 32) || width <= 0 || height == 0 ||
        offset + row * height > size || 14 + header + (bits == 8 ? 1024 : 0) > size)
        return fprintf(stderr, "unsupported BMP\n"), 1;
    const long want =
        strtol(argv[2], 0, 10) << 16 | strtol(argv[3], 0, 10) << 8 | strtol(argv[4], 0, 10);

    int near[kMaxNodes] = {0}, elsewhere = 0, failed = 0;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            const unsigned char* p =
                d + offset + row * (size_t)(rawHeight > 0 ? height - 1 - py : py) + px * bits / 8;
            const unsigned char* c = bits == 8 ? d + 14 + header + 4 * p[0] : p;
            const long rgb = (long)c[2] << 16 | c[1] << 8 | c[0];
            if (px == 0 && py == 0 && rgb != 0xFFFFFF)
                fprintf(stderr, "background %06lx, not white\n", rgb), failed = 1;
            if (rgb != want) continue;
            int i = 0;
            while (i < count && !(abs(px - nodes[i][0]) <= kHalfWidth && py >= nodes[i][1] &&
                                  py <= nodes[i][1] + kBelow))
                ++i;
            if (i < count)
                ++near[i];
            else
                ++elsewhere;
        }
    for (int i = 0; i < count; ++i)
        if (near[i] < kMinTextPixels)
            fprintf(stderr, "node at (%d, %d): %d label pixels below it\n", nodes[i][0],
                    nodes[i][1], near[i]),
                failed = 1;
    if (elsewhere > 0)
        fprintf(stderr, "%d label pixels away from every node\n", elsewhere), failed = 1;
    if (!failed) printf("picture: %d labelled nodes on white\n", count);
    return failed;
}
