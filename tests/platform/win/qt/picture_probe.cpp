// Probes a screenshot of the live window.
//
//   picture_probe count FILE RRGGBB [X0 Y0 X1 Y1]
//       prints how many pixels have the colour and their box, the box given left out; exit 1 when
//       any
//   picture_probe top FILE            prints the five commonest colours and their counts
//   picture_probe size FILE           prints the width and height
//   picture_probe colours FILE        prints how many colours it has
//   picture_probe at FILE X Y         prints the colour of that pixel (RRGGBB)
//   picture_probe crop FILE X Y W H OUT.png   writes that part four times enlarged
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include <QImage>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s count|top|size|colours|at FILE ...\n", argv[0]);
        return 2;
    }
    const QImage image = QImage(argv[2]).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "%s cannot be read\n", argv[2]);
        return 2;
    }
    if (std::strcmp(argv[1], "crop") == 0 && argc == 8) {
        const QImage part = image.copy(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                                       std::atoi(argv[6]));
        return part.scaled(part.size() * 4).save(argv[7], "PNG") ? 0 : 1;
    }
    if (std::strcmp(argv[1], "at") == 0 && argc == 5) {
        const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
        if (!image.valid(x, y)) return 2;
        std::printf("%06x\n", image.pixel(x, y) & 0xFFFFFF);
        return 0;
    }
    std::map<QRgb, long> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) & 0xFFFFFF];
    if (std::strcmp(argv[1], "size") == 0) {
        std::printf("%d %d\n", image.width(), image.height());
        return 0;
    }
    if (std::strcmp(argv[1], "colours") == 0) {
        std::printf("%zu\n", counts.size());
        return 0;
    }
    if (std::strcmp(argv[1], "top") == 0) {
        std::vector<std::pair<long, QRgb>> byCount;
        for (const auto& [colour, n] : counts)
            byCount.emplace_back(n, colour);
        std::sort(byCount.rbegin(), byCount.rend());
        for (std::size_t i = 0; i < std::min<std::size_t>(5, byCount.size()); ++i)
            std::printf("%06x %ld\n", byCount[i].second, byCount[i].first);
        return 0;
    }
    if (std::strcmp(argv[1], "count") == 0 && (argc == 4 || argc == 8)) {
        const auto colour = static_cast<QRgb>(std::strtoul(argv[3], nullptr, 16));
        int out[4] = {0, 0, -1, -1};
        for (int i = 0; argc == 8 && i < 4; ++i)
            out[i] = std::atoi(argv[4 + i]);
        long n = 0;
        int left = image.width(), top = image.height(), right = -1, bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == colour &&
                    !(x >= out[0] && x <= out[2] && y >= out[1] && y <= out[3])) {
                    ++n;
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        if (n == 0)
            std::printf("0\n");
        else
            std::printf("%ld in (%d, %d)-(%d, %d)\n", n, left, top, right, bottom);
        return n == 0 ? 0 : 1;
    }
    std::fprintf(stderr, "unknown probe %s\n", argv[1]);
    return 2;
}
