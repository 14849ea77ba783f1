// Compares two screenshots of the live window, before and after a click on a station at a pixel,
// and says whether what changed is the station's selection marks: changes on all four sides of
// the station near it, and most of what changed near it.
//
//   selection_marks_check BEFORE.png AFTER.png X Y
#include <cstdio>
#include <cstdlib>

#include <QGuiApplication>
#include <QImage>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s BEFORE.png AFTER.png X Y\n", argv[0]);
        return 2;
    }
    const QImage before = QImage(argv[1]).convertToFormat(QImage::Format_RGB32);
    const QImage after = QImage(argv[2]).convertToFormat(QImage::Format_RGB32);
    const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
    if (before.isNull() || after.isNull() || before.size() != after.size()) {
        std::fprintf(stderr, "the screenshots cannot be read or differ in size\n");
        return 1;
    }
    constexpr int kNear = 40;
    int nearby = 0, far = 0;
    bool left = false, right = false, above = false, below = false;
    for (int j = 0; j < before.height(); ++j)
        for (int i = 0; i < before.width(); ++i) {
            if (before.pixel(i, j) == after.pixel(i, j)) continue;
            const int dx = i - x, dy = j - y;
            if (std::abs(dx) > kNear || std::abs(dy) > kNear) {
                ++far;
                continue;
            }
            ++nearby;
            left = left || dx < -3;
            right = right || dx > 3;
            above = above || dy < -3;
            below = below || dy > 3;
        }
    std::printf("changed pixels: %d within %d px of (%d, %d), %d farther\n", nearby, kNear, x, y,
                far);
    const bool around = left && right && above && below;
    if (!around) std::printf("the changes do not surround the station\n");
    // A redraw may touch a little elsewhere (an arrowhead drawn again); marks of another object
    // would change more there than here.
    const bool mostlyHere = far * 3 <= nearby;
    if (!mostlyHere) std::printf("too much changed away from the station\n");
    return around && mostlyHere ? 0 : 1;
}
